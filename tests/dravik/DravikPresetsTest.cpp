// Construction, the factory presets, recall and glide, the random presets,
// the super-slider and the program switch of the moving-source effect.

#include <cmath>
#include <gtest/gtest.h>

#include "DravikParams.h"
#include "DravikTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using D = Dravik;
using Set = juce::AudioChannelSet;

// Lets the tests walk through the ten motion values by number, from amplitude variation at 0 to
// gain at 9. This relies on the fields being floats in one unbroken row; reordering them or
// putting another field between them changes what each number means.
const float* motionOf (const DravikPreset& p) { return &p.motion.amplitudeVariation; }

// Holds no effect of its own: the tests need different kinds, quiet or clocked, and build them
// after the rate is set.
class DravikPresetsTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

// Goes through 5 banks of 16 presets. State, Mix, glide time and ranges are checked for each
// preset, exact motion values only for the five listed in the table.
TEST_F (DravikPresetsTest, ANewInstanceHoldsTheFactoryPresetsInEveryBank)
{
    QuietDravik effect;
    EXPECT_EQ (effect.getCurrentProgram(), 0);
    EXPECT_EQ (effect.getNumPrograms(), 5);
    EXPECT_EQ (effect.getParameterValue (D::superSliderIndex), 0.0f);

    struct Row
    {
        int preset;
        DravikMotionFields motion; // amplitude, dravik, time, circle amplitude, frequency, x, y, separation, phase, gain
    };

    const auto f = [] (const char* hz)
    { return DravikParams::textToCircleFrequency (hz); };
    // Preset numbers count from 0 here and from 1 in the messages. Frequencies are given in hertz
    // and converted, except for preset 9, whose plain 0 is the lower end of the curve, -100 Hz.
    const Row rows[] = {
        { 0, { 0.1f, 0.5f, 0.1f, 0.0f, f ("1"), 0.5f, 0.5f, 0.5f, 0.5f, 96.0f / 108.0f } },
        { 1, { 0.25f, 0.5f, 0.15f, 0.0f, f ("1"), 0.195f, 0.5f, 0.5f, 0.5f, 96.0f / 108.0f } },
        { 7, { 0.0f, 1.0f, 1.0f, 0.0117f, f ("1.28"), 0.895f, 0.355f, 0.5f, 0.5f, 96.0f / 108.0f } },
        { 9, { 0.0f, 1.0f, 0.082f, 0.17f, 0.0f, 0.71f, 0.68f, 0.5f, 0.5f, 96.0f / 108.0f } },
        { 12, { 0.07f, 0.0117f, 0.08f, 0.4f, f ("6"), 0.71f, 0.68f, 0.5f, 0.5f, 96.0f / 108.0f } },
    };

    for (int b = 0; b < 5; ++b)
    {
        EXPECT_EQ (effect.getProgramName (b), "Init DravikStereo");

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = effect.presetBanks[(size_t) b].presets[k];
            ASSERT_EQ (p.state, 2);
            EXPECT_EQ (p.mix, 1.0f);
            EXPECT_FLOAT_EQ (p.interSpeed, 2.0f / 30.0f);
            // The sync records are indexed by parameter, so a parameter without a time or
            // frequency, such as Gain, has a record too, marked as not syncable.
            EXPECT_TRUE (p.syncRecords[D::circleFrequencyIndex].syncable && p.syncRecords[D::agitation4SpeedIndex].syncable);
            EXPECT_FALSE (p.syncRecords[D::gainIndex].syncable);

            for (int w = 0; w < 10; ++w)
                EXPECT_TRUE (motionOf (p)[w] >= 0.0f && motionOf (p)[w] <= 1.0f) << "preset " << k + 1 << " word " << w;
        }

        for (const auto& row : rows)
            for (int w = 0; w < 10; ++w)
                EXPECT_NEAR (motionOf (effect.presetBanks[(size_t) b].presets[row.preset])[w], (&row.motion.amplitudeVariation)[w], 1.0e-6f)
                    << "preset " << row.preset + 1 << " word " << w;
    }

    const auto& bank = effect.presetBanks[3];
    EXPECT_EQ (bank.state, 1);
    EXPECT_FLOAT_EQ (bank.interSpeed, 0.06666667f);
    EXPECT_EQ (bank.editorWidth, 0);
    EXPECT_EQ (std::vector<int> (bank.superPresetSlots, bank.superPresetSlots + 8), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    // The eight slots are spread evenly over the slider, slot k at k / 7.
    EXPECT_EQ (effect.superPresetPositions[3], 3.0f / 7.0f);

    // A name of 30 characters is cut to 23, not refused.
    effect.changeProgramName (1, juce::String::repeatedString ("x", 30));
    EXPECT_EQ (effect.getProgramName (1).length(), 23);
}

