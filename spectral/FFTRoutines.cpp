// The process-wide tables and plans, their users, and the transforms that
// pick the library's own passes or FFTW for each size.

#include "FFTRoutines.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "FFTPasses.h"
#include "FFTWPlans.h"

namespace FFTRoutines
{
namespace
{
    // One slot per order M. Bit-reversal tables are looked up by half the order, so 32 orders need
    // no slot above 15.
    constexpr int numCosineSlots = 32;
    constexpr int numBitReverseSlots = 16;

    // Written only under buildMutex; read by the transforms without a lock.
    std::atomic<float*> cosineTables[numCosineSlots] {};
    // The largest slot, 15, has 2^14 entries with values up to 16383, which fit in int16_t.
    std::atomic<int16_t*> bitReverseTables[numBitReverseSlots] {};

    int userCount = 0; // under buildMutex

    std::mutex& buildMutex()
    {
        // A local static is constructed on first use, in a thread-safe way, so the lock is ready
        // even for objects created during static initialisation.
        static std::mutex m;
        return m;
    }

    size_t cosineEntries (int M) noexcept
    {
        // A quarter period with both ends, as the passes read sines from the far end: M = 3 has 3
        // entries. Orders 0 and 1 keep a single entry.
        return M < 2 ? 1 : ((size_t) 1 << M) / 4 + 1;
    }

    size_t bitReverseEntries (int slot) noexcept
    {
        // Slot s reverses s − 1 bits, so slot 3 has 4 entries and slot 0 none.
        return slot < 1 ? 0 : (size_t) 1 << (slot - 1);
    }

    void fillCosineTable (float* table, int M) noexcept
    {
        // Angles are computed in double and rounded once to float. The two ends are set directly,
        // since the cosine of a rounded π/2 would not be exactly zero.
        const size_t n = (size_t) 1 << M;
        const size_t last = cosineEntries (M) - 1;
        constexpr double twoPi = 6.283185307179586;
        table[0] = 1.0f;

        for (size_t k = 1; k < last; ++k)
            table[k] = (float) std::cos (((double) k * twoPi) / (double) n);

        table[last] = 0.0f; // for M = 0 and 1 this lands on entry 0
    }

    void fillBitReverseTable (int16_t* table, int slot) noexcept
    {
        const size_t count = bitReverseEntries (slot);

        for (size_t i = 0; i < count; ++i)
        {
            // Bit j − 1 of i adds count >> j, the weight of its mirrored place. Slot 3 gives 0, 2,
            // 1, 3.
            size_t reversed = 0;

            for (int j = 1; j <= slot - 1; ++j)
                if (((i >> (j - 1)) & 1) != 0)
                    reversed += count >> j;

            table[i] = (int16_t) reversed;
        }
    }

    // Builds a missing cosine table; false when the allocation failed.
    bool buildCosineTable (int M)
    {
        // Expects the caller to hold buildMutex; otherwise two threads could both find the slot
        // empty and one table would be lost.
        if (cosineTables[M].load (std::memory_order_acquire) != nullptr)
            return true;

        auto* table = static_cast<float*> (std::malloc (cosineEntries (M) * sizeof (float)));

        if (table == nullptr)
            return false;

        fillCosineTable (table, M);
        // Published only after it is filled: the release store pairs with the acquire load in
        // cosineOf, so a transform that sees the pointer also sees the finished values.
        cosineTables[M].store (table, std::memory_order_release);
        return true;
    }

    bool buildBitReverseTable (int slot)
    {
        // Slot 0 counts as ready, because it has no entries to build.
        if (slot < 1 || bitReverseTables[slot].load (std::memory_order_acquire) != nullptr)
            return true;

        auto* table = static_cast<int16_t*> (std::malloc (bitReverseEntries (slot) * sizeof (int16_t)));

        if (table == nullptr)
            return false;

        fillBitReverseTable (table, slot);
        bitReverseTables[slot].store (table, std::memory_order_release);
        return true;
    }

    // The caller holds buildMutex, which cannot be locked twice by one thread. No transform may be
    // running, as it may already have loaded a pointer that is freed here. The slots become null,
    // so a later prepareTables builds them anew.
    void releaseLocked()
    {
        for (int s = numBitReverseSlots; --s >= 0;)
            std::free (bitReverseTables[s].exchange (nullptr));

        for (int m = numCosineSlots; --m >= 0;)
            std::free (cosineTables[m].exchange (nullptr));

        FFTWPlans::releaseAll();
    }

