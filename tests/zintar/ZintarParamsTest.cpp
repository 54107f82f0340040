/*
 * Tests the plain conversion functions behind the parameters, with no effect or engine built:
 * value to text, text to value, stepping a displayed text up or down, and turning values into the
 * quantities that the combs calculate with. The first three run from tables of function pointers,
 * so a new case is one more line. Limits are not uniform: some readers clamp while others let
 * values beyond 1 through, which is why the last test also tries a master value above 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ZintarParams.h"

namespace
{
using P = ZintarParams;

// The writers fill a buffer owned by the caller. The return copies it into a string before the
// buffer goes out of scope.
std::string text (void (*writer) (float, char*, size_t), float x)
{
    char buffer[24];
    writer (x, buffer, sizeof (buffer));
    return buffer;
}

// A stepper reads the displayed text and overwrites it in place with the next one, so it has to be
// given a writable copy of the literal.
std::string stepped (void (*stepper) (char*, size_t, bool), const char* start, bool coarse)
{
    char buffer[24];
    std::snprintf (buffer, sizeof (buffer), "%s", start);
    stepper (buffer, sizeof (buffer), coarse);
    return buffer;
}
} // namespace

TEST (ZintarParamsTest, TextsOfValues)
{
    struct Case
    {
        void (*writer) (float, char*, size_t);
        float x;
        const char* expected;
    };

    // Strings are compared whole, so the padding counts. Gain is 96 * x - 96 dB: 0.9375 gives 90 -
    // 96 = -6. The master factors are 2 * x for frequency and 1.2 * x for low-pass, so 0.8333333
    // reads 1.00.
    const Case cases[] = {
        { P::frequencyToText, 0.0f, "   45 Hz" },
        { P::frequencyToText, 1.0f, "20000 Hz" },
        { P::frequencyToText, 0.50143570f, " 1000 Hz" },
        { P::lowPassToText, 0.95f, "19000 Hz" },
        { P::combGainToText, 0.0f, "-96 dB" },
        { P::combGainToText, 0.9375f, "  -6 dB" },
        { P::combGainToText, 1.0f, "   0 dB" },
        { P::masterFrequencyToText, 0.25f, "0.50" },
        { P::masterResonanceToText, 0.5f, "1.00" },
        { P::masterLowPassToText, 0.8333333f, "1.00" },
        { P::mixToText, 1.0f, "100 %" },
        { P::resonanceToText, 0.59502006f, " 90.0 %" },
        { P::resonanceToText, 1.0f, "100.0 %" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (text (c.writer, c.x), c.expected) << c.x;
}

TEST (ZintarParamsTest, ValuesOfTexts)
{
    struct Case
    {
        float (*reader) (const char*);
        const char* text;
        float expected;
    };

    // Gain reads (dB + 96) / 96, held between 0 and 1: -6 gives 0.9375, while 6 and -120 land on
    // the ends. Mix lets 150 through as 1.5. Leading blanks and a missing leading zero are
    // accepted, and a text without a number counts as 0.
    const Case cases[] = {
        { P::textToFrequency, "45", 0.0f },
        { P::textToFrequency, "1000", 0.50143570f },
        { P::textToFrequency, "20000", 1.0f },
        { P::textToFrequency, "-100", 0.0f }, // below 45 − A: no real logarithm
        { P::textToFrequency, "99999", 1.0f },
        { P::textToLowPass, "19000", 0.95f },
        { P::textToLowPass, "-5", 0.0f },
        { P::textToCombGain, "-6", 0.9375f },
        { P::textToCombGain, "0", 1.0f },
        { P::textToCombGain, "6", 1.0f },
        { P::textToCombGain, "-96", 0.0f },
        { P::textToCombGain, "-120", 0.0f },
        { P::textToCombGain, "-95", 1.0f / 96.0f }, // the number counts, not its first characters
        { P::textToCombGain, "-90", 6.0f / 96.0f },
        { P::textToMasterFrequency, "3", 1.5f }, // the master factors are not clamped
        { P::textToMasterFrequency, " .75", 0.375f },
        { P::textToMasterResonance, "  1", 0.5f },
        { P::textToMasterLowPass, "1.2", 1.0f },
        { P::textToMix, " 150", 1.5f },
        { P::textToResonance, "90", 0.59502006f },
        { P::textToResonance, "99.7", 0.98457f },
        { P::textToResonance, "100", 1.0f },
        { P::textToResonance, "nothing", 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.reader (c.text), c.expected, 1e-4f) << c.text;

    // Held closer than the 1e-4 of the loop. 0.9375 is exact in binary, so plain equality can be
    // asked of it.
    EXPECT_FLOAT_EQ (P::textToFrequency ("1000"), 0.50143570f);
    EXPECT_FLOAT_EQ (P::textToResonance ("90"), 0.59502006f);
    EXPECT_EQ (P::textToCombGain ("-6"), 0.9375f);
}

TEST (ZintarParamsTest, StepsKeepTheirLimitsAndFormats)
{
    struct Case
    {
        void (*stepper) (char*, size_t, bool);
        const char* start;
        bool coarse;
        const char* expected;
    };

    // A fine step is 1 Hz for frequency, 100 Hz for low-pass and 1 dB for gain, whose coarse step
    // is 6 dB. A step that would pass a limit stops on it: 19950 Hz goes to 20000 and -93 dB to
    // -96. Gain and mix come back in their display format, the others as a bare number with six
    // decimals and no unit.
    const Case cases[] = {
        { P::stepFrequencyUp, " 1000 Hz", false, "1001.000000" },
        { P::stepFrequencyUp, "19950 Hz", true, "20000.000000" },
        { P::stepFrequencyDown, "   50 Hz", true, "45.000000" },
        { P::stepLowPassDown, "  300 Hz", true, "0.000000" },
        { P::stepLowPassUp, "19000 Hz", false, "19100.000000" },
        { P::stepCombGainDown, "   0 dB", true, "  -6 dB" },
        { P::stepCombGainDown, " -93 dB", true, "-96 dB" },
        { P::stepCombGainUp, "-96 dB", false, " -95 dB" },
        { P::stepCombGainUp, " -92 dB", false, " -91 dB" }, // not read as the floor
        { P::stepCombGainUp, "  -3 dB", true, "   0 dB" },
        { P::stepMasterFrequencyUp, "1.95", true, "2.000000" },
        { P::stepMasterResonanceDown, "0.85", true, "0.800000" },
        { P::stepMasterLowPassUp, "1.00", false, "1.020000" },
        { P::stepMixDown, "  3 %", true, "  0 %" },
        { P::stepMixUp, " 99 %", false, "100 %" },
        { P::stepResonanceUp, " 99.95 %", false, "100.000000" },
        { P::stepResonanceDown, " 90.0 %", true, "89.000000" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (stepped (c.stepper, c.start, c.coarse), c.expected) << c.start;
}

TEST (ZintarParamsTest, SignalPathQuantities)
{
    // Factor 1 (m = 0.5) gives the rate over the displayed frequency.
    EXPECT_NEAR (P::delayFromFrequency (0.50143570f, 0.5f, 44100.0f), 44.1f, 1e-3f);
    // 20000 Hz at factor 2 is 40000 Hz: 44100 / 40000 = 1.1025 samples here, and 96000 / 40000 =
    // 2.4 at the higher rate.
    EXPECT_FLOAT_EQ (P::delayFromFrequency (1.0f, 1.0f, 44100.0f), 1.1025f);
    EXPECT_EQ ((int) P::delayFromFrequency (1.0f, 1.0f, 44100.0f), 1);
    EXPECT_FLOAT_EQ (P::delayFromFrequency (1.0f, 1.0f, 96000.0f), 2.4f); // the instance's rate
    // Master 0 makes the frequency 0 and the delay infinite. The function passes that on, and the
    // engine's setDelayTarget holds it at the line length.
    EXPECT_TRUE (std::isinf (P::delayFromFrequency (0.5f, 0.0f, 44100.0f)));
    // A master value of 1.5 can arise, as a typed factor of 3 is not clamped. 22050 / (20000 * 3)
    // is about 0.37, below the floor.
    EXPECT_EQ (P::delayFromFrequency (1.0f, 1.5f, 22050.0f), 1.0f); // never below one sample

    // The resonance alone stands for 90 %, and master 0.5 is factor 1, so the feedback stays at
    // 0.9.
    EXPECT_FLOAT_EQ (P::feedbackFromResonance (0.59502006f, 0.5f), 0.9f);
    EXPECT_EQ (P::feedbackFromResonance (1.0f, 1.0f), 1.0f); // 1.2 × 1 is held at 1
    EXPECT_EQ (P::feedbackFromResonance (0.0f, 0.5f), 0.0f);

    EXPECT_FLOAT_EQ (P::lowPassFromValue (1.0f, 1.0f), 0.999f);
    EXPECT_FLOAT_EQ (P::lowPassFromValue (0.95f, 0.8333333f), 0.95f);
    EXPECT_EQ (P::lowPassFromValue (0.0f, 1.0f), 0.0f);

    EXPECT_FLOAT_EQ (P::gainFromValue (1.0f), 1.0f);
    // The value stands for -6 dB, and 10^(-6 / 20) is 0.501187.
    EXPECT_NEAR (P::gainFromValue (0.9375f), 0.501187f, 1e-6f);
    // A mix of 0 becomes a tiny positive target rather than 0 itself, while 0.3 passes unchanged.
    EXPECT_EQ (P::mixRampFromValue (0.0f), 1e-15f);
    EXPECT_EQ (P::mixRampFromValue (0.3f), 0.3f);
}
