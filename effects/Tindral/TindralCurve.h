#pragma once

#include <array>
#include <cstdint>

#include "TindralParams.h"
#include "TindralSpline.h"

/** A control point of the remapping curve as the state stores it: energy
    found at the input axis position comes out at the output one (both
    0 … 1 on the curve's axis); of the flag word the curve editor uses the
    low byte (its group selection), the signal path none. */
struct CurvePoint
{
    float output = 0.0f;
    float input = 0.0f;
    uint32_t flag = 0;
};

static_assert (sizeof (CurvePoint) == 12, "the state stores points as 12 bytes");

/** A whole curve as the effect hands it to the engine: its points (the
    first count of them, 2 … 32, in input order), the axis they lie on and
    whether the spline joins them instead of straight segments. */
struct TindralCurve
{
    static constexpr int maxPoints = TindralSpline::maxPoints;

    /** (0, 0) and (1, 1), the identity; the slots beyond the count hold (1, 1). */
    TindralCurve() noexcept;

    std::array<CurvePoint, maxPoints> points;
    int count = 2;
    int scale = TindralParams::linearScale;
    bool spline = false;
};

/** The point lists of records and of the live curve: 32 slots, of which
    the first count are the curve's points and the rest hold the filler
    point (1, 1). None of it allocates or locks. */
namespace TindralPoints
{
constexpr int slots = TindralCurve::maxPoints;
constexpr CurvePoint filler { 1.0f, 1.0f, 0 };

/** The least distance between the inputs of neighbouring points. */
constexpr float minimumSpacing = 0.001f;

/** Sorts the first count points by input (stable: whole points, flag words
    included, move) and pushes neighbours apart to minimumSpacing, keeping
    every input within 0 … 1. The positions must be finite and in 0 … 1. */
void sortAndSpace (CurvePoint* points, int count) noexcept;

/** The blend of two lists at x (0 … 1) into out: the count is the larger of
    the two until x reaches 1 and to's from then on; each point is
    (1 − x)·from + x·to, slot by slot (a slot beyond a list's own count
    gives what it holds, the filler), with the flag word of the nearer list;
    then sorted and spaced. Slots beyond the count get the filler. Returns
    the count. out may not overlap either input. */
int blend (const CurvePoint* from, int fromCount, const CurvePoint* to, int toCount, float x, CurvePoint* out) noexcept;

/** A list from outside (a chunk or a pasted preset): false when the count
    lies outside 2 … 32 or one of its points is not finite; otherwise the
    points are limited to 0 … 1, sorted and spaced, and the slots beyond the
    count get the filler. */
bool check (CurvePoint* points, int32_t count) noexcept;
} // namespace TindralPoints

/*  The curve's two tables for frames of 2 × bins samples.

    The curve table holds, for each axis position u = i / bins, the curve's
    output position, or −1 where u lies outside the curve: below the first
    point's input, and at or above the last one's with straight segments (a
    half-open range) or beyond it with the spline (a closed one, its values
    kept within [0, 1]). The spline joins more than two points; two are
    always a straight segment.

    The remap table holds, for each bin k, the ratio of output to input
    frequency less 1, bins · f(v) / k − 1, where v is the curve's output at
    the bin's axis position (on a logarithmic axis, the curve-table entry
    int (bins · u(k / bins))), or −1 where the bin is dropped: outside the
    curve, and bin 0.

    Before any build the points are cleaned, so that the solve never meets
    equal inputs: points with a value that is not finite are left out, the
    positions are limited to [0, 1], sorted by input (points of equal input
    keep their order) and pushed apart to 0.001 where they lie closer. A
    table value that is not finite drops its position or bin. Fewer than two
    points drop every bin.

    One thread at a time: the engine's table rebuilder. Nothing allocates.
*/
class TindralCurveTables
{
public:
    static constexpr float droppedBin = -1.0f;
    static constexpr double minimumSpacing = 0.001;

    /** Builds both tables, bins entries each (4 … 4096), from the curve. */
    void build (const TindralCurve& curve, int bins, float* curveTable, float* remapTable) noexcept;

    /** The points of the last build as it cleaned them. */
    int getPointCount() const noexcept { return count; }
    double getInput (int i) const noexcept { return inputs[(size_t) i]; }
    double getOutput (int i) const noexcept { return outputs[(size_t) i]; }

private:
    void cleanPoints (const TindralCurve& curve) noexcept;
    void buildCurveTable (bool spline, int bins, float* table) noexcept;

    std::array<double, TindralCurve::maxPoints> inputs {}, outputs {};
    int count = 0;
    TindralSpline spline;
};
