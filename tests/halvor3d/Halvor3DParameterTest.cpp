/*
 * Checks the effect's parameter rows and bus layouts through the calls a host makes, without
 * judging any rendered sound. Values go in through the setter and are read back as stored values,
 * as texts and as the state they drive, such as the trajectories' speed or the current speaker
 * layout. Rows are addressed by index, so a reordered row breaks the expectations here. Loading a
 * preset is the one case that needs blocks to run, because the glide towards the loaded values
 * waits for the clock.
 */
#include <gtest/gtest.h>

#include "Halvor3DTestSupport.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

namespace
{
using H = Halvor3D;

// With std::string on one side, the comparisons below take plain literals and a failure prints
// both strings.
std::string text (const juce::String& s) { return s.toStdString(); }
} // namespace

TEST (Halvor3DRows, NamesStepsKindsAndDefaults)
{
    // The counts matter: Speakers Set defaults to the best layout for the 8 outputs and Sources
    // Set to the best one for the 2 inputs, so the table below must use the same two numbers.
    H effect (2, 8);
    ASSERT_EQ (effect.getParameterCount(), 65);

    // Discrete rows report their own number of steps and continuous ones 1024. The set and
    // trajectory rows count as continuous although their values pick one of 32 slots: TrajA's
    // default 1/31 is slot 1 and TrajB's 2/31 is slot 2.
    const struct
    {
        int index;
        const char* name;
        int steps;
        bool discrete;
        float defaultValue;
    } rows[] = {
        { 0, "Preset", 16, true, 0.0f },
        { 2, "InterSpeed", 1024, false, 0.06666667f },
        { 3, "LoadSpeed", 2, true, 0.0f },
        { 7, "Speed", 1024, false, 0.55f },
        { 8, "Spread", 1024, false, 0.25f },
        { 10, "Trajectories Mode", 4, true, 0.0f },
        { 12, "Source Rotation Z", 1024, false, 0.500001013f },
        { 14, "Source Rotation Y", 1024, false, 0.500001013f },
        { 25, "Edit Mode", 2, true, 1.0f },
        { 26, "TrajA", 1024, false, 1.0f / 31.0f },
        { 27, "TrajB", 1024, false, 2.0f / 31.0f },
        { 28, "Speakers Set", 1024, false, stepIndexToValue (effect.getLayouts().findBestLayout (8), 32) },
        { 29, "Sources Set", 1024, false, stepIndexToValue (effect.getLayouts().findBestLayout (2), 32) },
        { 35, "Agitation 1 Ampl", 1024, false, 0.0f },
        { 42, "Agitation 4 Speed", 1024, false, 0.0f },
        { 43, "Agitation", 2, true, 0.0f },
        { 44, "Gain Agit", 8, true, 0.0f },
        { 60, "Dravik Agit", 1024, false, 0.0f },
        { 64, "Horizontl Priority Agit", 8, true, 0.0f },
    };

    for (const auto& r : rows)
    {
        EXPECT_EQ (text (effect.getParameterDisplayName (r.index)), r.name);
        EXPECT_EQ (effect.getNumStepsOfParameter (r.index), r.steps) << r.name;
        EXPECT_EQ (effect.isDiscreteParameter (r.index), r.discrete) << r.name;
        EXPECT_FLOAT_EQ (effect.getParameterDefault (r.index), r.defaultValue) << r.name;
        EXPECT_TRUE (effect.isParameterMeta (r.index)) << r.name;
    }

    // Unlike the table, this covers the whole range of rows, so a row that becomes syncable by
    // accident fails too.
    for (int i = 0; i < 65; ++i)
    {
        const auto syncable = i == 2 || i == 7 || (i >= 12 && i <= 14) || (i >= 39 && i <= 42);
        EXPECT_EQ (effect.isSyncable (i), syncable) << i;
    }
}

