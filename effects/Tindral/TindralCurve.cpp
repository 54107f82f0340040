#include "TindralCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
double limitUnit (double v) noexcept
{
    return std::clamp (v, 0.0, 1.0);
}
} // namespace

TindralCurve::TindralCurve() noexcept
{
    points.fill ({ 1.0f, 1.0f, 0 });
    points[0] = { 0.0f, 0.0f, 0 };
}

//==============================================================================
void TindralCurveTables::cleanPoints (const TindralCurve& curve) noexcept
{
    count = 0;
    const auto n = std::clamp (curve.count, 0, TindralCurve::maxPoints);

    for (int i = 0; i < n; ++i)
    {
        const auto& p = curve.points[(size_t) i];

        if (! std::isfinite (p.input) || ! std::isfinite (p.output))
            continue;

        // Insertion by input, after any point of the same input.
        const auto x = limitUnit (p.input), y = limitUnit (p.output);
        auto at = count++;

        for (; at > 0 && inputs[(size_t) at - 1] > x; --at)
        {
            inputs[(size_t) at] = inputs[(size_t) at - 1];
            outputs[(size_t) at] = outputs[(size_t) at - 1];
        }

        inputs[(size_t) at] = x;
        outputs[(size_t) at] = y;
    }

    // Points the setter kept 0.001 apart in single precision stay where
    // they are; closer ones are pushed apart.
    for (int i = 1; i < count; ++i)
    {
        const auto least = inputs[(size_t) i - 1] + minimumSpacing;

        if (inputs[(size_t) i] < least - 1.0e-6)
            inputs[(size_t) i] = least;
    }
}

void TindralCurveTables::buildCurveTable (bool useSpline, int bins, float* table) noexcept
{
    const auto n = count;

    if (n < 2)
    {
        std::fill_n (table, bins, droppedBin);
        return;
    }

    const auto first = inputs[0], last = inputs[(size_t) n - 1];

    if (useSpline && n > 2 && spline.setPoints (inputs.data(), outputs.data(), n))
    {
        int hint = 0;

        for (int i = 0; i < bins; ++i)
        {
            const auto u = (double) i / bins;
            const auto v = u < first || u > last ? -1.0 : limitUnit (spline.evaluate (u, hint));
            table[i] = std::isfinite (v) ? (float) v : droppedBin;
        }

        return;
    }

    // Straight segments over [first, last): every point that u has reached
    // starts the segment, so points closer than a position apart each take
    // their turn.
    int segment = 0;

    for (int i = 0; i < bins; ++i)
    {
        const auto u = (double) i / bins;

        if (u < first || u >= last)
        {
            table[i] = droppedBin;
            continue;
        }

        while (segment + 2 < n && u >= inputs[(size_t) segment + 1])
            ++segment;

        const auto s = (size_t) segment;
        const auto slope = (outputs[s + 1] - outputs[s]) / (inputs[s + 1] - inputs[s]);
        const auto v = (u - inputs[s]) * slope + outputs[s];
        table[i] = std::isfinite (v) ? (float) v : droppedBin;
    }
}

void TindralCurveTables::build (const TindralCurve& curve, int bins, float* curveTable, float* remapTable) noexcept
{
    if (bins <= 0 || curveTable == nullptr || remapTable == nullptr)
        return;

    cleanPoints (curve);
    buildCurveTable (curve.spline, bins, curveTable);

    const auto logarithmic = curve.scale == TindralParams::logAScale || curve.scale == TindralParams::logBScale;

    for (int k = 1; k < bins; ++k)
    {
        auto v = curveTable[k];
        auto g = (double) v;

        if (logarithmic)
        {
            const auto position = TindralParams::frequencyToAxis ((double) k / bins, curve.scale) * bins;
            v = curveTable[std::clamp ((int) position, 0, bins - 1)];
            g = TindralParams::axisToFrequency ((double) v, curve.scale);
        }

        const auto ratio = (double) bins * g / k - 1.0;
        remapTable[k] = v == droppedBin || ! std::isfinite (ratio) ? droppedBin : (float) ratio;
    }

    remapTable[0] = droppedBin;
}
