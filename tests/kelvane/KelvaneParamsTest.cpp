/*
 * Checks the conversions between parameter values, texts and filter settings, and the label
 * steppers, without building an effect. Frequencies and filter counts are tested in both
 * directions, and filter coefficients are mapped back to row values by a formula written out in
 * the test. Coefficients depend on the global sample rate, so the rate has to be set before they
 * are computed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "KelvaneParams.h"
#include "values/ValueHelpers.h"

namespace
{
using P = KelvaneParams;

// One test lowers the global rate to 32000; TearDown restores it even when a fatal assertion ends
// that test early.
class KelvaneParamsTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
    void TearDown() override { setGlobalSampleRate (44100); }
};

// Runs one stepper on a copy of the text, since steppers write their result into the buffer they
// read. The buffer takes 17 characters and the terminator; snprintf cuts off a longer start text.
std::string step (void (*stepper) (char*, size_t, bool), const char* from, bool coarse)
{
    char text[18];
    std::snprintf (text, sizeof (text), "%s", from);
    stepper (text, sizeof (text), coarse);
    return text;
}
} // namespace

TEST_F (KelvaneParamsTest, FrequenciesSpanEightOctavesBelow15Kilohertz)
{
    // The scale is 15000 × 2^(8 (u - 1)), so 0 gives 15000 / 256 = 58.59375 Hz.
    EXPECT_FLOAT_EQ (P::valueToFrequency (0.0f), 58.59375f);
    EXPECT_FLOAT_EQ (P::valueToFrequency (1.0f), 15000.0f);
    EXPECT_NEAR (P::textToFrequency ("  215"), 0.23443975f, 1.0e-7f);
    EXPECT_NEAR (P::textToFrequency (" 5413"), 0.81619221f, 1.0e-7f);

    // Read back clamped at both ends, and from nothing at all.
    EXPECT_EQ (P::textToFrequency ("10 Hz"), 0.0f);
    EXPECT_EQ (P::textToFrequency ("20000"), 1.0f);
    EXPECT_EQ (P::textToFrequency ("Hz"), 0.0f);

    for (auto u : { 0.0f, 0.1f, 0.5f, 0.9f, 1.0f })
        EXPECT_NEAR (P::frequencyToValue (P::valueToFrequency (u)), u, 1.0e-6f);
}

TEST_F (KelvaneParamsTest, FilterCountTakesOneRoundingForTextAndSound)
{
    // The default 20/62 reads "22" and runs 22 filters; a count typed in
    // runs what it reads.
    EXPECT_EQ (P::valueToFilterCount (20.0f / 62.0f), 22);

    // Each even count goes from text to value to count and back to text; 22, for one, is (22 - 2)
    // / 62. If the two paths rounded differently, the label would show a count other than the one
    // running.
    for (int n = 2; n <= 64; n += 2)
    {
        const auto v = P::textToFilterCount (std::to_string (n).c_str());
        ASSERT_EQ (P::valueToFilterCount (v), n) << n;

        char text[8];
        P::filterCountToText (v, text, sizeof (text));
        ASSERT_EQ (std::atoi (text), n) << text;
    }

    EXPECT_EQ (P::valueToFilterCount (21.0f / 62.0f), 22); // 23 is odd: the even count below
    EXPECT_EQ (P::valueToFilterCount (0.0f), 2);
    EXPECT_EQ (P::valueToFilterCount (1.0f), 64);
    EXPECT_EQ (P::valueToFilterCount (7.0f), 64);
    EXPECT_EQ (P::valueToFilterCount (-1.0f), 2);
    // NaN fails every ordered comparison, so it needs a check apart from the out-of-range values
    // above; it falls to the smallest count.
    EXPECT_EQ (P::valueToFilterCount (std::numeric_limits<float>::quiet_NaN()), 2);
    EXPECT_TRUE (P::beginsWithInteger (" 22") && ! P::beginsWithInteger ("many"));
}

TEST_F (KelvaneParamsTest, ResonanceSetsDampingAndTheInputGainOfTheCount)
{
    EXPECT_FLOAT_EQ (P::valueToDamping (0.0f), 0.1f);
    EXPECT_FLOAT_EQ (P::valueToDamping (1.0f), 1.0e-5f);
    EXPECT_NEAR (P::filterInputGain (0.0f, 2), 0.9f, 1.0e-6f);
    // The gain falls with the count: 64 filters get 0.9 × (1/32)^0.65, about 0.095, against 0.9
    // for two.
    EXPECT_NEAR (P::filterInputGain (0.0f, 64), 0.9f * std::pow (2.0f / 64.0f, 0.65f), 1.0e-6f);
    EXPECT_NEAR (P::filterInputGain (1.0f, 20), 0.0009f, 1.0e-7f);
    EXPECT_FLOAT_EQ (P::valueToRandomAmount (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (P::valueToRandomAmount (1.0f), 1.0f);
}

TEST_F (KelvaneParamsTest, FiltersSpreadFromLowToHighAlongTheCurve)
{
    float k[128];
    // Inverts k = 2 sin (π f / rate) and then the frequency scale. The rate is fixed at 44100, so
    // it does not fit the 32000 part below. For k = 1, asin (0.5) gives 7350 Hz, which is value
    // 0.871.
    const auto toValue = [] (float c)
    {
        const auto hz = std::asin (c / 2.0) * 44100.0 / 3.14159265;
        return std::log2 (hz / 15000.0) / 8.0 + 1.0;
    };

    // Two stereo filters sit exactly at Low and High, both entries alike.
    P::distributeFilterCoefficients (0.3f, 0.7f, 1.0f, 2, true, k);
    EXPECT_NEAR (toValue (k[0]), 0.3, 1.0e-5);
    EXPECT_NEAR (toValue (k[2]), 0.7, 1.0e-5);
    EXPECT_EQ (k[0], k[1]);
    EXPECT_EQ (k[2], k[3]);

    // At the curve's middle the points are nearly even in log-frequency; at
    // +100 % they crowd towards High, at -100 % towards Low.
    P::distributeFilterCoefficients (0.2f, 0.8f, 0.5f, 8, false, k);

    // Without stereo, the 16 entries of 8 filters are 16 separate points; point 5 is due at 0.2 +
    // 0.6 × 5 / 15 = 0.4.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR (toValue (k[i]), 0.2 + 0.6 * i / 15.0, 3.0e-3) << "point " << i;

    for (const auto& [curve, crowdedAtHigh] : { std::pair { 1.0f, true }, std::pair { 0.0f, false } })
    {
        // In stereo, filter f owns entries 2f and 2f + 1, so the gaps below compare filters 0 and
        // 1 with filters 6 and 7.
        P::distributeFilterCoefficients (0.2f, 0.8f, curve, 8, true, k);
        const auto firstGap = toValue (k[2]) - toValue (k[0]);
        const auto lastGap = toValue (k[14]) - toValue (k[12]);
        EXPECT_EQ (crowdedAtHigh, lastGap < firstGap) << curve;
    }

    // Above the rate's reach the coefficient stops at 1.8.
    setGlobalSampleRate (32000);
    // At this rate 15 kHz would need 2 sin (π × 15000 / 32000), about 1.99; at 44100 the top is
    // about 1.75 and the limit is not reached.
    P::distributeFilterCoefficients (0.0f, 1.0f, 1.0f, 64, true, k);
    EXPECT_EQ (k[127], 1.8f);
    EXPECT_NEAR (P::coefficientToFrequencyValue (1.8f), std::log2 (std::asin (0.9) * 32000.0 / 3.14159265 / 15000.0) / 8.0 + 1.0, 1.0e-5);
    setGlobalSampleRate (44100);
    EXPECT_EQ (P::coefficientToFrequencyValue (1.8f), 1.0f) << "asin (0.9) × 44100 ÷ π lies above 15 kHz";
}

TEST_F (KelvaneParamsTest, SteppersMoveTheLabelTexts)
{
    struct Case
    {
        void (*stepper) (char*, size_t, bool);
        const char* from;
        bool coarse;
        const char* to;
    };

    // The start text may be padded and carry a unit, but only the level steppers write a unit
    // back. Results stop at the range ends, so resonance 0.00 steps down to 0.000010. Filter
    // counts move by 2, which takes 22 to 24, and the type stays put at its first and last names.
    const Case cases[] = {
        { stepLevelUp, "-96", false, " -95 dB" },
        { stepLevelUp, "-96", true, " -90 dB" },
        { stepLevelDown, " -93", true, "-96 dB" },
        { P::stepFilterCountUp, " 62", true, "64" },
        { P::stepFilterCountDown, "  4", true, "2" },
        { P::stepFilterCountUp, " 22", false, "24" },
        { P::stepResonanceDown, "0.00", false, "0.000010" },
        { P::stepResonanceUp, "0.95", true, "1.000000" },
        { P::stepTypeUp, "high-pass", false, "high-pass" },
        { P::stepTypeUp, "low-pass", true, "band-pass" },
        { P::stepTypeDown, "band-pass", false, "low-pass" },
        { P::stepTypeDown, "low-pass", false, "low-pass" },
        { P::stepHundredUp, " 95 %", true, "100.000000" },
        { P::stepHundredDown, "  3 %", false, "2.000000" },
        { P::stepFrequencyUp, "  215 Hz", true, "265.000000" },
        { P::stepFrequencyDown, "   5 Hz", false, "0.000000" },
        { P::stepCurveDown, "-95 %", true, "-100.000000" },
        { P::stepRandomUp, "0.076", false, "0.077000" },
        { P::stepRandomUp, "0.995", true, "1.000000" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (step (c.stepper, c.from, c.coarse), c.to) << "from \"" << c.from << "\"";
}
