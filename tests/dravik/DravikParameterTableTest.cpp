/*
 * Pins the parameter table of the moving-source effect as hosts and the editor's labels meet it:
 * order, names, defaults, texts, typed input, label steps and the frequency curve. The fixture
 * gives each test a new effect, built after the global sample rate has been set. Tests of texts go
 * through the effect, while those of steps and of the curve call the static functions of
 * DravikParams. Parameters are often named by plain index here, so a row inserted into the table
 * breaks these tests on purpose-made numbers.
 */
#include <gtest/gtest.h>

#include "DravikParams.h"
#include "DravikTestSupport.h"
#include "HostRows.h"
#include "values/ValueHelpers.h"

namespace
{
// The effect is held by pointer because SetUp must run first: a plain member would be constructed
// together with the fixture, before the sample rate is set.
class DravikParameterTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setGlobalSampleRate (44100);
        effect = std::make_unique<QuietDravik>();
    }

    std::unique_ptr<QuietDravik> effect;
};
} // namespace

// A row's place in the list is its parameter index. The default of Gain comes from its range of
// -96 to 12 dB, 108 dB in all, which puts 0 dB at 96 / 108.
TEST_F (DravikParameterTableTest, RowsAsTheHostSeesThem)
{
    // The texts of the defaults.
    const std::vector<HostRow> rows {
        { "Preset", 16, true, true, 0.0f, " 1" },
        { "SuperSlider", 1024, false, true, 0.0f, " 1.00" },
        { "InterSpeed", 1024, false, false, 0.06666667f, "1.3 s" },
        { "Mix", 1024, false, false, 1.0f, "  100 %" },
        { "Gain", 1024, false, false, 96.0f / 108.0f, "   0 dB" },
        { "Amplitude Variation", 1024, false, false, 0.1f, "   10 %" },
        { "Dravik Variation", 1024, false, false, 0.5f, "   50 %" },
        { "Following Time", 1024, false, false, 0.1f, " 1.0 s" },
        { "Circle Amplitude", 1024, false, false, 0.0f, "    0 %" },
        { "Circle Frequency", 1024, false, false, 0.5536462f, "  1.00 Hz" },
        { "X pos", 1024, false, false, 0.5f, " 0.00" },
        { "Y pos", 1024, false, false, 0.5f, " 0.00" },
        { "Separation", 1024, false, false, 0.5f, " 0.00" },
        { "Phase", 1024, false, false, 0.5f, "  0 d" },
        { "LoadSpeed", 2, true, false, 0.0f, "off" },
        { "Agitation 1 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 1 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation", 2, true, false, 0.0f, "off" },
        { "Gain Agit", 8, true, false, 0.0f, "1 off" },
        { "Mix Agit", 8, true, false, 0.0f, "1 off" },
        { "Y pos Agit", 8, true, false, 0.0f, "1 off" },
        { "X pos Agit", 8, true, false, 0.0f, "1 off" },
        { "Amplitude Agit", 8, true, false, 0.0f, "1 off" },
        { "Dravik Agit", 8, true, false, 0.0f, "1 off" },
        { "Time Agit", 8, true, false, 0.0f, "1 off" },
        { "Circle Amp Agit", 8, true, false, 0.0f, "1 off" },
        { "Circle Freq Agit", 8, true, false, 0.0f, "1 off" },
        { "Separation Agit", 8, true, false, 0.0f, "1 off" },
        { "Phase Agit", 8, true, false, 0.0f, "1 off" },
        { "Agitation 2 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 3 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 4 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 2 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation 3 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation 4 Speed", 1024, false, false, 0.0f, "0.00 s" },
    };

    expectRowsAsTheHostSeesThem (*effect, rows);

    for (int i = 0; i < Dravik::numParameters; ++i)
    {
        SCOPED_TRACE (testing::Message() << "row " << i);
        // The ID that hosts see is the index written as text, so moving a row would also change
        // the ID under which a host knows the parameter.
        EXPECT_EQ (dynamic_cast<const juce::HostedAudioProcessorParameter*> (effect->getParameters()[i])->getParameterID(), juce::String (i));
        // The first range is rows 5 to 13, the second rows 3 to 13. They differ by Mix and Gain,
        // which count as sound but not as statistics.
        EXPECT_EQ (effect->isStatisticsParameter (i), i >= Dravik::amplitudeVariationIndex && i <= Dravik::phaseIndex);
        EXPECT_EQ (effect->isSoundParameter (i), i >= Dravik::mixIndex && i <= Dravik::phaseIndex);
    }

    // Rows 15 and 16 are the first agitation's amplitude and speed. Row 29 is the second
    // agitation's amplitude and must not count as the first's.
    EXPECT_TRUE (effect->isPresetParameter (0) && effect->isSuperSliderParameter (1));
    EXPECT_TRUE (effect->isFirstAgitationControl (15) && effect->isFirstAgitationControl (16));
    EXPECT_FALSE (effect->isFirstAgitationControl (29));
}

