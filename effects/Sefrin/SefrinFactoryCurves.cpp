/*
 * Expands run-length descriptions of 16 gain curves into decibels per band and turns single
 * entries into normalised band values. curves() builds the table once; decibels() checks the
 * indices and looks an entry up, and bandValue() prints that entry as text and has SefrinParams
 * parse it. A curve's place in the table is its preset number, so reordering the rows changes
 * which preset gets which curve.
 */
#include "SefrinFactoryCurves.h"

#include <array>
#include <cstdio>
#include <initializer_list>

#include <juce_core/juce_core.h>

namespace
{
constexpr int numCurves = 16;
constexpr int numBands = SefrinParams::numBands;

// A curve in runs of equal decibels.
struct Run
{
    float decibels;
    int count;
};

using Curve = std::array<float, numBands>;

// Every other band at a, the rest at b.
Curve alternating (float a, float b) noexcept
{
    Curve curve {};

    for (int j = 0; j < numBands; ++j)
        curve[(size_t) j] = j % 2 == 0 ? a : b;

    return curve;
}

// -90 dB up to -10 dB in steps of 10, and down again.
constexpr std::initializer_list<Run> rising { { -90, 1 }, { -80, 1 }, { -70, 1 }, { -60, 1 }, { -50, 1 }, { -40, 1 }, { -30, 1 }, { -20, 1 }, { -10, 1 } };
// Like rising, it is at namespace scope, so the array behind the list stays alive while joined()
// reads it.
constexpr std::initializer_list<Run> falling { { -10, 1 }, { -20, 1 }, { -30, 1 }, { -40, 1 }, { -50, 1 }, { -60, 1 }, { -70, 1 }, { -80, 1 }, { -90, 1 } };

// A curve in parts of runs, one after the other.
Curve joined (std::initializer_list<std::initializer_list<Run>> parts) noexcept
{
    Curve curve {};
    int band = 0;

    // The band index runs on across the parts. Runs past the last band are cut, and bands that no
    // run reaches stay at 0 dB.
    for (const auto& part : parts)
        for (const auto& run : part)
            for (int k = 0; k < run.count && band < numBands; ++k)
                curve[(size_t) band++] = run.decibels;

    // The counts of a curve must sum to 31, as 6 + 11 + 14 do for preset 1. This catches a short
    // sum; the loop above stops at numBands.
    jassert (band == numBands);
    return curve;
}

Curve curveOf (std::initializer_list<Run> runs) noexcept
{
    return joined ({ runs });
}

const std::array<Curve, numCurves>& curves() noexcept
{
    // Built on the first call, under the language's guard for static locals, then shared by later
    // calls.
    static const std::array<Curve, numCurves> table {
        curveOf ({ { 0, 31 } }),
        curveOf ({ { -96, 6 }, { 0, 11 }, { -96, 14 } }),
        curveOf ({ { 8, 1 }, { 7.7f, 1 }, { 6.4f, 1 }, { 5, 1 }, { 3.1f, 1 }, { 1.2f, 1 }, { 0, 19 }, { 1.2f, 1 }, { 3.1f, 1 }, { 5.3f, 1 }, { 6.4f, 1 }, { 8, 1 }, { 10, 1 } }),
        curveOf ({ { -6, 1 }, { -5, 1 }, { -3, 2 }, { -2, 1 }, { -1, 1 }, { 0, 19 }, { -2, 1 }, { -4, 1 }, { -7, 1 }, { -8, 1 }, { -11, 1 }, { -14, 1 } }),
        alternating (6, -96),
        alternating (-96, 6),
        curveOf ({ { -96, 3 }, { 0, 4 }, { -96, 24 } }),
        curveOf ({ { -96, 7 }, { 0, 4 }, { -96, 20 } }),
        curveOf ({ { -96, 11 }, { 0, 4 }, { -96, 16 } }),
        curveOf ({ { -96, 15 }, { 0, 4 }, { -96, 12 } }),
        curveOf ({ { -96, 19 }, { 0, 12 } }),
        joined ({ { { -30, 1 }, { -20, 1 }, { -10, 1 }, { 0, 4 } }, falling, { { -96, 15 } } }),
        joined ({ { { -70, 1 }, { -60, 1 }, { -50, 1 }, { -40, 1 }, { -30, 1 }, { -20, 1 }, { -10, 1 }, { 0, 4 } }, falling, { { -96, 11 } } }),
        joined ({ { { -96, 2 } }, rising, { { 0, 4 } }, falling, { { -96, 7 } } }),
        joined ({ { { -96, 6 } }, rising, { { 0, 4 } }, falling, { { -96, 3 } } }),
        joined ({ { { -96, 10 } }, rising, { { 0, 6 } }, { { -10, 1 }, { -20, 1 }, { -30, 1 }, { -40, 1 }, { -50, 1 }, { -60, 1 } } }),
    };

    return table;
}
} // namespace

//==============================================================================
float SefrinFactoryCurves::decibels (int preset, int band) noexcept
{
    if (preset < 0 || preset >= numCurves || band < 0 || band >= numBands)
        return 0.0f;

    return curves()[(size_t) preset][(size_t) band];
}

float SefrinFactoryCurves::bandValue (int preset, int band) noexcept
{
    // As the curve's text of each band reads: the band law of its decibels.
    char text[16];
    // %g keeps six significant digits, so 7.7f, which is a little below 7.7 as a double, is
    // printed and parsed as 7.7.
    std::snprintf (text, sizeof (text), "%g", (double) decibels (preset, band));
    return SefrinParams::textToBandGain (text);
}
