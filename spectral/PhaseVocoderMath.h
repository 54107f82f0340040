#pragma once

/*  The per-bin arithmetic of the phase vocoder over arrays of bins: the polar
    form of a packed spectrum, the true frequency of every bin from its phase
    advance, and the synthesis of an output spectrum from magnitudes and
    advancing phases.

    The arctangent, sine and cosine are polynomial approximations (fitted on
    Chebyshev nodes after the usual range reductions) that stay within about
    1e-6 rad, or 1e-6 in value, of libm's single-precision functions over the
    whole circle. They run four bins at a time in the compiler's vector type
    (SSE2 on every x86-64 processor, NEON on ARM), with a scalar form of the
    same code for compilers without vector extensions; nothing needs a
    processor feature beyond the build's baseline. The code is built without
    fast-math: infinities and NaN keep their IEEE behaviour, and the engine
    keeps them out by cleaning its input.

    Nothing here allocates or keeps state; any thread may call it.
*/
namespace PhaseVocoderMath
{
constexpr float pi = 3.14159265358979f;
constexpr float halfPi = 1.57079632679490f;
constexpr float twoPi = 6.28318530717959f;

// Scalar forms of the approximations.
float atan2 (float y, float x) noexcept;
void sinCos (float w, float& sine, float& cosine) noexcept;

/** The angle w reduced to [−π, π]. */
float wrapPhase (float w) noexcept;

/** The three array kernels. n is the number of bins, a multiple of 4. */
struct Kernels
{
    /** magnitudes[k] = |X[k]| and phases[k] = arg X[k] of a packed real
        spectrum (word 0 DC, word 1 Nyquist, then Re and Im of bins 1 to
        n − 1); bin 0 counts as silent, magnitude 0 and phase 0. */
    void (*polar) (const float* packed, int n, float* magnitudes, float* phases) noexcept;

    /** The true frequency in hertz of bins 1 to n − 1 from the phase advance
        since the last frame, hop samples earlier (lastPhases then takes the
        phases); bin 0 gets 0. Frames are 2n samples long and overlap
        2n / hop times, a power of two (hop N/2, N/4, N/8 …). binWidth is the
        bin spacing in hertz. */
    void (*frequencies) (const float* phases, float* lastPhases, int n, int hop, float binWidth, float* trueFrequencies) noexcept;

    /** The output spectrum: each bin's accumulator advances by its frequency
        times phasePerHz (or takes targetPhases when reset) and is reduced to
        [−π, π]; out = wet × magnitude × e^(i·phase) + dryGain × dry, packed
        like the input, with power[b] = |out[b]|². Words 0 and 1 of out are
        those of bin 0 as a complex pair, which the caller replaces. */
    void (*synthesise) (const float* dry, const float* targetMagnitudes, const float* targetFrequencies, const float* targetPhases, float* accumulators, int n, float phasePerHz, float wet, float dryGain, bool reset, float* out, float* power) noexcept;
};

/** The kernels the engine runs: four lanes where the compiler has vector
    types, else the scalar ones. */
const Kernels& kernels() noexcept;

/** The scalar kernels, always built, so that tests compare both forms. */
const Kernels& scalarKernels() noexcept;

/** Whether kernels () runs four lanes. */
bool isVectorised() noexcept;
} // namespace PhaseVocoderMath
