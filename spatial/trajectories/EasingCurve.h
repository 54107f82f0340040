#pragma once

#include <atomic>

#include "Easing.h"

/*  The easing that the trajectory player applies to its position: one of
    ten curves (0 Linear, 1 Quad, 2 Cubic, 3 Quart, 4 Quint, 5 Expo, 6 Circ,
    7 Sine, 8 Elastic, 9 Bounce) in one of four modes (0 in, 1 out, 2
    in-out, 3 out-in).

    Threads. evaluate runs on the audio thread while setType and setMode
    run on whichever thread sets the easing. The choice is two atomic
    numbers that pick one of ten stateless curve objects, made once for the
    whole program and never deleted: an evaluation never meets a curve
    being replaced, takes no lock and allocates nothing. One that runs
    between a new type and its mode uses the new type in the old mode.
*/
class EasingCurve
{
public:
    static constexpr int numTypes = 10;
    static constexpr int numModes = 4;

    /** Linear, mode 0. */
    EasingCurve() = default;

    /** A type outside 0..9 changes nothing. Any thread. */
    void setType (int newType) noexcept;

    /** A mode outside 0..3 makes evaluate return t unchanged. Any thread. */
    void setMode (int newMode) noexcept;

    int getType() const noexcept { return type.load (std::memory_order_relaxed); }
    int getMode() const noexcept { return mode.load (std::memory_order_relaxed); }

    /** The curve in its mode at t, as a function from [0, 1]. Audio thread. */
    float evaluate (float t) const noexcept;

    /** A type's curve (Linear for a type outside 0..9) in a mode at t; t
        itself for a mode outside 0..3. Any thread. */
    static float evaluate (int type, int mode, float t) noexcept;

    /** The one curve object of a type 0..9. */
    static const easingSpace::Easing& curveOf (int type) noexcept;

private:
    std::atomic<int> type { 0 };
    std::atomic<int> mode { 0 };
};
