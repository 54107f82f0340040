/*
 * Converts normalised parameter values to gains, band numbers and texts and back, and a sample
 * rate to the FFT bins of the 31 bands. Each function works from its arguments and constants
 * alone, so no state is shared and no order of calls is needed. Writers and readers form pairs: a
 * drag step parses the label's text, moves and limits the number and writes a text that the
 * matching reader turns into a value again. Limits are placed before conversions to int, so that
 * NaN and huge inputs end on a defined result.
 */
#include "SefrinParams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "values/ValueHelpers.h"

namespace
{
constexpr float levelFloorDecibels = -96.0f, levelRangeDecibels = 108.0f;

float clampUnit (float v) noexcept
{
    // The negated test sends NaN to 0 along with the negatives; v <= 0 would let it through.
    return ! (v > 0.0f) ? 0.0f : std::min (v, 1.0f);
}

// The band rate: the sample rate without its fraction, or 44.1 kHz for
// rates at which the bands would not fit.
float bandRateFor (double sampleRate) noexcept
{
    if (! (sampleRate > 22000.0) || ! std::isfinite (sampleRate))
        return 44100.0f;

    return (float) std::floor (std::min (sampleRate, 1.0e9));
}
} // namespace

//==============================================================================
const std::array<float, SefrinParams::numBands> SefrinParams::bandCentres {
    20.0f,
    25.0f,
    31.5f,
    40.0f,
    50.0f,
    63.0f,
    80.0f,
    100.0f,
    125.0f,
    160.0f,
    200.0f,
    250.0f,
    315.0f,
    400.0f,
    500.0f,
    630.0f,
    800.0f,
    1000.0f,
    1250.0f,
    1600.0f,
    2000.0f,
    2500.0f,
    3150.0f,
    4000.0f,
    5000.0f,
    6300.0f,
    8000.0f,
    10000.0f,
    12500.0f,
    16000.0f,
    20000.0f
};

SefrinParams::BandEdges SefrinParams::bandEdgesFor (double sampleRate) noexcept
{
    const auto rate = bandRateFor (sampleRate);
    BandEdges edges {};

    for (int j = 0; j + 1 < numBands; ++j)
    {
        // The geometric mean lies half-way between two centres on a logarithmic scale. At 44.1 kHz
        // the edge between 1000 and 1250 Hz is 1118 Hz, bin position 103.84, which rounds to 104.
        const auto centre = std::sqrt (bandCentres[(size_t) j] * bandCentres[(size_t) j + 1]);
        edges[(size_t) j] = (int) std::min (centre * (float) frameSize / rate + 0.5f, (float) numBins);
    }

    // The two lowest edges are fixed whatever the rate; at 44.1 kHz the means alone would give 2
    // and 3.
    edges[0] = 1;
    edges[1] = 2;
    // The last band has no upper neighbour to take a mean with, so the loop above leaves its edge
    // to be set here.
    edges[numBands - 1] = numBins;

    // At high rates the rounded means of the lowest bands fall below bin 2:
    // those bands cover no bin, and bin 1 stays band 1's alone.
    for (size_t j = 1; j < edges.size(); ++j)
        edges[j] = std::max (edges[j], edges[j - 1]);

    // At 192 kHz edge 2 is computed as 1 and raised to 2, so band 2 starts and ends at the same
    // bin and is empty.
    return edges;
}

//==============================================================================
float SefrinParams::bandValueToGain (float x) noexcept
{
    return valueToGain (x);
}

void SefrinParams::bandGainToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%3.0f", valueToGainDecibels (x));
}

float SefrinParams::textToBandGain (const char* text) noexcept
{
    return textToGain (text);
}

float SefrinParams::unityBandValue() noexcept
{
    // Going through the text reader makes the default exactly the value that a typed "0" gives.
    return textToBandGain ("0");
}

//==============================================================================
float SefrinParams::levelValueToGain (float x) noexcept
{
    return unitToStraightGain (x);
}

void SefrinParams::levelToText (float x, char* text, size_t textSize) noexcept
{
    // Only an exact 0 gets the three-character "-96" that textToLevel looks for; 0.001 also rounds
    // to -96 but is written four wide, with a leading space.
    if (x == 0.0f)
        formatFloat (text, textSize, "%3.0f", levelFloorDecibels);
    else
        formatFloat (text, textSize, "%4.0f", levelRangeDecibels * x + levelFloorDecibels);
}

float SefrinParams::textToLevel (const char* text) noexcept
{
    if (text != nullptr && std::strncmp (text, "-96", 3) == 0)
        return 0.0f;

    // "-6" gives 90 / 108 = 0.8333; "20" would give more than 1 and is limited to it.
    return clampUnit ((parseFloat (text) - levelFloorDecibels) / levelRangeDecibels);
}

//==============================================================================
int SefrinParams::valueToSelectedBand (float x) noexcept
{
    // Compared in float, so that no value (NaN, or beyond the int range)
    // reaches the conversion unlimited.
    const auto n = 31.0f * x + 0.5f;

    if (! (n >= 1.0f))
        return 0;

    // 0.5 gives n = 16 and so band 15; values above 1 stay on band 30.
    return (int) std::min (n, (float) numBands) - 1;
}

