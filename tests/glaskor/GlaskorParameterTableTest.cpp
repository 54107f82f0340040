/*
 * Pins the parameter table of the effect from the outside: the rows a host is shown, the
 * conversions between values and texts, and the mapping of MIDI notes. The expected rows are
 * joined from shared framework lists and the lists written here, in index order, so inserting or
 * moving a parameter shifts every later row. The text tests go through the effect's own conversion
 * calls and then through its live state, which can read differently for the same number. Most
 * cases sit on a limit or a switching point, where a changed rounding or clamp shows first.
 */
#include <gtest/gtest.h>

#include "GlaskorTestSupport.h"
#include "HostRows.h"

namespace
{
// GoogleTest builds a new fixture for each TEST_F, so values set in one test never reach the next
// and the rows are read from an untouched effect.
class GlaskorParameterTableTest : public testing::Test
{
protected:
    QuietGlaskor effect;
};
} // namespace

// The defaults depend on one another. Center is the mean of Begin and End, (0.42057 + 0.58880) / 2
// = 0.50468, and Duration is their difference, 0.16823. In seconds of the 11.89 s capture these
// are 5, 7, 6 and 2, so a new Begin or End default changes four rows.
TEST_F (GlaskorParameterTableTest, RowsAsTheHostSeesThem)
{
    // The texts of the defaults; none where the framework writes them.
    const auto rows = hostRowsOf ({
        firstFrameworkHostRows (0.06666667f),
        {
            { "Mix", 1024, false, false, 1.0f, "100 %" },
            { "Gain", 1024, false, false, 0.94117647f, "   0 dB" },
            { "Begin", 1024, false, true, 0.42057037f, " 5.00 s" },
            { "End", 1024, false, true, 0.58879852f, " 7.00 s" },
            { "Center", 1024, false, false, 0.50468445f, " 6.00 s" },
            { "Duration", 1024, false, false, 0.16822815f, " 2.00 s" },
            { "Pitch", 1024, false, false, 0.6666667f, " 0.00" },
            { "Pitch Offset", 1024, false, false, 0.0f, "  0 %" },
            { "Random Pitch", 1024, false, false, 0.0f, "  0 %" },
            { "Random Dur", 1024, false, false, 0.27465516f, "  8.0 ms" },
            { "Nr of loops", 1024, false, false, 0.031746f, "  6" },
            { "Stereo", 1024, false, false, 1.0f, "100 %" },
            { "Freeze", 2, true, false, 0.0f, "off" },
            { "Reset phases", 2, true, false, 0.0f, "off" },
            { "Random phases", 2, true, false, 0.0f, "off" },
            { "Loadspeed", 2, true, false, 0.0f, "off" },
            { "Agitation 1 Ampl", 1024, false, false, 0.0f, "0.0 %" },
            { "Agitation 1 Speed", 1024, false, false, 0.0f, "0.00 s" },
            { "Agitation", 2, true, false, 0.0f, "off" },
            { "Begin Agit", 8, true, false, 0.0f, "off" },
            { "End Agit", 8, true, false, 0.0f, "off" },
            { "Gain Agit", 8, true, false, 0.0f, "off" },
            { "Mix Agit", 8, true, false, 0.0f, "off" },
            { "Pitch Agit", 8, true, false, 0.0f, "off" },
            { "Offset Agit", 8, true, false, 0.0f, "off" },
            { "Random P Agit", 8, true, false, 0.0f, "off" },
            { "Random D Agit", 8, true, false, 0.0f, "off" },
            { "Loops Agit", 8, true, false, 0.0f, "off" },
            { "Stereo Agit", 8, true, false, 0.0f, "off" },
        },
        laterGeneratorHostRows(),
        {
            { "Center Agit", 8, true, false, 0.0f, "off" },
            { "Width Agit", 8, true, false, 0.0f, "off" },
        },
    });

    expectRowsAsTheHostSeesThem (effect, rows);

    // Runs over every parameter, not only the expected range, so a row that wrongly joins the
    // statistics fails as well as one that drops out. Begin to Stereo must stay contiguous for
    // this range test to hold.
    for (int i = 0; i < Glaskor::numParameters; ++i)
        EXPECT_EQ (effect.isStatisticsParameter (i), i >= Glaskor::beginIndex && i <= Glaskor::stereoIndex) << "row " << i;

    EXPECT_TRUE (effect.isPresetParameter (0) && effect.isSuperSliderParameter (1));
    EXPECT_TRUE (effect.isFirstAgitationControl (19) && effect.isFirstAgitationControl (20));
    EXPECT_FALSE (effect.isFirstAgitationControl (32));
}

