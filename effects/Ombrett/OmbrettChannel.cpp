#include "OmbrettChannel.h"

#include <algorithm>
#include <cmath>

#include "PhaseVocoderMath.h"

namespace
{
// The kernels run four bins at a time.
constexpr size_t arraySize = OmbrettChannel::maxBins + 4;

// A bin below this keeps the phase of its last audible frame, so that its
// frequency is not measured from noise.
constexpr float audibleMagnitude = 1.0e-9f;

// The mask's goal for a bin that is not a peak.
constexpr float maskFloor = 1.0e-15f;

// Purity at or below this leaves every bin as it is.
constexpr float purityOff = 0.0005f;

void setToBinCentres (std::vector<float>& frequencies, int bins, float binWidth) noexcept
{
    for (int k = 0; k < bins; ++k)
        frequencies[(size_t) k] = (float) k * binWidth;
}

void zero (std::vector<float>& a, int bins) noexcept
{
    std::fill_n (a.begin(), bins, 0.0f);
}
} // namespace

//==============================================================================
OmbrettChannel::Work::Work()
{
    for (auto* a : { &phases, &frequencies, &localMean, &outputMagnitudes, &outputFrequencies, &outputPhases })
        a->assign (arraySize, 0.0f);
}

void OmbrettChannel::Work::reset (int bins, float binWidth) noexcept
{
    for (auto* a : { &phases, &localMean, &outputMagnitudes, &outputPhases })
        zero (*a, bins);

    setToBinCentres (frequencies, bins, binWidth);
    setToBinCentres (outputFrequencies, bins, binWidth);
}

OmbrettChannel::OmbrettChannel()
{
    for (auto* a : { &magnitudes, &analysedPhases, &startMagnitudes, &startFrequencies, &targetMagnitudes, &targetFrequencies, &targetPhases, &currentMagnitudes, &currentFrequencies, &mask, &synthesisPhases })
        a->assign (arraySize, 0.0f);
}

void OmbrettChannel::reset (int bins, float binWidth, bool keepAnalysis) noexcept
{
    bins = std::clamp (bins, 0, maxBins);

    if (! keepAnalysis)
        for (auto* a : { &magnitudes, &analysedPhases })
            zero (*a, bins);

    for (auto* a : { &startMagnitudes, &targetMagnitudes, &targetPhases, &currentMagnitudes, &mask, &synthesisPhases })
        zero (*a, bins);

    for (auto* a : { &startFrequencies, &targetFrequencies, &currentFrequencies })
        setToBinCentres (*a, bins, binWidth);

    countdown = 0.0f;
    morph = 0.0f;
}

//==============================================================================
bool OmbrettChannel::process (const float* in, float* out, int bins, const Settings& s, bool captureReference, Work& work, Random15::Run& draws, float& inverseCount, float* power) noexcept
{
    const auto n = std::clamp (bins & ~3, 4, maxBins);
    const auto& math = PhaseVocoderMath::kernels();

    analyse (in, n, s.binWidth, work);

    if (captureReference)
    {
        std::copy_n (magnitudes.begin() + 1, n - 1, currentMagnitudes.begin() + 1);
        std::copy_n (work.frequencies.begin() + 1, n - 1, currentFrequencies.begin() + 1);
        std::copy_n (analysedPhases.begin() + 1, n - 1, targetPhases.begin() + 1);
    }

    zero (work.outputMagnitudes, n);
    zero (work.outputFrequencies, n);
    auto tookTarget = false;

    if (s.driftOn)
    {
        tookTarget = drift (n, s, inverseCount, work);
        updateMask (n, s.purity, work);
        transpose (n, s, draws, work);
    }
    else
    {
        // The analysis passes through: no mask, scatter or transposition.
        std::copy_n (magnitudes.begin() + 1, n - 1, currentMagnitudes.begin() + 1);
        std::copy_n (magnitudes.begin() + 1, n - 1, work.outputMagnitudes.begin() + 1);
        std::copy_n (work.frequencies.begin() + 1, n - 1, currentFrequencies.begin() + 1);
        std::copy_n (work.frequencies.begin() + 1, n - 1, work.outputFrequencies.begin() + 1);
        std::copy_n (analysedPhases.begin() + 1, n - 1, work.outputPhases.begin() + 1);
    }

    math.synthesise (in, work.outputMagnitudes.data(), work.outputFrequencies.data(), work.outputPhases.data(), synthesisPhases.data(), n, PhaseVocoderMath::halfPi / s.binWidth, s.wet, s.dryGain, s.resetPhases, out, power);

    // DC and Nyquist carry the dry share alone: whatever landed in bin 0 is
    // not heard.
    out[0] = s.dryGain * in[0];
    out[1] = s.dryGain * in[1];
    power[0] = out[0] * out[0] + out[1] * out[1];
    return tookTarget;
}

void OmbrettChannel::analyse (const float* in, int n, float binWidth, Work& work) noexcept
{
    const auto& math = PhaseVocoderMath::kernels();
    math.polar (in, n, magnitudes.data(), work.phases.data());

    // A silent bin's phase stands still: no advance, and the last audible
    // phase is kept.
    for (int k = 0; k < n; ++k)
        work.phases[(size_t) k] = magnitudes[(size_t) k] >= audibleMagnitude ? work.phases[(size_t) k] : analysedPhases[(size_t) k];

    math.frequencies (work.phases.data(), analysedPhases.data(), n, n / 2, binWidth, work.frequencies.data());
}

