/*
 * Holds the effect's parameter table, setters, texts, bus rules and AAX identifiers to literal
 * expectations, through the same calls a host makes. Each test builds its own effect, so values
 * set in one test do not reach another. Within a test the order of the calls matters: setters
 * change the live value, the preset bank and the trajectory player together, and later checks read
 * what earlier calls left. Most tests loop over a small table of cases and stream the name or
 * index of the case, so a failure points at its row.
 */
#include <gtest/gtest.h>

#include "HalvorTestSupport.h"
#include "effect/AaxPluginIds.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

namespace
{
using H = Halvor;

// Turns a JUCE string into a standard one, so it compares with literals and prints plainly when a
// check fails.
std::string text (const juce::String& s) { return s.toStdString(); }
} // namespace

TEST (HalvorRows, NamesStepsKindsDefaultsAndLiveValues)
{
    H effect;
    // Asserted, not merely expected: the rows and loops below use fixed indices from 0 to 54 and
    // mean nothing with another count.
    ASSERT_EQ (effect.getParameterCount(), 55);

    // A sample of the 55 rows, not the whole table. Default and live value are separate columns
    // because a fresh effect plays its bank, not the defaults: TrajA defaults to step 1 of 32,
    // 1/31 or about 0.0323, while the bank holds 1/32 = 0.03125. Position defaults to 0 but lives
    // at 0.002, the lowest value its setter keeps.
    const struct
    {
        int index;
        const char* name;
        int steps;
        bool discrete;
        float defaultValue, liveValue;
    } rows[] = {
        { 0, "Preset", 16, true, 0.0f, 0.0f },
        { 1, "SuperSlider", 1024, false, 0.0f, 0.0f },
        { 2, "InterSpeed", 1024, false, 0.0666667f, 0.0666667f },
        { 3, "LoadSpeed", 2, true, 0.0f, 0.0f },
        { 4, "Mix", 1024, false, 1.0f, 1.0f },
        { 7, "Speed", 1024, false, 0.55f, 0.55f },
        { 9, "Distance", 1024, false, 0.5f, 0.5f },
        { 10, "Trajectories Mode", 4, true, 0.0f, 0.0f },
        { 11, "Start", 2, true, 0.0f, 0.0f },
        { 12, "Source Rotation", 1024, false, 0.500001f, 0.500001f },
        { 15, "Abs/Rel Position", 2, true, 0.0f, 0.0f },
        // Edit Mode, on in the first bank, took the player's point.
        { 17, "Back/Front", 1024, false, 0.5f, effect.getTrajectories().getCurrentPoint().y },
        { 20, "Doppler Mode", 2, true, 0.0f, 0.0f },
        { 21, "Edit Mode", 2, true, 1.0f, 1.0f },
        { 22, "TrajA", 32, true, 1.0f / 31.0f, 1.0f / 32.0f },
        { 23, "TrajB", 32, true, 2.0f / 31.0f, 1.0f / 16.0f },
        { 24, "Speakers layout", 32, true, stepIndexToValue (effect.getLayouts().findBestLayout (6), 32), stepIndexToValue (effect.getLayouts().findBestLayout (6), 32) },
        { 25, "Sources layout", 32, true, stepIndexToValue (effect.getLayouts().findBestLayout (2), 32), stepIndexToValue (effect.getLayouts().findBestLayout (2), 32) },
        { 26, "Dynamics", 40, true, 0.0f, 0.0f },
        { 27, "Position", 1024, false, 0.0f, 0.002f },
        { 29, "Source Aperture", 1024, false, 0.5f, 0.5f },
        { 30, "Agitation 1 Ampl", 1024, false, 0.0f, 0.0f },
        { 37, "Agitation 4 Speed", 1024, false, 0.0f, 0.0f },
        { 38, "Agitation", 2, true, 0.0f, 0.0f },
        { 39, "Gain Agit", 8, true, 0.0f, 0.0f },
        { 49, "Back/Front Agit", 8, true, 0.0f, 0.0f },
        { 54, "Aperture Agit", 8, true, 0.0f, 0.0f },
    };

    for (const auto& r : rows)
    {
        EXPECT_EQ (text (effect.getParameterDisplayName (r.index)), r.name);
        EXPECT_EQ (effect.getNumStepsOfParameter (r.index), r.steps) << r.name;
        EXPECT_EQ (effect.isDiscreteParameter (r.index), r.discrete) << r.name;
        EXPECT_FLOAT_EQ (effect.getParameterDefault (r.index), r.defaultValue) << r.name;
        EXPECT_FLOAT_EQ (effect.getParameterValue (r.index), r.liveValue) << r.name;
        EXPECT_TRUE (effect.isParameterMeta (r.index)) << r.name;
    }

    // Goes through all 55 indices, so a row wrongly flagged fails as surely as one left out. Eight
    // rows are syncable (2, 7, 12, 28 and 34 to 37) and eleven are statistics rows.
    for (int i = 0; i < 55; ++i)
    {
        const auto syncable = i == 2 || i == 7 || i == 12 || i == 28 || (i >= 34 && i <= 37);
        const auto statistics = (i >= 6 && i <= 9) || (i >= 12 && i <= 14) || i == 16 || i == 17 || i == 19 || i == 29;
        EXPECT_EQ (effect.isSyncable (i), syncable) << i;
        EXPECT_EQ (effect.isStatisticsParameter (i), statistics) << i;
    }

    // Beyond the table.
    EXPECT_EQ (text (effect.getParameterDisplayName (55)), "");
    // Index 55 is one past the last row. The getters must still answer, each with its own fixed
    // fallback: an empty name, 0, "123" and a single space.
    EXPECT_EQ (effect.getParameterValue (55), 0.0f);
    EXPECT_EQ (text (effect.getParameterValueText (55)), "123");
    EXPECT_EQ (text (effect.getTextForParameterValue (55, 0.5f, 64)), " ");
}