    inline float inverseScale (int M) noexcept
    {
        // An exact power of two, 0.125 for M = 3, so scaling by it loses no precision in the
        // normal range.
        return std::ldexp (1.0f, -M);
    }

    inline const float* cosineOf (int M) noexcept
    {
        return cosineTables[M].load (std::memory_order_acquire);
    }

    inline const int16_t* bitReverseOf (int slot) noexcept
    {
        return bitReverseTables[slot].load (std::memory_order_acquire);
    }

    //==============================================================================
    // One row each, by the library's own passes.
    void complexForwardNative (float* row, int M, const float* table, const int16_t* bitReverse)
    {
        // A single point is its own transform.
        if (M == 0)
            return;

        // The kernels take points in natural order and carry their own constants, so these sizes
        // use neither table.
        if (M <= 3)
        {
            complexKernel (row, M);
            return;
        }

        bitReverseScaled (row, M, bitReverse, 1.0f);
        complexPasses (row, M, table, 1, false);
    }

    void complexInverseNative (float* row, int M, const float* table, const int16_t* bitReverse)
    {
        if (M == 0)
            return;

        if (M <= 3)
        {
            inverseComplexKernel (row, M, inverseScale (M));
            return;
        }

        // The factor 1/2^M is applied during the reordering, which saves a separate sweep over the
        // row.
        bitReverseScaled (row, M, bitReverse, inverseScale (M));
        complexPasses (row, M, table, 1, true);
    }

    void realForwardNative (float* row, int M, const float* table, const int16_t* bitReverse)
    {
        if (M == 0)
            return;

        if (M <= 4)
        {
            realKernel (row, M);
            return;
        }

        // The 2^M samples are handled as 2^(M − 1) complex points. The factor 0.5 supplies the
        // halved transform that the final stage expects, and the stride of 2 lets the shorter row
        // use the cosine table of order M.
        bitReverseScaled (row, M - 1, bitReverse, 0.5f);
        complexPasses (row, M - 1, table, 2, false);
        realForwardFinalStage (row, M, table, 1.0f);
    }

    void realInverseNative (float* row, int M, const float* table, const int16_t* bitReverse)
    {
        if (M == 0)
            return;

        if (M <= 4)
        {
            inverseRealKernel (row, M, inverseScale (M));
            return;
        }

        // The steps of the forward transform in reverse: fold, then reorder, then passes. The fold
        // doubles the points, so the scale is 1/2^M although only 2^(M − 1) points are
        // transformed.
        realInverseFirstStage (row, M, table, 1.0f);
        bitReverseScaled (row, M - 1, bitReverse, inverseScale (M));
        complexPasses (row, M - 1, table, 2, true);
    }

    //==============================================================================
    // One row each, on FFTW where its plans exist.
    // The sizes that the passes run need both tables; without them a transform
    // leaves the row as it is.
    inline bool complexTablesPresent (int M, const float* table, const int16_t* bitReverse) noexcept
    {
        return M <= 3 || (table != nullptr && bitReverse != nullptr);
    }

    inline bool realTablesPresent (int M, const float* table, const int16_t* bitReverse) noexcept
    {
        // One order higher than for complex rows, since the real kernels reach up to 16 samples.
        return M <= 4 || (table != nullptr && bitReverse != nullptr);
    }

    void complexForwardOne (float* row, int M, const float* table, const int16_t* bitReverse)
    {
        if (! complexTablesPresent (M, table, bitReverse))
            return;

        // When runComplex returns false the passes take over, so the row must then still hold its
        // input.
        if (M < FFTWPlans::minComplexOrder || ! FFTWPlans::runComplex (row, M, false))
            complexForwardNative (row, M, table, bitReverse);
    }

    void complexInverseOne (float* row, int M, const float* table, const int16_t* bitReverse)
    {
        if (! complexTablesPresent (M, table, bitReverse))
            return;

        if (M >= FFTWPlans::minComplexOrder && FFTWPlans::runComplex (row, M, true))
        {
            // FFTW's inverse is not normalised, so the 2·2^M floats are scaled afterwards.
            const auto scale = inverseScale (M);
            const size_t floats = (size_t) 2 << M;

            for (size_t i = 0; i < floats; ++i)
                row[i] *= scale;

            return;
        }

        complexInverseNative (row, M, table, bitReverse);
    }