TEST_F (GlaskorParameterTableTest, TextsForValuesAndBack)
{
    // Padding is part of the expected text, as the strings are compared whole. The on/off rows
    // switch at different points: Freeze turns on at 0.5, Agitation already at 0.01, while an
    // agitation selector is still off at 0.5 and on at 0.6.
    const struct
    {
        int index;
        float value;
        const char* text;
    } toText[] = {
        { Glaskor::presetIndex, 1.0f, "16" },
        { Glaskor::gainIndex, 0.0f, "-INF" },
        { Glaskor::gainIndex, 1.0f, "   6 dB" },
        { Glaskor::beginIndex, 1.0f, "11.89 s" },
        { Glaskor::durationIndex, 0.5f, " 5.94 s" },
        { Glaskor::pitchIndex, 0.0f, "-48.00" },
        { Glaskor::randomDurIndex, 1.0f, "400.0 ms" },
        { Glaskor::loopsIndex, 1.0f, "128" },
        { Glaskor::freezeIndex, 0.49f, "off" },
        { Glaskor::freezeIndex, 0.5f, "on" },
        { Glaskor::agitationIndex, 0.0f, "off" },
        { Glaskor::agitationIndex, 0.01f, "on" },
        { Glaskor::gainAgitIndex, 0.5f, "off" },
        { Glaskor::widthAgitIndex, 0.6f, "on" },
    };

    for (const auto& c : toText)
        EXPECT_EQ (effect.getTextForParameterValue (c.index, c.value, 64), c.text) << "row " << c.index << " at " << c.value;

    // Out-of-range and oddly written texts matter here. "12" for End is longer than the 11.89 s
    // capture and clips to 1, and "-95" is one decibel above the floor of a 102 dB span, hence 1 /
    // 102. Case and leading blanks do not matter for the switch words.
    const struct
    {
        int index;
        const char* text;
        float value;
    } fromText[] = {
        { Glaskor::presetIndex, "16", 1.0f },
        { Glaskor::gainIndex, "-INF", 0.0f },
        { Glaskor::gainIndex, "-95", 1.0f / 102.0f },
        { Glaskor::endIndex, "12", 1.0f },
        { Glaskor::pitchIndex, "-48", 0.0f },
        { Glaskor::loopsIndex, "  6", 0.031746034f },
        { Glaskor::stereoIndex, " 50 %", 0.5f },
        { Glaskor::freezeIndex, "on", 1.0f },
        { Glaskor::freezeIndex, "Off", 0.0f },
        { Glaskor::agitationIndex, "on", 1.0f },
        { Glaskor::beginAgitIndex, "on", 1.0f }, // the selectors read their two words as the switches do
        { Glaskor::widthAgitIndex, " OFF", 0.0f },
        { Glaskor::widthAgitIndex, "3 on", 0.0f }, // and no generator

    };

    for (const auto& c : fromText)
        EXPECT_NEAR (effect.getParameterValueFromText (c.index, c.text), c.value, 1.0e-6f) << "row " << c.index << " from \"" << c.text << "\"";

    // The host's round trip of Gain's floor.
    auto* gain = effect.getParameters()[Glaskor::gainIndex];
    // Compared exactly, since a small remainder after the round trip would no longer be the floor.
    EXPECT_EQ (gain->getValueForText (gain->getText (0.0f, 16)), 0.0f);

    // A Freeze of exactly 0.5 releases the sound, and reads so.
    effect.setParameterValue (Glaskor::freezeIndex, 0.5f);
    // The live text follows the state the setter left behind, whereas the table above converts the
    // bare number 0.5 and gets "on".
    EXPECT_EQ (effect.getParameterValueText (Glaskor::freezeIndex), "off");
    // The selector has eight steps, so 6 / 7 is the last but one; "on" is not reserved for the top
    // step.
    effect.setParameterValue (Glaskor::stereoAgitIndex, 6.0f / 7.0f);
    EXPECT_EQ (effect.getParameterValueText (Glaskor::stereoAgitIndex), "on");

    // Center and Duration show what Begin and End span.
    effect.setParameterValue (Glaskor::beginIndex, 0.25f);
    effect.setParameterValue (Glaskor::endIndex, 0.75f);
    // Begin 0.25 lies below the default End, so neither edit is clipped. Center is then (0.25 +
    // 0.75) / 2 and Duration 0.75 - 0.25, both half of 11.89 s, which is why the two texts agree.
    EXPECT_EQ (effect.getParameterValueText (Glaskor::centerIndex), " 5.94 s");
    EXPECT_EQ (effect.getParameterValueText (Glaskor::durationIndex), " 5.94 s");
}

TEST_F (GlaskorParameterTableTest, MidiNotesPlayPitchInSemitones)
{
    // The last argument is the note that plays unshifted: 72 - 60 gives +12 semitones and 12 - 60
    // gives -48, the bottom of the range. Mix takes the same argument but maps 0 to 127 straight
    // onto 0 to 1.
    EXPECT_NEAR (effect.midiValueToParameter (Glaskor::pitchIndex, 72, 60), GlaskorParams::textToPitch ("12"), 1.0e-6f);
    EXPECT_NEAR (effect.midiValueToParameter (Glaskor::pitchIndex, 12, 60), 0.0f, 1.0e-6f);
    EXPECT_NEAR (effect.midiValueToParameter (Glaskor::mixIndex, 127, 60), 1.0f, 1.0e-6f);
    EXPECT_NEAR (effect.midiValueToParameter (Glaskor::mixIndex, 0, 60), 0.0f, 1.0e-6f);
}