TEST (HalvorSetter, ValuesAsTheRowsTakeThem)
{
    H effect;

    // Position is held between 0.002 and 0.998. The checks ask for exact equality because the
    // limits are stored as they are, and they look in three places, the live value, bank 0 and the
    // player, which one setter call must keep in step.
    effect.setParameterValue (H::positionIndex, 0.0f);
    EXPECT_EQ (effect.getParameterValue (H::positionIndex), 0.002f);
    EXPECT_EQ (effect.presetBanks[0].header.sound.position, 0.002f);
    effect.setParameterValue (H::positionIndex, 1.0f);
    EXPECT_EQ (effect.getParameterValue (H::positionIndex), 0.998f);
    EXPECT_EQ (effect.getTrajectories().getPosition(), 0.998f);

    // A two-step row stores a step, not the raw value: 0.3 reads back as 0.
    effect.setParameterValue (H::startIndex, 0.3f);
    EXPECT_EQ (effect.getParameterValue (H::startIndex), 0.0f);
    effect.setParameterValue (H::startIndex, 1.0f);
    EXPECT_EQ (effect.getParameterValue (H::startIndex), 1.0f);

    // Edit Mode on first moves the edit target to the player's point.
    effect.setParameterValue (H::editModeIndex, 0.0f);
    // With Edit Mode off, Position moves the player away from its starting point. The assertion
    // below makes sure x has left the middle, so that the later match with Left/Right shows a
    // copied point and not two untouched values of 0.5.
    effect.setParameterValue (H::positionIndex, 0.3f);
    const auto point = effect.getTrajectories().getCurrentPoint();
    ASSERT_NE (point.x, 0.5f);
    effect.setParameterValue (H::editModeIndex, 1.0f);
    EXPECT_FLOAT_EQ (effect.getParameterValue (H::leftRightIndex), point.x);
    EXPECT_FLOAT_EQ (effect.getParameterValue (H::backFrontIndex), point.y);
    EXPECT_FLOAT_EQ (effect.getParameterValue (H::bottomTopIndex), point.z);
    EXPECT_EQ (effect.getTrajectories().getEditMode(), 1);

    // The player stands while Position is agitated, whatever Speed says.
    effect.setParameterValue (H::speedIndex, 0.8f);
    // Shows that the player was moving before agitation starts; without it the zeros that follow
    // would prove nothing.
    EXPECT_NE (effect.getTrajectories().getSpeed(), 0.0f);
    effect.setParameterValue (H::positionAgitIndex, 1.0f);
    EXPECT_EQ (effect.getTrajectories().getSpeed(), 0.0f);
    // The new speed is kept while the player stands still. Once Position's agitation ends the
    // player takes 0.9, the latest value, and not the 0.8 it had when it was stopped.
    effect.setParameterValue (H::speedIndex, 0.9f);
    EXPECT_EQ (effect.getTrajectories().getSpeed(), 0.0f);
    effect.setParameterValue (H::positionAgitIndex, 0.0f);
    EXPECT_FLOAT_EQ (effect.getTrajectories().getSpeed(), unitToSignedFrequency (0.9f));
}

