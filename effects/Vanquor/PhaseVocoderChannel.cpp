/*
 * Moves the bins of one channel's spectrum to new positions, frame by frame. process splits the
 * input into magnitudes and phases, derives frequencies with the help of lastPhases, assigns
 * sources to targets in the work arrays, and resynthesises with phaseAccumulators. Those two phase
 * arrays belong to the channel and clear resets them, while Work is scratch.
 */
#include "PhaseVocoderChannel.h"

#include <algorithm>

#include "PhaseVocoderMath.h"

namespace
{
// The wet path rebuilds each bin with its source's magnitude × 1.44 and
// × 1/√2 (together about 1.018).
constexpr double sourceGain = 1.44;
constexpr float synthesisGain = 0.70710677f;

// Targets reach bin N/2; the kernels run four bins at a time.
constexpr size_t arraySize = PhaseVocoderChannel::maxBins + 4;
} // namespace

PhaseVocoderChannel::Work::Work()
{
    for (auto* a : { &magnitudes, &phases, &trueFrequencies, &targetMagnitudes, &targetFrequencies, &targetPhases })
        a->assign (arraySize, 0.0f);
}

PhaseVocoderChannel::PhaseVocoderChannel()
    : lastPhases (arraySize, 0.0f),
      phaseAccumulators (arraySize, 0.0f)
{
}

void PhaseVocoderChannel::clear (int bins) noexcept
{
    const auto n = (size_t) std::clamp (bins + 4, 0, (int) arraySize);
    std::fill_n (lastPhases.begin(), n, 0.0f);
    std::fill_n (phaseAccumulators.begin(), n, 0.0f);
}

void PhaseVocoderChannel::process (const float* in, float* out, int bins, const Settings& s, Work& work, float* power) noexcept
{
    const auto& math = PhaseVocoderMath::kernels();
    // Rounds down to a multiple of 4, so 1023 becomes 1020.
    bins = std::clamp (bins & ~3, 4, maxBins);

    math.polar (in, bins, work.magnitudes.data(), work.phases.data());
    math.frequencies (work.phases.data(), lastPhases.data(), bins, bins / 2, s.binWidth, work.trueFrequencies.data());

    // One entry more than bins, because a target may equal bins. targetPhases is not cleared; its
    // entries are written only along with a magnitude.
    std::fill_n (work.targetMagnitudes.begin(), bins + 1, 0.0f);
    std::fill_n (work.targetFrequencies.begin(), bins + 1, 0.0f);

    const auto shiftInBins = s.shiftHz / s.binWidth;

    for (int k = 1; k < bins; ++k)
    {
        // Adding 0.5 before the cast rounds to the nearest bin. With k = 5, ratio 1.5, a shift of
        // 100 Hz and 40 Hz bins, 7.5 + 2.5 = 10 gives target 10.
        const auto t = (int) ((double) ((float) k * s.ratio + shiftInBins) + 0.5);

        if (t < 0 || t > bins)
            continue;

        const auto loudness = sourceGain * (double) work.magnitudes[(size_t) k];

        // Magnitude, frequency and phase are replaced together, so a target never mixes two
        // sources.
        if (loudness > (double) work.targetMagnitudes[(size_t) t])
        {
            work.targetMagnitudes[(size_t) t] = (float) loudness;
            work.targetFrequencies[(size_t) t] = work.trueFrequencies[(size_t) k] * s.ratio + s.shiftHz;
            work.targetPhases[(size_t) t] = work.phases[(size_t) k];
        }
    }

    math.synthesise (in, work.targetMagnitudes.data(), work.targetFrequencies.data(), work.targetPhases.data(), phaseAccumulators.data(), bins, PhaseVocoderMath::halfPi / s.binWidth, s.wet * synthesisGain, s.dry, s.resetPhases, out, power);

    // DC and Nyquist carry the dry path only: the wet path has neither.
    out[0] = s.dry * in[0];
    out[1] = s.dry * in[1];
    // Recomputed after the two bins above are overwritten, so that the power matches the final
    // output.
    power[0] = out[0] * out[0] + out[1] * out[1];
}
