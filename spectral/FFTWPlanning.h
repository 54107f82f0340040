#pragma once

#include <fftw3.h>

/*  How the library plans FFTW, shared by the plans of FFTWPlans.cpp and the
    build's wisdom maker (FFTWWisdomMaker.cpp), so that the wisdom the build
    measures answers exactly the plans that the transforms ask for.

    Complex rows of 2^M points, in place on buffers aligned as fftwf_malloc
    gives them, forward and inverse. No buffered or indirect algorithms:
    those allocate while they run.
*/
namespace FFTRoutines::FFTWPlanning
{
constexpr unsigned restrictions = FFTW_NO_BUFFERING | FFTW_NO_INDIRECT_OP;

/** The sizes whose measured plans the build keeps as wisdom: every complex
    size that the real and complex transforms of the effects run on FFTW
    (real frames up to 131072 samples). Larger sizes are estimated. */
constexpr int minWisdomOrder = 4, maxWisdomOrder = 16;

inline fftwf_plan planRow (fftwf_complex* buffer, int M, int sign, unsigned rigour) noexcept
{
    return fftwf_plan_dft_1d (1 << M, buffer, buffer, sign, rigour | restrictions);
}
} // namespace FFTRoutines::FFTWPlanning
