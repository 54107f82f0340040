#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fftw3.h>

#include "../framework/AllocationCounter.h"
#include "FFTPasses.h"
#include "FFTReference.h"
#include "FFTRoutines.h"

using namespace FFTReference;

namespace
{
// Each case runs in a process of its own; this keeps a case's tables from
// outliving it anyway.
class FFTRoutinesTest : public testing::Test
{
protected:
    void TearDown() override { FFTRoutines::releaseTables(); }
};

std::vector<float> tableOf (int M)
{
    const auto* t = FFTRoutines::getCosineTable (M);
    return t == nullptr ? std::vector<float>() : std::vector<float> (t, t + FFTRoutines::getCosineTableSize (M));
}

std::vector<int> bitReverseOf (int slot)
{
    const auto* t = FFTRoutines::getBitReverseTable (slot);
    return t == nullptr || slot < 1 ? std::vector<int>() : std::vector<int> (t, t + (1 << (slot - 1)));
}

std::vector<float> realForwardOf (std::vector<float> x)
{
    const int M = (int) std::log2 ((double) x.size());
    EXPECT_EQ (FFTRoutines::prepareTables (M), FFTRoutines::tablesReady);
    FFTRoutines::realForward (x.data(), M, 1);
    return x;
}
} // namespace

//==============================================================================
TEST_F (FFTRoutinesTest, PreparationAnswersBySizeAndBuildsTheTablesItNeeds)
{
    EXPECT_EQ (FFTRoutines::prepareTables (-1), FFTRoutines::sizeOutOfRange);
    EXPECT_EQ (FFTRoutines::prepareTables (32), FFTRoutines::sizeOutOfRange);

    ASSERT_EQ (FFTRoutines::prepareTables (0), FFTRoutines::tablesReady);
    EXPECT_EQ (tableOf (0), std::vector<float> { 0.0f });
    EXPECT_EQ (FFTRoutines::getBitReverseTable (0), nullptr);
    EXPECT_EQ (FFTRoutines::getBitReverseTable (1), nullptr);

    ASSERT_EQ (FFTRoutines::prepareTables (2), FFTRoutines::tablesReady);
    EXPECT_EQ (tableOf (2), (std::vector<float> { 1.0f, 0.0f }));
    EXPECT_EQ (bitReverseOf (1), std::vector<int> { 0 });

    // A second call finds everything in place.
    if (ScopedAllocationCounter::isCounting)
    {
        ScopedAllocationCounter allocations;
        EXPECT_EQ (FFTRoutines::prepareTables (2), FFTRoutines::tablesReady);
        EXPECT_EQ (FFTRoutines::prepareTables (0), FFTRoutines::tablesReady);
        EXPECT_EQ (allocations.getCount(), 0);
    }

    ASSERT_EQ (FFTRoutines::prepareTables (3), FFTRoutines::tablesReady);
    EXPECT_EQ (tableOf (3), (std::vector<float> { 1.0f, 0.70710677f, 0.0f }));

    ASSERT_EQ (FFTRoutines::prepareTables (8), FFTRoutines::tablesReady);
    EXPECT_EQ (bitReverseOf (4), (std::vector<int> { 0, 4, 2, 6, 1, 5, 3, 7 }));

    // Entry 2^M/4 is exactly 0, and every entry is the rounded double cosine.
    for (int M = 2; M <= 12; ++M)
    {
        ASSERT_EQ (FFTRoutines::prepareTables (M), FFTRoutines::tablesReady);
        const auto t = tableOf (M);
        ASSERT_EQ (t.size(), (size_t) (1 << M) / 4 + 1);
        EXPECT_EQ (t.back(), 0.0f) << M;

        for (size_t k = 0; k + 1 < t.size(); ++k)
            ASSERT_EQ (t[k], (float) std::cos ((double) k * 6.283185307179586 / (double) (1 << M))) << M << " " << k;
    }
}

TEST_F (FFTRoutinesTest, ReleasedTablesAreBuiltAgainAlike)
{
    ASSERT_EQ (FFTRoutines::prepareTables (10), FFTRoutines::tablesReady);
    const auto cosines = tableOf (10);
    const auto reversal = bitReverseOf (5), reversalBelow = bitReverseOf (4);

    FFTRoutines::releaseTables();
    EXPECT_FALSE (FFTRoutines::hasTables (10));
    EXPECT_EQ (FFTRoutines::getCosineTable (10), nullptr);
    EXPECT_EQ (FFTRoutines::getBitReverseTable (5), nullptr);

    ASSERT_EQ (FFTRoutines::prepareTables (10), FFTRoutines::tablesReady);
    EXPECT_EQ (tableOf (10), cosines);
    EXPECT_EQ (bitReverseOf (5), reversal);
    EXPECT_EQ (bitReverseOf (4), reversalBelow);
}

