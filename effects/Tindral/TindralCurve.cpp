#include "TindralCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
double limitUnit (double v) noexcept
{
    return std::clamp (v, 0.0, 1.0);
}

// A position that both ends share stays exactly where it is, however
// often it is blended.
float mix (float a, float b, float x) noexcept
{
    return a == b ? a : (1.0f - x) * a + x * b;
}
} // namespace

TindralCurve::TindralCurve() noexcept
{
    points.fill ({ 1.0f, 1.0f, 0 });
    points[0] = { 0.0f, 0.0f, 0 };
}

//==============================================================================
void TindralPoints::sortAndSpace (CurvePoint* points, int count) noexcept
{
    // Neighbours exchanged, so that points of equal input keep their order.
    for (int end = count - 1; end > 0; --end)
    {
        bool exchanged = false;

        for (int i = 0; i < end; ++i)
        {
            if (points[i].input > points[i + 1].input)
            {
                std::swap (points[i], points[i + 1]);
                exchanged = true;
            }
        }

        if (! exchanged)
            break;
    }

    // Upwards first; what that pushes beyond 1 comes back down from there,
    // never below 0. A point within rounding of its spacing stays put, so
    // that points already spaced (by the setter, or by an earlier pass, whose
    // steps down do not undo its steps up exactly) do not move again: a
    // curve saved and read back is the same curve.
    constexpr float rounding = 1.0e-6f;

    for (int i = 1; i < count; ++i)
        if (points[i].input < points[i - 1].input + minimumSpacing - rounding)
            points[i].input = points[i - 1].input + minimumSpacing;

    if (count > 0 && points[count - 1].input > 1.0f)
    {
        points[count - 1].input = 1.0f;

        for (int i = count - 2; i >= 0; --i)
            if (points[i].input > points[i + 1].input - minimumSpacing + rounding)
                points[i].input = std::max (0.0f, points[i + 1].input - minimumSpacing);
    }
}

int TindralPoints::blend (const CurvePoint* from, int fromCount, const CurvePoint* to, int toCount, float x, CurvePoint* out) noexcept
{
    const auto count = std::clamp (x >= 1.0f ? toCount : std::max (fromCount, toCount), 0, slots);
    const auto* nearer = x >= 0.5f ? to : from;

    for (int i = 0; i < slots; ++i)
    {
        if (i >= count)
        {
            out[i] = filler;
            continue;
        }

        out[i].input = mix (from[i].input, to[i].input, x);
        out[i].output = mix (from[i].output, to[i].output, x);
        out[i].flag = nearer[i].flag;
    }

    sortAndSpace (out, count);
    return count;
}

bool TindralPoints::check (CurvePoint* points, int32_t count) noexcept
{
    if (count < 2 || count > slots)
        return false;

    for (int i = 0; i < count; ++i)
    {
        auto& p = points[i];

        if (! std::isfinite (p.input) || ! std::isfinite (p.output))
            return false;

        p.input = std::clamp (p.input, 0.0f, 1.0f);
        p.output = std::clamp (p.output, 0.0f, 1.0f);
    }

    sortAndSpace (points, count);
    std::fill (points + count, points + slots, filler);
    return true;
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
