/*
 * Keeps the editable curve in master and gives readers whole published copies of it. A setter that
 * gets the lock changes master and publishes; one that doesn't leaves its value in an atomic word
 * or the mailbox and raises anyOwed. takeOwedWrites later applies those values under the same
 * lock, so it has to be called regularly for owed writes to take effect. Point changes are also
 * written to the caller's bank, while axis and form change only the curve.
 */
#include "TindralLiveCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// NaN marks an empty slot because no real position equals it; it has to be tested with isnan,
// since NaN compares unequal even to itself.
constexpr float nothingOwed = std::numeric_limits<float>::quiet_NaN();
} // namespace

TindralLiveCurve::TindralLiveCurve() noexcept
    : owedInput (nothingOwed),
      owedOutput (nothingOwed)
{
}

TindralCurve TindralLiveCurve::get() const noexcept
{
    const decltype (published)::Reader latest (published);
    return *latest;
}

//==============================================================================
template <typename Make, typename Owe>
void TindralLiveCurve::makeOrOwe (Make&& make, Owe&& owe) noexcept
{
    const AudioCallbackLock::ScopedTryLock lock (writerLock);

    if (! lock.isLocked())
    {
        // The value is stored before the flag is raised. The other way round, a tick could clear
        // the flag, find nothing and leave the value stranded.
        owe();
        anyOwed = true;
        return;
    }

    make();
    publish();
}

void TindralLiveCurve::setPoints (const CurvePoint* points, int count, int selectedPoint, TindralPresetBank& bank) noexcept
{
    if (points != nullptr)
        makeOrOwe ([&]
                   { applyPoints (points, count, selectedPoint, bank); },
                   [&]
                   { owePoints (points, count, selectedPoint); });
}

// The host reads back what it set; the tick keeps an owed input inside its
// neighbours.
void TindralLiveCurve::setSelectedInput (float input, TindralPresetBank& bank) noexcept
{
    makeOrOwe ([&]
               { applySelectedInput (input, bank); },
               [&]
               {
                   selectedInput = input;
                   owedInput = input;
               });
}

void TindralLiveCurve::setSelectedOutput (float output, TindralPresetBank& bank) noexcept
{
    makeOrOwe ([&]
               { applySelectedOutput (output, bank); },
               [&]
               {
                   selectedOutput = output;
                   owedOutput = output;
               });
}

void TindralLiveCurve::setAxis (int axis) noexcept
{
    makeOrOwe ([&]
               { master.scale = axis; },
               [&]
               { owedAxis = axis; });
}

void TindralLiveCurve::setSpline (bool spline) noexcept
{
    makeOrOwe ([&]
               { master.spline = spline; },
               [&]
               { owedSpline = spline ? 1 : 0; });
}

//==============================================================================
void TindralLiveCurve::takeOwedWrites (TindralPresetBank& bank) noexcept
{
    // The plain load spares idle ticks an atomic write. The flag is cleared before the values are
    // taken, so a write owed meanwhile raises it again and is taken by a later call.
    if (! anyOwed.load() || ! anyOwed.exchange (false))
        return;

    const AudioCallbackLock::ScopedTryLock lock (writerLock);

    if (! lock.isLocked())
    {
        // The exchange above has already lowered the flag, so it is raised again or the owed
        // values would be forgotten.
        anyOwed = true;
        return;
    }

    OwedPoints owed;

    // The whole curve goes first because it replaces every point and may move the selection;
    // applied later, it would overwrite an owed input or output.
    if (takeOwedPoints (owed))
        applyPoints (owed.points.data(), owed.count, owed.selected, bank);

    // Reading and clearing in one exchange means that a value stored just afterwards stays owed
    // instead of being wiped.
    if (const auto axis = owedAxis.exchange (-1); axis >= 0)
        master.scale = axis;

    if (const auto spline = owedSpline.exchange (-1); spline >= 0)
        master.spline = spline != 0;

    if (const auto input = owedInput.exchange (nothingOwed); ! std::isnan (input))
        applySelectedInput (input, bank);

    if (const auto output = owedOutput.exchange (nothingOwed); ! std::isnan (output))
        applySelectedOutput (output, bank);

    publish();
}