// Two tables, one for each direction. The two switches differ in their threshold: LoadSpeed (14)
// turns on at 0.5, Agitation (17) at anything above 0 that is tried here, namely 0.01. An
// agitation selector has eight steps of 1 / 7, so 3 / 7 is its fourth step, "4 off", and 1 its
// last, "1 on". Index 40 lies past the table's 35 rows and gives a blank.
TEST_F (DravikParameterTableTest, TextsOfValuesAndBack)
{
    struct ToText
    {
        int index;
        float value;
        const char* text;
    };

    // The texts that hosts get for any value.
    const ToText toText[] = {
        { 0, 0.0f, " 1" },
        { 0, 1.0f, "16" },
        { 3, 0.5f, "   50 %" },
        { 4, 0.0f, "-INF" },
        { 4, 1.0f, "  12 dB" },
        { 7, 1.0f, "10.0 s" },
        { 9, 0.5f, "  0.00 Hz" },
        { 9, 0.0f, "-100.00 Hz" },
        { 9, 1.0f, "100.00 Hz" },
        { 10, 0.0f, "-1.00" },
        { 13, 0.0f, "-180 d" },
        { 13, 1.0f, "180 d" },
        { 14, 0.5f, "on" },
        { 14, 0.49f, "off" },
        { 17, 0.0f, "off" },
        { 17, 0.01f, "on" },
        { 18, 1.0f, "1 on" },
        { 18, 3.0f / 7.0f, "4 off" },
        { 40, 0.5f, " " },
    };

    for (const auto& c : toText)
        EXPECT_EQ (effect->getTextForParameterValue (c.index, c.value, 64), c.text) << c.index << " at " << c.value;

    struct FromText
    {
        int index;
        const char* text;
        float value;
    };

    // Typed texts; positions, phases, amounts and frequencies are not clamped.
    const FromText fromText[] = {
        { 0, "16", 1.0f },
        { 0, " 1", 0.0f },
        { 1, "0.5", 0.5f },
        { 3, "150", 1.5f },
        { 4, "-\xe2\x88\x9e dB", 0.0f },
        { 4, "-INF", 0.0f }, // the hosts' text of 0 reads back as 0, not as 0 dB
        { 4, "-200", 0.0f },
        { 4, "20", 1.0f },
        { 4, "0", 96.0f / 108.0f },
        { 7, "25", 1.0f },
        { 9, "1", 0.5536462f },
        { 9, "-100", 0.0f },
        { 9, "0", 0.5f },
        { 10, "1.5", 1.25f },
        { 13, "270", 1.25f },
        { 14, "on", 1.0f },
        { 17, "off", 0.0f },
    };

    // Results outside 0 to 1 are expected where the input isn't clamped: position 1.5 gives (1.5 +
    // 1) / 2 = 1.25 and phase 270 gives (270 + 180) / 360 = 1.25. Gain and following time do
    // clamp, so 20 dB and 25 s both give 1. The texts are read as UTF-8 for the infinity sign.
    for (const auto& c : fromText)
        EXPECT_NEAR (effect->getParameterValueFromText (c.index, juce::String::fromUTF8 (c.text)), c.value, 1.0e-6f) << c.index << " \"" << c.text << "\"";

    EXPECT_GT (effect->getParameterValueFromText (9, "200"), 1.0f);

    // Gain's floor: the live text says "-96 dB", a host's "-INF".
    effect->setParameterValue (Dravik::gainIndex, 0.0f);
    // Both calls describe the same stored 0, so the two texts must be kept apart when either path
    // is changed.
    EXPECT_EQ (effect->getParameterValueText (Dravik::gainIndex), "-96 dB");
    EXPECT_EQ (effect->getParameters()[Dravik::gainIndex]->getText (0.0f, 64), "-INF");
}