TEST_F (DravikPresetsTest, OnlyStereoInAndOutIsAccepted)
{
    QuietDravik effect;

    struct Case
    {
        Set input, output;
        bool accepted;
    };

    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::create7point1(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (effect.checkBusesLayoutSupported (layout), c.accepted) << c.input.getDescription() << " to " << c.output.getDescription();
    }

    EXPECT_EQ (effect.getName(), "Trevant Dravik");
    // The third argument tells real-time use from offline processing. AAX needs a separate ID for
    // each, so equal IDs would make the two clash.
    EXPECT_NE (effect.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), false),
               effect.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), true));
}

// The time is measured in steps of the test's own clock, not in real time: 1200 steps of three
// ticks are 3600 ticks, which at 60 s means 60 ticks a second.
TEST_F (DravikPresetsTest, AGlideTakesTheTimeOfInterSpeed)
{
    struct Case
    {
        float interSpeed;
        int steps; // glide steps of three ticks each
    };

    const Case cases[] = {
        { 0.0f, 1 },
        { 1.0f, 1200 }, // 3600 ticks, 60 s
    };

    for (const auto& c : cases)
    {
        ClockedDravik effect;
        effect.setParameterValue (D::interSpeedIndex, c.interSpeed);
        // The second argument decides what the call does: 0 recalls the preset and starts a glide
        // to it, 1 stores the current values in it, and 3, used further down, starts a random
        // preset that keeps running.
        effect.savePreset (4, 0);

        int steps = 0;

        // A progress of 1 means that no glide is running. The limit of 5000, well above the 1200
        // expected, ends the loop if the progress never gets there.
        while (effect.getInterpolationProgress() < 1.0f && steps < 5000)
        {
            effect.step();
            ++steps;
        }

        EXPECT_NEAR (steps, c.steps, 1) << c.interSpeed; // the progress adds up in float
        // The circle amplitude tells arrival from standing still: it is 0 in preset 1, where the
        // effect starts, and 0.5 in preset 5.
        EXPECT_FLOAT_EQ (effect.getParameterValue (D::circleAmplitudeIndex), 0.5f) << "preset 5 reached";
    }
}

TEST_F (DravikPresetsTest, AHandEditDuringAGlideKeepsItsValue)
{
    ClockedDravik effect;
    effect.setParameterValue (D::interSpeedIndex, 0.3f);
    effect.savePreset (2, 0);
    effect.step();
    // The edit comes after one step, with the glide already under way, and through the editor's
    // entry point, which marks it as made by hand. Without that the glide would carry Mix on to
    // the preset's own value of 1.
    effect.setParameterFromEditor (D::mixIndex, 0.25f);
    effect.glideToTheEnd();

    EXPECT_EQ (effect.getParameterValue (D::mixIndex), 0.25f);
    // A typed position of 0.61 is (0.61 + 1) / 2 = 0.805 as a parameter value.
    EXPECT_FLOAT_EQ (effect.getParameterValue (D::xPosIndex), DravikParams::textToPosition ("0.61")) << "the others reach preset 3";
}

