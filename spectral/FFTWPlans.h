#pragma once

/*  FFTW's single-precision plans of the complex transforms, in place on the
    library's interleaved rows, for the sizes where FFTW is faster than the
    library's own passes (measured by bench/FFTBench.cpp). Plans are made
    while the library's build lock is held, never on the audio thread; once
    made, running them allocates nothing and takes no lock.
*/
namespace FFTRoutines::FFTWPlans
{
/** The smallest complex and real sizes that FFTW runs: below them the fixed
    kernels and the passes are the faster. */
constexpr int minComplexOrder = 4;
constexpr int minRealOrder = 5;

/** The largest complex size planned (planning costs grow with the size). */
constexpr int maxComplexOrder = 20;

/** Makes the plans that the transforms of M use, unless they exist: complex
    rows of 2^M points and the half-size rows of the real transforms. A plan
    that FFTW cannot make leaves the size to the passes. Build lock held. */
void prepare (int M);

/** Destroys every plan. Build lock held, no transform running. */
void releaseAll();

/** Whether both directions of complex rows of 2^M points are planned. */
bool hasComplexPlans (int M);

/** Whether runComplex runs this row: planned, and aligned as FFTW's buffers. */
bool runsRow (const float* row, int M);

/** Runs the unscaled complex transform of one row of 2^M points in place
    (inverse: the e^(+…) direction); false, leaving the row, without a plan
    or when the row is not aligned as FFTW's buffers are. */
bool runComplex (float* row, int M, bool inverse);
} // namespace FFTRoutines::FFTWPlans