    void realForwardOne (float* row, int M, const float* table, const int16_t* bitReverse)
    {
        if (! realTablesPresent (M, table, bitReverse))
            return;

        if (M >= FFTWPlans::minRealOrder && FFTWPlans::runComplex (row, M - 1, false))
        {
            // FFTW leaves the unscaled half-size transform, twice the passes' value.
            realForwardFinalStage (row, M, table, 0.5f);
            return;
        }

        realForwardNative (row, M, table, bitReverse);
    }

    void realInverseOne (float* row, int M, const float* table, const int16_t* bitReverse)
    {
        if (! realTablesPresent (M, table, bitReverse))
            return;

        // Whether FFTW takes the row is asked before the fold, because the fold overwrites the
        // spectrum and the other path must start from it unchanged. The scale goes into the fold,
        // as FFTW applies none.
        if (M >= FFTWPlans::minRealOrder && FFTWPlans::runsRow (row, M - 1))
        {
            realInverseFirstStage (row, M, table, inverseScale (M));
            FFTWPlans::runComplex (row, M - 1, true);
            return;
        }

        realInverseNative (row, M, table, bitReverse);
    }
} // namespace

//==============================================================================
int prepareTables (int M, int transforms)
{
    // The cast turns a negative M into a very large number, so one comparison covers both ends of
    // the range.
    if ((unsigned) M > (unsigned) maxOrder)
        return sizeOutOfRange;

    const std::lock_guard<std::mutex> lock (buildMutex());
    auto result = (int) tablesReady;

    if (! buildCosineTable (M))
        result = allocationFailed;

    // Complex rows of order M use slot M/2. Real rows are reordered at order M − 1 and use slot (M
    // − 1)/2. For M = 6 these are slots 3 and 2; for M = 7 both are 3 and the second call finds
    // the table present.
    if (M > 1 && ! buildBitReverseTable (M / 2))
        result = allocationFailed;

    if (M > 2 && ! buildBitReverseTable ((M - 1) / 2))
        return allocationFailed;

    // FFTW's plans are a speed-up: without them the passes run.
    if (result == tablesReady)
        FFTWPlans::prepare (M, (transforms & complexTransforms) != 0, (transforms & realTransforms) != 0);

    return result;
}

void releaseTables()
{
    // Frees the tables whatever the user count is; the count itself does not change.
    const std::lock_guard<std::mutex> lock (buildMutex());
    releaseLocked();
}

bool hasTables (int M)
{
    // Asks for the tables of both complex and real rows of this order, so it can be false although
    // one of the two kinds could run.
    if ((unsigned) M > (unsigned) maxOrder || cosineOf (M) == nullptr)
        return false;

    return (M <= 1 || bitReverseOf (M / 2) != nullptr) && (M <= 2 || bitReverseOf ((M - 1) / 2) != nullptr);
}

TableUser::TableUser()
{
    // Only counts the user; the tables are built by prepareTables.
    const std::lock_guard<std::mutex> lock (buildMutex());
    ++userCount;
}

TableUser::~TableUser()
{
    const std::lock_guard<std::mutex> lock (buildMutex());

    // The last user to go frees the tables and plans. A user created afterwards has to call
    // prepareTables again.
    if (--userCount == 0)
        releaseLocked();
}

int getUserCount()
{
    const std::lock_guard<std::mutex> lock (buildMutex());
    return userCount;
}

const float* getCosineTable (int M)
{
    // Null when the order is out of range or its table has not been built.
    return (unsigned) M <= (unsigned) maxOrder ? cosineOf (M) : nullptr;
}

const int16_t* getBitReverseTable (int slot)
{
    return slot >= 0 && slot < numBitReverseSlots ? bitReverseOf (slot) : nullptr;
}

int getCosineTableSize (int M)
{
    // The size follows from the order alone, whether or not the table exists.
    return (unsigned) M <= (unsigned) maxOrder ? (int) cosineEntries (M) : 0;
}

bool complexRunsOnFFTW (int M)
{
    return M >= FFTWPlans::minComplexOrder && FFTWPlans::hasComplexPlans (M);
}

bool realRunsOnFFTW (int M)
{
    // A real row runs as a complex one of half the size, so the plans of order M − 1 decide.
    return M >= FFTWPlans::minRealOrder && FFTWPlans::hasComplexPlans (M - 1);
}

//==============================================================================
namespace
{
    using RowTransform = void (*) (float*, int, const float*, const int16_t*);

