#pragma once

#include <array>
#include <atomic>

#include "TindralCurve.h"
#include "TindralPresetBank.h"
#include "dsp/PublishedSlots.h"
#include "effect/AudioCallbackLock.h"

/*  The frequency remapper's live curve: its points, axis and form, the
    selected point, and the copy of them that the current bank keeps.

    Every thread reads it and many write it: the editor's hand-over and the
    host on the message thread, glides and agitation on the "Agitator
    Thread", host automation and the tick of an offline render on the audio
    thread. Reading never waits: the curve is published whole
    (PublishedSlots) and a reader copies the latest one. Writers take turns
    under a lock that each holds only to change a few words and publish
    them, and a writer in an audio callback never waits for it: when another
    writer holds it, the write is owed instead (the newest whole curve in a
    one-slot mailbox, the newest input, output, axis and form of the
    selected point each in an atomic word), and the next takeOwedWrites, the
    effect's tick, makes it. Every write also goes into the bank the caller
    names and marks the curve changed. Nothing here allocates.
*/
class TindralLiveCurve
{
public:
    static constexpr int maxPoints = TindralCurve::maxPoints;

    /** The identity curve (0, 0) – (1, 1), point 0 selected. */
    TindralLiveCurve() noexcept;

    /** The latest curve, whole; any thread, never waits. */
    TindralCurve get() const noexcept;

    /** The first count points (2 … 32, after limiting) become the curve's
        and the slots beyond hold the filler point; the point given becomes
        the selected one (kept within the count; below 0 the selection
        stays). */
    void setPoints (const CurvePoint* points, int count, int selectedPoint, TindralPresetBank& bank) noexcept;

    /** The selected point's input, kept 0.001 inside its neighbours, or its output. */
    void setSelectedInput (float input, TindralPresetBank& bank) noexcept;
    void setSelectedOutput (float output, TindralPresetBank& bank) noexcept;

    /** The axis (a TindralParams scale) and the form. */
    void setAxis (int axis) noexcept;
    void setSpline (bool spline) noexcept;

    int getSelected() const noexcept { return selected.load(); }
    float getSelectedInput() const noexcept { return selectedInput.load(); }
    float getSelectedOutput() const noexcept { return selectedOutput.load(); }

    /** Makes what writers in audio callbacks owe, into the bank given: the
        whole curve first, then the axis, the form, the input and the output.
        In an audio callback that finds the lock busy again they stay owed.
        Any thread. */
    void takeOwedWrites (TindralPresetBank& bank) noexcept;

    /** True once after the curve changed; markChanged raises it again (for
        a rebuild that could not be made). */
    bool takeChanged() noexcept { return changed.exchange (false); }
    void markChanged() noexcept { changed = true; }

    /** The writers' lock, for tests that hold it. */
    const AudioCallbackLock& getWriterLock() const noexcept { return writerLock; }

private:
    struct OwedPoints
    {
        std::array<CurvePoint, maxPoints> points;
        int count = 2, selected = -1;
    };

    enum MailboxState
    {
        empty,
        busy,
        full
    };

    // Makes a write under the writers' lock and publishes it, or, in an
    // audio callback that finds the lock busy, owes it.
    template <typename Make, typename Owe>
    void makeOrOwe (Make&& make, Owe&& owe) noexcept;

    // Under the writers' lock.
    void applyPoints (const CurvePoint* points, int count, int selectedPoint, TindralPresetBank& bank) noexcept;
    void applySelectedInput (float input, TindralPresetBank& bank) noexcept;
    void applySelectedOutput (float output, TindralPresetBank& bank) noexcept;
    void publish() noexcept;

    void owePoints (const CurvePoint* points, int count, int selectedPoint) noexcept;
    bool takeOwedPoints (OwedPoints& into) noexcept;

    AudioCallbackLock writerLock;
    TindralCurve master;
    mutable PublishedSlots<TindralCurve, 6> published;

    std::atomic<int> selected { 0 };
    std::atomic<float> selectedInput { 0.0f }, selectedOutput { 0.0f };
    std::atomic<bool> changed { false };

    // What writers in audio callbacks owe: NaN and −1 are nothing.
    std::atomic<bool> anyOwed { false };
    std::atomic<float> owedInput, owedOutput;
    std::atomic<int> owedAxis { -1 }, owedSpline { -1 };
    OwedPoints owedPoints;
    std::atomic<int> owedPointsState { empty };
};