float SefrinParams::selectedBandToValue (int band) noexcept
{
    // Read back, band 15 gives 31 * 16/31 + 0.5 = 16.5, midway between whole numbers, so float
    // rounding cannot move it to a neighbour.
    return (float) (band + 1) / (float) numBands;
}

void SefrinParams::selectedBandToText (float x, char* text, size_t textSize) noexcept
{
    if (text == nullptr || textSize == 0)
        return;

    const auto band = valueToSelectedBand (x);
    // Bands are shown from 1, and centres without decimals: band 2, at 31.5 Hz, reads " 3:   32".
    std::snprintf (text, textSize, "%2d:%5.0f", band + 1, (double) bandCentres[(size_t) band]);
}

void SefrinParams::bandSelectorToText (float x, char* text, size_t textSize) noexcept
{
    if (text == nullptr || textSize == 0)
        return;

    const auto n = 31.0f * x + 0.5f;
    // Unlike the selection itself, the number is not limited to 1 … 31: a value of 0 shows " 0".
    // The range test comes before the conversion to int, and NaN fails it and shows 0 too.
    std::snprintf (text, textSize, "%2d", n > -1.0e6f && n < 1.0e6f ? (int) n : 0);
}

float SefrinParams::textToBandSelector (const char* text) noexcept
{
    // Solves 31x + 0.5 = n for x: "16" gives 0.5.
    return (parseFloat (text) - 0.5f) / (float) numBands;
}

//==============================================================================
void SefrinParams::frameSizeToText (float, char* text, size_t textSize) noexcept
{
    if (text != nullptr && textSize > 0)
        std::snprintf (text, textSize, "%d", frameSize);
}

void SefrinParams::frameSizeValueToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%4.0f", x);
}

float SefrinParams::textToFrameSizeValue (const char* text) noexcept
{
    return parseFloat (text);
}

//==============================================================================
float SefrinParams::bandMaximumToMeterLevel (float power) noexcept
{
    // Silence and NaN become 0 and are raised to 1e-9, which keeps the logarithm finite and yields
    // 15 * 9 / 96 = 1.40625, meterFloor. Louder bands give smaller results, down to 0 at a power
    // of 2048.
    const auto m = std::clamp (! (power > 0.0f) ? 0.0 : (double) power * (1.0 / 2048.0), 1.0e-9, 1.0);
    return (float) (15.0 * std::log10 (1.0 / m) / 96.0);
}

//==============================================================================
namespace
{
constexpr float topDecibels = 12.0f;

// A level text that starts with minus and infinity stands for the floor.
float readLevelDecibels (const char* text) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);

    // The bytes are tested in order, so a short text stops the test at its terminator. They are
    // read as unsigned because 0xec would not match a negative char.
    if (bytes[0] == '-' && (bytes[1] == 0xec || (bytes[1] == 0xe2 && bytes[2] == 0x88 && bytes[3] == 0x9e)))
        return levelFloorDecibels;

    return parseFloat (text);
}

void stepLevel (char* text, size_t textSize, bool coarse, bool up) noexcept
{
    if (text == nullptr || textSize == 0)
        return;

    // The buffer is input as well as output, so it is terminated before it is parsed.
    text[textSize - 1] = 0;
    const auto step = coarse ? 6.0f : 1.0f;
    const auto v = readLevelDecibels (text);
    // Each direction needs only its own limit: a coarse step up from 10 stops at 12, one down from
    // -95 at -96.
    const auto stepped = up ? std::min (v + step, topDecibels) : std::max (v - step, levelFloorDecibels);

    if (stepped <= levelFloorDecibels)
        formatFloat (text, textSize, "%3.0f", levelFloorDecibels);
    else
        formatFloat (text, textSize, "%4.0f", stepped);
}
} // namespace

void SefrinParams::stepBandGainUp (char* text, size_t textSize, bool coarse) noexcept
{
    // "%f" keeps the fraction of a gain between steps, which bandGainToText's whole decibels would
    // drop.
    stepTextUp (text, textSize, coarse, 3.0f, 1.0f, topDecibels, "%f");
}

void SefrinParams::stepBandGainDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 3.0f, 1.0f, levelFloorDecibels, "%f");
}

void SefrinParams::stepLevelUp (char* text, size_t textSize, bool coarse) noexcept { stepLevel (text, textSize, coarse, true); }

void SefrinParams::stepLevelDown (char* text, size_t textSize, bool coarse) noexcept { stepLevel (text, textSize, coarse, false); }

void SefrinParams::stepBandSelectorUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 3.0f, 1.0f, (float) numBands, "%2.0f");
}

void SefrinParams::stepBandSelectorDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 3.0f, 1.0f, 1.0f, "%2.0f");
}

float SefrinParams::stepToBandSelector (const char* text) noexcept
{
    // "16" gives 16/31 here but 15.5/31 in textToBandSelector; both select band 15, and this one
    // equals what selectedBandToValue reports.
    return clampUnit (parseFloat (text) / (float) numBands);
}
