// The real and complex transforms: the library's own passes, the transforms
// as the effects call them (on FFTW where FFTW is the faster), and FFTW's own
// single-precision transforms on aligned buffers (real: out of place into
// N/2 + 1 bins). Each iteration runs a forward and an inverse transform of
// one row, so that the data stay bounded.

#include <benchmark/benchmark.h>

#include <fftw3.h>

#include <algorithm>
#include <vector>

#include "FFTRoutines.h"

namespace
{
using Rows = void (*) (float*, int, int, const float*, const int16_t*);

void fillWithNoise (float* data, size_t n)
{
    uint32_t seed = 1;

    for (size_t i = 0; i < n; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        data[i] = (float) ((double) (seed >> 8) / 8388608.0 - 1.0);
    }
}

// The library, complex rows (2·2^M floats) or real rows (2^M floats).
void library (benchmark::State& state, bool complex, Rows forward, Rows inverse)
{
    const int M = (int) state.range (0);
    FFTRoutines::TableUser user;
    FFTRoutines::prepareTables (M);
    const auto* table = FFTRoutines::getCosineTable (M);
    const auto* reversal = FFTRoutines::getBitReverseTable (complex ? M / 2 : (M - 1) / 2);
    std::vector<float> data ((size_t) (complex ? 2 : 1) << M);
    fillWithNoise (data.data(), data.size());

    for (auto _ : state)
    {
        forward (data.data(), M, 1, table, reversal);
        inverse (data.data(), M, 1, table, reversal);
        benchmark::DoNotOptimize (data.data());
        benchmark::ClobberMemory();
    }
}

void fftw (benchmark::State& state, bool complex)
{
    const int M = (int) state.range (0);
    const int n = 1 << M;
    auto* data = fftwf_alloc_real ((size_t) 2 * n + 2);
    auto* bins = reinterpret_cast<fftwf_complex*> (data);
    auto forward = complex ? fftwf_plan_dft_1d (n, bins, bins, FFTW_FORWARD, FFTW_MEASURE) : fftwf_plan_dft_r2c_1d (n, data, bins, FFTW_MEASURE);
    auto inverse = complex ? fftwf_plan_dft_1d (n, bins, bins, FFTW_BACKWARD, FFTW_MEASURE) : fftwf_plan_dft_c2r_1d (n, bins, data, FFTW_MEASURE);
    fillWithNoise (data, (size_t) (complex ? 2 : 1) * n);

    for (auto _ : state)
    {
        fftwf_execute (forward);
        fftwf_execute (inverse);
        benchmark::DoNotOptimize (data);
        benchmark::ClobberMemory();
    }

    fftwf_destroy_plan (forward);
    fftwf_destroy_plan (inverse);
    fftwf_free (data);
}

// A transform as the effects call it, in the shape of the row plans.
template <void (*Transform) (float*, int, int)>
void asCalled (float* data, int M, int rows, const float*, const int16_t*)
{
    Transform (data, M, rows);
}

void realPasses (benchmark::State& state) { library (state, false, FFTRoutines::realForwardRows, FFTRoutines::realInverseRows); }
void realTransforms (benchmark::State& state) { library (state, false, asCalled<FFTRoutines::realForward>, asCalled<FFTRoutines::realInverse>); }
void realFFTW (benchmark::State& state) { fftw (state, false); }
void complexPasses (benchmark::State& state) { library (state, true, FFTRoutines::complexForwardRows, FFTRoutines::complexInverseRows); }
void complexTransforms (benchmark::State& state) { library (state, true, asCalled<FFTRoutines::complexForward>, asCalled<FFTRoutines::complexInverse>); }
void complexFFTW (benchmark::State& state) { fftw (state, true); }
} // namespace

BENCHMARK (realPasses)->DenseRange (2, 17)->ArgName ("M");
BENCHMARK (realTransforms)->DenseRange (2, 17)->ArgName ("M");
BENCHMARK (realFFTW)->DenseRange (2, 17)->ArgName ("M");
BENCHMARK (complexPasses)->DenseRange (1, 16)->ArgName ("M");
BENCHMARK (complexTransforms)->DenseRange (1, 16)->ArgName ("M");
BENCHMARK (complexFFTW)->DenseRange (1, 16)->ArgName ("M");

BENCHMARK_MAIN();
