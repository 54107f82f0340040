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
            following = step (current);
        } while (! state.compare_exchange_weak (current, following, std::memory_order_relaxed));

        return valueOf (following);
    }

    /** A value mapped onto 0..1, as randomUnit maps it. */
    static float unitOf (int value) noexcept { return (float) value / (float) maxValue; }

    /** Many draws in a row on one thread (an audio block's), without an
        atomic operation for each: the run takes the generator's state when
        made and gives it back with giveBack, so the values are those that
        next would have given. Draws that another thread makes meanwhile are
        overwritten by giveBack, and some values may then come twice. */
    class Run
    {
    public:
        explicit Run (Random15& generatorToUse) noexcept
            : generator (generatorToUse), current (generatorToUse.state.load (std::memory_order_relaxed)) {}

        int next() noexcept
        {
            current = step (current);
            return valueOf (current);
        }

        float nextUnit() noexcept { return unitOf (next()); }

        /** Moves on as count calls of next would, in a few steps. */
        void skip (int count) noexcept
        {
            // Steps of 1, 2, 4, ... composed: x -> a x + c twice is x -> a² x + (a + 1) c.
            uint32_t a = 1103515245u, c = 12345u;

            for (auto k = count > 0 ? (uint32_t) count : 0u; k != 0; k >>= 1)
            {
                if ((k & 1) != 0)
                    current = a * current + c;

                c *= a + 1;
                a *= a;
            }
        }

        void giveBack() noexcept { generator.state.store (current, std::memory_order_relaxed); }

        /** The generator itself, for calls that take one, with the run's
            state given to it before and taken back after. */
        template <typename Function>
        void withGenerator (Function&& function)
        {
            giveBack();
            function (generator);
            current = generator.state.load (std::memory_order_relaxed);
        }

    private:
        Random15& generator;
        uint32_t current;
    };

private:
    static constexpr uint32_t step (uint32_t s) noexcept { return s * 1103515245u + 12345u; }
    static constexpr int valueOf (uint32_t s) noexcept { return (int) ((s >> 16) & 0x7fffu); }

    std::atomic<uint32_t> state;
};