TEST_F (FFTRoutinesTest, AMissingBitReversalTableIsReportedAndBuiltByTheNextCall)
{
    if (! ScopedAllocationFailure::isFailing)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    // M = 16 reads slots 8 (128 entries of 2 bytes) and 7; the cosine table
    // is built, the table of slot 8 fails.
    {
        ScopedAllocationFailure failure (128 * sizeof (int16_t));
        EXPECT_EQ (FFTRoutines::prepareTables (16), FFTRoutines::allocationFailed);
        EXPECT_GE (failure.getFailures(), 1);
    }

    EXPECT_NE (FFTRoutines::getCosineTable (16), nullptr);
    EXPECT_EQ (FFTRoutines::getBitReverseTable (8), nullptr);
    EXPECT_FALSE (FFTRoutines::hasTables (16));

    // The complex transforms of 2^16 points read slot 8: without it they
    // leave the data alone.
    auto row = noise (2 << 16, 1);
    const auto before = row;
    FFTRoutines::complexForward (row.data(), 16, 1);
    EXPECT_EQ (row, before);

    // The cosine table is there, yet the call reports and mends the gap.
    EXPECT_EQ (FFTRoutines::prepareTables (16), FFTRoutines::tablesReady);
    EXPECT_TRUE (FFTRoutines::hasTables (16));
    EXPECT_EQ (bitReverseOf (8).size(), 128u);
}

TEST_F (FFTRoutinesTest, TheLastUserOfAnyClassReleasesTheTables)
{
    auto analyser = std::make_unique<FFTRoutines::TableUser>();
    auto vocoder = std::make_unique<FFTRoutines::TableUser>();
    ASSERT_EQ (FFTRoutines::prepareTables (14), FFTRoutines::tablesReady);
    ASSERT_EQ (FFTRoutines::prepareTables (9), FFTRoutines::tablesReady);
    EXPECT_EQ (FFTRoutines::getUserCount(), 2);

    analyser.reset();
    EXPECT_TRUE (FFTRoutines::hasTables (14));
    EXPECT_TRUE (FFTRoutines::hasTables (9));

    vocoder.reset();
    EXPECT_EQ (FFTRoutines::getUserCount(), 0);
    EXPECT_FALSE (FFTRoutines::hasTables (14));
    EXPECT_FALSE (FFTRoutines::hasTables (9));
}

TEST_F (FFTRoutinesTest, PlansAreMadeForTheTransformsNamed)
{
    // A real-only user gets the half-size plan its transforms run on, and no
    // plan of the full size; a complex user then adds that one.
    ASSERT_EQ (FFTRoutines::prepareTables (12, FFTRoutines::realTransforms), FFTRoutines::tablesReady);
    EXPECT_TRUE (FFTRoutines::realRunsOnFFTW (12));
    EXPECT_FALSE (FFTRoutines::complexRunsOnFFTW (12));
    EXPECT_FALSE (FFTRoutines::realRunsOnFFTW (13));

    ASSERT_EQ (FFTRoutines::prepareTables (12, FFTRoutines::complexTransforms), FFTRoutines::tablesReady);
    EXPECT_TRUE (FFTRoutines::complexRunsOnFFTW (12));

    // Without plans a transform still runs, on the library's passes.
    ASSERT_EQ (FFTRoutines::prepareTables (14, FFTRoutines::complexTransforms), FFTRoutines::tablesReady);
    EXPECT_FALSE (FFTRoutines::realRunsOnFFTW (14));
    const auto x = noise (16384, 4);
    auto y = x;
    FFTRoutines::realForward (y.data(), 14, 1);
    EXPECT_LT (relativeRmsError (y, packedSpectrum (x)), 1.0e-6);
}

