/*
 * Pins down the parameters in two layers. The plain tests call the maps, texts, readers and
 * steppers of MarvoshParams directly, many of them through tables of function pointers. The
 * fixture's tests ask a whole effect for its rows, where the row index, the sync switches and the
 * sample rate come in. Many expected numbers hang together through the buffer of 131072 samples,
 * which sets the longest delay and fragment, so a changed map can show in the texts, the inverses
 * and the host's rows at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "HostRows.h"
#include "MarvoshParams.h"
#include "MarvoshTestSupport.h"

namespace
{
using M = Marvosh;
using MP = MarvoshParams;

using Writer = void (*) (float, char*, size_t);
using Stepper = void (*) (char*, size_t, bool);

// Gives the writer's C string as a std::string, so that EXPECT_EQ compares characters and not
// pointers.
std::string written (Writer writer, float v)
{
    char text[64];
    writer (v, text, sizeof (text));
    return text;
}

// A stepper changes the text in place, so the start text is first copied into a writable buffer
// with room for a longer result.
std::string stepped (Stepper stepper, const char* from, bool coarse)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%s", from);
    stepper (text, sizeof (text), coarse);
    return text;
}

// GoogleTest builds a new fixture for each test, so values and sync switches set in one test do
// not reach the next.
class MarvoshParameterTableTest : public testing::Test
{
protected:
    QuietMarvosh effect;
};
} // namespace

TEST (MarvoshParams, TimeAndPitchMaps)
{
    // 131072 samples / 44.1 samples per millisecond = 2972.154 ms.
    EXPECT_NEAR (MP::bufferMs(), 2972.1543f, 1.0e-3f);

    // The map is far from linear: the middle of the range gives 226 ms, where a straight line
    // would give 1487 ms. The top is the 1 ms minimum plus the buffer's 2972.15 ms.
    const std::tuple<float, float> fragmentTimes[] = { { 0.0f, 1.0f }, { 0.5f, 226.46f }, { 1.0f, 2973.15f } };

    for (const auto& [v, ms] : fragmentTimes)
        EXPECT_NEAR (MP::fragmentTime (v), ms, 0.01f) << "at " << v;

    // Lengths are cut to whole samples: 2973.15 ms * 48 = 142711.4 becomes 142711, and 1 ms *
    // 22.05 becomes 22. The first is longer than the buffer, so whoever turns a length into a
    // delay has to clamp it.
    EXPECT_EQ (MP::fragmentLength (1.0f, 48000.0), 142711);
    EXPECT_EQ (MP::fragmentLength (0.0f, 22050.0), 22);
    EXPECT_FLOAT_EQ (MP::pitchRatio (0.0f), 0.5f);
    EXPECT_FLOAT_EQ (MP::pitchRatio (0.5f), 1.0f);
    EXPECT_FLOAT_EQ (MP::pitchRatio (1.0f), 2.0f);
    // The range is 131072 * v - 1, so it starts at -1 and ends at 131071, the last index of the
    // buffer.
    EXPECT_FLOAT_EQ (MP::unitToDelayRange (0.0f), -1.0f);
    EXPECT_FLOAT_EQ (MP::unitToDelayRange (1.0f), 131071.0f);
    // The bottom is -96 dB and not zero gain: 10 to the power of -96 / 20.
    EXPECT_FLOAT_EQ (MP::level96ToGain (0.0f), std::pow (10.0f, -4.8f));
    EXPECT_FLOAT_EQ (MP::level96ToGain (1.0f), 1.0f);
}

TEST (MarvoshParams, TextsAndTheirInverses)
{
    // The numbers are padded with spaces to a fixed width, and the padding is part of the expected
    // text.
    const std::tuple<Writer, float, const char*> texts[] = {
        { MP::fragmentTimeToText, 0.0f, "   1 ms" },
        { MP::fragmentTimeToText, 1.0f, "2973 ms" },
        { MP::envelopeToText, 0.5f, " 50 ms" },
        { MP::delayTimeToText, 1.0f, "2972 ms" },
        { MP::pitchToText, 0.0f, "-12.0" },
        { MP::pitchToText, 0.5f, " 0.0" },
        { MP::level96ToText, 0.0f, "-96 dB" },
        { MP::level96ToText, 1.0f, "   0 dB" },
    };

    for (const auto& [writer, v, text] : texts)
        EXPECT_EQ (written (writer, v), text) << "at " << v;

    using Reader = float (*) (const char*);
    // Readers take bare numbers as well as numbers with a unit. What lies outside the range ends
    // at the nearer limit: 0.5 ms is below the 1 ms minimum and gives 0, 5000 ms gives 1. Text
    // without a number gives 0 for the fragment time. Inside the range a pitch of 6 semitones is
    // (6 + 12) / 24 = 0.75.
    const std::tuple<Reader, const char*, float> readers[] = {
        { MP::fragmentTimeFromText, " 100", 0.35533628f },
        { MP::fragmentTimeFromText, "2973", 0.99999f },
        { MP::fragmentTimeFromText, "0.5", 0.0f },
        { MP::fragmentTimeFromText, "-20", 0.0f },
        { MP::fragmentTimeFromText, "nonsense", 0.0f },
        { MP::delayTimeFromText, "5000", 1.0f },
        { MP::pitchFromText, "6", 0.75f },
        { MP::level96FromText, "-96 dB", 0.0f },
        { MP::level96FromText, "-200", 0.0f },
        { MP::level96FromText, "-48", 0.5f },
        { MP::level96FromText, "10", 1.0f },
    };

    for (const auto& [reader, text, v] : readers)
        EXPECT_NEAR (reader (text), v, 1.0e-5f) << "from \"" << text << "\"";
}

TEST (MarvoshParams, StepsKeepTheirLimitsAndFormats)
{
    // The level steppers write the padded dB text again, the others a plain number with six
    // decimals. A step that would pass a limit stops on it, as from -3 dB to 0 dB. Stepping the
    // fragment time up stops at the buffer's 2972.15 ms, 1 ms below the top of the map itself. The
    // last two rows show both step sizes for percent: 10 when coarse, 1 when fine.
    const std::tuple<Stepper, const char*, bool, const char*> steps[] = {
        { MP::stepLevel96Up, "-96 dB", false, " -95 dB" },
        { MP::stepLevel96Up, "  -3 dB", true, "   0 dB" },
        { MP::stepLevel96Down, " -93 dB", true, "-96 dB" },
        { MP::stepFragmentTimeDown, "20", true, "1.000000" },
        { MP::stepFragmentTimeUp, "2972", true, "2972.154297" },
        { MP::stepEnvelopeUp, "98", true, "100.000000" },
        { MP::stepDelayTimeDown, "5", true, "0.000000" },
        { MP::stepSemitonesUp, "0", false, "0.100000" },
        { MP::stepSemitonesDown, "-11.5", true, "-12.000000" },
        { MP::stepPercentTenUp, "50", true, "60.000000" },
        { MP::stepPercentTenDown, "50", false, "49.000000" },
    };

    for (const auto& [stepper, from, coarse, to] : steps)
        EXPECT_EQ (stepped (stepper, from, coarse), to) << "from \"" << from << "\"" << (coarse ? " with Ctrl" : "");
}

TEST (MarvoshParams, TargetsOfFragmentAndEnvelope)
{
    // Envelope 0: a fade of one sample and a countdown of the whole fragment;
    // Envelope 1: a countdown of half the fragment, a fade of 0.4 of it.
    EXPECT_FLOAT_EQ (MP::fadeIncrementOf (0.5f, 0.0f, 44100.0), 1.0f);
    // At 0.5 the fragment lasts about 226.46 ms, or 9987 samples at 44.1 per millisecond. Envelope
    // 1 halves the countdown to about 4993 samples, and its fade takes about 3995.
    EXPECT_EQ (MP::countdownLengthOf (0.5f, 0.0f, 44100.0), (int) (MP::fragmentTime (0.5f) * 44.1f));
    EXPECT_EQ (MP::countdownLengthOf (0.5f, 1.0f, 44100.0), (int) (MP::fragmentTime (0.5f) * 0.5f * 44.1f));
    EXPECT_NEAR (1.0f / MP::fadeIncrementOf (0.5f, 1.0f, 44100.0), 0.4f * MP::fragmentTime (0.5f) * 44.1f, 0.01f);

    // The minimum delay: the fragment length times the speed above 1, at
    // least 1, at most one sample short of the buffer.
    const std::tuple<float, float, float, float, double, float> delays[] = {
        { 1.0f, 1.0f, 0.0f, 1.0f, 48000.0, 131071.0f }, // 142711 samples, clamped
        { 0.5f, 0.25f, 0.0f, 0.5f, 48000.0, 1.0f },
        { 0.75f, 0.5f, 0.0f, 0.0f, 44100.0, (float) MP::fragmentLength (0.0f, 44100.0) * (std::sqrt (2.0f) - 1.0f) },
        { 0.5f, 0.5f, 0.25f, 0.0f, 44100.0, (float) MP::fragmentLength (0.0f, 44100.0) * 0.25f },
    };

    // Row by row: speed 2 is 1 above normal, so all 142711 samples are needed and the clamp
    // applies. Speeds of 1 and 0.71 never exceed 1, which leaves the floor of 1. A start at 1.414
    // needs 44 * 0.414 = 18.2 samples. A random pitch of 0.25 counts as that much extra speed, 44
    // * 0.25 = 11 samples.
    for (const auto& [initial, final, random, fragment, rate, expected] : delays)
        EXPECT_NEAR (MP::minimumDelayOf (initial, final, random, fragment, rate), expected, 1.0e-3f) << initial << ", " << final << ", " << random << ", " << fragment;

    // The speed rises from 0.5 to 2, by 1.5 in all, spread over the 44 samples of a 1 ms fragment.
    EXPECT_FLOAT_EQ (MP::glideIncrementOf (0.0f, 1.0f, 0.0f, 44100.0), 1.5f / 44.0f);
}

//==============================================================================
TEST_F (MarvoshParameterTableTest, RowsAsTheHostSeesThem)
{
    // The texts of the defaults; none where the framework writes them.
    const std::vector<HostRow> rows {
        { "Preset", 16, true, true, 0.0f, " 1" },
        { "SuperSlider", 1024, false, true, 0.0f, nullptr },
        { "InterSpeed", 1024, false, false, 0.06666667f, "1.3 s" },
        { "Mix", 1024, false, false, 1.0f, "100 %" },
        { "Gain", 1024, false, false, 1.0f, "   0 dB" },
        { "Fragment", 1024, false, false, 0.35533628f, " 100 ms" },
        { "Envelope", 1024, false, false, 0.5f, " 50 ms" },
        { "Delay", 1024, false, false, 0.0f, "   0 ms" },
        { "Initial Pitch", 1024, false, false, 0.5f, " 0.0" },
        { "Final Pitch", 1024, false, false, 0.5f, " 0.0" },
        { "Random Pitch", 1024, false, false, 0.0f, "  0 %" },
        { "Feedback", 1024, false, false, 0.0f, "  0 %" },
        { "Density", 1024, false, false, 1.0f, "100 %" },
        { "Stereo", 1024, false, false, 1.0f, "100 %" },
        { "LoadSpeed", 2, true, false, 0.0f, "off" },
        { "Agitation 1 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 1 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation", 2, true, false, 0.0f, "off" },
        { "Gain Agit", 8, true, false, 0.0f, "off" },
        { "Mix Agit", 8, true, false, 0.0f, "off" },
        { "Fragment Agit", 8, true, false, 0.0f, "off" },
        { "Envelope Agit", 8, true, false, 0.0f, "off" },
        { "Delay Agit", 8, true, false, 0.0f, "off" },
        { "Initial Agit", 8, true, false, 0.0f, "off" },
        { "Final Agit", 8, true, false, 0.0f, "off" },
        { "Random Agit", 8, true, false, 0.0f, "off" },
        { "Feedback Agit", 8, true, false, 0.0f, "off" },
        { "Density Agit", 8, true, false, 0.0f, "off" },
        { "Stereo Agit", 8, true, false, 0.0f, "off" },
        { "Marvosh Pause", 2, true, false, 0.0f, "active" },
        { "Agitation 2 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 3 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 4 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 2 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation 3 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation 4 Speed", 1024, false, false, 0.0f, "0.00 s" },
    };

    // The position in the list is the parameter index, which the loop below and the index
    // constants rely on. A row put in the middle shifts all rows after it.
    expectRowsAsTheHostSeesThem (effect, rows);

    for (int i = 0; i < M::numParameters; ++i)
    {
        // The glide time and the four agitation speeds; the speeds of generators 2 to 4 stand
        // apart from the first because their rows come at the end of the table.
        const auto syncable = i == 2 || i == 16 || i == 33 || i == 34 || i == 35;
        EXPECT_EQ (effect.isSyncable (i), syncable) << "row " << i;
        // Mix to Stereo, and Pause, which lies outside that run and has to be named separately.
        EXPECT_EQ (effect.isSoundParameter (i), (i >= 3 && i <= 13) || i == 29) << "row " << i;
        // Two rows fewer at the start than the sound parameters: Mix and Gain are left out, and so
        // is Pause.
        EXPECT_EQ (effect.isStatisticsParameter (i), i >= M::fragmentIndex && i <= M::stereoIndex) << "row " << i;
    }

    EXPECT_TRUE (effect.isPresetParameter (0) && effect.isSuperSliderParameter (1));
    EXPECT_TRUE (effect.isFirstAgitationControl (15) && effect.isFirstAgitationControl (16));
    EXPECT_FALSE (effect.isFirstAgitationControl (30));
}

TEST_F (MarvoshParameterTableTest, TextsForValuesAndBack)
{
    // Switches with two states do not share a threshold: at 0.5 LoadSpeed is already on, while
    // Pause is still active and needs 1.0 here to be paused. The selectors have eight steps, so 5
    // / 7 is step 5 counted from 0.
    const std::tuple<int, float, const char*> toText[] = {
        { M::presetIndex, 1.0f, "16" },
        { M::gainIndex, 0.0f, "-INF" }, // the host's text; the live one is "-96 dB"
        { M::gainIndex, 1.0f, "   0 dB" },
        { M::fragmentIndex, 0.0f, "   1 ms" },
        { M::fragmentIndex, 1.0f, "2973 ms" },
        { M::delayIndex, 1.0f, "2972 ms" },
        { M::initialPitchIndex, 0.0f, "-12.0" },
        { M::loadSpeedIndex, 0.5f, "on" },
        { M::agitationIndex, 1.0f, " " },
        { M::gainAgitIndex, 5.0f / 7.0f, "on" }, // generator 3 on: the selectors show only on or off
        { M::stereoAgitIndex, 0.25f, "off" },
        { M::pauseIndex, 0.5f, "active" },
        { M::pauseIndex, 1.0f, "paused" },
        { M::agitation3SpeedIndex, 0.0f, "0.00 s" },
    };

    for (const auto& [index, value, text] : toText)
        EXPECT_EQ (effect.getTextForParameterValue (index, value, 64), text) << "row " << index << " at " << value;

    effect.setParameterValue (M::gainIndex, 0.0f);
    EXPECT_EQ (effect.getParameterValueText (M::gainIndex), "-96 dB");

    // A preset is typed as its number from 1, so 16 becomes 15 / 15 = 1. Delay is read at the 44.1
    // kHz scale here, as this effect was not prepared for another rate.
    const std::tuple<int, const char*, float> fromText[] = {
        { M::presetIndex, "16", 1.0f },
        { M::superSliderIndex, "3.5", 3.5f }, // the number itself, not limited
        { M::gainIndex, "-96 dB", 0.0f },
        { M::fragmentIndex, " 100", 0.35533628f },
        { M::envelopeIndex, "50", 0.5f },
        { M::delayIndex, "2972.1543", 1.0f },
        { M::finalPitchIndex, "-12", 0.0f },
        { M::densityIndex, "33", 0.33f },
        { M::pauseIndex, "paused", 1.0f },
        { M::loadSpeedIndex, "on", 1.0f },
    };

    for (const auto& [index, text, value] : fromText)
        EXPECT_NEAR (effect.getParameterValueFromText (index, text), value, 1.0e-5f) << "row " << index << " from \"" << text << "\"";

    // For every preset p the value p / 15 leads back to preset p.
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ ((int) (15.0f * effect.getParameterValueFromText (M::presetIndex, effect.getTextForParameterValue (M::presetIndex, (float) p / 15.0f, 64))), p);

    // A note plays its semitone distance from the reference note.
    EXPECT_FLOAT_EQ (effect.midiValueToParameter (M::initialPitchIndex, 72, 60), 1.0f);
    // Note 55 is 5 semitones below 60, which gives (-5 + 12) / 24 = 0.2917.
    EXPECT_FLOAT_EQ (effect.midiValueToParameter (M::finalPitchIndex, 55, 60), effect.getParameterValueFromText (M::finalPitchIndex, "-5.000000"));
    // Gain takes the MIDI value itself: 127 is full scale, where the distance of 67 semitones from
    // the reference would lie far outside the range.
    EXPECT_FLOAT_EQ (effect.midiValueToParameter (M::gainIndex, 127, 60), 1.0f);
}

TEST_F (MarvoshParameterTableTest, SynchronisedGlideTimeShowsItsNoteLength)
{
    effect.setParameterSyncOn (M::interSpeedIndex, true);
    const auto shown = effect.getParameterValueText (M::interSpeedIndex);
    // While the row is synchronised the value passed in, 0.3, does not count: the host gets the
    // live text.
    EXPECT_EQ (effect.getTextForParameterValue (M::interSpeedIndex, 0.3f, 64), shown);

    // The agitation speeds show their number to the host, synchronised or not.
    effect.setParameterSyncOn (M::agitation1SpeedIndex, true);
    EXPECT_EQ (effect.getTextForParameterValue (M::agitation1SpeedIndex, 0.0f, 64), "0.00 s");
    // The effect's own label does change with the switch, so the two texts differ on purpose.
    EXPECT_NE (effect.getParameterValueText (M::agitation1SpeedIndex), "0.00 s");
}

TEST_F (MarvoshParameterTableTest, DelayShowsAndReadsTheDelayThatPlaysAtTheInstancesRate)
{
    // The range is L · v − 1 samples at every rate: its milliseconds follow the rate.
    struct Case
    {
        double rate;
        const char* longest;
    };

    // Each text is 131072 / rate in milliseconds, rounded and padded to four places: at 192 kHz
    // 682.67 becomes 683 with a space in front.
    const Case cases[] = {
        { 22050.0, "5944 ms" },
        { 44100.0, "2972 ms" },
        { 48000.0, "2731 ms" },
        { 96000.0, "1365 ms" },
        { 192000.0, " 683 ms" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz");
        QuietMarvosh instance;
        prepareStereo (instance, c.rate);
        // Asked before a value is set below: a new rate changes the text although the parameter's
        // value stays the same, so preparing has to mark the row itself.
        EXPECT_TRUE (instance.takeParameterChanged (M::delayIndex)) << "its label shows the new text";

        EXPECT_EQ (instance.getParameters()[M::delayIndex]->getText (1.0f, 64), c.longest);
        instance.setParameterValue (M::delayIndex, 1.0f);
        EXPECT_EQ (instance.getParameterValueText (M::delayIndex), c.longest);

        // A typed delay is the one that plays.
        instance.setParameterValue (M::delayIndex, instance.getParameterValueFromText (M::delayIndex, "500"));
        // The range is one less than the delay in samples, hence the + 1. At 48 kHz 500 ms are
        // 24000 samples, a value of 24000 / 131072 = 0.1831 and a range of 23999. The target is
        // there as soon as the value is set, without a block being processed.
        EXPECT_NEAR ((instance.getEngine().getTargets().delayRange + 1.0f) * 1000.0f / (float) c.rate, 500.0f, 0.01f);
        EXPECT_EQ (instance.getParameterValueText (M::delayIndex), " 500 ms");
    }

    // Each instance shows its own rate's delay; the factory presets keep
    // their values, which are 44.1 kHz milliseconds.
    QuietMarvosh fast, slow;
    // The slow instance is prepared last, so a rate shared between instances would make the fast
    // one show 2972 ms.
    prepareStereo (fast, 96000.0);
    prepareStereo (slow, 44100.0);
    fast.setParameterValue (M::delayIndex, 1.0f);
    EXPECT_EQ (fast.getParameterValueText (M::delayIndex), "1365 ms");
    // Stored as 500 / 2972.15 = 0.1682, which is 22050 samples at every rate. At 96 kHz this
    // preset therefore plays a delay of about 230 ms.
    EXPECT_EQ (fast.presetBanks[0].presets[8].sound.delay, MP::delayTimeFromText ("500"));
}