// No step is made between a recall and its check: the glide time changes with the recall itself
// and doesn't glide there.
TEST_F (DravikPresetsTest, LoadSpeedBringsTheGlideTimeOfFactoryAndStoredPresets)
{
    ClockedDravik effect;
    effect.setParameterValue (D::loadSpeedIndex, 1.0f);
    effect.setParameterValue (D::interSpeedIndex, 0.5f);
    effect.savePreset (6, 0);
    EXPECT_FLOAT_EQ (effect.getParameterValue (D::interSpeedIndex), 2.0f / 30.0f) << "factory presets hold 2/30";

    effect.setParameterValue (D::interSpeedIndex, 0.4f);
    effect.savePreset (8, 1);
    // Moves the glide time away from the stored 0.4, so that finding 0.4 again proves it came from
    // preset 9.
    effect.setParameterValue (D::interSpeedIndex, 0.1f);
    effect.savePreset (8, 0);
    EXPECT_FLOAT_EQ (effect.getParameterValue (D::interSpeedIndex), 0.4f);

    effect.setParameterValue (D::loadSpeedIndex, 0.0f);
    effect.savePreset (6, 0);
    EXPECT_FLOAT_EQ (effect.getParameterValue (D::interSpeedIndex), 0.4f) << "without LoadSpeed the glide time stays";
}

// Index 14 moves each value by at most 0.05 from where it is, index 15 may put it anywhere from 0
// to 1. The draws are random, so the test checks limits over 20 rounds and not exact results.
TEST_F (DravikPresetsTest, RandomPresetsStepOrDrawTheMotionValues)
{
    struct Case
    {
        int preset;
        float largestStep; // of the nine motion values
    };

    const Case cases[] = { { 14, 0.05f }, { 15, 1.0f } };
    const int motionParameters[] = { D::xPosIndex, D::yPosIndex, D::amplitudeVariationIndex, D::dravikVariationIndex, D::followingTimeIndex, D::circleAmplitudeIndex, D::circleFrequencyIndex, D::separationIndex, D::phaseIndex };

    for (const auto& c : cases)
    {
        ClockedDravik effect;
        // The shortest glide, so a round reaches its target in about one step.
        effect.setParameterValue (D::interSpeedIndex, 0.0f);
        effect.setParameterValue (D::mixIndex, 0.7f);
        const auto before = currentValues (effect);
        float moved = 0.0f;

        for (int round = 0; round < 20; ++round)
        {
            // Taken anew each round because the limit applies to one draw; twenty small steps may
            // add up to more. The list begins with parameter 1, hence the p - 1 below.
            const auto start = currentValues (effect);
            effect.savePreset (c.preset, 0);
            effect.glideToTheEnd();

            for (auto p : motionParameters)
            {
                const auto v = effect.getParameterValue (p);
                EXPECT_TRUE (v >= 0.0f && v <= 1.0f);
                EXPECT_LE (std::abs (v - start[(size_t) p - 1]), c.largestStep + 1.0e-6f) << effect.getParameterDisplayName (p);
                moved = std::max (moved, std::abs (v - start[(size_t) p - 1]));
            }
        }

        // Guards against a draw that does nothing: among 20 x 9 = 180 changes, at least one must
        // exceed half the limit, 0.025 or 0.5.
        EXPECT_GT (moved, c.largestStep * 0.5f) << "preset " << c.preset << " moves";
        EXPECT_EQ (effect.getParameterValue (D::mixIndex), 0.7f) << "Mix is never drawn";
        EXPECT_EQ (effect.getParameterValue (D::gainIndex), before[D::gainIndex - 1]) << "nor Gain";
    }

    // A stored preset 16 is recalled as stored.
    ClockedDravik effect;
    // Once stored to, the last preset is no longer drawn: it must bring back exactly the 0.9 it
    // was given, although the value was moved to 0.1 in between.
    effect.setParameterValue (D::xPosIndex, 0.9f);
    effect.savePreset (15, 1);
    effect.setParameterValue (D::xPosIndex, 0.1f);
    effect.savePreset (15, 0);
    effect.glideToTheEnd();
    EXPECT_EQ (effect.getParameterValue (D::xPosIndex), 0.9f);
}

