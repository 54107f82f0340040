#pragma once

#include <atomic>

/** The momentary switches of an effect with a left and a right side, in
    this order in its table: "Copy L->R" and "Copy R->L" copy one side onto
    the other at every set to on (0.5 or more), also when the switch was on
    already; "Flip" swaps the sides once per rise above 0.5, and a set to
    exactly 0.5 turns it on without a swap. The effect's setter hands each
    set of the three rows here and does what the answer asks. Any thread.
*/
class SideSwitches
{
public:
    enum class Row
    {
        copyLeftToRight,
        copyRightToLeft,
        flip
    };

    enum class Action
    {
        none,
        copyLeftToRight,
        copyRightToLeft,
        swap
    };

    /** Takes a set of a row and answers what it asks for. */
    Action set (Row row, float value) noexcept;

    /** Takes a set of a row and does what it asks for: copy (from, to)
        with the sides 0 (left) and 1 (right), or swap (). */
    template <typename Copy, typename Swap>
    void apply (Row row, float value, Copy&& copy, Swap&& swap)
    {
        switch (set (row, value))
        {
            case Action::copyLeftToRight:
                copy (0, 1);
                break;
            case Action::copyRightToLeft:
                copy (1, 0);
                break;
            case Action::swap:
                swap();
                break;
            case Action::none:
                break;
        }
    }

    /** A row's value: 1 on, 0 off. */
    float valueOf (Row row) const noexcept;

    /** Every switch off. */
    void reset() noexcept;

private:
    std::atomic<bool> copyLeftToRight { false }, copyRightToLeft { false }, flip { false };
};
