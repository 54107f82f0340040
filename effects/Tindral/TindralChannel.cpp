/*
 * Moves the content of one spectrum frame to other bins as a remap table directs. process() takes
 * the frame apart into magnitudes and frequencies, smooths them, places the sources at their
 * targets and passes those to the synthesis kernel along with the dry spectrum. Smoothed values,
 * last phases and phase accumulators carry over between frames, so a channel's frames must arrive
 * in order; Work is only scratch space.
 */
#include "TindralChannel.h"

#include <algorithm>
#include <cmath>

#include "PhaseVocoderMath.h"

namespace
{
constexpr float sourceGain = 1.44f;
constexpr float sqrtTwo = 1.41421356f;

// Below this Smooth every frame stands alone.
constexpr float smoothingThreshold = 0.1f;

// Targets reach bin N/2; the kernels run four bins at a time.
constexpr size_t arraySize = TindralChannel::maxBins + 4;
} // namespace

TindralChannel::Work::Work()
{
    for (auto* a : { &magnitudes, &phases, &trueFrequencies, &offsets, &targetMagnitudes, &targetFrequencies, &targetPhases })
        a->assign (arraySize, 0.0f);
}

TindralChannel::TindralChannel()
    : lastPhases (arraySize, 0.0f),
      phaseAccumulators (arraySize, 0.0f),
      smoothedMagnitudes (arraySize, 0.0f),
      smoothedFrequencies (arraySize, 0.0f)
{
}

void TindralChannel::clear (int bins) noexcept
{
    const auto n = (size_t) std::clamp (bins + 4, 0, (int) arraySize);

    for (auto* a : { &lastPhases, &phaseAccumulators, &smoothedMagnitudes, &smoothedFrequencies })
        std::fill_n (a->begin(), n, 0.0f);
}

void TindralChannel::process (const float* in, float* out, int bins, const Settings& s, const Tables& tables, Work& work, float* inputPower, float* outputPower) noexcept
{
    const auto& math = PhaseVocoderMath::kernels();
    // Rounds down to whole groups of four for the kernels, so 1023 becomes 1020, and never goes
    // below one group.
    bins = std::clamp (bins & ~3, 4, maxBins);
    const auto n = (size_t) bins;
    const auto overlap = std::max (2, s.overlap);

    auto* magnitudes = work.magnitudes.data();
    auto* trueFrequencies = work.trueFrequencies.data();
    auto* smoothedMagnitude = smoothedMagnitudes.data();
    auto* smoothedFrequency = smoothedFrequencies.data();

    math.polar (in, bins, magnitudes, work.phases.data());
    math.frequencies (work.phases.data(), lastPhases.data(), bins, 2 * bins / overlap, s.binWidth, trueFrequencies);

    if (inputPower != nullptr)
    {
        for (size_t k = 0; k < n; ++k)
            inputPower[k] = magnitudes[k] * magnitudes[k];
    }

    if (s.smooth > smoothingThreshold)
    {
        // The share of the gap closed per frame: Smooth 0.5 gives 0.25, and Smooth 1 gives 0,
        // which holds the old values.
        const auto a = (1.0f - s.smooth) * (1.0f - s.smooth);

        for (size_t k = 0; k < n; ++k)
        {
            smoothedMagnitude[k] += (magnitudes[k] - smoothedMagnitude[k]) * a;
            smoothedFrequency[k] += (trueFrequencies[k] - smoothedFrequency[k]) * a;
        }
    }
    else
    {
        // Keeps the smoothed arrays current, so that raising Smooth later starts from the latest
        // frame.
        std::copy_n (magnitudes, n, smoothedMagnitude);
        std::copy_n (trueFrequencies, n, smoothedFrequency);
    }

    auto* offsets = work.offsets.data();

    for (size_t k = 0; k < n; ++k)
        offsets[k] = smoothedFrequency[k] * tables.remap[k];

    auto* targetMagnitudes = work.targetMagnitudes.data();
    auto* targetFrequencies = work.targetFrequencies.data();
    auto* targetPhases = work.targetPhases.data();
    std::fill_n (targetMagnitudes, n, 0.0f);
    std::fill_n (targetFrequencies, n, 0.0f);

    // A curve that starts at output 0 moves each partial by its measured
    // frequency, any other by its bin's centre.
    const auto byFrequency = tables.curve[0] == 0.0f;
    const auto binsPerHz = 1.0f / s.binWidth;
    const auto lastTarget = (double) bins;

    for (int k = 1; k < bins; ++k)
    {
        const auto ratio = tables.remap[k];

        // A ratio of -1 would give the target a frequency of f - f = 0 Hz, so such a source is
        // dropped.
        if (ratio == -1.0f)
            continue;

        const auto move = byFrequency ? offsets[k] * binsPerHz : ratio * (float) k;
        // The added half turns the later truncation into rounding: by bin centre, k = 10 at ratio
        // 0.25 gives 12.5 + 0.5 = 13, so bin 13.
        const auto position = (double) ((float) k + move) + 0.5;

        // Outside (0, N/2), and NaN, never reach the int.
        if (! (position >= 1.0 && position < lastTarget))
            continue;

        const auto j = (size_t) position;
        const auto loudness = smoothedMagnitude[k] * sourceGain;

        if (loudness > targetMagnitudes[j])
        {
            targetMagnitudes[j] = loudness * s.gain;
            // The offset is already f × r, so the sum is f × (1 + r): 440 Hz at ratio 0.5 becomes
            // 660 Hz.
            targetFrequencies[j] = offsets[k] + smoothedFrequency[k];
            targetPhases[j] = lastPhases[(size_t) k];
        }
    }

    const auto wet = s.mix * sqrtTwo * (overlap == 2 ? 0.5f : 0.25f);
    const auto dry = (1.0f - s.mix) * 2.0f / (float) overlap;
    // One bin width of frequency turns the phase by 2π / overlap per hop, an eighth of a turn at
    // overlap 8.
    const auto phasePerHz = PhaseVocoderMath::twoPi / (float) overlap / s.binWidth;
    // The kernel is always given a place for the powers. Without a caller's buffer it takes the
    // magnitudes, which have been fully used by this point.
    auto* power = outputPower != nullptr ? outputPower : work.magnitudes.data();

    math.synthesise (in, targetMagnitudes, targetFrequencies, targetPhases, phaseAccumulators.data(), bins, phasePerHz, wet, dry, s.resetPhases, out, power);

    // Bin 0's pair is the dry DC and Nyquist values: the wet path has neither.
    out[0] = dry * in[0];
    out[1] = dry * in[1];
    power[0] = 0.0f;
}
