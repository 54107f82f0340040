#pragma once

#include <algorithm>

/*  The suite's one smoother: a value that glides towards its target by a
    fixed share of the distance per step (a one-pole low-pass), in double
    precision. The signal paths smooth their gains, mixes, levels, delays
    and positions with it, so that every effect's values move alike.

    A step that would leave the value where it is puts it on the target (at
    once, or at the end of the block in loops that keep their chains of
    steps short): the glide always arrives, and never by a jump larger than
    a rounding error of a double. (A glide kept in single precision stalls short of its
    target, a mix at 0.99994 leaking the dry signal at -84 dB at full wet,
    or, snapped to it, jumps by 1e-4 of the value.) Audio thread; nothing
    here allocates or locks.
*/

/** One step from value towards target: value + (target − value) × rate, or
    the target where that would not move the value. */
inline double smoothingStep (double value, double target, double rate) noexcept
{
    const auto stepped = value + (target - value) * rate;
    return stepped == value ? target : stepped;
}

/** For a loop whose steps are a chain it must keep short: the plain step
    inside the block, then, once at its end, settledInLanes puts every value
    that a step no longer moves on its target. Lanes is a double or a vector
    of doubles (the compiler's vector extension, as a signal path's pair of
    lanes in one register). */
template <typename Lanes>
inline Lanes plainSmoothingStep (Lanes value, Lanes target, Lanes rate) noexcept
{
    return value + (target - value) * rate;
}

template <typename Lanes>
inline Lanes settledInLanes (Lanes value, Lanes target, Lanes rate) noexcept
{
    return plainSmoothingStep (value, target, rate) == value ? target : value;
}

/** A smoothed value with its rate per step. */
class Smoother
{
public:
    explicit Smoother (double ratePerStep, double initialValue = 0.0) noexcept
        : rate (ratePerStep), value (initialValue) {}

    void setRate (double ratePerStep) noexcept { rate = ratePerStep; }
    double getRate() const noexcept { return rate; }

    /** Puts the value somewhere at once, without gliding. */
    void reset (double newValue) noexcept { value = newValue; }
    double getValue() const noexcept { return value; }
    bool isAt (double target) const noexcept { return value == target; }

    /** One step towards target; the new value. */
    double next (double target) noexcept { return value = smoothingStep (value, target, rate); }

    /** numSteps steps towards target, each value times scale into out; a
        value at its target fills the block at once, and one that has
        arrived within the block is put on its target at its end. */
    void fill (double target, float* out, int numSteps, float scale = 1.0f) noexcept
    {
        if (value == target)
        {
            std::fill_n (out, std::max (numSteps, 0), (float) value * scale);
            return;
        }

        for (int i = 0; i < numSteps; ++i)
        {
            value = plainSmoothingStep (value, target, rate);
            out[i] = (float) value * scale;
        }

        value = settledInLanes (value, target, rate);
    }

private:
    double rate, value;
};