TEST (Halvor3DSetter, ValuesAsTheRowsTakeThem)
{
    H effect (2, 2);

    // Speed has a dead zone around its centre: 0.505 and 0.495 are both stored as exactly 0.5,
    // which is standstill, while 0.511 lies outside it and is kept as given.
    effect.setParameterValue (H::speedIndex, 0.505f);
    EXPECT_EQ (effect.getParameterValue (H::speedIndex), 0.5f);
    EXPECT_EQ (effect.getTrajectories().getSpeed(), 0.0f);
    effect.setParameterValue (H::speedIndex, 0.495f);
    EXPECT_EQ (effect.getParameterValue (H::speedIndex), 0.5f);
    effect.setParameterValue (H::speedIndex, 0.511f);
    EXPECT_EQ (effect.getParameterValue (H::speedIndex), 0.511f);

    // The position never reaches the ends of its range; 0 and 1 are held to 0.002 and 0.998.
    effect.setParameterValue (H::positionIndex, 0.0f);
    EXPECT_EQ (effect.getParameterValue (H::positionIndex), 0.002f);
    effect.setParameterValue (H::positionIndex, 1.0f);
    EXPECT_EQ (effect.getParameterValue (H::positionIndex), 0.998f);

    // Start keeps no value: whatever is written, here 0.3, it reads back as 0.
    effect.setParameterValue (H::startIndex, 0.3f);
    EXPECT_EQ (effect.getParameterValue (H::startIndex), 0.0f);

    // Texts count presets from 1, so value 1.0 reads 16, whereas storePreset below counts from 0
    // and calls the same preset 15.
    EXPECT_EQ (text (effect.getTextForParameterValue (H::presetIndex, 1.0f, 64)), "16");

    // Edit Mode on moves the edit target to the player's point.
    effect.setParameterValue (H::editModeIndex, 0.0f);
    // Edit Mode is on by default, so it is switched off first to make the later 1.0 a real change.
    // The point is read before that change, and no block runs in between that could move it.
    const auto point = effect.getTrajectories().getCurrentPoint();
    effect.setParameterValue (H::editModeIndex, 1.0f);
    EXPECT_FLOAT_EQ (effect.getParameterValue (H::sourceXIndex), point.x);
    EXPECT_FLOAT_EQ (effect.getParameterValue (H::sourceYIndex), point.y);
    EXPECT_FLOAT_EQ (effect.getParameterValue (H::sourceZIndex), point.z);
}

// Preset 1.0 loads the sixteenth preset; 0.99 the fifteenth (int (14.85)).
TEST (Halvor3DSetter, PresetValuesLoadPresetsByTheirFloor)
{
    const struct
    {
        float value;
        float spread; // of the preset it loads
    } cases[] = { { 1.0f, 0.15f }, { 0.99f, 0.14f }, { 0.9f, 0.13f } };

    for (const auto& c : cases)
    {
        auto effect = makeHalvor3D (2, 2);
        effect->setParameterValue (H::interSpeedIndex, 0.0f);

        // The spread tells which preset was loaded: slot 13 holds 0.13, slot 14 holds 0.14 and
        // slot 15 holds 0.15. Value 0.9 gives 0.9 * 15 = 13.5, hence slot 13.
        for (int p = 13; p < 16; ++p)
        {
            effect->setParameterValue (H::spreadIndex, 0.01f * (float) p);
            effect->storePreset (p);
        }

        // Differs from the three stored spreads, so a load that does nothing cannot pass.
        effect->setParameterValue (H::spreadIndex, 0.9f);
        effect->setParameterValue (H::presetIndex, c.value);
        runBlocks (*effect, 8); // the clock ticks a glide step needs
        effect->stepGlide();
        EXPECT_FLOAT_EQ (effect->getParameterValue (H::spreadIndex), c.spread) << c.value;
    }
}

TEST (Halvor3DSetter, ASpeakersSetWiderThanTheOutputsKeepsTheLayout)
{
    auto effect = makeHalvor3D (2, 2);
    const auto before = effect->getLayouts().getCurrentIndex();
    const auto wide = effect->getLayouts().findBestLayout (8);
    // Without more than two speakers the layout would fit the outputs, and the refusal below would
    // not be tested.
    ASSERT_GT (effect->getLayouts().getSpeakerCount (wide), 2);

    effect->setParameterValue (H::speakersSetIndex, stepIndexToValue (wide, 32));
    EXPECT_EQ (effect->getLayouts().getCurrentIndex(), before);
    // A refused change must not leave the panner and the layout with different speaker counts.
    EXPECT_EQ (effect->getPanner().getNumSpeakers(), effect->getLayouts().currentLayout.getCount());
}