TEST_F (FFTRoutinesTest, EveryNewStartTransformsBitForBitAlike)
{
    // Two first users of the tables, as in two runs of a host: the plans,
    // and with them every bit of every result, must be the same. The first
    // user's end releases every plan; what FFTW may still hold is forgotten
    // as a new process would not have it.
    auto transformEverySize = []
    {
        FFTRoutines::TableUser user;
        std::vector<std::vector<float>> results;

        for (int M = 4; M <= 17; ++M)
        {
            EXPECT_EQ (FFTRoutines::prepareTables (M), FFTRoutines::tablesReady);
            auto real = noise ((size_t) 1 << M, (uint32_t) M);
            auto complex = noise ((size_t) 2 << M, (uint32_t) M);
            FFTRoutines::realForward (real.data(), M, 1);
            FFTRoutines::complexInverse (complex.data(), M, 1);
            results.push_back (std::move (real));
            results.push_back (std::move (complex));
        }

        return results;
    };

    const auto first = transformEverySize();
    fftwf_forget_wisdom();
    EXPECT_TRUE (first == transformEverySize());
}

TEST_F (FFTRoutinesTest, FirstBuildsOfOneSizeOnSeveralThreadsBuildItOnce)
{
    std::vector<int> results (8, -1);
    std::vector<const float*> tables (8);
    std::vector<std::thread> threads;

    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back ([&, t]
                              {
                                  results[t] = FFTRoutines::prepareTables (15);
                                  tables[t] = FFTRoutines::getCosineTable (15); });

    for (auto& t : threads)
        t.join();

    for (size_t t = 0; t < results.size(); ++t)
    {
        EXPECT_EQ (results[t], FFTRoutines::tablesReady);
        EXPECT_EQ (tables[t], tables[0]);
    }

    EXPECT_TRUE (FFTRoutines::hasTables (15));
}

//==============================================================================
TEST_F (FFTRoutinesTest, SmallRealTransformsGiveTheirSums)
{
    EXPECT_EQ (realForwardOf ({ 3.0f }), std::vector<float> { 3.0f });
    EXPECT_EQ (realForwardOf ({ 3.0f, 5.0f }), (std::vector<float> { 8.0f, -2.0f }));
    EXPECT_EQ (realForwardOf ({ 1.0f, 2.0f, 4.0f, 8.0f }), (std::vector<float> { 15.0f, -5.0f, -3.0f, 6.0f }));

    std::vector<float> point = { 3.0f, -2.0f };
    FFTRoutines::complexForward (point.data(), 0, 1);
    FFTRoutines::complexInverse (point.data(), 0, 1);
    EXPECT_EQ (point, (std::vector<float> { 3.0f, -2.0f }));
}

TEST_F (FFTRoutinesTest, ImpulseConstantCosineAndSineLandWhereTheDefinitionPutsThem)
{
    for (int M : { 3, 4, 5, 6, 10, 13 })
    {
        SCOPED_TRACE (M);
        const int n = 1 << M;
        std::vector<float> impulse (n, 0.0f), constant (n, 0.25f), cosine (n), sine (n);
        impulse[0] = 1.0f;
        const int m = n / 8 + 1;

        for (int i = 0; i < n; ++i)
        {
            cosine[i] = (float) std::cos (2.0 * M_PI * i * m / n);
            sine[i] = (float) std::sin (2.0 * M_PI * i * m / n);
        }

        const auto I = realForwardOf (impulse), C = realForwardOf (constant);
        const auto X = realForwardOf (cosine), S = realForwardOf (sine);
        const float tolerance = 1e-4f * (float) n;

        for (int k = 0; k < n; ++k)
        {
            EXPECT_NEAR (I[k], k == 0 || k == 1 || k % 2 == 0 ? 1.0f : 0.0f, 1e-6f) << k;
            EXPECT_NEAR (C[k], k == 0 ? 0.25f * (float) n : 0.0f, 1e-6f) << k;
            EXPECT_NEAR (X[k], k == 2 * m ? (float) n / 2.0f : 0.0f, tolerance) << k;
            EXPECT_NEAR (S[k], k == 2 * m + 1 ? -(float) n / 2.0f : 0.0f, tolerance) << k;
        }
    }
}