bool OmbrettChannel::drift (int n, const Settings& s, float& inverseCount, Work& work) noexcept
{
    if (s.periodic && ! s.frozen)
        countdown -= 1.0f;

    auto mu = morph;
    const auto tookTarget = ! (countdown > 0.0f);

    if (tookTarget)
    {
        countdown = s.hopCount;
        std::copy_n (currentMagnitudes.begin() + 1, n - 1, startMagnitudes.begin() + 1);
        std::copy_n (currentFrequencies.begin() + 1, n - 1, startFrequencies.begin() + 1);
        std::copy_n (targetPhases.begin() + 1, n - 1, work.outputPhases.begin() + 1);

        if (silenceTarget)
        {
            silenceTarget = false;
            std::fill_n (targetMagnitudes.begin() + 1, n - 1, 0.0f);
            std::fill_n (targetFrequencies.begin() + 1, n - 1, 0.0f);
        }
        else
        {
            std::copy_n (magnitudes.begin() + 1, n - 1, targetMagnitudes.begin() + 1);
            std::copy_n (work.frequencies.begin() + 1, n - 1, targetFrequencies.begin() + 1);
        }

        std::copy_n (analysedPhases.begin() + 1, n - 1, targetPhases.begin() + 1);
        mu = 0.0f;
        inverseCount = 1.0f / countdown;
        morph = 0.0f;
    }

    if (! s.frozen)
    {
        mu += inverseCount;
        morph = mu;

        if (mu > 1.0f)
            mu = morph = 1.0f;
    }

    const auto stay = 1.0f - mu;

    for (int k = 1; k < n; ++k)
    {
        currentMagnitudes[(size_t) k] = startMagnitudes[(size_t) k] * stay + targetMagnitudes[(size_t) k] * mu;
        currentFrequencies[(size_t) k] = startFrequencies[(size_t) k] * stay + targetFrequencies[(size_t) k] * mu;
    }

    return tookTarget;
}

void OmbrettChannel::updateMask (int n, float purity, Work& work) noexcept
{
    if (! (purity > purityOff))
    {
        std::fill_n (mask.begin() + 1, n - 1, 1.0f);
        return;
    }

    // Each bin's neighbourhood of about 300 Hz at 8000 bins (at least 5
    // bins each side), as a running sum.
    const auto* current = currentMagnitudes.data();
    auto* mean = work.localMean.data();
    const auto w = std::max (5, n * 300 / 8000);
    double sum = 0.0;

    for (int k = 1; k <= w; ++k)
        sum += current[k];

    // The window [k − w, k + w] within [1, n − 1], whose ends the sum leaves
    // and enters in turn; lo stays 1 until k − w reaches it.
    int k = 1;

    for (; k <= w; ++k)
    {
        const auto hi = k + w < n ? k + w : n - 1;

        if (k + w < n)
            sum += current[k + w];

        mean[k] = (float) (sum / (double) (hi - 1));
    }

    const auto across = 1.0 / (double) (2 * w);

    for (; k + w < n; ++k)
    {
        sum = sum - current[k - w] + current[k + w];
        mean[k] = (float) (sum * across);
    }

    for (; k < n; ++k)
    {
        sum -= current[k - w];
        mean[k] = (float) (sum / (double) (n - 1 - (k - w)));
    }

    // Peaks above threshold × mean go towards 1, the rest towards the floor,
    // about half way per frame at 8192 bins.
    const auto threshold = 0.2f * purity * purity * std::sqrt ((float) n) + 0.1f;
    const auto rate = std::min (1.0f, (float) n / 16000.0f);
    auto* m = mask.data();

    for (k = 1; k < n; ++k)
    {
        const auto goal = threshold * mean[k] <= current[k] ? 1.0f : maskFloor;
        m[k] += (goal - m[k]) * rate;
    }
}

void OmbrettChannel::transpose (int n, const Settings& s, Random15::Run& draws, Work& work) noexcept
{
    const auto* current = currentMagnitudes.data();
    const auto* frequencies = currentFrequencies.data();
    const auto* gains = mask.data();
    const auto* phases = targetPhases.data();
    auto* magnitudesOut = work.outputMagnitudes.data();
    auto* frequenciesOut = work.outputFrequencies.data();
    auto* phasesOut = work.outputPhases.data();
    const auto ratio = s.scaleRatio, offset = s.offsetHz;
    const auto offsetBins = offset / s.binWidth;
    const auto spread = 2.0f * s.grain * s.grain * s.grain;

    const auto move = [&] (int k, float g)
    {
        const auto target = (int) ((double) ((float) k * ratio + offsetBins) + 0.5);

        if (target < 0 || target >= n || ! (current[k] >= magnitudesOut[target]))
            return;

        magnitudesOut[target] = g * current[k] * gains[k];
        frequenciesOut[target] = (frequencies[k] * ratio + offset) * g;
        phasesOut[target] = phases[k];
    };

    // Every source bin draws, heard or not, so that the sequence does not
    // depend on where the bins land; without scatter the draws are skipped
    // over at once.
    if (spread == 0.0f)
    {
        draws.skip (n - 1);

        for (int k = 1; k < n; ++k)
            move (k, 1.0f);
    }
    else
    {
        for (int k = 1; k < n; ++k)
            move (k, (draws.nextUnit() - 0.5f) * spread + 1.0f);
    }
}
