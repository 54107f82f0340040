#pragma once

/*  The panner's powers of distances, many at once. The baseline is the
    library's pow; the AVX2 form with FMA runs four at a time as
    exp (y · log x) in double precision, each within 1e-13 of pow's result
    where x is a positive normal number and |y · log x| <= 700, and pow's
    result itself elsewhere (zeros, infinities, NaNs, overflow). get() picks
    the widest form the processor runs. Plain functions: nothing here keeps
    state, allocates or locks.
*/
struct PowerKernels
{
    /** powers[j] = bases[j] raised to exponents[j], for j < n. */
    using Raise = void (*) (const double* bases, const double* exponents, double* powers, int n) noexcept;

    Raise raise = nullptr;
    const char* name = "";

    /** The widest form this processor runs. */
    static const PowerKernels& get() noexcept;

    /** The library's pow, for tests that compare the two. */
    static const PowerKernels& baseline() noexcept;
};
