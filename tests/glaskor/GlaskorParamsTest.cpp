/*
 * Checks the pure conversions behind the effect's parameters: normalised value to text and back,
 * stepping of a displayed text, and the derived gains, ratios, voice counts and random draws.
 * Small helpers wrap the C-style buffer functions so that each case compares a whole string,
 * padding included. Nothing here needs an effect instance; functions that depend on the capture
 * are handed its rate and length with each call. The cases concentrate on clamps at both ends, on
 * NaN and infinity, and on values that must survive a round trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "GlaskorParams.h"
#include "platform/Random15.h"

namespace
{
// Sample rate first, then capture length in samples: 524288 / 44100 = 11.89 s, the span that the
// position texts below divide.
constexpr GlaskorScale defaultScale { 44100.0f, 524288.0f };
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

// Returns a std::string built from the local buffer before it goes out of scope, so a writer must
// leave a terminated text within the size it is given.
std::string text (void (*writer) (float, char*, size_t), float x)
{
    char buffer[32];
    writer (x, buffer, sizeof (buffer));
    return buffer;
}

// Positions need the scale as an extra argument, so their writer does not fit the function pointer
// that text() takes.
std::string positionText (float x, const GlaskorScale& scale = defaultScale)
{
    char buffer[32];
    GlaskorParams::positionToText (x, scale, buffer, sizeof (buffer));
    return buffer;
}

// Steppers rewrite their text in place, so the literal is first copied into a writable buffer that
// also leaves room for a longer result.
std::string stepped (void (*stepper) (char*, size_t, bool), const char* start, bool coarse)
{
    char buffer[32];
    std::snprintf (buffer, sizeof (buffer), "%s", start);
    stepper (buffer, sizeof (buffer), coarse);
    return buffer;
}
} // namespace

// Gain is linear in decibels over a span of 102: value = (dB + 96) / 102, so 0 dB is 96 / 102 =
// 0.941.
TEST (GlaskorParams, GainReadsFromMinus96To6Decibels)
{
    EXPECT_EQ (text (GlaskorParams::levelToText, 0.0f), "-96 dB");
    EXPECT_EQ (text (GlaskorParams::levelToText, 96.0f / 102.0f), "   0 dB");
    EXPECT_EQ (text (GlaskorParams::levelToText, 1.0f), "   6 dB");
    EXPECT_NEAR (GlaskorParams::textToLevel ("   0 dB"), 0.94117647f, 1.0e-7f);
    EXPECT_NEAR (GlaskorParams::textToLevel ("-95"), 1.0f / 102.0f, 1.0e-7f);

    // Every text that begins with the floor reads as silence.
    for (auto* floor : { "-96 dB", "-96", " -96.7" })
        EXPECT_EQ (GlaskorParams::textToLevel (floor), 0.0f) << floor;

    EXPECT_NEAR (GlaskorParams::levelToGain (0.94117647f), 1.0f, 1.0e-5f);
    // The bottom of the range is -96 dB as a factor, 10^(-96 / 20), not zero. The tolerance is
    // tight because the expected value is only about 0.000016.
    EXPECT_NEAR (GlaskorParams::levelToGain (0.0f), std::pow (10.0, -4.8), 1.0e-9);

    // A fine step is 1 dB and a coarse one 6 dB, clipped to the range: -93 - 6 stops at -96, and 3
    // + 6 stops at 6. The floor is written without the leading blank that " -95 dB" carries.
    const struct
    {
        void (*stepper) (char*, size_t, bool);
        const char* from;
        bool coarse;
        const char* to;
    } steps[] = {
        { GlaskorParams::stepLevelDown, "-95 dB", false, "-96 dB" },
        { GlaskorParams::stepLevelDown, "-93 dB", true, "-96 dB" },
        { GlaskorParams::stepLevelDown, "-96 dB", false, "-96 dB" },
        { GlaskorParams::stepLevelDown, "   0 dB", true, "  -6 dB" },
        { GlaskorParams::stepLevelUp, "-96 dB", false, " -95 dB" },
        { GlaskorParams::stepLevelUp, "   3 dB", true, "   6 dB" },
    };

    for (const auto& s : steps)
        EXPECT_EQ (stepped (s.stepper, s.from, s.coarse), s.to) << s.from;
}

TEST (GlaskorParams, PositionsAreFractionsOfTheCaptureInSeconds)
{
    // Seconds times rate over length: 5 × 44100 / 524288 = 0.42057.
    EXPECT_NEAR (GlaskorParams::textToPosition ("05.0", defaultScale), 0.42057037f, 1.0e-7f);
    EXPECT_NEAR (GlaskorParams::textToPosition (" 7.0", defaultScale), 0.58879852f, 1.0e-7f);
    EXPECT_EQ (positionText (1.0f), "11.89 s");
    EXPECT_EQ (positionText (0.0f), " 0.00 s");
    EXPECT_EQ (GlaskorParams::textToPosition ("12", defaultScale), 1.0f);
    EXPECT_EQ (GlaskorParams::textToPosition ("-3", defaultScale), 0.0f);

    // Each instance converts with its own rate and length.
    EXPECT_EQ (positionText (1.0f, { 96000.0f, 1048576.0f }), "10.92 s");
    EXPECT_EQ (positionText (1.0f, { 44100.0f, 8388608.0f }), "190.22 s");

    EXPECT_EQ (stepped (GlaskorParams::stepPositionDown, " 0.00 s", false), "0.000000");
    // Steppers get no scale, so the result may pass the 11.89 s capture; textToPosition clips such
    // a text to 1. They also write a bare number with six decimals, without the unit of the
    // display text.
    EXPECT_EQ (stepped (GlaskorParams::stepPositionUp, "11.50 s", true), "12.000000");
}

TEST (GlaskorParams, PitchSpansMinus48To24Semitones)
{
    EXPECT_NEAR (GlaskorParams::textToPitch ("   0"), 0.6666667f, 1.0e-7f);
    EXPECT_EQ (text (GlaskorParams::pitchToText, 0.6666667f), " 0.00");
    EXPECT_EQ (text (GlaskorParams::pitchToText, 0.0f), "-48.00");
    // The ratio is 2^(semitones / 12), so -48 gives 2^-4 and +24 gives 2^2. The range holds 72
    // semitones, which puts 0 at 48 / 72.
    EXPECT_NEAR (GlaskorParams::pitchRatio (0.0f), 1.0f / 16.0f, 1.0e-7f);
    EXPECT_NEAR (GlaskorParams::pitchRatio (1.0f), 4.0f, 1.0e-5f);

    EXPECT_EQ (stepped (GlaskorParams::stepPitchDown, "-47.95", false), "-48.000000");
    EXPECT_EQ (stepped (GlaskorParams::stepPitchUp, "23.5", true), "24.000000");
}

TEST (GlaskorParams, PercentRandomDurAndTheirSteps)
{
    EXPECT_EQ (text (GlaskorParams::percentToText, 1.0f), "100 %");
    EXPECT_EQ (GlaskorParams::textToPercent ("250"), 1.0f);
    EXPECT_EQ (stepped (GlaskorParams::stepPercentDown, "  5 %", true), "0.000000");
    EXPECT_EQ (stepped (GlaskorParams::stepPercentUp, " 99 %", false), "100.000000");

    EXPECT_EQ (text (GlaskorParams::jitterToText, 0.0f), "  0.0 ms");
    EXPECT_EQ (text (GlaskorParams::jitterToText, 1.0f), "400.0 ms");
    // The scale is curved to give short times more travel: 8 of 400 ms would sit at 0.02 on a
    // straight line but lies at 0.275.
    EXPECT_NEAR (GlaskorParams::textToJitter ("   8"), 0.27465516f, 1.0e-6f);
    EXPECT_EQ (stepped (GlaskorParams::stepJitterUp, "395.0 ms", true), "400.000000");

    // 8 ms of a 524288-sample capture at 44.1 kHz.
    EXPECT_NEAR (GlaskorParams::jitterToFraction (0.27465516f, defaultScale), 8.0 * 44.1 / 524288.0, 1.0e-7);
}

TEST (GlaskorParams, EveryEvenVoiceCountRoundTrips)
{
    // The 63 even counts lie 1 / 63 apart, value = (n - 2) / 126, so 6 gives 4 / 126 = 0.031746.
    // The value is rarely exact as a float, and the way back must still land on the same count.
    for (int n = 2; n <= 128; n += 2)
    {
        char buffer[8];
        std::snprintf (buffer, sizeof (buffer), "%3d", n);
        const auto v = GlaskorParams::textToVoiceCount (buffer);
        EXPECT_EQ (GlaskorParams::voiceCountFromValue (v), n) << n;
        EXPECT_EQ (text (GlaskorParams::voiceCountToText, v), buffer);
    }

    EXPECT_NEAR (GlaskorParams::textToVoiceCount ("   6"), 0.031746034f, 1.0e-8f);

    // Whatever the value, the count stays even and within 2..128.
    for (auto x : { -1.0f, notANumber, 1.5f, std::numeric_limits<float>::infinity(), 0.0317f })
    {
        // NaN and infinity have no defined conversion to int in C++, so they must be caught before
        // the cast, not by clamping its result.
        const auto n = GlaskorParams::voiceCountFromValue (x);
        EXPECT_TRUE (n >= 2 && n <= 128 && n % 2 == 0) << x;
    }

    EXPECT_EQ (stepped (GlaskorParams::stepVoiceCountDown, "  3", false), "2");
    EXPECT_EQ (stepped (GlaskorParams::stepVoiceCountUp, "127", true), "128");
    EXPECT_EQ (GlaskorParams::voiceCountToNormalisation (2), 1.0f);
    // The factor is (2 / n)^0.65, which is 1 for two voices and about 0.067 for 128, so the sum of
    // many voices does not grow with their number.
    EXPECT_NEAR (GlaskorParams::voiceCountToNormalisation (128), std::pow (2.0 / 128.0, 0.65), 1.0e-6);
}

TEST (GlaskorParams, DrawsStayInsideTheCaptureAndAboveZero)
{
    // A fixed seed keeps the draws the same on every run, and one generator serves the whole test,
    // so an added draw changes those after it.
    Random15 random (3);
    constexpr float length = 524288.0f;

    for (int i = 0; i < 200; ++i)
    {
        // The random share only widens the loop: the start moves back from 0.5 by up to 0.1, the
        // end forward from 0.6 by up to 0.1.
        const auto start = GlaskorParams::drawLoopStart (0.5f, 0.1f, length, random);
        const auto end = GlaskorParams::drawLoopEnd (0.6f, 0.1f, length, random);
        EXPECT_TRUE (start >= 0.4f * length && start <= 0.5f * length) << start;
        EXPECT_TRUE (end >= 0.6f * length && end <= 0.7f * length) << end;
    }

    // A segment at the very end keeps to the last sample.
    EXPECT_EQ (GlaskorParams::drawLoopStart (1.0f, 0.0f, length, random), length - 1.0f);
    // The draw could reach 1.3 times the length, so the limit is applied after the random part is
    // added.
    EXPECT_EQ (GlaskorParams::drawLoopEnd (1.0f, 0.3f, length, random), length - 1.0f);

    // Voice j adds j × Pitch Offset ÷ 20; a speed never goes below 0.
    EXPECT_FLOAT_EQ (GlaskorParams::drawVoiceSpeed (10, 1.0f, 1.0f, 0.0f, random), 1.5f);
    EXPECT_EQ (GlaskorParams::drawVoiceSpeed (0, 0.0625f, 0.0f, 1.0f, random) >= 0.0f, true);
    // Every ordered comparison with NaN is false, so a lower limit has to be written so that NaN
    // also ends at 0.
    EXPECT_EQ (GlaskorParams::drawVoiceSpeed (0, notANumber, 0.0f, 0.0f, random), 0.0f);
}
