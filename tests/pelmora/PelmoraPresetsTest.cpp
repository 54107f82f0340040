/*
 * Checks how presets are stored, recalled, randomised and mixed. The second argument of savePreset
 * picks the action: 0 recalls, 1 stores the current values, 2 resets to the factory preset and 3
 * keeps a random preset running. A recall sets a glide target and leaves the values to move on
 * later clock steps, so the tests either read the target at once or step the clock until the
 * progress reaches 1. Live presets belong to the current program and are mirrored in its bank, and
 * the super-slider mixes presets through eight slots.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "PelmoraParams.h"
#include "PelmoraTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using P = Pelmora;
using PP = PelmoraParams;

// Returns where the current glide is heading, which is known right after a recall, before the
// values have moved. The target is kept as raw bytes, so it is copied into a real preset instead
// of being read through a cast pointer; it has to hold at least sizeof (PelmoraPreset) bytes.
PelmoraPreset glideTarget (Pelmora& effect)
{
    PelmoraPreset p;
    std::memcpy (&p, effect.glideTo.data(), sizeof (p));
    return p;
}

// The 15 sound values that preset 15 walks, and whether preset 16 draws them too.
struct RandomField
{
    // A pointer to member lets one loop visit the same field in any preset's sound.
    float PelmoraSoundFields::*member;
    bool drawnBy16;
};

// Only the two gains are left out by preset 16; the test expects them to keep their value there.
const RandomField randomFields[] = {
    { &PelmoraSoundFields::transpose1, true },
    { &PelmoraSoundFields::transpose2, true },
    { &PelmoraSoundFields::delay1, true },
    { &PelmoraSoundFields::delay2, true },
    { &PelmoraSoundFields::feedback, true },
    { &PelmoraSoundFields::window, true },
    { &PelmoraSoundFields::gain1, false },
    { &PelmoraSoundFields::gain2, false },
    { &PelmoraSoundFields::direct, true },
    { &PelmoraSoundFields::periodicFrequency, true },
    { &PelmoraSoundFields::periodicAmplitude, true },
    { &PelmoraSoundFields::randomAmplitude, true },
    { &PelmoraSoundFields::randomFrequency, true },
    { &PelmoraSoundFields::randomSmooth, true },
    { &PelmoraSoundFields::xfade, true },
};
} // namespace

TEST (PelmoraPresets, FactoryPresetsHoldTheirRowsInEveryBank)
{
    QuietPelmora effect;
    // Delay values are fractions of this range, so the expected ones have to be read with the
    // effect's own range.
    const auto range = effect.getDelayRangeMs();

    struct Case
    {
        int preset;
        float PelmoraSoundFields::*member;
        float expected;
        float tolerance;
    };

    // Preset numbers count from 0 here, so 8 is preset 9. Where the expected value comes from the
    // text reader itself the tolerance is 0. The level of preset 14 follows from the 40 dB scale:
    // 1 - 24 / 40 = 0.4.
    const Case cases[] = {
        { 0, &PelmoraSoundFields::transpose1, 0.5f, 0.0f },
        { 2, &PelmoraSoundFields::transpose2, PP::textToTranspose ("-5"), 0.0f },
        { 3, &PelmoraSoundFields::direct, 1.0f, 0.0f }, // "-∞" reads as 0 dB
        { 13, &PelmoraSoundFields::direct, 0.4f, 1e-6f }, // -24 dB
        { 8, &PelmoraSoundFields::randomFrequency, 1.0f, 0.0f }, // 100 % of its range, 20 Hz
        { 8, &PelmoraSoundFields::periodicFrequency, 0.1008f, 1e-4f }, // 0.37 Hz
        { 8, &PelmoraSoundFields::delay2, PP::textToDelay ("534", range), 0.0f },
        { 8, &PelmoraSoundFields::xfade, 0.09f, 1e-6f },
        { 10, &PelmoraSoundFields::periodicFrequency, 1.0f, 0.0f }, // 100 Hz is the top: 20 Hz
        { 11, &PelmoraSoundFields::transpose2, PP::textToTranspose ("-12.1"), 0.0f },
        { 15, &PelmoraSoundFields::window, PP::textToWindow ("9"), 0.0f },
        { 5, &PelmoraSoundFields::periodicPhase, 0.5f, 0.0f },
        { 5, &PelmoraSoundFields::stereo, 1.0f, 0.0f },
        { 5, &PelmoraSoundFields::gain2, 1.0f, 0.0f },
        { 5, &PelmoraSoundFields::waveform, 0.0f, 0.0f },
    };

    for (const auto& bank : effect.presetBanks)
    {
        for (const auto& c : cases)
            EXPECT_NEAR (bank.presets[c.preset].sound.*c.member, c.expected, c.tolerance) << "preset " << c.preset + 1;

        for (const auto& p : bank.presets)
        {
            // State 2 marks a factory preset; storing turns it into 1, and a running random preset
            // has 3.
            EXPECT_EQ (p.state, 2);
            EXPECT_FLOAT_EQ (p.interSpeed, 1.0f / 15.0f);

            // A sync record has to agree with the effect on which parameters can be synced at all.
            for (int i = 0; i < P::numParameters; ++i)
                EXPECT_EQ (p.syncRecords[i].syncable != 0, effect.isSyncable (i)) << i;
        }

        // The bank's own values are those of the first preset.
        EXPECT_EQ (std::memcmp (&bank.sound, &bank.presets[0].sound, sizeof (bank.sound)), 0);
    }
}

TEST (PelmoraPresets, ARecallGlidesForTheGlideTime)
{
    // InterSpeed 0 ends at the first step, three ticks after the recall;
    // InterSpeed 1 takes 3600 ticks (60 s).
    for (const auto& [interSpeed, ticks] : { std::pair { 0.0f, 3 }, std::pair { 1.0f, 3600 } })
    {
        ClockedPelmora effect;
        effect.setParameterValue (P::interSpeedIndex, interSpeed);
        effect.savePreset (4, 0);
        // Even with a glide time of 0 the recall itself moves nothing; the first step does.
        EXPECT_EQ (effect.getInterpolationProgress(), 0.0f);

        int elapsed = 0;

        // The second condition ends the loop if the glide does not finish; the count then misses
        // the expected ticks and the test fails instead of hanging.
        while (effect.getInterpolationProgress() < 1.0f && elapsed < 10000)
        {
            effect.step();
            elapsed += 3;
        }

        // Time is counted in whole steps of three ticks, so the end may be seen one step off.
        EXPECT_NEAR (elapsed, ticks, 3) << interSpeed;
        EXPECT_EQ (effect.getParameterValue (P::feedbackIndex), effect.livePresets[4].sound.feedback);
        EXPECT_EQ (effect.getParameterValue (P::windowIndex), effect.livePresets[4].sound.window);
    }
}

TEST (PelmoraPresets, RandomPresetsWalkOrDrawTheirTargets)
{
    QuietPelmora effect;
    // A fixed seed gives the same draws on each run.
    effect.getRandom().setSeed (5);

    // Starting every sound value from the middle leaves room on both sides and makes an untouched
    // value easy to recognise.
    for (int i = P::transpose1Index; i <= P::pitchDetectorIndex; ++i)
        effect.setParameterValue (i, 0.5f);

    effect.setParameterValue (P::loadSpeedIndex, 1.0f);
    effect.setParameterValue (P::interSpeedIndex, 0.3f);

    for (const auto preset : { 14, 15 })
    {
        // Collects values over all fields and draws of one preset; a new set for each preset keeps
        // their counts apart.
        std::set<float> seen;

        for (int draw = 0; draw < 50; ++draw)
        {
            // Each recall draws anew, and the target is read before any glide step.
            effect.savePreset (preset, 0);
            const auto t = glideTarget (effect);

            for (const auto& f : randomFields)
            {
                const auto v = t.sound.*f.member;
                ASSERT_TRUE (v >= 0.0f && v <= 1.0f);

                if (preset == 14)
                {
                    // The distance is taken from 0.5 on all 50 draws, so the targets stay between
                    // 0.45 and 0.55 and the steps may not add up from one draw to the next.
                    ASSERT_NEAR (v, 0.5f, 0.05f + 1e-6f);
                }
                else if (! f.drawnBy16)
                {
                    ASSERT_EQ (v, 0.5f);
                }

                seen.insert (v);
            }

            // What neither draws stays as it was; LoadSpeed keeps the glide time.
            EXPECT_EQ (t.sound.periodicPhase, 0.5f);
            EXPECT_EQ (t.sound.stereo, 0.5f);
            EXPECT_EQ (t.sound.pitchDetector, 0.5f);
            EXPECT_EQ (effect.getParameterValue (P::interSpeedIndex), 0.3f);
            // Ends this glide so that the next recall does not start in the middle of it.
            effect.finishInterpolation();
        }

        // Preset 15 gives 15 * 50 = 750 values and preset 16 draws 13 * 50 = 650, so 100 different
        // ones rule out a constant or a short cycle.
        EXPECT_GT (seen.size(), 100u) << preset;
    }

    // A random preset that the user stored is recalled as stored.
    effect.setParameterValue (P::feedbackIndex, 0.25f);
    effect.savePreset (15, 1);
    // Moves the current value away from the stored one, so that a target of 0.25 can only come
    // from the store.
    effect.setParameterValue (P::feedbackIndex, 0.75f);
    effect.savePreset (15, 0);
    EXPECT_EQ (glideTarget (effect).sound.feedback, 0.25f);
}

TEST (PelmoraPresets, ARunningRandomPresetGlidesOnUntilAProgramIsSelected)
{
    ClockedPelmora effect;
    effect.getRandom().setSeed (11);
    // With no glide time each step completes one glide, so five steps show five targets.
    effect.setParameterValue (P::interSpeedIndex, 0.0f);
    effect.setParameterValue (P::feedbackIndex, 0.5f);

    effect.savePreset (14, 3);
    EXPECT_EQ (effect.livePresets[14].state, 3);
    std::set<float> feedbacks;

    for (int glide = 0; glide < 5; ++glide)
    {
        // The step ends one glide and starts the next, which is why the value has arrived while
        // the progress is back at 0.
        effect.step();
        feedbacks.insert (effect.getParameterValue (P::feedbackIndex));
        EXPECT_EQ (effect.getInterpolationProgress(), 0.0f) << "the next random glide has started";
    }

    // Four different values out of five allow for one repeat.
    EXPECT_GE (feedbacks.size(), 4u);

    // Selecting a program stops it; the stored presets come back.
    effect.setCurrentProgram (0);
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (effect.livePresets[14].state, 2);

    // Taken after the program change, so two further steps would reveal a random glide that still
    // runs.
    const auto values = currentValues (effect);
    effect.step();
    effect.step();
    EXPECT_EQ (currentValues (effect), values);
}

TEST (PelmoraPresets, ATranspositionMovedDuringAGlideKeepsItsHandValues)
{
    ClockedPelmora effect;
    // The glide must last longer than one step, or it would be over before the hand moves the
    // transposition.
    effect.setParameterValue (P::interSpeedIndex, textToInterpolationTime ("1.0"));
    effect.savePreset (2, 0); // preset 3: +4 and -5 semitones
    effect.step();

    // This one control moves both voices. Their values are read straight after it and must survive
    // the rest of the glide, while the window, which was not touched, still reaches the preset.
    effect.setParameterFromEditor (P::transposeIndex, 0.3f);
    const auto first = effect.getParameterValue (P::transpose1Index);
    const auto second = effect.getParameterValue (P::transpose2Index);
    effect.glideToTheEnd();

    EXPECT_EQ (effect.getParameterValue (P::transpose1Index), first);
    EXPECT_EQ (effect.getParameterValue (P::transpose2Index), second);
    EXPECT_EQ (effect.getParameterValue (P::windowIndex), effect.livePresets[2].sound.window);
}

TEST (PelmoraPresets, AGlideEndsWithTheSliderOnThePresetsSlot)
{
    ClockedPelmora effect;
    // Puts preset 10 on slot 4. Slots 0 to 7 are spread evenly over the slider, so slot 4 sits at
    // 4/7.
    effect.setSuperPresetSlot (4, 9);
    effect.setParameterValue (P::interSpeedIndex, 0.0f);
    effect.setParameterValue (P::feedbackIndex, 0.2f);
    effect.savePreset (9, 0);
    effect.step();

    EXPECT_FLOAT_EQ (effect.getParameterValue (P::superSliderIndex), 4.0f / 7.0f);

    // The slider moved there without mixing: the values are preset 10's.
    EXPECT_EQ (effect.getParameterValue (P::feedbackIndex), effect.livePresets[9].sound.feedback);
    EXPECT_EQ (effect.getParameterValue (P::windowIndex), effect.livePresets[9].sound.window);
}

TEST (PelmoraPresets, TheSuperSliderMixesTheNearestSlots)
{
    QuietPelmora effect;
    const auto& p6 = effect.livePresets[6].sound;
    const auto& p7 = effect.livePresets[7].sound;

    // At the very end: the last slot's preset, unmixed.
    effect.setParameterValue (P::superSliderIndex, 1.0f);
    EXPECT_EQ (effect.getParameterValue (P::windowIndex), p7.window);
    EXPECT_EQ (effect.getParameterValue (P::randomAmplitudeIndex), p7.randomAmplitude);

    // A third of the way from slot 6 to slot 7.
    effect.setParameterValue (P::superSliderIndex, (6.0f + 1.0f / 3.0f) / 7.0f);
    // The slider times 7 is 6.333: the whole part picks slot 6 as the lower neighbour and the
    // fraction is the weight of slot 7, so the two presets count 2/3 and 1/3.
    EXPECT_NEAR (effect.getParameterValue (P::windowIndex), p6.window * 2.0f / 3.0f + p7.window / 3.0f, 1e-5f);
    EXPECT_NEAR (effect.getParameterValue (P::feedbackIndex), p6.feedback * 2.0f / 3.0f + p7.feedback / 3.0f, 1e-5f);
}

TEST (PelmoraPresets, EveryProgramKeepsItsSlotsAndAStoredPresetEverything)
{
    ClockedPelmora effect;
    // Slots belong to a program: the change made in program 2 must not show in program 3 and must
    // be there on the return.
    effect.setCurrentProgram (2);
    effect.setSuperPresetSlot (3, 12);
    effect.setCurrentProgram (3);
    EXPECT_EQ (effect.getSuperPresetSlot (3), 3);
    effect.setCurrentProgram (2);
    EXPECT_EQ (effect.getSuperPresetSlot (3), 12);

    // A stored preset brings back every value, agitation setting and sync record.
    effect.setParameterValue (P::delay1Index, 0.2f);
    effect.setParameterSyncOn (P::delay1Index, true);
    effect.setParameterValue (P::agitation3AmplIndex, 0.4f);
    effect.setParameterValue (P::gain2AgitIndex, 1.0f);
    effect.setParameterValue (P::waveformIndex, 0.75f);
    effect.setParameterValue (P::interSpeedIndex, 0.0f);
    // Read after sync is on, so the snapshot holds whatever delay value sync leaves.
    const auto stored = currentValues (effect);
    const auto bars = effect.getSyncBars (P::delay1Index);
    effect.savePreset (6, 1);
    EXPECT_EQ (effect.livePresets[6].state, 1);
    // Storing writes the live preset and the current program's bank alike, byte for byte.
    EXPECT_EQ (std::memcmp (&effect.livePresets[6], &effect.presetBanks[2].presets[6], sizeof (PelmoraPreset)), 0);

    effect.setParameterSyncOn (P::delay1Index, false);
    effect.setParameterValue (P::delay1Index, 0.7f);
    effect.setParameterValue (P::agitation3AmplIndex, 0.0f);
    effect.setParameterValue (P::waveformIndex, 0.0f);

    effect.savePreset (6, 0);
    // The stored glide time is 0, so one step completes the recall.
    effect.step();
    EXPECT_TRUE (effect.isSyncOn (P::delay1Index));
    EXPECT_EQ (effect.getSyncBars (P::delay1Index), bars);
    auto now = currentValues (effect);
    now[0] = stored[0]; // the super-slider, which moved to the preset's slot
    EXPECT_EQ (now, stored);

    // Reset: the factory preset again, live and stored.
    effect.savePreset (6, 2);
    EXPECT_EQ (effect.livePresets[6].state, 2);
    // The reset has to reach the bank too, or the stored preset would return with the next program
    // change.
    EXPECT_EQ (effect.presetBanks[2].presets[6].sound.feedback, textToPercent ("50"));
}