TEST_F (DravikParameterTableTest, LabelStepsWithAndWithoutCtrl)
{
    struct Step
    {
        // A step reads the label's text and overwrites it in the same buffer; the size bounds what
        // it may write, and the flag says whether Ctrl is held.
        void (*step) (char*, size_t, bool);
        const char* from;
        bool ctrl;
        const char* to;
    };

    using P = DravikParams;

    // Several cases start closer to an end than one step and must stop there: -175 - 10 becomes
    // -180, and -99.95 - 0.1 becomes -100.00. The phase steps return the number without its unit,
    // unlike the others.
    const Step steps[] = {
        { P::stepOutputGainUp, "-96 dB", false, " -95 dB" },
        { P::stepOutputGainUp, "  10 dB", true, "  12 dB" },
        { P::stepOutputGainDown, "-\xe2\x88\x9e dB", false, "-96 dB" },
        { P::stepOutputGainDown, " -93 dB", true, "-96 dB" },
        { P::stepPhaseDown, "-175 d", false, "-180" },
        { P::stepPhaseUp, "  0 d", false, " 10" },
        { P::stepPhaseUp, "  0 d", true, "  1" }, // Phase and Circle Frequency take the smaller step with Ctrl
        { P::stepCircleFrequencyUp, "  1.00 Hz", false, "  1.10 Hz" },
        { P::stepCircleFrequencyUp, "  1.00 Hz", true, "  1.01 Hz" },
        { P::stepCircleFrequencyDown, "-99.95 Hz", false, "-100.00 Hz" },
        { P::stepPositionUp, " 0.00", false, " 0.02" },
        { P::stepPositionUp, " 0.99", true, " 1.00" },
        { P::stepAmountUp, "   10 %", false, "   11 %" },
        { P::stepAmountDown, "    5 %", true, "    0 %" },
        { P::stepFollowingTimeUp, " 1.0 s", false, " 1.1 s" },
        { P::stepFollowingTimeUp, " 9.5 s", true, "10.0 s" },
    };

    for (const auto& s : steps)
    {
        // Copies the start text into a writable array, since the step changes it in place and a
        // string literal can't be written to. The comparison is exact, padding spaces included.
        char text[18];
        std::snprintf (text, sizeof (text), "%s", s.from);
        s.step (text, sizeof (text), s.ctrl);
        EXPECT_STREQ (text, s.to) << "from \"" << s.from << "\"" << (s.ctrl ? " with Ctrl" : "");
    }
}

// The cases fit a curve that is odd about 0.5: scale x (e^(8d) - 1) hertz for a distance d from
// the middle, with a scale of about 1.866. At 0.25 the exponent is 8 x 0.25 = 2, which gives about
// -11.9 Hz; at the ends it is 4, which gives 100 Hz.
TEST_F (DravikParameterTableTest, CircleFrequencyCurve)
{
    struct Case
    {
        float value, hertz;
    };

    const Case cases[] = {
        { 0.0f, -100.0f },
        { 0.5f, 0.0f },
        { 1.0f, 100.0f },
        { 0.5536462f, 1.0f },
        { 0.25f, -(float) DravikParams::circleScale * std::expm1 (2.0f) },
    };

    for (const auto& c : cases)
    {
        // The two tolerances match the curve's steepness: near the ends a change of 1e-6 in the
        // value is worth about 0.0008 Hz.
        EXPECT_NEAR (DravikParams::circleFrequencyHz (c.value), c.hertz, 1.0e-3f) << c.value;
        EXPECT_NEAR (DravikParams::circleFrequencyToValue (c.hertz), c.value, 1.0e-6f) << c.hertz;
    }
}