//==============================================================================
void TindralLiveCurve::applyPoints (const CurvePoint* points, int count, int selectedPoint, TindralPresetBank& bank) noexcept
{
    // A count of 0 or 1 becomes 2, so the caller's array must hold at least two points whatever
    // count it passes.
    count = std::clamp (count, 2, maxPoints);

    for (int i = 0; i < maxPoints; ++i)
        master.points[(size_t) i] = i < count ? points[i] : TindralPoints::filler;

    master.count = count;
    // A negative selection keeps the current one, limited to the new count: with point 5 selected
    // and 4 points left, point 3 becomes the selection.
    const auto s = std::clamp (selectedPoint >= 0 ? selectedPoint : selected.load(), 0, count - 1);
    const auto& chosen = master.points[(size_t) s];

    std::copy (master.points.begin(), master.points.end(), bank.points);
    bank.pointCount = count;
    bank.selectedPoint = s;
    selected = s;
    // Copies for the getters, so that the host and the editor can read the selected point without
    // copying the curve.
    selectedInput = chosen.input;
    selectedOutput = chosen.output;
}

void TindralLiveCurve::applySelectedInput (float v, TindralPresetBank& bank) noexcept
{
    const auto n = master.count;
    // The count is at least 2, so the first and last points are distinct and each has the one
    // neighbour used below. Between neighbours at 0.2 and 0.5, an input of 0.7 becomes 0.499 and
    // one of 0.1 becomes 0.201.
    const auto i = std::clamp (selected.load(), 0, n - 1);
    const auto& p = master.points;
    constexpr auto spacing = TindralPoints::minimumSpacing;

    // The selected point stays between its neighbours, 0.001 from each.
    if (i == 0)
        v = std::min (v, p[1].input - spacing);
    else if (i == n - 1)
        v = std::max (v, p[(size_t) n - 2].input + spacing);
    else
        v = std::min (std::max (v, p[(size_t) i - 1].input + spacing), p[(size_t) i + 1].input - spacing);

    master.points[(size_t) i].input = v;
    bank.points[i].input = v;
    selectedInput = v;
}

void TindralLiveCurve::applySelectedOutput (float v, TindralPresetBank& bank) noexcept
{
    const auto i = std::clamp (selected.load(), 0, master.count - 1);
    master.points[(size_t) i].output = v;
    bank.points[i].output = v;
    selectedOutput = v;
}

void TindralLiveCurve::publish() noexcept
{
    // With every other slot held by readers, the curve is published at the
    // next write or take.
    if (auto* slot = published.beginWrite())
    {
        *slot = master;
        published.publish();
    }
    else
    {
        // No value is owed here, but takeOwedWrites ends by publishing master once it has the
        // lock, so the flag alone is enough.
        anyOwed = true;
    }

    // Raised even when no slot was free; the later publish raises it again, so the tables catch up
    // with the curve readers then see.
    changed = true;
}

//==============================================================================
void TindralLiveCurve::owePoints (const CurvePoint* points, int count, int selectedPoint) noexcept
{
    // While another thread fills or empties the mailbox, this write is left
    // out: the next write of a whole curve (the next glide step, agitation
    // move or super-slider position) comes in its place.
    auto state = (int) empty;

    if (! owedPointsState.compare_exchange_strong (state, busy))
    {
        // The failed exchange has overwritten state with what it found, so the expected value is
        // set anew. A full mailbox may be refilled because only the newest curve matters.
        state = full;

        if (! owedPointsState.compare_exchange_strong (state, busy))
            return;
    }

    count = std::clamp (count, 2, maxPoints);
    std::copy (points, points + count, owedPoints.points.begin());
    owedPoints.count = count;
    // A negative selection is stored as it is, and applyPoints resolves it against the selection
    // current when the curve is taken.
    owedPoints.selected = selectedPoint;
    // Stored last: a taker claims the mailbox only in the full state, so it never copies a
    // half-written curve.
    owedPointsState.store (full);
}

bool TindralLiveCurve::takeOwedPoints (OwedPoints& into) noexcept
{
    auto state = (int) full;

    if (! owedPointsState.compare_exchange_strong (state, busy))
        return false;

    // Copied while the state is busy, which keeps owePoints from writing into it at the same time.
    into = owedPoints;
    owedPointsState.store (empty);
    return true;
}
