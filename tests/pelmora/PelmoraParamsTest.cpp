/*
 * Checks the conversions between a parameter's 0 to 1 value, its physical quantity and its display
 * text. Curves turn values into semitones, gains, hertz and milliseconds; writers print a value
 * into the caller's buffer; readers turn a text back into a value; steppers edit a text in place
 * by a fine or coarse step. Two helpers give writers and steppers an 18-byte buffer, so that the
 * case tables can compare plain strings. The last test joins writers and readers, with tolerances
 * that follow from the rounding of the texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "PelmoraParams.h"

namespace
{
using PP = PelmoraParams;
using Writer = std::function<void (float, char*, size_t)>;
using Stepper = std::function<void (char*, size_t, bool)>;

// One delay line of 131072 samples at 44.1 and 48 kHz.
const float range44 = PP::delayRangeMs (131072, 44100.0);
// 131072 samples at 48 per millisecond last 2730.67 ms, and at 44.1 they last 2972.15 ms. Rounded,
// these are the texts expected for the top of the delay.
const float range48 = PP::delayRangeMs (131072, 48000.0);

// Runs a writer on a buffer filled with '#', so that bytes it skips before its terminator show up
// in the comparison. The string ends at the writer's own terminator, which therefore has to lie
// within the 18 bytes.
std::string write (const Writer& writer, float x)
{
    char text[18];
    std::memset (text, '#', sizeof (text));
    writer (x, text, sizeof (text));
    return text;
}

// A stepper reads and rewrites the same buffer. It gets the size of the whole buffer, not the
// length of the text, since the result can be longer: "  0.00" becomes "-0.100000". A start of
// more than 17 characters would be cut.
std::string step (const Stepper& stepper, const char* start, bool coarse)
{
    char text[18] = {};
    std::snprintf (text, sizeof (text), "%s", start);
    stepper (text, sizeof (text), coarse);
    return text;
}

// Binds the delay range, which depends on the sample rate, so that delayToText fits the
// three-argument Writer. The range is captured by value and stays valid after the return.
Writer delayWriter (float range)
{
    return [range] (float x, char* text, size_t size)
    { PP::delayToText (x, range, text, size); };
}
} // namespace

TEST (PelmoraParams, CurvesHaveTheirValues)
{
    // The middle is compared exactly, because unison must not be detuned; the two ends get a
    // tolerance for floating-point rounding.
    EXPECT_NEAR (PP::transposeToSemitones (0.0f), -24.0, 1e-9);
    EXPECT_EQ (PP::transposeToSemitones (0.5f), 0.0);
    EXPECT_NEAR (PP::transposeToSemitones (1.0f), 24.0, 1e-9);

    // A voice at its own pitch still splices, slowly; the ends are two octaves.
    EXPECT_EQ (PP::slopeOffset (0.5f), 0.0001f);
    // The offset is one minus the playback ratio: 24 semitones up is a ratio of 4, so 1 - 4 = -3,
    // and 24 down is a quarter, so 1 - 0.25 = 0.75.
    EXPECT_NEAR (PP::slopeOffset (1.0f), -3.0f, 1e-6f);
    EXPECT_NEAR (PP::slopeOffset (0.0f), 0.75f, 1e-6f);

    // The bottom of the curve is a gain of 0.01, or -40 dB, and not zero, although its text reads
    // -96 dB.
    EXPECT_NEAR (PP::levelGain (0.0f), 0.01f, 1e-9f);
    EXPECT_EQ (PP::levelGain (1.0f), 1.0f);
    EXPECT_NEAR (PP::modulationFrequency (1.0f), 20.0f, 1e-5f);
    EXPECT_EQ (PP::modulationFrequency (0.0f), 0.0f);
    EXPECT_NEAR (PP::windowToMilliseconds (0.0f), 1.0, 1e-9);
    EXPECT_NEAR (PP::windowToMilliseconds (1.0f), 1000.9, 1e-9);
    // From text to value to samples: 12 ms at 48 samples per millisecond are 576.
    EXPECT_NEAR (PP::windowLength (PP::textToWindow ("12"), 48000.0), 576.0f, 0.01f);
}

TEST (PelmoraParams, WritersGiveTheirTexts)
{
    struct Case
    {
        const char* name;
        Writer writer;
        float x;
        const char* expected;
    };

    // Level is 40 * (x - 1) dB, so 0.5 gives -20; exactly 0 has its own text, while 0.001 already
    // prints the rounded -40. Transposition above the middle is 3.756423 * (exp (4 * (x - 0.5)) -
    // 1), so 0.75 gives 3.756423 * 1.71828 = 6.45.
    const Case cases[] = {
        { "transpose", PP::transposeToText, 0.5f, "  0.00" },
        { "transpose", PP::transposeToText, 0.75f, "  6.45" },
        { "transpose", PP::transposeToText, 1.0f, " 24.00" },
        { "transpose", PP::transposeToText, 0.0f, "-24.00" },
        { "delay 44.1", delayWriter (range44), 1.0f, "2972 ms" },
        { "delay 48", delayWriter (range48), 1.0f, "2731 ms" },
        { "delay", delayWriter (range44), 0.0f, "   0 ms" },
        { "level", PP::levelGainToText, 0.0f, "-96 dB" },
        { "level", PP::levelGainToText, 0.001f, " -40 dB" }, // -39.96
        { "level", PP::levelGainToText, 0.5f, " -20 dB" },
        { "level", PP::levelGainToText, 1.0f, "   0 dB" },
        { "frequency", PP::modulationFrequencyToText, 0.22334f, "1.00 Hz" },
        { "frequency", PP::modulationFrequencyToText, 1.0f, "20.00 Hz" },
        { "phase", PP::phaseToText, 0.5f, "180 d" },
        { "window", PP::windowToText, 0.0f, "   1 ms" },
        { "window", PP::windowToText, 1.0f, "1001 ms" },
        { "window", PP::windowToText, 0.19277f, "  12 ms" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (write (c.writer, c.x), c.expected) << c.name << " at " << c.x;

    char text[18];
    // The difference is the first transposition minus the second: 0 - 6.45 is held at 0, and 24 -
    // (-24) gives 48.
    PP::transposeDifferenceToText (0.5f, 0.75f, text, sizeof (text));
    EXPECT_STREQ (text, " 0.00"); // never negative
    PP::transposeDifferenceToText (1.0f, 0.0f, text, sizeof (text));
    EXPECT_STREQ (text, "48.00");

    const char* names[] = { "sinus", "square", "triangle", "saw down", "saw up" };
    // The rows fit v * 4 rounded to the nearest table and limited to 0 to 4: 0.1 gives 0.4 and
    // table 0, 0.125 gives 0.5 and table 1. NaN needs a defined result, because converting it to
    // an integer has none.
    const std::pair<float, int> tables[] = { { 0.0f, 0 }, { 0.1f, 0 }, { 0.125f, 1 }, { 0.6f, 2 }, { 0.75f, 3 }, { 1.0f, 4 }, { 7.0f, 4 }, { NAN, 0 } };

    for (const auto& [v, table] : tables)
    {
        EXPECT_EQ (PP::waveformTable (v), table) << v;
        EXPECT_STREQ (PP::waveformName (PP::waveformTable (v)), names[table]);
    }
}

TEST (PelmoraParams, ReadersApplyTheirFormulasAndLimits)
{
    struct Case
    {
        const char* name;
        std::function<float (const char*)> reader;
        const char* text;
        float expected;
        // Zero asks for the exact value, as at the limits.
        float tolerance;
    };

    // The unit after the number does not count, so "90 d" and "90" with a UTF-8 degree sign read
    // alike. Level, delay, frequency and window stop at their ends: "-60" lies below the -40 dB
    // bottom and gives 0. Transposition lets 30 semitones through as 1.049.
    const Case cases[] = {
        { "transpose", PP::textToTranspose, "30", 1.049f, 0.001f }, // not limited
        { "transpose", PP::textToTranspose, "   0", 0.5f, 0.0f },
        { "transpose", PP::textToTranspose, "-24", 0.0f, 1e-6f },
        { "transpose", PP::textToTranspose, "12", 0.5f + std::log1p (12.0f / 3.756423f) / 4.0f, 1e-5f },
        { "delay", [] (const char* t)
          { return PP::textToDelay (t, range44); },
          "1486",
          0.5f,
          1e-3f },
        { "delay", [] (const char* t)
          { return PP::textToDelay (t, range44); },
          "9999",
          1.0f,
          0.0f },
        { "level", PP::textToLevelGain, "-96 dB", 0.0f, 0.0f },
        { "level", PP::textToLevelGain, "-60", 0.0f, 0.0f },
        { "level", PP::textToLevelGain, "-20 dB", 0.5f, 0.0f },
        { "level", PP::textToLevelGain, "-\xe2\x88\x9e", 1.0f, 0.0f }, // no number: 0 dB
        { "frequency", PP::textToModulationFrequency, "   1", 0.22334f, 1e-5f },
        { "frequency", PP::textToModulationFrequency, "100", 1.0f, 0.0f },
        { "frequency", PP::textToModulationFrequency, "0.37", 0.1008f, 1e-4f },
        { "frequency", PP::textToModulationFrequency, "-5", 0.0f, 0.0f },
        { "phase", PP::textToPhase, "90 d", 0.25f, 1e-6f },
        { "phase", PP::textToPhase, "90 \xc2\xb0", 0.25f, 1e-6f },
        { "window", PP::textToWindow, "  12", 0.19277f, 1e-5f },
        { "window", PP::textToWindow, "0", 0.0f, 0.0f },
        { "window", PP::textToWindow, "5000", 1.0f, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.reader (c.text), c.expected, c.tolerance) << c.name << " \"" << c.text << "\"";
}

TEST (PelmoraParams, SteppersMoveByTheirStepsWithinTheirLimits)
{
    struct Case
    {
        const char* name;
        Stepper stepper;
        const char* start;
        bool coarse;
        const char* expected;
    };

    // Stepping up needs the range as its upper limit; stepDelayDown stops at 0 and takes none.
    auto delayUp = [] (char* t, size_t n, bool c)
    { PP::stepDelayUp (t, n, c, range44); };

    // Steps are made in the displayed unit and then limited: 23.50 + 1 stops at 24, 2970 + 100 at
    // the range, and 358 degrees at 360 without wrapping. A fine level step from -39 reaches the
    // -40 dB bottom, which is written as -96 dB; stepping up from that text counts from -40 again
    // and gives -39.
    const Case cases[] = {
        { "transpose down", PP::stepTransposeDown, "  0.00", false, "-0.100000" },
        { "transpose up", PP::stepTransposeUp, " 23.50", true, "24.000000" },
        { "transpose down", PP::stepTransposeDown, "-24.00", true, "-24.000000" },
        { "delay up", delayUp, "   0 ms", true, " 100 ms" },
        { "delay up", delayUp, "2970 ms", true, "2972 ms" },
        { "delay down", PP::stepDelayDown, "   5 ms", true, "   0 ms" },
        { "level down", PP::stepLevelGainDown, " -39 dB", false, "-96 dB" },
        { "level up", PP::stepLevelGainUp, "-96 dB", false, " -39 dB" },
        { "level up", PP::stepLevelGainUp, "  -3 dB", true, "   0 dB" },
        { "level down", PP::stepLevelGainDown, "   0 dB", true, "  -6 dB" },
        { "frequency up", PP::stepModulationFrequencyUp, "19.50 Hz", true, "20.000000" },
        { "frequency down", PP::stepModulationFrequencyDown, "1.00 Hz", false, "0.900000" },
        { "phase up", PP::stepPhaseUp, "358 d", true, "360 \xc2\xb0" },
        { "phase down", PP::stepPhaseDown, "  1 \xc2\xb0", false, "  0 \xc2\xb0" },
        { "window down", PP::stepWindowDown, "  12 ms", true, "1.000000" },
        { "window up", PP::stepWindowUp, "  12 ms", false, "13.000000" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (step (c.stepper, c.start, c.coarse), c.expected) << c.name << " from \"" << c.start << "\"";
}

TEST (PelmoraParams, TextsReadBackToTheirValues)
{
    for (auto x : { 0.0f, 0.1f, 0.3f, 0.5f, 0.62f, 0.8f, 1.0f })
    {
        // One buffer serves all six pairs, so each text has to be read before the next writer
        // replaces it.
        char text[18];
        PP::transposeToText (x, text, sizeof (text));
        EXPECT_NEAR (PP::textToTranspose (text), x, 0.002f) << text;
        PP::levelGainToText (x, text, sizeof (text));
        // A text in whole decibels is off by up to 0.5 dB on a scale of 40 dB, so the value may be
        // off by 0.0125. The bounds for phase and delay come about the same way, from half a
        // degree of 360 and half a millisecond of the range.
        EXPECT_NEAR (PP::textToLevelGain (text), x, 0.5f / 40.0f) << text;
        PP::modulationFrequencyToText (x, text, sizeof (text));
        EXPECT_NEAR (PP::textToModulationFrequency (text), x, 0.005f) << text;
        PP::phaseToText (x, text, sizeof (text));
        EXPECT_NEAR (PP::textToPhase (text), x, 0.5f / 360.0f) << text;
        PP::windowToText (x, text, sizeof (text));
        EXPECT_NEAR (PP::textToWindow (text), x, 0.04f) << text; // whole milliseconds near 1 ms
        PP::delayToText (x, range48, text, sizeof (text));
        EXPECT_NEAR (PP::textToDelay (text, range48), x, 0.5f / range48) << text;
    }
}
