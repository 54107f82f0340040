#pragma once

#include <atomic>
#include <cstdint>

/** The suite's random generator: 15-bit results (0 to 32767), as the effects'
    formulas expect, with one state per owner so that instances never share a
    sequence and tests can repeat one. Lock-free and safe to call from several
    threads at once; it never allocates.
*/
class Random15
{
public:
    static constexpr int maxValue = 32767;

    explicit Random15 (uint32_t seed = 1) noexcept : state (seed) {}

    void setSeed (uint32_t seed) noexcept { state.store (seed, std::memory_order_relaxed); }

    /** The next value, 0 to 32767. */
    int next() noexcept
    {
        auto current = state.load (std::memory_order_relaxed);
        uint32_t following;

        do
        {
            following = current * 1103515245u + 12345u;
        }
        while (! state.compare_exchange_weak (current, following, std::memory_order_relaxed));

        return (int) ((following >> 16) & 0x7fffu);
    }

private:
    std::atomic<uint32_t> state;
};
