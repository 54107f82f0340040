#pragma once

/*  Two switches of a view of which at most one is on (the layout views'
    coordinate or grid modes). Message thread. */
struct SwitchPair
{
    bool one = false, two = false;

    /** 1 or 2 for the switch that is on, else 0. */
    int get() const noexcept { return one ? 1 : (two ? 2 : 0); }

    /** Kind 1 or 2 toggles that switch and turns the other off; any other kind changes nothing. */
    void toggle (int kind) noexcept
    {
        if (kind == 1)
        {
            one = ! one;
            two = false;
        }
        else if (kind == 2)
        {
            two = ! two;
            one = false;
        }
    }
};
