#pragma once

#include <cstdint>

/** In-place, single-precision discrete Fourier transforms of every power of
    two, complex and real, forward and inverse, over one row or several
    consecutive rows of one size. The library is a set of plain functions over
    process-wide tables; it keeps no other state.

    Sizes: every operation takes M, the base-2 logarithm of the size (N = 2^M
    points or samples). Tables exist for M = 0 … 31.

    Layouts (all in place, rows consecutive):
    - complex row of 2^M points: 2·2^M floats, point k at floats 2k (real part)
      and 2k + 1 (imaginary part);
    - real row of N = 2^M samples: N floats;
    - packed real spectrum of N samples: N floats; float 0 = X[0], float 1 =
      X[N/2] (both real), floats 2k and 2k + 1 = Re and Im of X[k] for
      k = 1 … N/2 − 1. The bins above N/2 are the conjugates of those below.

    Sign and scale: forward X[k] = Σ x[n]·e^(−2πi·nk/N), unscaled; inverse
    x[n] = (1/N)·Σ X[k]·e^(+2πi·nk/N). Output order is natural. The real
    forward transform gives the bins of the complex forward transform of the
    same samples; inverse (forward (x)) gives x back to single-precision
    rounding.

    How to use it:
    1. Hold an FFTRoutines::TableUser for as long as the object transforms:
       users are counted once, process-wide, for every class, and the last
       one to go releases the tables of every size.
    2. Call prepareTables for every size the object will use, outside the
       audio thread (it allocates, and plans FFTW transforms for the sizes
       where FFTW is the faster), naming the transforms it will run: an
       object that runs real transforms alone asks for realTransforms, so
       that no complex plan of the full size is made for it. Use a size
       only when it answered 0.
    3. Transform as often as needed, on any thread, several at once on their
       own data: the transforms allocate nothing and take no lock. They check
       only that the tables of the size are present (a size that was never
       prepared, or failed, leaves the data as it is); the row count and the
       row's length are the caller's. Rows that start on a 16-byte boundary
       (as std::vector and malloc give them) run on FFTW where it is the
       faster; other rows take the library's own passes.

    Builds and releases are serialised by the library, so two objects that
    ask for the same new size at once on different threads both get it built
    once. releaseTables must never run while any object may still transform:
    leave it to TableUser.
*/
namespace FFTRoutines
{
/** prepareTables' answers. */
enum PrepareResult
{
    tablesReady = 0, // every table of the size is present
    sizeOutOfRange = 1, // M below 0 or above 31; nothing allocated
    allocationFailed = 2 // some table of the size is missing
};

/** The transforms an object runs, for prepareTables' plans. */
enum Transforms
{
    complexTransforms = 1,
    realTransforms = 2,
    allTransforms = complexTransforms | realTransforms
};

constexpr int maxOrder = 31;

/** Builds the quarter-wave cosine table of M and the bit-reversal tables of
    M and M − 1, unless they are there already, and the FFTW plans that the
    named transforms of the size run on, where FFTW runs them. The tables
    serve both the complex transforms of 2^M points and the real transforms
    of 2^M samples; a kind that was not named runs on the library's passes
    until a call names it. A table that failed before is tried again. Not
    real-time safe. */
int prepareTables (int M, int transforms = allTransforms);

/** Releases every table and plan of every size. Called by the last
    TableUser; direct calls are for tests and tools that own the process. */
void releaseTables();

/** True when every table that the transforms of M read is present. */
bool hasTables (int M);

/** One user of the process-wide tables. */
class TableUser
{
public:
    TableUser();
    ~TableUser();

    TableUser (const TableUser&) = delete;
    TableUser& operator= (const TableUser&) = delete;
};

/** The number of live TableUser objects. */
int getUserCount();

//==============================================================================
// The tables, for callers that pass them to the one-row forms.

/** Cosine table of M: 2^M/4 + 1 floats, entry k = cos(2πk/2^M), the last
    entry exactly 0 (for M = 0 and 1 a single entry, 0). Null while missing. */
const float* getCosineTable (int M);

/** Bit-reversal table of slot s = ⌊M/2⌋: 2^(s−1) entries, entry i being i
    with its s − 1 low bits reversed (slot 1 holds one entry, 0; slot 0 has
    none). Null while missing. */
const int16_t* getBitReverseTable (int slot);

/** Number of entries of the cosine table of M. */
int getCosineTableSize (int M);

//==============================================================================
// Transforms of `rows` consecutive rows; rows of 0 or less leave the data
// as it is. The size M must have been prepared. Results of sizes that FFTW
// runs differ from the passes' in the last bits only.

void complexForward (float* data, int M, int rows);
void complexInverse (float* data, int M, int rows);
void realForward (float* data, int M, int rows);
void realInverse (float* data, int M, int rows);

/** One real row, with the cosine table of M and the bit-reversal table of
    slot (M − 1)/2 passed in; the results are those of realForward and
    realInverse of one row. */
void realForwardRow (float* row, int M, const float* cosineTable, const int16_t* bitReverseTable);
void realInverseRow (float* row, int M, const float* cosineTable, const int16_t* bitReverseTable);

//==============================================================================
// Spectra and matrices.

/** Product of two packed real spectra of N samples; out may be a or b. */
void multiplyRealSpectra (const float* a, const float* b, float* out, int N);

/** Element-wise product of count interleaved complex values; out may be a or b. */
void multiplyComplexVectors (const float* a, const float* b, float* out, int count);

/** dst element (j, i) = src element (i, j) for i < rows, j < cols; complex
    elements (two floats, copied as bits), strides counted in elements. */
void transposeComplex (const float* src, int srcStride, float* dst, int dstStride, int rows, int cols);

/** The same for single floats. */
void transposeReal (const float* src, int srcStride, float* dst, int dstStride, int rows, int cols);

//==============================================================================
// The library's own butterfly plans (radix-8 passes over a bit reversal fused
// with the first stage, depth-first above 2^11 points). The transforms above
// run them wherever FFTW is not the faster; tests and benchmarks call them
// directly to compare the two.

void complexForwardRows (float* data, int M, int rows, const float* cosineTable, const int16_t* bitReverseTable);
void complexInverseRows (float* data, int M, int rows, const float* cosineTable, const int16_t* bitReverseTable);
void realForwardRows (float* data, int M, int rows, const float* cosineTable, const int16_t* bitReverseTable);
void realInverseRows (float* data, int M, int rows, const float* cosineTable, const int16_t* bitReverseTable);

/** Whether the transforms of M run on FFTW (its plans built), for the
    complex and for the real transforms; rows that are not 16-byte aligned
    take the passes. */
bool complexRunsOnFFTW (int M);
bool realRunsOnFFTW (int M);
} // namespace FFTRoutines
