#pragma once

/*  The inner loops of the spatial renderers: the delay lines' reads and the
    mix of many sources into many speakers. Each is built for the x86-64
    baseline and again for AVX2 with FMA; the widest the processor runs is
    chosen at run time, so the build stays portable. Plain functions over
    arrays the caller owns: nothing here keeps state, allocates or locks.

    The mix takes its sources' samples in tiles of tileFrames frames, every
    source's frames of a tile side by side:
    tiles[(n / tileFrames) · tileStride + k · tileFrames + n % tileFrames]
    with tileStride = numSources · tileFrames. A tile is then one stream
    through memory, where rows of whole blocks would lie a multiple of the
    cache's way size apart and evict one another.
*/
namespace RenderKernels
{
constexpr int tileFrames = 8;
constexpr int maxMixSources = 128;

/** One source's block through its delay line. */
struct DelayedRead
{
    float* line = nullptr; // length samples, a power of two
    int length = 0;
    int position = 0; // where the last sample was written
    const float* input = nullptr; // numFrames samples
    const double* delays = nullptr; // per frame, in samples: 4 to length − 2
    int numFrames = 0;

    // The output weighted by a smoothed gain, per frame
    // gainTarget + gainDifference · gainDecay[n].
    float gainTarget = 0.0f, gainDifference = 0.0f;
    const float* gainDecay = nullptr;

    float* tiles = nullptr; // this source's first frame in the tiles (frames padded to a whole tile with 0)
    int tileStride = 0;
};

/** The speakers' sums of one block: sums[c · sumStride + n] =
    Σ_k x_k[n] · (targets[k][c] + decay[n] · differences[k][c]) for
    c < numSpeakers and n below numFrames rounded up to a whole tile. */
struct SpeakerMix
{
    const float* tiles = nullptr;
    const float* targets = nullptr; // targets[k · coefficientStride + c]
    const float* differences = nullptr;
    int coefficientStride = 0;
    const float* decay = nullptr; // per frame, numFrames rounded up to a whole tile
    float* sums = nullptr;
    int sumStride = 0;
    int numSources = 0, numSpeakers = 0, numFrames = 0; // at most maxMixSources sources
};

struct Set
{
    /** delays[n] = min (longest, max (4, (target + (start − target) · decay[n]) · scaledVariation[n] + 1)):
        a smoothed distance in closed form, as a delay. */
    void (*distanceDelays) (double* delays, double start, double target, const double* decay, const double* scaledVariation, double longest, int numFrames) noexcept;

    /** Writes each input sample at the next position and reads the line
        that far back, with linear interpolation; returns the last position
        written. The same as the sample-by-sample loop, in any order of
        frames that reads no sample before it is written. */
    int (*readDelayed) (const DelayedRead&) noexcept;

    void (*mixSpeakers) (const SpeakerMix&) noexcept;

    /** A speaker's output from its sum: w = sum[n] · gains[n], out[n] =
        w · mixes[n] + (1 − mixes[n]) · out[n] where withDry (out holding
        the dry input), else w · mixes[n]. Returns the largest |out[n]|, or
        of |w| where not peakOfOutput. */
    float (*mixOutput) (const float* sum, const float* gains, const float* mixes, float* out, int numFrames, bool withDry, bool peakOfOutput) noexcept;

    const char* name;
};

enum class Level
{
    baseline,
    avx2
};

/** The widest the processor runs. */
Level widestAvailable() noexcept;

/** The kernels of a level (or the widest available below it). */
const Set& get (Level level = widestAvailable()) noexcept;
} // namespace RenderKernels