TEST_F (FFTRoutinesTest, RowsAreTransformedEachAsIfAlone)
{
    constexpr int M = 9, n = 1 << M;
    ASSERT_EQ (FFTRoutines::prepareTables (M), FFTRoutines::tablesReady);
    const auto a = noise (2 * n, 7), b = noise (2 * n, 8);

    auto rows = a;
    rows.insert (rows.end(), b.begin(), b.end());
    const auto untouched = rows;
    FFTRoutines::complexForward (rows.data(), M, 0);
    EXPECT_EQ (rows, untouched);

    auto one = a, two = b;
    FFTRoutines::complexForward (rows.data(), M, 2);
    FFTRoutines::complexForward (one.data(), M, 1);
    FFTRoutines::complexForward (two.data(), M, 1);
    EXPECT_EQ (std::vector<float> (rows.begin(), rows.begin() + 2 * n), one);
    EXPECT_EQ (std::vector<float> (rows.begin() + 2 * n, rows.end()), two);

    // Real rows, in both directions.
    auto realRows = std::vector<float> (a.begin(), a.end());
    auto first = std::vector<float> (a.begin(), a.begin() + n), second = std::vector<float> (a.begin() + n, a.end());
    FFTRoutines::realInverse (realRows.data(), M, 2);
    FFTRoutines::realInverse (first.data(), M, 1);
    FFTRoutines::realInverse (second.data(), M, 1);
    EXPECT_EQ (std::vector<float> (realRows.begin(), realRows.begin() + n), first);
    EXPECT_EQ (std::vector<float> (realRows.begin() + n, realRows.end()), second);
}

TEST_F (FFTRoutinesTest, TheOneRowFormsGiveWhatTheRowFormsGive)
{
    for (int M : { 4, 5, 11, 14 })
    {
        ASSERT_EQ (FFTRoutines::prepareTables (M), FFTRoutines::tablesReady);
        const auto* cosines = FFTRoutines::getCosineTable (M);
        const auto* reversal = FFTRoutines::getBitReverseTable ((M - 1) / 2);
        auto x = noise ((size_t) 1 << M, 3), y = x;

        FFTRoutines::realForward (x.data(), M, 1);
        FFTRoutines::realForwardRow (y.data(), M, cosines, reversal);
        EXPECT_EQ (x, y) << M;

        FFTRoutines::realInverse (x.data(), M, 1);
        FFTRoutines::realInverseRow (y.data(), M, cosines, reversal);
        EXPECT_EQ (x, y) << M;
    }
}

TEST_F (FFTRoutinesTest, PreparedTransformsAllocateNothing)
{
    if (! ScopedAllocationCounter::isCounting)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    auto allocationsOf = [] (auto&& transform)
    {
        ScopedAllocationCounter allocations;
        transform();
        return allocations.getCount();
    };

    for (int M = 0; M <= 17; ++M)
    {
        SCOPED_TRACE (M);
        ASSERT_EQ (FFTRoutines::prepareTables (M), FFTRoutines::tablesReady);
        auto c = noise ((size_t) 2 << M, 1), r = noise ((size_t) 1 << M, 2);
        EXPECT_EQ (allocationsOf ([&]
                                  { FFTRoutines::complexForward (c.data(), M, 1); }),
                   0);
        EXPECT_EQ (allocationsOf ([&]
                                  { FFTRoutines::complexInverse (c.data(), M, 1); }),
                   0);
        EXPECT_EQ (allocationsOf ([&]
                                  { FFTRoutines::realForward (r.data(), M, 1); }),
                   0);
        EXPECT_EQ (allocationsOf ([&]
                                  { FFTRoutines::realInverse (r.data(), M, 1); }),
                   0);

        // Rows that are not aligned as FFTW's buffers take the passes.
        if (M >= 1)
        {
            EXPECT_EQ (allocationsOf ([&]
                                      { FFTRoutines::complexForward (c.data() + 2, M - 1, 1); }),
                       0);
            EXPECT_EQ (allocationsOf ([&]
                                      { FFTRoutines::realInverse (r.data() + 1, M - 1, 1); }),
                       0);
        }
    }
}

//==============================================================================
TEST_F (FFTRoutinesTest, SpectraMultiplyInPlaceAsIntoAnotherArray)
{
    const auto a = noise (64, 11), b = noise (64, 12);
    std::vector<float> separate (64);
    FFTRoutines::multiplyRealSpectra (a.data(), b.data(), separate.data(), 64);

    EXPECT_FLOAT_EQ (separate[0], a[0] * b[0]);
    EXPECT_FLOAT_EQ (separate[1], a[1] * b[1]);
    EXPECT_FLOAT_EQ (separate[6], a[6] * b[6] - a[7] * b[7]);
    EXPECT_FLOAT_EQ (separate[7], a[7] * b[6] + a[6] * b[7]);

    auto inA = a, inB = b;
    FFTRoutines::multiplyRealSpectra (inA.data(), b.data(), inA.data(), 64);
    FFTRoutines::multiplyRealSpectra (a.data(), inB.data(), inB.data(), 64);
    EXPECT_EQ (inA, separate);
    EXPECT_EQ (inB, separate);

    // One sample: only the DC word.
    std::vector<float> one = { 2.0f, 99.0f };
    FFTRoutines::multiplyRealSpectra (one.data(), one.data(), one.data(), 1);
    EXPECT_EQ (one, (std::vector<float> { 4.0f, 99.0f }));
}

