#include "FFTWPlans.h"

#include <atomic>

#include <fftw3.h>

namespace FFTRoutines::FFTWPlans
{
namespace
{
    // One size, both directions, for rows aligned as FFTW's own buffers (its
    // vector code runs). Plans for other rows are not made: some of the
    // algorithms FFTW measures fastest for them allocate while they run, so
    // such rows take the library's passes.
    struct PlanSet
    {
        fftwf_plan forward = nullptr;
        fftwf_plan inverse = nullptr;
        int alignment = 0;
    };

    std::atomic<PlanSet*> plans[maxComplexOrder + 1] {};

    // FFTW's planner is shared by everything in the process that uses FFTW.
    void makePlannerThreadSafe()
    {
        static const bool done = []
        {
            fftwf_make_planner_thread_safe();
            return true;
        }();
        (void) done;
    }

    fftwf_plan plan (fftwf_complex* buffer, int n, int sign)
    {
        // No buffered or indirect algorithms: those allocate while they run.
        constexpr unsigned flags = FFTW_MEASURE | FFTW_NO_BUFFERING | FFTW_NO_INDIRECT_OP;
        return fftwf_plan_dft_1d (n, buffer, buffer, sign, flags);
    }

    void destroy (PlanSet* set)
    {
        if (set == nullptr)
            return;

        if (set->forward != nullptr)
            fftwf_destroy_plan (set->forward);

        if (set->inverse != nullptr)
            fftwf_destroy_plan (set->inverse);

        delete set;
    }

    void prepareComplex (int M)
    {
        if (M < 1 || M > maxComplexOrder || plans[M].load (std::memory_order_acquire) != nullptr)
            return;

        makePlannerThreadSafe();
        const int n = 1 << M;
        auto* buffer = static_cast<fftwf_complex*> (fftwf_malloc (sizeof (fftwf_complex) * (size_t) n));

        if (buffer == nullptr)
            return;

        auto* set = new PlanSet();
        set->alignment = fftwf_alignment_of (reinterpret_cast<float*> (buffer));
        set->forward = plan (buffer, n, FFTW_FORWARD);
        set->inverse = plan (buffer, n, FFTW_BACKWARD);
        fftwf_free (buffer);

        if (set->forward != nullptr && set->inverse != nullptr)
            plans[M].store (set, std::memory_order_release);
        else
            destroy (set);
    }
} // namespace

void prepare (int M)
{
    if (M >= minComplexOrder)
        prepareComplex (M);

    if (M >= minRealOrder)
        prepareComplex (M - 1);
}

void releaseAll()
{
    for (auto& slot : plans)
        destroy (slot.exchange (nullptr));
}

bool hasComplexPlans (int M)
{
    return M >= 0 && M <= maxComplexOrder && plans[M].load (std::memory_order_acquire) != nullptr;
}

bool runsRow (const float* row, int M)
{
    if (M < 0 || M > maxComplexOrder)
        return false;

    const auto* set = plans[M].load (std::memory_order_acquire);
    return set != nullptr && fftwf_alignment_of (const_cast<float*> (row)) == set->alignment;
}

bool runComplex (float* row, int M, bool inverse)
{
    if (! runsRow (row, M))
        return false;

    const auto* set = plans[M].load (std::memory_order_acquire);
    auto* data = reinterpret_cast<fftwf_complex*> (row);
    fftwf_execute_dft (inverse ? set->inverse : set->forward, data, data);
    return true;
}
} // namespace FFTRoutines::FFTWPlans