TEST (HalvorTexts, GivenAndCurrentTextsAndParsing)
{
    H effect;

    // Presets are numbered from 1 in the text: the last of 16 steps, value 1.0, reads "16", and
    // "16" parses back to 1.0.
    EXPECT_EQ (text (effect.getTextForParameterValue (H::presetIndex, 1.0f, 64)), "16");
    EXPECT_FLOAT_EQ (effect.getParameterValueFromText (H::presetIndex, "16"), 1.0f);

    // Back/Front: the host's pair mirrors, the editor's current text does not.
    effect.setParameterValue (H::backFrontIndex, 0.75f);
    // The mirror is 1 - value, so the host's text for 0.75 is the plain text of 0.25. Parsing has
    // to undo the same mirror, or a text typed in the host would land on the opposite side. The
    // parse is checked with a tolerance since the value has passed through a short printed text.
    char plain[32], mirrored[32];
    bipolarToText (0.75f, plain, sizeof (plain));
    bipolarToText (0.25f, mirrored, sizeof (mirrored));
    EXPECT_EQ (text (effect.getParameterValueText (H::backFrontIndex)), plain);
    EXPECT_EQ (text (effect.getTextForParameterValue (H::backFrontIndex, 0.75f, 64)), mirrored);
    EXPECT_NEAR (effect.getParameterValueFromText (H::backFrontIndex, mirrored), 0.75f, 1.0e-3f);

    // Each entry is read both ways, value to text and text to value. Four steps lie 1/3 apart, so
    // "bounce" is step 1 of Trajectories Mode and "one segment" is step 3. The layout name and the
    // Gain Agit text are asked of the effect, so those rows mainly test the way back from text.
    const struct
    {
        int index;
        float value;
        std::string text;
    } texts[] = {
        { H::trajectoriesModeIndex, 1.0f / 3.0f, "bounce" },
        { H::trajectoriesModeIndex, 1.0f, "one segment" },
        { H::startIndex, 0.0f, "start" },
        { H::absRelPositionIndex, 1.0f, "absolute" },
        { H::absRelPositionIndex, 0.0f, "relative" },
        { H::dopplerModeIndex, 1.0f, "independant doppler" },
        { H::editModeIndex, 0.0f, "Sources" },
        { H::trajAIndex, stepIndexToValue (2, 32), "Square" },
        { H::speakersLayoutIndex, stepIndexToValue (1, 32), text (effect.getLayouts().getLayoutName (1)) },
        { H::dynamicsIndex, easingSelectorValue (8, 3), "ElasticD" },
        { H::agitationIndex, 1.0f, "on" },
        { H::gainAgitIndex, stepIndexToValue (5, 8), text (effect.getTextForParameterValue (H::gainAgitIndex, stepIndexToValue (5, 8), 64)) },
    };

    for (const auto& t : texts)
    {
        // Start is checked only from text to value.
        if (t.index != H::startIndex)
        {
            EXPECT_EQ (text (effect.getTextForParameterValue (t.index, t.value, 64)), t.text) << t.index;
        }

        EXPECT_FLOAT_EQ (effect.getParameterValueFromText (t.index, t.text.c_str()), t.value) << t.index << " " << t.text;
    }

    // A value between the two steps still gets a step's name: 0.6 reads as the upper one.
    EXPECT_EQ (text (effect.getTextForParameterValue (H::editModeIndex, 0.6f, 64)), "Trajectories");
    EXPECT_FLOAT_EQ (effect.getParameterValueFromText (H::positionIndex, "40 %"), 0.4f);

    // An unknown text keeps the current value.
    effect.setParameterValue (H::trajectoriesModeIndex, 2.0f / 3.0f);
    // The mode was first moved to 2/3, away from its default of 0, so keeping the current value
    // can be told from falling back to the default.
    EXPECT_FLOAT_EQ (effect.getParameterValueFromText (H::trajectoriesModeIndex, "sideways"), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ (effect.getParameterValueFromText (H::trajBIndex, "no such trajectory"), effect.getParameterValue (H::trajBIndex));
}

TEST (HalvorBuses, TwoInSixOutAtMost)
{
    const H effect;
    using S = juce::AudioChannelSet;

    // Both the number and the kind of channels count. 7.1 fails with eight outputs and three
    // discrete inputs are one too many, but first-order ambisonics has only four channels and
    // order 0 only one, so those are refused for their kind. A disabled bus is refused on either
    // side.
    const struct
    {
        S input, output;
        bool accepted;
    } cases[] = {
        { S::stereo(), S::create5point1(), true },
        { S::mono(), S::stereo(), true },
        { S::stereo(), S::create7point1(), false },
        { S::discreteChannels (3), S::stereo(), false },
        { S::disabled(), S::stereo(), false },
        { S::stereo(), S::disabled(), false },
        { S::stereo(), S::ambisonic (1), false },
        { S::ambisonic (0), S::stereo(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (effect.isBusesLayoutSupported (layout), c.accepted) << c.input.getDescription() << " to " << c.output.getDescription();
    }
}

TEST (HalvorIdentifiers, ByMainBuses)
{
    const H effect;
    using S = juce::AudioChannelSet;
    // The order of this array is the order of the letters in the codes below; a change here must
    // be made in each row too.
    const S outputs[] = { S::stereo(), S::quadraphonic(), S::create5point0(), S::create5point1(), S::create7point0(), S::create7point1SDDS(), S::create7point1() };

    // Input, its letter, and the output letters ('-' for the framework's own).
    const struct
    {
        S input;
        const char* codes;
    } rows[] = {
        { S::mono(), "MS456789" },
        { S::stereo(), "pS456789" },
        { S::quadraphonic(), "4-456-89" },
        { S::create5point0(), "5--56-89" },
        { S::create5point1(), "6---6-89" },
        { S::create7point1SDDS(), "82--5-89" },
        { S::discreteChannels (3), "--------" },
    };

    for (const auto& r : rows)
    {
        // Letter 0 stands for the input, so column c reads letter c + 1. For mono into 5.1, column
        // 3, that is letter 4 of "MS456789", a '6', giving "QHM6". The letter belongs to the pair
        // and not to the output alone: 5.1 is '6' in other rows but '5' from 7.1 SDDS.
        for (int column = 0; column < 7; ++column)
        {
            for (const auto audioSuite : { false, true })
            {
                const auto& output = outputs[column];
                const auto got = effect.getAAXPluginIDForMainBusConfig (r.input, output, audioSuite);
                const auto letter = r.codes[1 + column];

                if (letter == '-' || r.codes[0] == '-')
                {
                    // The qualified name calls the base class directly, past the effect's
                    // override, to get the framework's own identifier for this pair.
                    EXPECT_EQ (got, effect.juce::AudioProcessor::getAAXPluginIDForMainBusConfig (r.input, output, audioSuite)) << r.input.getDescription() << " " << column;
                    continue;
                }

                // A lower-case h marks the AudioSuite variant. The closing 0 ends the string,
                // which is also printed on failure.
                const char code[5] = { 'Q', audioSuite ? 'h' : 'H', r.codes[0], letter, 0 };
                EXPECT_EQ (got, fourCharCode (code)) << code;
            }
        }
    }

    // Written out by hand, so these four do not depend on how the loop reads its table. An
    // identifier does not mean the layout is accepted: stereo into 7.1 has one here, yet the bus
    // test refuses it.
    EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (S::mono(), S::stereo(), false), fourCharCode ("QHMS"));
    EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (S::stereo(), S::create7point1(), true), fourCharCode ("Qhp9"));
    EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (S::mono(), S::create5point1(), false), fourCharCode ("QHM6"));
    EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (S::mono(), S::create5point1(), true), fourCharCode ("QhM6"));
}