TEST_F (FFTRoutinesTest, TransposesSwapRowsAndColumnsBitForBit)
{
    constexpr int rows = 5, cols = 3, srcStride = 4, dstStride = 7;
    auto src = noise (2 * rows * srcStride, 5);
    src[2] = std::nanf ("1");
    std::vector<float> complexOut (2 * cols * dstStride, 0.0f), realOut (cols * dstStride, 0.0f);

    FFTRoutines::transposeComplex (src.data(), srcStride, complexOut.data(), dstStride, rows, cols);
    FFTRoutines::transposeReal (src.data(), srcStride, realOut.data(), dstStride, rows, cols);

    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
        {
            for (int part = 0; part < 2; ++part)
                EXPECT_EQ (std::memcmp (&complexOut[(size_t) 2 * (j * dstStride + i) + part], &src[(size_t) 2 * (i * srcStride + j) + part], 4), 0);

            EXPECT_EQ (std::memcmp (&realOut[(size_t) (j * dstStride + i)], &src[(size_t) (i * srcStride + j)], 4), 0);
        }
}

//==============================================================================
// The passes themselves.

TEST_F (FFTRoutinesTest, BitReversalOfSixteenPointsPairsEachPointWithTheOneEightAway)
{
    ASSERT_EQ (FFTRoutines::prepareTables (4), FFTRoutines::tablesReady);
    std::vector<float> row (32, 0.0f);

    for (int k = 0; k < 16; ++k)
        row[(size_t) 2 * k] = (float) k;

    FFTRoutines::bitReverseScaled (row.data(), 4, FFTRoutines::getBitReverseTable (2), 1.0f);
    const float expected[16] = { 8, -8, 16, -8, 12, -8, 20, -8, 10, -8, 18, -8, 14, -8, 22, -8 };

    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (row[(size_t) 2 * k], expected[k]) << k;
}

TEST_F (FFTRoutinesTest, BitReversalIsTheFirstStageInReversedOrderAtEverySize)
{
    for (int M = 4; M <= 17; ++M)
    {
        ASSERT_EQ (FFTRoutines::prepareTables (M), FFTRoutines::tablesReady);
        const size_t n = (size_t) 1 << M;
        const auto in = noise (2 * n, (uint32_t) M);
        auto out = in;
        FFTRoutines::bitReverseScaled (out.data(), M, FFTRoutines::getBitReverseTable (M / 2), 0.5f);

        for (size_t k = 0; k < n / 2; ++k)
        {
            size_t r = 0;

            for (int b = 0; b < M; ++b)
                r |= (((2 * k) >> b) & 1) << (M - 1 - b);

            for (int part = 0; part < 2; ++part)
            {
                ASSERT_EQ (out[4 * k + part], 0.5f * (in[2 * r + part] + in[2 * (r + n / 2) + part])) << M << " " << k;
                ASSERT_EQ (out[4 * k + 2 + part], 0.5f * (in[2 * r + part] - in[2 * (r + n / 2) + part])) << M << " " << k;
            }
        }
    }
}

TEST_F (FFTRoutinesTest, TheDepthFirstDriverGivesTheIterativePassesBitForBit)
{
    // 2^12 splits once into sub-blocks of 2^9, 2^15 twice.
    for (int M : { 12, 15 })
    {
        ASSERT_EQ (FFTRoutines::prepareTables (M), FFTRoutines::tablesReady);
        const auto* table = FFTRoutines::getCosineTable (M);
        const int span = (M - 1) % 3 == 1 ? 4 : ((M - 1) % 3 == 2 ? 8 : 2);
        auto iterative = noise ((size_t) 2 << M, 9), recursive = iterative;

        for (bool inverse : { false, true })
        {
            FFTRoutines::radix8Passes (iterative.data(), M, table, 1, span, (M - 1) / 3, inverse);
            FFTRoutines::radix8PassesRecursive (recursive.data(), M, table, 1, span, (M - 1) / 3, inverse);
            EXPECT_EQ (iterative, recursive) << M << " " << inverse;
        }
    }
}

