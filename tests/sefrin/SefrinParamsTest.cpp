/*
 * Checks the conversion laws behind the parameters as plain functions, without an effect instance.
 * Tables of cases cover the band edges, gains, levels, band selector, meter and the steps of the
 * value labels, and several texts are read back to show that writing and reading agree. Where
 * inputs out of range, NaN or infinity are tried, a defined end or default is expected. Band
 * indexes count from 0, while the texts show them from 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "SefrinParams.h"

namespace
{
using P = SefrinParams;

using Writer = void (*) (float x, char* text, size_t textSize);

// The buffer starts with a word in it, so a writer that leaves it untouched shows up as
// "unwritten". The string is built from the bare array, so the writer must end its text with a
// null.
std::string textOf (Writer write, float x)
{
    char text[32] = "unwritten";
    write (x, text, sizeof (text));
    return text;
}
} // namespace

//==============================================================================
TEST (SefrinParams, BandEdgesAtEachRate)
{
    struct Case
    {
        double rate;
        std::vector<int> leading; // the first edges, or all 31
    };

    // Band index j holds the bins from edge j - 1 up to but not including edge j; index 0 holds
    // bin 0. With N = 4096 a bin is 44100 / 4096 = 10.77 Hz wide, so 1000 Hz falls at bin 92.9,
    // between 83 and 104: index 17, shown as band 18.
    const std::vector<int> at44100 { 1, 2, 3, 4, 5, 7, 8, 10, 13, 17, 21, 26, 33, 42, 52, 66, 83, 104, 131, 166, 208, 261, 330, 415, 521, 659, 831, 1038, 1314, 1661, 2048 };

    // At 22050 Hz the bins end at 11025 Hz. The last four edges are all 2048, which leaves bands
    // 29 to 31 empty.
    const Case cases[] = {
        { 44100.0, at44100 },
        { 48000.0, { 1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 19, 24, 30, 38, 48, 61, 76, 95, 121, 153, 191, 239, 303, 382, 479, 606, 763, 954, 1207, 1526, 2048 } },
        { 96000.0, { 1, 2, 2, 2, 2, 3, 4, 5 } }, // bands 3 to 5 hold no bin
        { 192000.0, { 1, 2, 2, 2, 2, 2, 2, 2, 3, 4 } }, // bin 1 is band 2's alone
        { 22050.0, { 1, 2, 7, 8, 10, 13, 17, 21, 26, 33, 42, 52, 66, 83, 104, 132, 166, 208, 263, 332, 415, 521, 659, 831, 1043, 1319, 1661, 2048, 2048, 2048, 2048 } },
        // Rates of 22000 or less, and ones that are no rate, take 44.1 kHz;
        // a fraction is dropped.
        { 22000.0, at44100 },
        { 8000.0, at44100 },
        { 0.0, at44100 },
        { std::numeric_limits<double>::quiet_NaN(), at44100 },
        { std::numeric_limits<double>::infinity(), at44100 },
        { 44100.9, at44100 },
    };

    for (const auto& c : cases)
    {
        const auto edges = P::bandEdgesFor (c.rate);
        EXPECT_EQ (std::vector<int> (edges.begin(), edges.begin() + (std::ptrdiff_t) c.leading.size()), c.leading) << c.rate;
    }

    // At every rate the edges run from 1 and 2 to N/2 and never fall back,
    // so every bin below N/2 is in exactly one band.
    for (double rate = 22001.0; rate < 800000.0; rate *= 1.013)
    {
        // The walk starts at 22001 because 22000 still falls back to 44.1 kHz.
        const auto edges = P::bandEdgesFor (rate);
        ASSERT_EQ (edges[0], 1) << rate;
        ASSERT_EQ (edges[1], 2) << rate;
        ASSERT_EQ (edges[30], 2048) << rate;

        // Equal neighbours are allowed, as they mark a band without bins; a falling pair would put
        // bins in two bands.
        for (size_t j = 1; j < edges.size(); ++j)
            ASSERT_LE (edges[j - 1], edges[j]) << rate << ", band " << j + 1;
    }
}

TEST (SefrinParams, BandGainLawAndTexts)
{
    struct Case
    {
        float value;
        const char* text;
        double decibels;
    };

    const Case cases[] = {
        { 1.0f, " 12", 12.0 },
        { 0.0f, "-96", -96.0 },
        { P::unityBandValue(), "  0", 0.0 },
        { 0.5f, "-15", -14.97 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (textOf (P::bandGainToText, c.value), c.text);
        // Value 0 is a gain of about 1.6e-5 and not silence, so the logarithm stays finite.
        EXPECT_NEAR (20.0 * std::log10 ((double) P::bandValueToGain (c.value)), c.decibels, 0.05) << c.text;
    }

    EXPECT_NEAR (P::unityBandValue(), 0.710246f, 1.0e-6f);

    // Texts beyond the range read as its ends, never NaN.
    struct Read
    {
        const char* text;
        float value;
    };

    const Read reads[] = { { "-120", 0.0f }, { "+30", 1.0f }, { "30", 1.0f }, { "12", 1.0f }, { "-96", 0.0f }, { "0", 0.710246f } };

    for (const auto& r : reads)
        EXPECT_NEAR (P::textToBandGain (r.text), r.value, 1.0e-5f) << r.text;

    // A text read back gives its own text again.
    for (int decibels = -96; decibels <= 12; ++decibels)
    {
        // A value that lands slightly off must still round to the same decibel. Numbers are
        // compared, not strings, as the writer pads with spaces that stoi skips.
        const auto text = std::to_string (decibels);
        const auto shown = textOf (P::bandGainToText, P::textToBandGain (text.c_str()));
        EXPECT_EQ (std::stoi (shown), decibels);
    }
}

TEST (SefrinParams, LevelLawAndTexts)
{
    struct Case
    {
        float value;
        const char* text;
    };

    // 0.001 is -95.892 dB, rounded and padded to four characters, while the exact floor is written
    // in three.
    const Case cases[] = { { 0.0f, "-96" }, { 1.0f, "  12" }, { P::unityLevelValue, "   0" }, { 0.5f, " -42" }, { 0.001f, " -96" } };

    for (const auto& c : cases)
        EXPECT_EQ (textOf (P::levelToText, c.value), c.text) << c.value;

    struct Read
    {
        const char* text;
        float value;
    };

    const Read reads[] = { { "-96", 0.0f }, { "-96.4 dB", 0.0f }, { "-95", 1.0f / 108.0f }, { "0", 96.0f / 108.0f }, { "12", 1.0f }, { "30", 1.0f }, { "-120", 0.0f } };

    for (const auto& r : reads)
        EXPECT_NEAR (P::textToLevel (r.text), r.value, 1.0e-6f) << r.text;

    // The exponents are decibels over 20: -96 / 20 = -4.8 and 12 / 20 = 0.6. The first tolerance
    // is tighter because the gain itself is so small.
    EXPECT_NEAR (P::levelValueToGain (0.0f), std::pow (10.0, -4.8), 1.0e-9);
    EXPECT_NEAR (P::levelValueToGain (1.0f), std::pow (10.0, 0.6), 1.0e-6);
    EXPECT_NEAR (P::levelValueToGain (P::unityLevelValue), 1.0, 1.0e-6);
}

TEST (SefrinParams, TheBandSelector)
{
    struct Case
    {
        float value;
        int band;
    };

    // NaN and 1.0e30 do not fit an int, so the range has to be settled before any conversion.
    const Case cases[] = { { 0.0f, 0 }, { 0.01f, 0 }, { 1.0f / 31.0f, 0 }, { 2.0f / 31.0f, 1 }, { 0.5f, 15 }, { 1.0f, 30 }, { 2.0f, 30 }, { -1.0f, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 }, { 1.0e30f, 30 } };

    for (const auto& c : cases)
        EXPECT_EQ (P::valueToSelectedBand (c.value), c.band) << c.value;

    for (int band = 0; band < P::numBands; ++band)
        EXPECT_EQ (P::valueToSelectedBand (P::selectedBandToValue (band)), band);

    EXPECT_EQ (P::selectedBandToValue (30), 1.0f);
    // A typed 12 gives 11.5 / 31, half a step below the 12 / 31 that selectedBandToValue gives;
    // both mean index 11.
    EXPECT_FLOAT_EQ (P::textToBandSelector ("12"), 11.5f / 31.0f);
    EXPECT_EQ (P::valueToSelectedBand (P::textToBandSelector ("12")), 11);
}

TEST (SefrinParams, SelectorAndFrameSizeTexts)
{
    struct Case
    {
        Writer writer;
        float value;
        const char* text;
    };

    // selectedBandToText turns the value into a band first, so 0 shows band 1, whereas
    // bandSelectorToText shows the scaled number, " 0".
    const Case cases[] = {
        { P::selectedBandToText, P::selectedBandToValue (30), "31:20000" },
        { P::selectedBandToText, 0.0f, " 1:   20" },
        { P::selectedBandToText, P::selectedBandToValue (17), "18: 1000" },
        { P::bandSelectorToText, 1.0f, "31" },
        { P::bandSelectorToText, 0.0f, " 0" },
        { P::frameSizeToText, 0.6f, "4096" }, // whatever the value
        { P::frameSizeToText, 0.0f, "4096" },
        { P::frameSizeValueToText, 0.6f, "   1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (textOf (c.writer, c.value), c.text) << c.value;

    EXPECT_FLOAT_EQ (P::textToFrameSizeValue ("0.6"), 0.6f);
}

TEST (SefrinParams, TheMeterLaw)
{
    struct Case
    {
        float power, level;
    };

    // The scale runs downwards, from 0 at a power of 2048 or more to meterFloor at the quiet end.
    // 2.048 is three powers of ten below 2048, which gives 15 * 3 / 96 = 0.46875. Zero, negatives
    // and NaN have no usable logarithm and take the floor.
    const Case cases[] = {
        { 0.0f, P::meterFloor },
        { 1.0e-12f, P::meterFloor },
        { -1.0f, P::meterFloor },
        { std::numeric_limits<float>::quiet_NaN(), P::meterFloor },
        { 2048.0f, 0.0f },
        { 1.0e20f, 0.0f },
        { 2.048f, 15.0f * 3.0f / 96.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (P::bandMaximumToMeterLevel (c.power), c.level, 1.0e-6f) << c.power;

    EXPECT_EQ (P::meterFloor, 1.40625f);
}

TEST (SefrinParams, TheValueLabelsStepsStayInTheirRangesAndReadMinusInfinityAsTheFloor)
{
    using Stepper = void (*) (char*, size_t, bool);

    struct Case
    {
        const char* name;
        Stepper step;
        const char* from;
        bool coarse;
        const char* to;
    };

    // A coarse step is 6 for levels and 3 for gains and bands. Minus infinity counts as -96, so a
    // coarse step up gives -90. A selector step reads the number before the colon and drops the
    // frequency.
    const Case cases[] = {
        { "level up", P::stepLevelUp, "  -3", false, "  -2" },
        { "level up coarse, to the top", P::stepLevelUp, "  10", true, "  12" },
        { "level down coarse, to the floor", P::stepLevelDown, " -92", true, "-96" },
        { "level up from the floor", P::stepLevelUp, "-96", false, " -95" },
        { "level up from minus infinity, code page 437", P::stepLevelUp, "-\xec", false, " -95" },
        { "level up from minus infinity, UTF-8", P::stepLevelUp, "-\xe2\x88\x9e dB", true, " -90" },
        { "gain up coarse", P::stepBandGainUp, "  0", true, "3.000000" },
        { "gain down to the floor", P::stepBandGainDown, "-95", true, "-96.000000" },
        { "band up coarse", P::stepBandSelectorUp, " 5:   50", true, " 8" },
        { "band up stays at 31", P::stepBandSelectorUp, "31:20000", false, "31" },
        { "band down stays at 1", P::stepBandSelectorDown, " 1:   20", true, " 1" },
    };

    for (const auto& c : cases)
    {
        // One buffer is both input and output, so it must hold the longest result, "-96.000000",
        // with its null.
        char text[18] = {};
        std::snprintf (text, sizeof (text), "%s", c.from);
        c.step (text, sizeof (text), c.coarse);
        EXPECT_STREQ (text, c.to) << c.name;
    }

    // What the steps write reads back as the value it shows.
    EXPECT_EQ (P::textToLevel ("-96"), 0.0f);
    // The stepped text becomes 8 / 31, without the half step taken off a typed band.
    EXPECT_FLOAT_EQ (P::stepToBandSelector (" 8"), 8.0f / 31.0f);
    EXPECT_EQ (P::valueToSelectedBand (P::stepToBandSelector (" 8")), 7);
    EXPECT_EQ (P::stepToBandSelector ("40"), 1.0f);
}
