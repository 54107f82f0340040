/*
 * Tests the conversions behind the rows as plain functions, with no effect built: values to texts,
 * texts to values, steps up and down on a text, and the gain and MIDI note scales. The case tables
 * hold function pointers, so one loop can drive functions of the same shape, the writers through
 * write and the steppers through step. The frequency functions also depend on the process-wide
 * sample rate, so the fixture sets it to 44100 Hz around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "LorimetParams.h"
#include "values/ValueHelpers.h"

namespace
{
using Writer = void (*) (float, char*, size_t);
using Reader = float (*) (const char*);
using Stepper = void (*) (char*, size_t, bool);

std::string write (Writer writer, float x)
{
    char text[18];
    // Filled with '#' and not zeros, so the string ends only where the writer put its own
    // terminator.
    std::memset (text, '#', sizeof (text));
    writer (x, text, sizeof (text));
    return text;
}

std::string step (Stepper stepper, const char* start, bool coarse)
{
    // The steppers change the text in place, so the literal is first copied into a writable
    // buffer.
    char text[18] = {};
    std::snprintf (text, sizeof (text), "%s", start);
    stepper (text, sizeof (text), coarse);
    return text;
}

class LorimetParamsTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
    // Runs after a failed test too, so a rate set inside a test does not reach the next.
    void TearDown() override { setGlobalSampleRate (44100); }
};
} // namespace

TEST_F (LorimetParamsTest, TextsOfTheScalesAt44100)
{
    struct Case
    {
        Writer writer;
        float x;
        const char* expected;
    };

    // The frequency figures fit 22.05 * 1000^(i / 511) Hz with i = 3 + 508x: x = 0 gives i = 3 and
    // 22.96 Hz, shown as 23, and x = 0.374230 gives i = 193.11 and 300 Hz. Gain is 108x - 96 dB;
    // 95.9 / 108 gives -0.1, which rounds to 0 without a sign. Exactly 0 is written without the
    // leading space that 1e-7 gets.
    const Case cases[] = {
        { LorimetParams::frequencyToText, 0.0f, "  23 Hz" }, // index 3
        { LorimetParams::frequencyToText, 1.0f, "22050 Hz" },
        { LorimetParams::frequencyToText, 0.751424f, "4000 Hz" },
        { LorimetParams::frequencyToText, 0.374230f, " 300 Hz" },
        { LorimetParams::frequencyToText, 0.562827f, "1095 Hz" },
        { LorimetParams::bandwidthToText, 0.0f, "1.00" },
        { LorimetParams::bandwidthToText, 1.0f, "31.00" },
        { LorimetParams::bandwidthToText, 0.377194f, "3.56" },
        { straightGainToText, 0.0f, "-96 dB" },
        { straightGainToText, 1.0f, "  12 dB" },
        { straightGainToText, 96.0f / 108.0f, "   0 dB" },
        { straightGainToText, 95.9f / 108.0f, "   0 dB" }, // never "-0"
        { straightGainToText, 1e-7f, " -96 dB" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (write (c.writer, c.x), c.expected) << c.x;
}

TEST_F (LorimetParamsTest, ReadersGiveTheNormalisedValuesAndStayInRange)
{
    struct Case
    {
        Reader reader;
        const char* text;
        float expected;
    };

    // Zero and negative frequencies have no logarithm, so they need a result of their own: 0, the
    // bottom of the scale, which a text without a number gets too. Past the top the value stays 1,
    // as with 20 dB, which would be 116 / 108.
    const Case cases[] = {
        { LorimetParams::frequencyFromText, " 4000", 0.751424f },
        { LorimetParams::frequencyFromText, " 300", 0.374230f },
        { LorimetParams::frequencyFromText, "22050", 1.0f },
        { LorimetParams::frequencyFromText, "30000", 1.0f },
        { LorimetParams::frequencyFromText, "5", 0.0f },
        { LorimetParams::frequencyFromText, "0", 0.0f },
        { LorimetParams::frequencyFromText, "-40", 0.0f },
        { LorimetParams::frequencyFromText, "Hz", 0.0f },
        { LorimetParams::bandwidthFromText, "1.00", 0.0f },
        { LorimetParams::bandwidthFromText, "31.00", 1.0f },
        { LorimetParams::bandwidthFromText, "2.50", 0.273637f },
        { LorimetParams::bandwidthFromText, "0.05", 0.0f }, // at or below 1 - a
        { LorimetParams::bandwidthFromText, "40", 1.0f },
        { textToStraightGain, "-96 dB", 0.0f },
        { textToStraightGain, "-96.5", 0.0f },
        { textToStraightGain, "   0", 96.0f / 108.0f },
        { textToStraightGain, "20", 1.0f },
        { textToStraightGain, "-200", 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.reader (c.text), c.expected, 2e-6f) << c.text;

    // No text gives a non-number or leaves [0, 1].
    for (const auto* text : { "nan", "inf", "-inf", "1e39", "-1e39", "", "   ", "0.0000001", "1e-40" })
        for (auto reader : { LorimetParams::frequencyFromText, LorimetParams::bandwidthFromText, textToStraightGain })
        {
            const auto v = reader (text);
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << text << " gives " << v;
        }
}

TEST_F (LorimetParamsTest, SteppersMoveByTheirStepsWithinTheirBounds)
{
    struct Case
    {
        Stepper stepper;
        const char* start;
        bool coarse;
        const char* expected;
    };

    // A fine bandwidth step is 0.02 and a coarse one 0.10, cut at 1.00 and 31.00: 30.95 + 0.10 =
    // 31.05 becomes 31.00. Frequencies move by index: two steps of 1000^(1 / 511) take 300 Hz to
    // 308, five to 321. Spaces count in the comparison: a frequency stepped up ends in a space,
    // one stepped down does not.
    const Case cases[] = {
        { LorimetParams::stepBandwidthDown, "1.00", false, "1.00" },
        { LorimetParams::stepBandwidthUp, "30.95", false, "30.97" },
        { LorimetParams::stepBandwidthUp, "30.95", true, "31.00" },
        { LorimetParams::stepBandwidthDown, "3.56", true, "3.46" },
        { stepStraightGainDown, " -90 dB", true, "-96 dB" },
        { stepStraightGainDown, " -95 dB", false, "-96 dB" },
        { stepStraightGainDown, "-96 dB", false, "-96 dB" },
        { stepStraightGainUp, "-96 dB", false, " -95 dB" },
        { stepStraightGainUp, "-96.7 dB", false, " -95 dB" }, // read as -96 dB
        { stepStraightGainUp, "  10 dB", true, "  12 dB" },
        { stepStraightGainUp, "   0 dB", false, "   1 dB" },
        { LorimetParams::stepFrequencyUp, "22050 Hz", true, "22050 Hz " },
        { LorimetParams::stepFrequencyDown, "  23 Hz", true, "  23 Hz" },
        { LorimetParams::stepFrequencyUp, " 300 Hz", false, " 308 Hz " }, // two index steps
        { LorimetParams::stepFrequencyUp, " 300 Hz", true, " 321 Hz " }, // five
        { LorimetParams::stepFrequencyDown, " 300 Hz", true, " 280 Hz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (step (c.stepper, c.start, c.coarse), c.expected) << c.start << (c.coarse ? " coarse" : " fine");
}

TEST_F (LorimetParamsTest, TheFrequencyScaleFollowsTheProcessRateAbove44100Only)
{
    struct Case
    {
        int rate;
        float topIndex;
    };

    // T = 511 ln 1000 / ln (S / 44.1).
    const Case cases[] = { { 44100, 511.0f }, { 48000, 504.81f }, { 96000, 459.28f }, { 32000, 511.0f } };

    for (const auto& c : cases)
    {
        setGlobalSampleRate (c.rate);
        // At 48 kHz this is 511 * 6.9078 / 6.9925 = 504.81. At 32 kHz the formula would exceed
        // 511, so the scale stays as it is at 44100 Hz.
        EXPECT_NEAR (LorimetParams::topIndex(), c.topIndex, 0.01f) << c.rate;
        EXPECT_EQ (write (LorimetParams::frequencyToText, 1.0f), "22050 Hz") << c.rate;
        EXPECT_EQ (step (LorimetParams::stepFrequencyUp, "22050 Hz", false), "22050 Hz ") << c.rate;
    }

    setGlobalSampleRate (96000);
    EXPECT_EQ (write (LorimetParams::frequencyToText, 0.0f), "  23 Hz");
    // The scale still begins at index 3 while its top has dropped to 459.28, so 4000 Hz sits
    // slightly lower than the 0.751424 it has at 44100 Hz.
    EXPECT_NEAR (LorimetParams::frequencyFromText (" 4000"), 0.7513f, 1e-4f);
}

TEST_F (LorimetParamsTest, GainFactorsAndTheMidiNoteScale)
{
    // Decibels over 20 give the exponents: -96 / 20 = -4.8 and 12 / 20 = 0.6. The lowest gain is
    // therefore a small factor, about 0.000016, and not silence.
    EXPECT_FLOAT_EQ (unitToStraightGain (0.0f), (float) std::pow (10.0, -4.8));
    EXPECT_FLOAT_EQ (unitToStraightGain (1.0f), (float) std::pow (10.0, 0.6));
    EXPECT_NEAR (unitToStraightGain (96.0f / 108.0f), 1.0f, 1e-6f);

    EXPECT_EQ (LorimetParams::liftZero (0.0f), 1e-15f);
    EXPECT_EQ (LorimetParams::liftZero (0.25f), 0.25f);

    // Note 69 is 440 Hz, as the text " 440" reads.
    EXPECT_NEAR (LorimetParams::noteToFrequencyValue (69), LorimetParams::frequencyFromText ("440.000000"), 1e-6f);
    EXPECT_NEAR (LorimetParams::noteToFrequencyValue (69), 0.4300f, 5e-5f);
    EXPECT_EQ (LorimetParams::noteToFrequencyValue (0), 0.0f); // 8 Hz lies below the scale
}