TEST_F (FFTRoutinesTest, TheInverseOfAllOnesIsAnImpulse)
{
    ASSERT_EQ (FFTRoutines::prepareTables (4), FFTRoutines::tablesReady);
    std::vector<float> row (32);

    for (size_t k = 0; k < 16; ++k)
    {
        row[2 * k] = 1.0f;
        row[2 * k + 1] = 0.0f;
    }

    FFTRoutines::complexInverseRows (row.data(), 4, 1, FFTRoutines::getCosineTable (4), FFTRoutines::getBitReverseTable (2));

    for (size_t k = 0; k < 32; ++k)
        EXPECT_NEAR (row[k], k == 0 ? 1.0f : 0.0f, 1e-7f) << k;
}

TEST (FFTReferenceTest, TheReferenceAgreesWithTheDefinition)
{
    const auto x = toComplex (noise (2 * 64, 4));

    for (int sign : { -1, 1 })
    {
        const auto fast = dft (x, sign), direct = directDft (x, sign);

        for (size_t k = 0; k < x.size(); ++k)
            EXPECT_NEAR (std::abs (fast[k] - direct[k]), 0.0, 1e-12);
    }
}

//==============================================================================
// Every size the effects use, against double precision: the passes as such
// and the transforms as the effects call them (on FFTW where it runs).
class FFTAccuracyTest : public testing::TestWithParam<int>
{
protected:
    void TearDown() override { FFTRoutines::releaseTables(); }
};

TEST_P (FFTAccuracyTest, TransformsAndRoundTripsStayWithinSinglePrecision)
{
    const int M = GetParam();
    const size_t n = (size_t) 1 << M;
    constexpr double bound = 1e-6;
    ASSERT_EQ (FFTRoutines::prepareTables (M), FFTRoutines::tablesReady);

    const auto* table = FFTRoutines::getCosineTable (M);
    const auto* complexReversal = FFTRoutines::getBitReverseTable (M / 2);
    const auto* realReversal = FFTRoutines::getBitReverseTable ((M - 1) / 2);

    const auto z = noise (2 * n, 100u + (uint32_t) M);
    const auto x = noise (n, 200u + (uint32_t) M);
    const auto Z = toInterleaved (dft (toComplex (z), -1));
    const auto zInverse = toInterleaved (dft (toComplex (z), +1), 1.0 / (double) n);
    const auto X = packedSpectrum (x);
    const auto xInverse = samplesOfPacked (x);
    const std::vector<double> zd (z.begin(), z.end()), xd (x.begin(), x.end());

    using Transform = void (*) (float*, int, int, const float*, const int16_t*);
    struct Path
    {
        const char* name;
        Transform complexForward, complexInverse, realForward, realInverse;
    };

    const Path paths[] = {
        { "passes", FFTRoutines::complexForwardRows, FFTRoutines::complexInverseRows, FFTRoutines::realForwardRows, FFTRoutines::realInverseRows },
        { "transforms",
          [] (float* d, int m, int r, const float*, const int16_t*)
          { FFTRoutines::complexForward (d, m, r); },
          [] (float* d, int m, int r, const float*, const int16_t*)
          { FFTRoutines::complexInverse (d, m, r); },
          [] (float* d, int m, int r, const float*, const int16_t*)
          { FFTRoutines::realForward (d, m, r); },
          [] (float* d, int m, int r, const float*, const int16_t*)
          { FFTRoutines::realInverse (d, m, r); } },
    };

    for (const auto& path : paths)
    {
        SCOPED_TRACE (path.name);

        auto c = z;
        path.complexForward (c.data(), M, 1, table, complexReversal);
        EXPECT_LE (relativeRmsError (c, Z), bound) << "complex forward";
        path.complexInverse (c.data(), M, 1, table, complexReversal);
        EXPECT_LE (relativeRmsError (c, zd), bound) << "complex round trip";

        c = z;
        path.complexInverse (c.data(), M, 1, table, complexReversal);
        EXPECT_LE (relativeRmsError (c, zInverse), bound) << "complex inverse";

        auto r = x;
        path.realForward (r.data(), M, 1, table, realReversal);
        EXPECT_LE (relativeRmsError (r, X), bound) << "real forward";
        path.realInverse (r.data(), M, 1, table, realReversal);
        EXPECT_LE (relativeRmsError (r, xd), bound) << "real round trip";

        r = x;
        path.realInverse (r.data(), M, 1, table, realReversal);
        EXPECT_LE (relativeRmsError (r, xInverse), bound) << "real inverse";
    }
}

INSTANTIATE_TEST_SUITE_P (EverySize, FFTAccuracyTest, testing::Range (0, 18));
