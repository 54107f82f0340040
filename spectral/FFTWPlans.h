#pragma once

/*  FFTW's single-precision plans of the complex transforms, in place on the
    library's interleaved rows, for the sizes where FFTW is faster than the
    library's own passes (measured by bench/FFTBench.cpp). Plans are made
    while the library's build lock is held, never on the audio thread; once
    made, running them allocates nothing and takes no lock.

    FFTW is linked statically into each module with its symbols kept inside
    (see spectral/CMakeLists.txt), so its planner and plans are this
    module's own: another plug-in in the host that plans with FFTW or calls
    fftwf_cleanup () never reaches them, and the build lock is the only
    planner lock needed.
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
    rows of 2^M points when complexRows is set, and the half-size rows of the
    real transforms of 2^M samples when realRows is set. A plan that FFTW
    cannot make leaves the size to the passes. Build lock held. */
void prepare (int M, bool complexRows, bool realRows);

/** Destroys every plan and frees all that FFTW's planner holds. Build lock
    held, no transform running, and no plan of FFTW's made elsewhere in the
    module alive. */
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
