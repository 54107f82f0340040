/*
 * Checks what a host is told about the effect's parameters: the table of names, defaults and
 * texts, the conversions between value and text, and the value a MIDI note gives. The fixture
 * builds a new effect for each test, so the first test meets the defaults. The second converts
 * given values and then edits Music Scale, a lock and Mode, because some texts depend on those
 * settings. Each edit stays in force to the end of that test, so the order of its blocks matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HostRows.h"
#include "OmbrettEffectSupport.h"
#include "OmbrettParams.h"
#include "values/SpectralValues.h"

namespace
{
// Members are built in the order written and destroyed in reverse, so rate is in place before
// effect is constructed and outlives it.
class OmbrettParameterTableTest : public testing::Test
{
protected:
    OmbrettAt44100 rate;
    QuietOmbrett effect;
};
} // namespace

TEST_F (OmbrettParameterTableTest, RowsAsTheHostSeesThem)
{
    // Defaults and texts have to agree. Bands has ten steps, 0 to 9, so 0.6666667 is step 6, and
    // 128 doubled six times is 8192; Threshold at a third is 0.5 + 1.5 / 3 = 1.0.
    const std::vector<HostRow> rows {
        { "Preset    ", 16, true, true, 0.0f, " 1" },
        { "Super Slider", 1024, false, true, 0.0f, " 1.00" },
        { "InterSpeed", 1024, false, false, 1.0f / 15.0f, "1.3 s" },
        { "Load Speed", 2, true, false, 0.0f, "off" },
        { "Mode      ", 4, true, false, 0.0f, "periodic" },
        { "Bands     ", 10, true, false, 0.6666667f, "8192" },
        { "Speed     ", 1024, false, false, 0.3257219f, "3.00" },
        { "Purity    ", 1024, false, false, 0.0f, "  0 %" },
        { "Grain     ", 1024, false, false, 0.0f, "  0 %" },
        { "Gain      ", 1024, false, false, 0.8f, "   0 dB" },
        { "Mix       ", 1024, false, false, 1.0f, "100 %" },
        { "Ombrett   ", 2, true, false, 0.0f, "bypass" },
        { "Sample    ", 2, true, false, 0.0f, "sample" },
        { "Threshold ", 1024, false, false, 0.3333333f, "1.0" },
        { "Freq Shift", 1024, false, false, 0.5f, "  -0.0" }, // the law is negative at its centre
        { "Freq Scale", 1024, false, false, 0.5f, "0.00" },
        { "Lock Shift", 2, true, false, 0.0f, "U" },
        { "Lock Scale", 2, true, false, 0.0f, "U" },
        { "Music Scale", 2, true, false, 0.0f, "D" },
        { "Agitation 1 Ampl", 1024, false, false, 0.0f, nullptr },
        { "Agitation 1 Speed", 1024, false, false, 0.0f, nullptr },
        { "Agitation", 2, true, false, 0.0f, "off" },
        { "Scale Agit", 8, true, false, 0.0f, "1 off" },
        { "Shift Agit", 8, true, false, 0.0f, "1 off" },
        { "Speed Agit", 8, true, false, 0.0f, "1 off" },
        { "Purity Agit", 8, true, false, 0.0f, "1 off" },
        { "Grain Agit", 8, true, false, 0.0f, "1 off" },
        { "Threshold Agit", 8, true, false, 0.0f, "1 off" },
        { "Gain Agit", 8, true, false, 0.0f, "1 off" },
        { "Mix Agit", 8, true, false, 0.0f, "1 off" },
        { "Agitation 2 Ampl", 1024, false, false, 0.0f, nullptr },
        { "Agitation 3 Ampl", 1024, false, false, 0.0f, nullptr },
        { "Agitation 4 Ampl", 1024, false, false, 0.0f, nullptr },
        { "Agitation 2 Speed", 1024, false, false, 0.0f, nullptr },
        { "Agitation 3 Speed", 1024, false, false, 0.0f, nullptr },
        { "Agitation 4 Speed", 1024, false, false, 0.0f, nullptr },
        { "Freeze    ", 2, true, false, 0.0f, "freeze off" },
        { "Silence   ", 2, true, false, 0.0f, "silence" },
    };

    expectRowsAsTheHostSeesThem (effect, rows);

    // Speed, Purity, Grain and the two frequency rows are the statistics'.
    for (int i = 0; i < O::numParameters; ++i)
    {
        const auto statistics = i == O::speedIndex || i == O::purityIndex || i == O::grainIndex || i == O::freqShiftIndex || i == O::freqScaleIndex;
        EXPECT_EQ (effect.isStatisticsParameter (i), statistics) << "row " << i;
    }

    EXPECT_TRUE (effect.isFirstAgitationControl (O::agitation1AmplIndex) && effect.isFirstAgitationControl (O::agitation1SpeedIndex));
    EXPECT_FALSE (effect.isFirstAgitationControl (O::agitation2AmplIndex));
    EXPECT_EQ (effect.getEngine().getFrameSize(), 16384);
    EXPECT_EQ (effect.getNumPrograms(), 1);
    EXPECT_EQ (effect.getName(), "Trevant Tools Ombrett AAX");

    // The standalone program answers OSC and announces itself by its own
    // name, the one its window shows.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    // JUCE's AudioProcessor constructor takes over the wrapper type set before it, so program has
    // to be built between the two calls. The second call puts the type back, or effects built
    // later on this thread would count as standalone too.
    QuietOmbrett program;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_EQ (program.getName(), "Trevant Ombrett");
}

TEST_F (OmbrettParameterTableTest, TextsOfGivenValuesAndBack)
{
    struct ToText
    {
        int index;
        float value;
        const char* text;
    };

    // Mode has four steps, at 0, 1/3, 2/3 and 1; 0.6 is none of them and reads as the nearest,
    // random. Freq Scale spans 48 semitones around 0.5, so 0.51 is 0.01 × 48 = 0.48. Agitation
    // already reads on at 0.01.
    const ToText toText[] = {
        { O::modeIndex, 1.0f / 3.0f, "one shot" },
        { O::modeIndex, 0.6f, "random" },
        { O::modeIndex, 1.0f, "auto" },
        { O::bandsIndex, 0.0f, "128" },
        { O::bandsIndex, 1.0f, "65536" },
        { O::freqShiftIndex, 0.75f, " 476.8" },
        { O::freqShiftIndex, 1.0f, "4000.0" },
        { O::freqShiftIndex, 0.0f, "-4000.0" },
        { O::freqScaleIndex, 0.51f, "0.48" },
        { O::ombrettIndex, 0.6f, "ombrett" },
        { O::freezeIndex, 0.6f, "freeze on" },
        { O::agitationIndex, 0.0f, "off" },
        { O::agitationIndex, 0.01f, "on" },
        // A given value's letter: the on word below 0.5.
        { O::lockShiftIndex, 0.2f, "L" },
        { O::lockScaleIndex, 0.8f, "U" },
        { O::musicScaleIndex, 0.2f, "C" },
        { O::musicScaleIndex, 0.8f, "D" },
    };

    for (const auto& c : toText)
        EXPECT_EQ (effect.getTextForParameterValue (c.index, c.value, 64), c.text) << "row " << c.index << " at " << c.value;

    struct FromText
    {
        int index;
        const char* text;
        float value;
    };

    // For Bands, 70000 is above the largest size and falls back to the default step 6. Freq Scale
    // 12 is 0.5 + 12 / 48 = 0.75. Preset texts count from 1, so 4 is index 3 of 0 to 15, and 3 /
    // 15 = 0.2.
    const FromText fromText[] = {
        { O::bandsIndex, "128", 0.0f },
        { O::bandsIndex, "8192", 6.0f / 9.0f },
        { O::bandsIndex, "32768", 8.0f / 9.0f },
        { O::bandsIndex, "65536", 1.0f },
        { O::bandsIndex, "70000", 6.0f / 9.0f },
        { O::freqShiftIndex, "4000", 1.0f },
        { O::freqShiftIndex, "-4000", 0.0f },
        { O::speedIndex, "3", 0.3257219f },
        { O::thresholdIndex, "1", 1.0f / 3.0f },
        { O::freqScaleIndex, "12", 0.75f },
        { O::presetIndex, "4", 0.2f },
    };

    for (const auto& c : fromText)
        EXPECT_NEAR (effect.getParameterValueFromText (c.index, c.text), c.value, 2.0e-6f) << "row " << c.index << " from \"" << c.text << "\"";

    // The offset law and the transposition, with and without Music Scale.
    EXPECT_NEAR (valueToOffsetHz (0.5f), 0.0f, 1.0e-3f);
    EXPECT_NEAR (valueToOffsetHz (0.75f), 476.8f, 0.05f);
    EXPECT_NEAR (valueToOffsetHz (1.0f), 4000.0f, 0.05f);
    EXPECT_NEAR (valueToOffsetHz (0.0f), -4000.0f, 0.05f);
    // 0.48 semitones rounds to none with Music Scale, hence the ratio 1; without it the ratio is 2
    // to the power 0.48 / 12.
    EXPECT_FLOAT_EQ (OmbrettParams::valueToFreqScale (0.51f, true), 1.0f);
    EXPECT_NEAR (OmbrettParams::valueToFreqScale (0.51f, false), std::pow (2.0f, 0.48f / 12.0f), 1.0e-5f);

    effect.setParameterValue (O::musicScaleIndex, 1.0f);
    EXPECT_EQ (effect.getTextForParameterValue (O::freqScaleIndex, 0.51f, 64), "  0");
    // The current text goes by the switch's state, so 1 reads C here, while the given-value texts
    // above have C for 0.2 and D for 0.8.
    EXPECT_EQ (effect.getParameterValueText (O::musicScaleIndex), "C");

    // The current texts of the locks follow their state.
    effect.setParameterValue (O::lockShiftIndex, 1.0f);
    EXPECT_EQ (effect.getParameterValueText (O::lockShiftIndex), "L");
    EXPECT_EQ (effect.getParameterValueText (O::lockScaleIndex), "U");

    // In random mode Threshold is the longest interval, in seconds.
    effect.setParameterValue (O::modeIndex, 2.0f / 3.0f);
    // Threshold still stands at its default of a third, so its text must equal the one Speed gives
    // for a third. The way back changes law too: 3 becomes Speed's value for 3 seconds.
    EXPECT_EQ (effect.getParameterValueText (O::thresholdIndex), effect.getTextForParameterValue (O::speedIndex, 1.0f / 3.0f, 64));
    EXPECT_NEAR (effect.getParameterValueFromText (O::thresholdIndex, "3"), 0.3257219f, 2.0e-6f);
}

TEST_F (OmbrettParameterTableTest, ANoteTransposesByItsDistanceFromTheBindingsNote)
{
    // Note 72 lies 12 semitones above note 60: 0.5 + 12 / 48 = 0.75. One semitone down takes 1 /
    // 48 off the centre. For Mix, 127 gives the full 1 although 60 is passed as well.
    EXPECT_NEAR (effect.midiValueToParameter (O::freqScaleIndex, 72, 60), 0.75f, 1.0e-6f);
    EXPECT_NEAR (effect.midiValueToParameter (O::freqScaleIndex, 59, 60), 0.5f - 1.0f / 48.0f, 1.0e-6f);
    EXPECT_NEAR (effect.midiValueToParameter (O::mixIndex, 127, 60), 1.0f, 1.0e-6f);
}
