#pragma once

#include <atomic>

/** A condition that any number of scopes, on any threads, may hold at once:
    it holds while at least one of them does. Holders are counted, so scopes
    that overlap on several threads never leave it set for good, and never
    clear it while another one still holds it. Lock-free. */
class HoldCount
{
public:
    bool isHeld() const noexcept { return holders.load (std::memory_order_acquire) > 0; }

    void hold() noexcept { holders.fetch_add (1, std::memory_order_acq_rel); }
    void release() noexcept { holders.fetch_sub (1, std::memory_order_acq_rel); }

    /** Holds the condition for a scope; with engage false it does nothing. */
    class ScopedHold
    {
    public:
        explicit ScopedHold (HoldCount& c, bool engage = true) noexcept : count (engage ? &c : nullptr)
        {
            if (count != nullptr)
                count->hold();
        }

        ~ScopedHold()
        {
            if (count != nullptr)
                count->release();
        }

        ScopedHold (const ScopedHold&) = delete;
        ScopedHold& operator= (const ScopedHold&) = delete;

    private:
        HoldCount* const count;
    };

private:
    std::atomic<int> holders { 0 };
};
