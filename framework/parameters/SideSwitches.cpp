/*
 * Keeps three switch states and turns each set into the action that apply passes on to its copy or
 * swap callback.
 */
#include "SideSwitches.h"

SideSwitches::Action SideSwitches::set (Row row, float value) noexcept
{
    const auto on = value >= 0.5f;

    switch (row)
    {
        case Row::copyLeftToRight:
            copyLeftToRight = on;
            return on ? Action::copyLeftToRight : Action::none;

        case Row::copyRightToLeft:
            copyRightToLeft = on;
            return on ? Action::copyRightToLeft : Action::none;

        case Row::flip:
            // The exchange comes first so that the new state is stored on each set. After 0.5 the
            // switch is on, so 0.8 does not swap until a set below 0.5.
            return ! flip.exchange (on) && value > 0.5f ? Action::swap : Action::none;
    }

    return Action::none;
}

float SideSwitches::valueOf (Row row) const noexcept
{
    switch (row)
    {
        case Row::copyLeftToRight:
            return copyLeftToRight ? 1.0f : 0.0f;
        case Row::copyRightToLeft:
            return copyRightToLeft ? 1.0f : 0.0f;
        case Row::flip:
            return flip ? 1.0f : 0.0f;
    }

    return 0.0f;
}

void SideSwitches::reset() noexcept
{
    copyLeftToRight = copyRightToLeft = flip = false;
}