TEST (Halvor3DTexts, GivenAndCurrentTextsAndParsing)
{
    H effect (2, 2);
    char expected[64];

    effect.setParameterValue (H::sourceYIndex, 0.25f);
    bipolarToText (0.25f, expected, sizeof (expected));
    EXPECT_EQ (text (effect.getParameterValueText (H::sourceYIndex)), expected);
    // The text of a given value is mirrored on this row: 0.25 reads as 1 - 0.25 = 0.75 would,
    // while the current value's text is not mirrored. Parsing follows the mirrored direction, so a
    // negative number lands above 0.5.
    bipolarToText (0.75f, expected, sizeof (expected));
    EXPECT_EQ (text (effect.getTextForParameterValue (H::sourceYIndex, 0.25f, 64)), expected);
    EXPECT_FLOAT_EQ (effect.getParameterValueFromText (H::sourceYIndex, "-0.5"), 0.75f);

    // The slider's position itself, not the presets it blends.
    effect.setParameterValue (H::superSliderIndex, 0.25f);
    EXPECT_EQ (text (effect.getParameterValueText (H::superSliderIndex)), "0.2500");
    EXPECT_EQ (text (effect.getTextForParameterValue (H::superSliderIndex, 0.5f, 64)), "0.5000 %");
    EXPECT_EQ (text (effect.getTextForParameterValue (H::superSliderIndex, 1.0f, 64)), "1.0000 %");

    // Four modes spread over 0 to 1 in thirds, so the second one is 1/3. The trailing space in the
    // next text must not prevent a match.
    EXPECT_FLOAT_EQ (effect.getParameterValueFromText (H::trajectoriesModeIndex, "bounce"), 1.0f / 3.0f);
    EXPECT_EQ (effect.getParameterValueFromText (H::trajectoriesModeIndex, "loop "), 0.0f);
    EXPECT_EQ (text (effect.getTextForParameterValue (H::trajectoriesModeIndex, 1.0f, 64)), "one segment");
    EXPECT_EQ (text (effect.getTextForParameterValue (H::dopplerModeIndex, 0.5f, 64)), "independant doppler");
    EXPECT_EQ (text (effect.getTextForParameterValue (H::easingIndex, 0.5f, 64)), " ");

    // Index 65 is one past the last row; these calls must answer with fixed fallbacks rather than
    // read beyond the rows.
    EXPECT_EQ (text (effect.getParameterValueText (65)), "123");
    EXPECT_EQ (text (effect.getTextForParameterValue (65, 0.5f, 64)), " ");
    EXPECT_EQ (effect.getParameterValueFromText (65, "1"), 0.0f);
    EXPECT_EQ (text (effect.getParameterDisplayName (65)), "");
}

// Tempo sync reads its numbers without text: each is what the text shows.
TEST (Halvor3DTexts, SyncNumbersAreTheNumbersOfTheTexts)
{
    H effect (2, 2);

    for (const auto index : { (int) H::speedIndex, (int) H::rotationZIndex })
    {
        for (const auto v : { 0.1f, 0.3f, 0.7f, 0.95f })
        {
            float number = 0.0f;
            ASSERT_TRUE (effect.valueToSyncNumber (index, v, number));
            const auto shown = effect.getTextForParameterValue (index, v, 64);
            // getFloatValue reads the leading number and ignores what follows it, so a unit in the
            // text does no harm.
            EXPECT_FLOAT_EQ (number, shown.getFloatValue()) << index << " " << v;

            float back = 0.0f;
            ASSERT_TRUE (effect.syncNumberToValue (index, number, back));
            // The way back is held to the parse of the shown text, not to v itself, so both routes
            // must agree on the same number.
            EXPECT_FLOAT_EQ (back, effect.getParameterValueFromText (index, shown)) << index << " " << v;
        }
    }
}

TEST (Halvor3DBuses, LayoutsOfUpToSixtyFourDiscreteChannels)
{
    H effect (2, 2);
    using Set = juce::AudioChannelSet;

    // The limit is 64 channels on either side, and both buses must be enabled. First-order
    // ambisonics has only four channels and is still refused, so the kind of set counts as well as
    // its size.
    const struct
    {
        Set input, output;
        bool supported;
    } cases[] = {
        { Set::canonicalChannelSet (64), Set::canonicalChannelSet (64), true },
        { Set::stereo(), Set::create7point1(), true },
        { Set::discreteChannels (65), Set::stereo(), false },
        { Set::stereo(), Set::discreteChannels (65), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::ambisonic (1), Set::stereo(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (effect.isBusesLayoutSupported (layout), c.supported) << c.input.getDescription() << " " << c.output.getDescription();
    }

    EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (Set::mono(), Set::stereo(), true), fourCharCode ("ZhMS"));
    EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::create7point1SDDS(), false), fourCharCode ("ZHp8"));
    // A pair without an ID of the effect's own must get the framework's. The qualified call
    // bypasses the override to fetch that value for comparison.
    EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (Set::quadraphonic(), Set::stereo(), false),
               effect.juce::AudioProcessor::getAAXPluginIDForMainBusConfig (Set::quadraphonic(), Set::stereo(), false));
}
