/*
 * Pins how normalised 0..1 parameter values turn into working quantities (samples, taps, ratios)
 * and label texts, and how texts turn back into values. The checks run in both directions: a value
 * through a converter or text writer, and a typed text through its reader, with out-of-range, NaN
 * and unreadable input expected to land on a limit. Time conversions depend on the global sample
 * rate, which the fixture holds at 44100 Hz unless a test changes it. The last test drives the
 * steppers, which rewrite a label text in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "TessilsParams.h"
#include "values/ValueHelpers.h"

namespace
{
// The sample rate is global state shared with other tests in the process. Setting it before a test
// guards against a leftover rate, and setting it afterwards undoes a switch to 96 kHz even when an
// expectation failed.
class TessilsParamsTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
    void TearDown() override { setGlobalSampleRate (44100); }
};

// Turns a writer's output into a string, so that padding and unit are compared as well as the
// number. The writer must terminate the text within the size passed, because the string is built
// up to the terminator.
std::string text (void (*writer) (float, char*, size_t), float x)
{
    char buffer[18];
    writer (x, buffer, sizeof (buffer));
    return buffer;
}

constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST_F (TessilsParamsTest, DelayTimesFollowTheSampleRate)
{
    // The longest delay is 262144 samples: 262144 / 44100 s = 5944.308 ms. 200 ms is therefore 200
    // / 5944.308 = 0.03365 of the range.
    EXPECT_NEAR (TessilsParams::maxDelayMs(), 5944.308f, 0.01f);
    EXPECT_EQ (text (TessilsParams::delayTimeToText, 0.0f), "   0 ms");
    EXPECT_EQ (text (TessilsParams::delayTimeToText, 1.0f), "5944 ms");
    EXPECT_NEAR (TessilsParams::textToDelayTime (" 200"), 0.03365f, 1.0e-5f);
    EXPECT_EQ (TessilsParams::textToDelayTime ("10000"), 1.0f);
    EXPECT_EQ (TessilsParams::textToDelayTime ("-5"), 0.0f);

    // Delays are held in samples: at 96 kHz the same values read shorter.
    setGlobalSampleRate (96000);
    EXPECT_EQ (text (TessilsParams::delayTimeToText, 1.0f), "2731 ms");
}

TEST_F (TessilsParamsTest, TapDelaysAreTruncatedAndKeptInRange)
{
    const float positions[] = { 0.0f, 0.5f, 1.0f };
    int delays[3];

    // The first two arguments are the start and end of the span, not start and width. Position 0.5
    // gives (0.25 + 0.5 * 0.25) * 262144 = 98304, and position 1 gives 0.5 * 262144 = 131072.
    TessilsParams::computeTapDelays (0.25f, 0.5f, positions, delays, 3);
    EXPECT_EQ (delays[0], 65536);
    EXPECT_EQ (delays[1], 98304);
    EXPECT_EQ (delays[2], 131072);

    // Bounds from outside the table never overflow the integer delays.
    TessilsParams::computeTapDelays (0.0f, 1.0e30f, positions, delays, 3);
    EXPECT_EQ (delays[0], 0);
    // A huge end is limited to eight times the line length before it becomes an integer;
    // converting a float beyond the int range is undefined in C++.
    EXPECT_EQ (delays[2], 8 * 262144);

    TessilsParams::computeTapDelays (notANumber, 0.5f, positions, delays, 3);
    EXPECT_EQ (delays[2], 0);

    TessilsParams::computeTapDelays (-2.0f, -1.0f, positions, delays, 3);
    EXPECT_EQ (delays[1], 0);
}

TEST_F (TessilsParamsTest, TapCountIsEvenAndWithin2To128)
{
    // The count follows 2 + 126 * x, cut down to an even number: 0.1 gives 14.6 and so 14, 0.5
    // gives 65 and so 64. The entry 12 / 126 is the exact value for 14 taps; a product rounded to
    // just under 12 must not drop it to 12 taps.
    const std::pair<float, int> cases[] = {
        { 0.0f, 2 },
        { 0.1f, 14 },
        { 12.0f / 126.0f, 14 },
        { 0.5f, 64 },
        { 0.999f, 126 },
        { 1.0f, 128 },
        { 1.5f, 128 },
        { 1.0e30f, 128 },
        { -1.0f, 2 },
        { notANumber, 2 },
        { std::numeric_limits<float>::infinity(), 128 },
    };

    for (const auto& [x, taps] : cases)
        EXPECT_EQ (TessilsParams::valueToTapCount (x), taps) << x;

    EXPECT_EQ (text (TessilsParams::tapCountToText, 0.1f), " 14");
    EXPECT_FLOAT_EQ (TessilsParams::textToTapCount ("  14"), 12.0f / 126.0f);
    // Numbers below 2 taps or above 128 go to the nearer end, and a text without a number reads as
    // the lowest value.
    EXPECT_EQ (TessilsParams::textToTapCount ("1"), 0.0f);
    EXPECT_EQ (TessilsParams::textToTapCount ("500"), 1.0f);
    EXPECT_EQ (TessilsParams::textToTapCount ("many"), 0.0f);
}

TEST_F (TessilsParamsTest, DistributionRatioRunsFromHalfToNearlyTwo)
{
    EXPECT_FLOAT_EQ (TessilsParams::valueToDistributionRatio (0.0f), 0.5f);
    EXPECT_FLOAT_EQ (TessilsParams::valueToDistributionRatio (0.5f), 1.0f);
    // The ratio used at the top stays just under 2, while the label for the same value, checked
    // below, shows 2.000.
    EXPECT_NEAR (TessilsParams::valueToDistributionRatio (1.0f), 1.99f, 0.005f);
    EXPECT_EQ (TessilsParams::valueToDistributionRatio (5.0f), TessilsParams::valueToDistributionRatio (1.0f));
    EXPECT_FLOAT_EQ (TessilsParams::valueToDistributionRatio (-3.0f), 0.5f);
    EXPECT_FLOAT_EQ (TessilsParams::valueToDistributionRatio (notANumber), 0.5f);

    EXPECT_EQ (text (TessilsParams::distributionToText, 0.5f), "1.000 ");
    EXPECT_EQ (text (TessilsParams::distributionToText, 0.0f), "0.500 ");
    EXPECT_EQ (text (TessilsParams::distributionToText, 1.0f), "2.000 ");

    // The label keeps three decimals, so the way back through text is only approximate; the
    // tolerance covers that rounding.
    for (const auto x : { 0.0f, 0.1f, 0.3f, 0.5f, 0.62f, 0.9f, 1.0f })
        EXPECT_NEAR (TessilsParams::textToDistribution (text (TessilsParams::distributionToText, x).c_str()), x, 3.0e-3f) << x;

    EXPECT_EQ (TessilsParams::textToDistribution ("0"), 0.0f);
    EXPECT_EQ (TessilsParams::textToDistribution ("-1"), 0.0f);
    EXPECT_EQ (TessilsParams::textToDistribution ("9"), 1.0f);
}

TEST_F (TessilsParamsTest, RandomDepthAndVariationPeriodSpanOneSecond)
{
    // Very small depths count as exactly zero. At the top the depth is one second, 44100 samples
    // here, so 96.1 ms comes back as about 4238 samples.
    EXPECT_EQ (TessilsParams::valueToRandomDepth (0.0009f), 0.0f);
    EXPECT_FLOAT_EQ (TessilsParams::valueToRandomDepth (1.0f), 44100.0f);
    EXPECT_EQ (TessilsParams::valueToRandomDepth (notANumber), 0.0f);
    EXPECT_EQ (text (TessilsParams::randomDepthToText, 1.0f), "1000.0 ms");
    EXPECT_EQ (text (TessilsParams::randomDepthToText, 0.0f), "  0.0 ms");
    EXPECT_FLOAT_EQ (TessilsParams::textToRandomDepth ("1000"), 1.0f);
    EXPECT_NEAR (TessilsParams::valueToRandomDepth (TessilsParams::textToRandomDepth ("96.1")), 0.0961f * 44100.0f, 0.5f);

    EXPECT_EQ (TessilsParams::valueToVariationPeriod (0.0f), 0);
    EXPECT_EQ (TessilsParams::valueToVariationPeriod (1.0f), 44100);
    EXPECT_EQ (text (TessilsParams::variationPeriodToText, 1.0f), "1000.0 ms");
    // The period is a whole number of samples: 11 ms is 485.1 samples, hence 485 with one sample
    // of slack.
    EXPECT_NEAR (TessilsParams::valueToVariationPeriod (TessilsParams::textToVariationPeriod ("11")), 485, 1);
    EXPECT_EQ (TessilsParams::textToVariationPeriod ("5000"), 1.0f);
    EXPECT_EQ (TessilsParams::textToVariationPeriod ("-2000"), 0.0f);

    setGlobalSampleRate (96000);
    EXPECT_EQ (TessilsParams::valueToVariationPeriod (1.0f), 96000);

    EXPECT_FLOAT_EQ (TessilsParams::textToSuperSlider ("15"), 0.5f);
    EXPECT_EQ (TessilsParams::textToSuperSlider ("60"), 1.0f);
}

TEST_F (TessilsParamsTest, SteppersMoveTheLabelTexts)
{
    using Stepper = void (*) (char*, size_t, bool);

    struct Case
    {
        Stepper step;
        const char* before;
        bool coarse;
        const char* after;
    };

    // Limits apply when a step would pass an end: 5 % less a coarse step stops at 0, and 22 dB
    // stops at 24. Tap counts move by 2 at the least, so 126 goes to 128 and the count stays even.
    // The variation period is the exception, as its upward step passes 1000 ms and reaches 1005.
    const Case cases[] = {
        { TessilsParams::stepPercentByTenDown, " 50 %", true, "40.000000" },
        { TessilsParams::stepPercentByTenDown, " 50 %", false, "49.000000" },
        { TessilsParams::stepPercentByTenDown, "  5 %", true, "0.000000" },
        { TessilsParams::stepPercentByTenUp, " 95 %", true, "100.000000" },
        { TessilsParams::stepGainLevelDown, "-96 dB", true, "-96 dB" },
        { TessilsParams::stepGainLevelDown, "  -6 dB", true, " -12 dB" },
        { TessilsParams::stepGainLevelDown, " -95 dB", true, "-96 dB" },
        { TessilsParams::stepGainLevelUp, "-96 dB", false, " -95 dB" },
        { TessilsParams::stepGainLevelUp, "-96.6 dB", false, " -95 dB" },
        { TessilsParams::stepGainLevelUp, "  22 dB", true, "  24 dB" },
        { TessilsParams::stepDelayTimeDown, "  50 ms", true, "   0 ms" },
        { TessilsParams::stepDelayTimeDown, " 200 ms", false, " 199 ms" },
        { TessilsParams::stepDelayTimeUp, "5900 ms", true, "5944 ms" },
        { TessilsParams::stepTapCountDown, " 14", true, "8" },
        { TessilsParams::stepTapCountDown, "  4", true, "2" },
        { TessilsParams::stepTapCountUp, "126", false, "128" },
        { TessilsParams::stepTapCountUp, "128", true, "128" },
        { TessilsParams::stepDistributionDown, "0.505 ", true, "0.500000" },
        { TessilsParams::stepDistributionUp, "1.000 ", false, "1.001000" },
        { TessilsParams::stepDistributionUp, "1.995 ", true, "2.000000" },
        { TessilsParams::stepRandomDepthUp, "999.95 ms", true, "1000.000000" },
        { TessilsParams::stepRandomDepthDown, "  0.0 ms", false, "0.000000" },
        { TessilsParams::stepVariationPeriodUp, "995.0 ms", true, "1005.000000" },
        { TessilsParams::stepVariationPeriodDown, "  5.0 ms", true, "0.000000" },
    };

    for (const auto& c : cases)
    {
        char buffer[18];
        // Steppers overwrite their text, so they work on a fresh copy that has room for a result
        // longer than the input, such as "50 %" becoming "40.000000".
        std::snprintf (buffer, sizeof (buffer), "%s", c.before);
        c.step (buffer, sizeof (buffer), c.coarse);
        EXPECT_STREQ (buffer, c.after) << "from \"" << c.before << "\"" << (c.coarse ? ", coarse" : "");
    }

    // The period's reader limits what its stepper may exceed.
    EXPECT_EQ (TessilsParams::textToVariationPeriod ("1005.000000"), 1.0f);
}
