/*
 * Checks the stateless TindralParams conversions that stand between control values, text and
 * frequency bins; no engine or audio is involved. The same three scales run through the axis,
 * frequency text and spectrum tests, so a change to the shape of one scale shows up in all of
 * them. Expected values are mostly literals rather than results of the code under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TindralParams.h"
#include "values/ValueHelpers.h"

namespace
{
using P = TindralParams;

// The writers fill a caller's buffer, so the result is copied into a std::string, which makes the
// comparisons below compare characters rather than pointers.
template <typename Writer>
std::string textOf (Writer writer, float v)
{
    char text[32];
    writer (v, text, sizeof (text));
    return text;
}
} // namespace

TEST (TindralParams, TheAxesPutTheMiddleAtAHalfASixthAndATwelfthOfNyquist)
{
    struct Case
    {
        int scale;
        double middle;
    };

    // Only the first element names Case: that fixes the list's element type, and the bare braces
    // after it convert to it.
    for (const auto& c : { Case { P::linearScale, 0.5 }, { P::logAScale, 1.0 / 6.0 }, { P::logBScale, 1.0 / 12.0 } })
    {
        EXPECT_NEAR (P::axisToFrequency (0.5, c.scale), c.middle, 1.0e-15) << c.scale;
        EXPECT_NEAR (P::axisToFrequency (0.0, c.scale), 0.0, 1.0e-15);
        EXPECT_NEAR (P::axisToFrequency (1.0, c.scale), 1.0, 1.0e-15);

        for (auto u : { 0.01, 0.3, 0.77, 1.0 })
            EXPECT_NEAR (P::frequencyToAxis (P::axisToFrequency (u, c.scale), c.scale), u, 1.0e-14) << c.scale << " at " << u;

        // In bins: the middle of 1024 bins, and positions beyond the ends.
        EXPECT_NEAR (P::mapAxisPosition (512.0f, 1024, c.scale), 1024.0 * c.middle, 1.0e-3);
        // Bin positions are clamped to 0 and 1024, and NaN must give exactly 0 rather than slip
        // through the range comparisons.
        EXPECT_EQ (P::mapAxisPosition (-5.0f, 1024, c.scale), 0.0f);
        EXPECT_NEAR (P::mapAxisPosition (5000.0f, 1024, c.scale), 1024.0f, 1.0e-3f);
        EXPECT_EQ (P::mapAxisPosition (std::nanf (""), 1024, c.scale), 0.0f);
    }
}

TEST (TindralParams, FrequencyTextsReadAsAxisPositionsAndBack)
{
    struct Case
    {
        const char* text;
        double rate;
        int scale;
        float position;
    };

    // With f as the fraction of Nyquist, 1000 / 22050 = 0.04535 is the linear position. The log A
    // values fit ln (1 + 24 f) / ln 25, giving 0.2288, and log B fits ln (1 + 120 f) / ln 121,
    // giving 0.3884. At f = -1.25 that logarithm's argument is negative, hence the 0.
    const Case cases[] = {
        { "1000", 44100.0, P::linearScale, 0.04535f },
        { "1000", 44100.0, P::logAScale, 0.2288f },
        { "1000", 44100.0, P::logBScale, 0.3884f },
        { "1000 Hz", 0.0, P::logBScale, 0.3884f }, // no rate yet: 44.1 kHz
        { "24000", 48000.0, P::logAScale, 1.0f },
        { "30000", 48000.0, P::linearScale, 1.25f }, // not clamped
        { "-30000", 48000.0, P::linearScale, -1.25f },
        { "-30000", 48000.0, P::logBScale, 0.0f }, // no real value
        { "many", 48000.0, P::logAScale, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (P::axisPositionFromFrequencyText (c.text, c.rate, c.scale), c.position, 5.0e-5f) << c.text << " on axis " << c.scale;

    char text[16];
    // The position comes to about 999.8 Hz, so the text is rounded, then padded on the left to
    // five characters.
    P::axisPositionToText (0.3884f, 2048, 44100.0, P::logBScale, text, sizeof (text));
    EXPECT_STREQ (text, " 1000");
    P::axisPositionToText (1.0f, 512, 48000.0, P::linearScale, text, sizeof (text));
    EXPECT_STREQ (text, "24000");
    P::axisPositionToText (0.0f, 512, 48000.0, P::logAScale, text, sizeof (text));
    EXPECT_STREQ (text, "    0");
}

TEST (TindralParams, SelectorsAndTheirTexts)
{
    struct Case
    {
        float v;
        int overlap, scale;
        const char *quality, *scaleText, *interpolation;
    };

    // The numbers fit int (v + 0.5) for the two-way selectors and int (2v + 0.5) for the scale:
    // 0.3 gives int (1.1) = 1, and -0.7 gives int (-0.9) = 0. An index outside the choices reads
    // as -1 and a single space.
    const Case cases[] = {
        { 0.0f, 2, 0, "low res", "linear", "linear" },
        { 0.2f, 2, 0, "low res", "linear", "linear" },
        { 0.3f, 2, 1, "low res", "log A", "linear" },
        { 0.5f, 8, 1, "hi res", "log A", "curve" },
        { 0.8f, 8, 2, "hi res", "log B", "curve" },
        { 1.0f, 8, 2, "hi res", "log B", "curve" },
        { 1.6f, -1, -1, " ", " ", " " },
        { -0.7f, 2, 0, "low res", "linear", "linear" }, // int () truncates toward 0
        { -1.6f, -1, -1, " ", " ", " " },
        { std::nanf (""), -1, -1, " ", " ", " " },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (P::valueToOverlap (c.v), c.overlap) << c.v;
        EXPECT_EQ (P::valueToScale (c.v), c.scale) << c.v;
        EXPECT_EQ (textOf (P::qualityToText, c.v), c.quality) << c.v;
        EXPECT_EQ (textOf (P::scaleToText, c.v), c.scaleText) << c.v;
        EXPECT_EQ (textOf (P::interpolationToText, c.v), c.interpolation) << c.v;
    }

    EXPECT_TRUE (P::valueToSpline (0.5f));
    EXPECT_FALSE (P::valueToSpline (0.49f));
}

TEST (TindralParams, GainIsAFactorFromMinus96To12Decibels)
{
    // Decibels run linearly as -96 + 108 u, so 96 / 108 is unity gain. The bottom end is still a
    // small positive factor, not silence.
    EXPECT_NEAR (unitToStraightGain (96.0f / 108.0f), 1.0f, 2.0e-6f);
    EXPECT_NEAR (unitToStraightGain (0.0f), std::pow (10.0f, -4.8f), 1.0e-10f);
    EXPECT_NEAR (unitToStraightGain (1.0f), std::pow (10.0f, 0.6f), 1.0e-5f);
}

TEST (TindralParams, DisplaySpectraFollowTheAxis)
{
    constexpr int bins = 64;
    std::vector<float> power (bins), out (bins);

    // Each bin holds its own index, so an output value tells which bin was read.
    for (int k = 0; k < bins; ++k)
        power[(size_t) k] = (float) k;

    P::mapSpectrumToAxis (power.data(), bins, P::linearScale, out.data());
    EXPECT_EQ (out, power);

    P::mapSpectrumToAxis (power.data(), bins, P::logBScale, out.data());
    EXPECT_EQ (out[0], 1.0f) << "bin 0 is never shown";
    // 64 / 12 = 5.33 must read bin 5: the position is truncated, with no blending of neighbours.
    EXPECT_EQ (out[32], std::floor (64.0f / 12.0f)) << "the middle at a twelfth";
    EXPECT_EQ (out[63], (float) (int) (64.0 * P::axisToFrequency (63.0 / 64.0, P::logBScale)));
    // As power rises with the bin, sorted output means the bins read never step backwards.
    EXPECT_TRUE (std::is_sorted (out.begin(), out.end()));
}
