#include "FFTWPlans.h"

#include <atomic>

#include "FFTWPlanning.h"

namespace FFTRoutines::FFTWPlans
{
// FFTW's measured plans of the build machine (FFTWWisdomMaker.cpp).
extern const char* const builtInWisdom;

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
    bool wisdomImported = false; // build lock held

    // Plans are taken from the wisdom that the build measured: planning
    // then measures nothing, takes well under a millisecond, and gives the
    // same algorithm in every run, so that a render repeats bit for bit.
    // Sizes without wisdom (or wisdom that this processor cannot run) are
    // estimated, which is as quick and as repeatable, if slower to run.
    fftwf_plan plan (fftwf_complex* buffer, int M, int sign)
    {
        if (! wisdomImported)
            wisdomImported = fftwf_import_wisdom_from_string (builtInWisdom) != 0;

        if (auto p = FFTWPlanning::planRow (buffer, M, sign, FFTW_MEASURE | FFTW_WISDOM_ONLY))
            return p;

        return FFTWPlanning::planRow (buffer, M, sign, FFTW_ESTIMATE);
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

        const int n = 1 << M;
        auto* buffer = static_cast<fftwf_complex*> (fftwf_malloc (sizeof (fftwf_complex) * (size_t) n));

        if (buffer == nullptr)
            return;

        auto* set = new PlanSet();
        set->alignment = fftwf_alignment_of (reinterpret_cast<float*> (buffer));
        set->forward = plan (buffer, M, FFTW_FORWARD);
        set->inverse = plan (buffer, M, FFTW_BACKWARD);
        fftwf_free (buffer);

        if (set->forward != nullptr && set->inverse != nullptr)
            plans[M].store (set, std::memory_order_release);
        else
            destroy (set);
    }
} // namespace

void prepare (int M, bool complexRows, bool realRows)
{
    if (complexRows && M >= minComplexOrder)
        prepareComplex (M);

    if (realRows && M >= minRealOrder)
        prepareComplex (M - 1);
}

void releaseAll()
{
    for (auto& slot : plans)
        destroy (slot.exchange (nullptr));

    // FFTW is this module's own, and with the plans gone nothing else uses
    // it: everything its planner holds goes too (so nothing is left behind
    // when a host unloads the module), and the next first user plans from
    // the built-in wisdom alone, as in a new process.
    fftwf_cleanup();
    wisdomImported = false;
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