TEST_F (DravikPresetsTest, ARunningRandomPresetGlidesOnUntilAProgramIsSelected)
{
    ClockedDravik effect;
    // Short enough for several glides to end within the 200 steps below.
    effect.setParameterValue (D::interSpeedIndex, 0.01f);
    effect.savePreset (14, 3);
    // State 3 marks the running random preset; a preset that is simply stored has state 2, as it
    // has again after the program switch.
    EXPECT_EQ (effect.livePresets[14].state, 3);

    int restarts = 0;

    for (int i = 0; i < 200; ++i)
    {
        const auto before = effect.getInterpolationProgress();
        effect.step();

        // Progress only grows within a glide, so a fall from one step to the next shows that a new
        // glide has begun.
        if (effect.getInterpolationProgress() < before)
            ++restarts;
    }

    EXPECT_GT (restarts, 3) << "each glide's end draws a new target";

    effect.setCurrentProgram (1);
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (effect.livePresets[14].state, 2) << "the stored preset comes back";

    // One more step after the switch, since a random run that was still alive would draw its next
    // target here and bring the progress below 1.
    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
}

TEST_F (DravikPresetsTest, TheSuperSliderMixesNeighbouringSlotsAndAGlideEndMovesItThere)
{
    ClockedDravik effect;

    // Slot 3 (3/7) holds preset 4, slot 4 (4/7) preset 5; halfway between
    // them the motion values lie halfway too.
    effect.setParameterValue (D::superSliderIndex, 3.5f / 7.0f);
    const auto& p4 = effect.livePresets[3].motion;
    const auto& p5 = effect.livePresets[4].motion;
    // The slider stands at 3.5 / 7 = 0.5, so both neighbours count by half. The expected values
    // are taken from the presets themselves, not written out.
    EXPECT_NEAR (effect.getParameterValue (D::circleAmplitudeIndex), (p4.circleAmplitude + p5.circleAmplitude) / 2.0f, 1.0e-5f);
    EXPECT_NEAR (effect.getParameterValue (D::yPosIndex), (p4.yPos + p5.yPos) / 2.0f, 1.0e-5f);

    // A glide ending on a preset in slot 4 puts the slider at 4/7 without mixing.
    effect.setParameterValue (D::interSpeedIndex, 0.0f);
    effect.setParameterValue (D::mixIndex, 0.3f);
    effect.savePreset (4, 1); // preset 5 now holds Mix 0.3
    effect.setSuperPresetSlot (4, 4);
    // Moves Mix away from the stored 0.3, so the recall has something to bring back. At the end
    // Mix must be exactly 0.3: moving the slider to its slot must not mix the values again.
    effect.setParameterValue (D::mixIndex, 0.9f);
    effect.savePreset (4, 0);
    effect.glideToTheEnd();
    EXPECT_FLOAT_EQ (effect.getParameterValue (D::superSliderIndex), 4.0f / 7.0f);
    EXPECT_EQ (effect.getParameterValue (D::mixIndex), 0.3f);
}

// Changes a slot, a motion value and two switches in program 2, then visits program 3 and returns.
// Program 3 must show the initial values, slot 2 holding preset 2 and X pos at 0.5, which proves
// that nothing leaked over; program 2 must give back its own without an explicit save.
TEST_F (DravikPresetsTest, EveryProgramKeepsItsSlotsValuesAndSwitches)
{
    QuietDravik effect;
    effect.setCurrentProgram (2);
    effect.setSuperPresetSlot (2, 9);
    effect.setParameterValue (D::xPosIndex, 0.8f);
    effect.setParameterValue (D::agitationIndex, 1.0f);
    effect.setParameterValue (D::loadSpeedIndex, 1.0f);

    effect.setCurrentProgram (3);
    EXPECT_EQ (effect.getSuperPresetSlot (2), 2);
    EXPECT_EQ (effect.getParameterValue (D::xPosIndex), 0.5f);
    EXPECT_EQ (effect.getParameterValue (D::agitationIndex), 0.0f);

    effect.setCurrentProgram (2);
    EXPECT_EQ (effect.getSuperPresetSlot (2), 9);
    EXPECT_EQ (effect.getParameterValue (D::xPosIndex), 0.8f);
    EXPECT_EQ (effect.getParameterValue (D::agitationIndex), 1.0f) << "the switch is kept with its program";
    EXPECT_EQ (effect.getParameterValue (D::loadSpeedIndex), 1.0f);
}
