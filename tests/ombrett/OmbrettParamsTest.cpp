/*
 * Pins the laws that turn a parameter's value from 0 to 1 into seconds, hops, semitones, hertz, a
 * threshold factor or a frame size, and some of the ways back from text. The functions are called
 * directly, without building an effect. The ends of the range, NaN and a value beyond 1 are tried
 * as well as ordinary ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OmbrettParams.h"
#include "values/SpectralValues.h"

TEST (OmbrettParams, DriftTimesAndHopCountsFollowTheInstancesRate)
{
    EXPECT_NEAR (OmbrettParams::speedToSeconds (0.3257219f), 3.0f, 1.0e-4f);
    EXPECT_EQ (OmbrettParams::speedToSeconds (0.0f), 0.0f);
    EXPECT_NEAR (OmbrettParams::speedToSeconds (1.0f), 60.0f, 1.0e-4f);
    EXPECT_EQ (OmbrettParams::speedToSeconds (std::nanf ("")), 0.0f);

    // Hops of a quarter frame: 2 × 3 s × 48000 / 8192 = 35.16, at least 1.
    EXPECT_NEAR (OmbrettParams::speedToHopCount (0.3257219f, 8192, 48000.0), 35.15625f, 1.0e-3f);
    // 8192 bands mean a frame of 16384 and a hop of 4096 samples: 3 × 96000 / 4096 = 70.3125,
    // twice the count at 48 kHz.
    EXPECT_NEAR (OmbrettParams::speedToHopCount (0.3257219f, 8192, 96000.0), 70.3125f, 2.0e-3f);
    EXPECT_EQ (OmbrettParams::speedToHopCount (0.0f, 8192, 48000.0), 1.0f);
}

TEST (OmbrettParams, TranspositionOffsetAndOnsetLaws)
{
    // Freq Scale 0.51 is 0.48 semitones: whole ones with Music Scale.
    EXPECT_EQ (OmbrettParams::valueToFreqScale (0.51f, true), 1.0f);
    EXPECT_NEAR (OmbrettParams::valueToFreqScale (0.51f, false), std::exp2 (0.48 / 12.0), 1.0e-6);
    EXPECT_NEAR (OmbrettParams::valueToFreqScale (1.0f, false), 4.0f, 1.0e-5f);
    EXPECT_NEAR (OmbrettParams::valueToFreqScale (0.0f, true), 0.25f, 1.0e-6f);
    // 0.03125 × 48 is exactly 1.5, and 0.53125 is 17/32, which a float holds without error, so
    // this meets the half itself.
    EXPECT_EQ (OmbrettParams::valueToSemitones (0.53125f, true), 2.0f) << "1.5: halves away from zero";
    EXPECT_EQ (OmbrettParams::valueToSemitones (0.46875f, true), -2.0f);

    struct Offset
    {
        float value, hertz;
    };

    // Three quarters gives 476.8 Hz and not the 2000 of a straight line: the law is finer near the
    // centre.
    for (const auto& c : { Offset { 0.5f, 0.0f }, { 0.75f, 476.8f }, { 1.0f, 4000.0f }, { 0.0f, -4000.0f } })
        EXPECT_NEAR (valueToOffsetHz (c.value), c.hertz, 0.05f) << c.value;

    EXPECT_EQ (textToOffset ("4000"), 1.0f);
    EXPECT_EQ (textToOffset ("-4000"), 0.0f);
    EXPECT_NEAR (textToOffset (" 476.8"), 0.75f, 1.0e-5f);

    EXPECT_EQ (OmbrettParams::thresholdToFactor (0.0f), 0.5f);
    EXPECT_EQ (OmbrettParams::thresholdToFactor (1.0f), 2.0f);
    EXPECT_NEAR (OmbrettParams::thresholdToFactor (0.3333333f), 1.0f, 1.0e-6f);
}

TEST (OmbrettParams, BandsStepsFrameSizesAndTexts)
{
    struct Text
    {
        const char* text;
        float value;
    };

    // A number between two sizes takes the next one up: 3000 becomes 4096, step 5. Above 65536
    // there is none, and the answer is the default step 6.
    for (const auto& c : { Text { "128", 0.0f }, { "8192", 6.0f / 9.0f }, { " 8192", 6.0f / 9.0f }, { "32768", 8.0f / 9.0f }, { "65536", 1.0f }, { "70000", 6.0f / 9.0f }, { "100", 0.0f }, { "3000", 5.0f / 9.0f } })
        EXPECT_NEAR (OmbrettParams::textToBands (c.text), c.value, 1.0e-6f) << c.text;

    // The default, 8192 bands, is N 16384.
    EXPECT_EQ (OmbrettParams::bandsFrameOrder (OmbrettParams::bandsStep (0.6666667f), false), 14);
    // The order is the step plus 8, as a frame has twice as many samples as bands: 128 bands need
    // 256, 2 to the power 8.
    EXPECT_EQ (OmbrettParams::bandsFrameOrder (OmbrettParams::bandsStep (0.0f), false), 8);
    EXPECT_EQ (OmbrettParams::bandsFrameOrder (OmbrettParams::bandsStep (1.0f), false), 17);
    EXPECT_EQ (OmbrettParams::bandsStep (std::nanf ("")), 0);
    EXPECT_EQ (OmbrettParams::bandsStep (7.0f), 9);

    // Where frames of more than 32768 samples are refused, steps 8 and 9 take that.
    EXPECT_EQ (OmbrettParams::bandsFrameOrder (8, true), 15);
    EXPECT_EQ (OmbrettParams::bandsFrameOrder (9, true), 15);
    EXPECT_EQ (OmbrettParams::bandsFrameOrder (7, true), 15);
    EXPECT_EQ (OmbrettParams::bandsFrameOrder (6, true), 14);
}