    // Complex rows hold 2·2^M floats and read bit-reversal slot M/2, real rows
    // 2^M floats and slot (M − 1)/2.
    void forEachRow (float* data, int M, int rows, bool complex, const float* table, const int16_t* bitReverse, RowTransform transform)
    {
        // The distance between rows in floats: for M = 3, 16 for complex rows and 8 for real ones.
        // Rows follow each other without gaps.
        const size_t rowFloats = (size_t) (complex ? 2 : 1) << M;

        for (int r = 0; r < rows; ++r)
            transform (data + rowFloats * (size_t) r, M, table, bitReverse);
    }

    void forEachRow (float* data, int M, int rows, bool complex, RowTransform transform)
    {
        if ((unsigned) M > (unsigned) maxOrder)
            return;

        // The tables are looked up once for the whole batch. For a real row with M = 0, (M − 1)/2
        // rounds towards zero to slot 0, and such a row returns before using it.
        forEachRow (data, M, rows, complex, cosineOf (M), bitReverseOf (complex ? M / 2 : (M - 1) / 2), transform);
    }
} // namespace

void complexForward (float* data, int M, int rows)
{
    forEachRow (data, M, rows, true, complexForwardOne);
}

void complexInverse (float* data, int M, int rows)
{
    forEachRow (data, M, rows, true, complexInverseOne);
}

void realForward (float* data, int M, int rows)
{
    forEachRow (data, M, rows, false, realForwardOne);
}

void realInverse (float* data, int M, int rows)
{
    forEachRow (data, M, rows, false, realInverseOne);
}

void realForwardRow (float* row, int M, const float* cosineTable, const int16_t* bitReverseTable)
{
    // Uses the caller's tables, of order M and slot (M − 1)/2, instead of looking them up, but can
    // still run on FFTW.
    realForwardOne (row, M, cosineTable, bitReverseTable);
}

void realInverseRow (float* row, int M, const float* cosineTable, const int16_t* bitReverseTable)
{
    realInverseOne (row, M, cosineTable, bitReverseTable);
}

void complexForwardRows (float* data, int M, int rows, const float* table, const int16_t* bitReverse)
{
    // Stays on the library's own passes and skips the order and null checks, so for M > 3 the
    // caller must pass both tables.
    forEachRow (data, M, rows, true, table, bitReverse, complexForwardNative);
}

void complexInverseRows (float* data, int M, int rows, const float* table, const int16_t* bitReverse)
{
    forEachRow (data, M, rows, true, table, bitReverse, complexInverseNative);
}

void realForwardRows (float* data, int M, int rows, const float* table, const int16_t* bitReverse)
{
    // As with the complex rows, nothing is checked; both tables are required for M > 4.
    forEachRow (data, M, rows, false, table, bitReverse, realForwardNative);
}

void realInverseRows (float* data, int M, int rows, const float* table, const int16_t* bitReverse)
{
    forEachRow (data, M, rows, false, table, bitReverse, realInverseNative);
}

//==============================================================================
void multiplyComplexVectors (const float* a, const float* b, float* out, int count)
{
    // Each value is read whole before its product is written, so out may
    // coincide with a or b.
    for (int k = 0; k < count; ++k)
    {
        const float ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
        out[2 * k] = ar * br - ai * bi;
        out[2 * k + 1] = ai * br + ar * bi;
    }
}

void multiplyRealSpectra (const float* a, const float* b, float* out, int N)
{
    if (N < 1)
        return;

    // A spectrum of one sample has only this word, so out[1] must not be touched for N = 1.
    out[0] = a[0] * b[0];

    if (N > 1)
    {
        out[1] = a[1] * b[1]; // DC and Nyquist words are real
        // After the two real words, N/2 − 1 complex bins remain: 3 for N = 8, none for N = 2.
        multiplyComplexVectors (a + 2, b + 2, out + 2, N / 2 - 1);
    }
}

void transposeComplex (const float* src, int srcStride, float* dst, int dstStride, int rows, int cols)
{
    // Element (i, j) goes to row j, column i of dst. Strides count complex points, not floats. src
    // and dst must not overlap, since an element could be overwritten before it is read.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            std::memcpy (dst + 2 * ((size_t) j * (size_t) dstStride + (size_t) i),
                         src + 2 * ((size_t) i * (size_t) srcStride + (size_t) j),
                         2 * sizeof (float));
}

void transposeReal (const float* src, int srcStride, float* dst, int dstStride, int rows, int cols)
{
    // The same transposition for single floats, with strides counted in floats.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            std::memcpy (dst + (size_t) j * (size_t) dstStride + (size_t) i,
                         src + (size_t) i * (size_t) srcStride + (size_t) j,
                         sizeof (float));
}
} // namespace FFTRoutines
