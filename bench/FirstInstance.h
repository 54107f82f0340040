#pragma once

#include <benchmark/benchmark.h>

#include <fftw3.h>

#include <memory>

/** The construction of a first instance of a spectral effect in a process:
    its constructor builds the FFT tables and FFTW plans of its sizes. The
    last instance releases them, so every iteration constructs a first one;
    whatever FFTW kept of its planning is forgotten as well, as it would be
    in a new process. Destruction is not timed. */
template <typename Effect>
void measureFirstInstance (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto effect = std::make_unique<Effect>();
        benchmark::DoNotOptimize (effect.get());

        state.PauseTiming();
        effect.reset();
        fftwf_forget_wisdom();
        state.ResumeTiming();
    }
}
