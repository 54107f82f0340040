#include "TessilsEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <juce_audio_basics/juce_audio_basics.h>

#include "TessilsParams.h"
#include "dsp/PanLaws.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

// The tap sums get an AVX2 version where the processor has one; the choice
// is made once, when the library loads. Clang 14 emits no resolver for the
// clones of a member template, so its builds keep the baseline version.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
    #define TESSILS_WIDE_KERNEL __attribute__ ((target_clones ("avx2", "default")))
#else
    #define TESSILS_WIDE_KERNEL
#endif

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// The pan weights that each output layout sums, in the order they are kept.
constexpr int weightsOfTwo[] = { 0, 2 };
constexpr int weightsOfFour[] = { 0, 2, 3, 4 };
constexpr int weightsOfFive[] = { 0, 1, 2, 3, 4 };
constexpr int weightsOfEight[] = { 0, 1, 2, 3, 4, 5, 6, 7 };

constexpr float maxGain = 16.0f; // above +24 dB, the top of the Gain row
constexpr float maxDelayOffset = 4.0f * TessilsEngine::lineLength;

float sanitiseInput (float x) noexcept
{
    return std::abs (x) <= TessilsEngine::inputLimit ? x : 0.0f;
}

float limitFeedback (float y) noexcept
{
    constexpr auto limit = TessilsEngine::feedbackLimit;

    if (y >= -limit && y <= limit)
        return y;

    return y > 0.0f ? limit : (y < 0.0f ? -limit : 0.0f);
}

float limitTo (float v, float low, float high) noexcept
{
    return ! (v > low) ? low : std::min (v, high);
}
} // namespace

//==============================================================================
TessilsEngine::TessilsEngine (Random15& randomToUse)
    : random (randomToUse)
{
    // A guard of one chunk behind the line mirrors its start, so that a
    // chunk is always read from contiguous memory.
    delayLine0.assign ((size_t) (lineLength + chunkSize), 0.0f);
    delayLine1.assign ((size_t) (lineLength + chunkSize), 0.0f);
    reset();
}

void TessilsEngine::reset()
{
    for (int t = 0; t < maxTaps; ++t)
    {
        tapPositions[(size_t) t].store (0.0f, relaxed);
        tapRawAmplitudes[(size_t) t].store (1.0f, relaxed);
        tapAmplitudes[(size_t) t].store (1.0f, relaxed);
        tapTargetDelays[(size_t) t].store (0, relaxed);
        tapDelays[(size_t) t].store (0, relaxed);
        tapAppliedTargets[(size_t) t] = 0;
        tapFades[(size_t) t] = 1.0f;

        for (int line = 0; line < 2; ++line)
        {
            for (int k = 0; k < numWeights; ++k)
            {
                panTargets[(size_t) line][(size_t) t][(size_t) k].store (0.0f, relaxed);
                pans[(size_t) line][(size_t) t][(size_t) k] = k == 1 ? 1.0f : 0.0f;
            }
        }
    }

    clearLines();
    writeIndex = 0;
    lastSumA0 = lastSumA2 = 0.0f;
    feedbackGain = feedbackHeadroom = 1.0f;
    feedbackDc = 0.0f;
    fadingIn = fadingOut = false;
    fadeTap = 0;
    fadeStep = 0.005f;
    variationPeriodSamples = 265;
    variationCountdown = 0;
    gainSmoothed = mixSmoothed = 0.0;
    specialSlots.fill (-1);
}

void TessilsEngine::clearLines()
{
    std::fill (delayLine0.begin(), delayLine0.end(), 0.0f);
    std::fill (delayLine1.begin(), delayLine1.end(), 0.0f);
}

//==============================================================================
void TessilsEngine::setTapCount (int taps) noexcept
{
    tapPairCount.store (std::clamp (taps, 2, maxTaps) / 2);
}

int TessilsEngine::getTapCount() const noexcept
{
    return std::clamp (2 * tapPairCount.load(), 2, maxTaps);
}

void TessilsEngine::layoutTapAmplitudes (float ratio) noexcept
{
    const auto n = getTapCount();
    const auto r = (double) limitTo (ratio, 0.5f, 2.0f);
    double raw[maxTaps];

    raw[0] = 1.0;
    auto largest = 1.0;

    for (int k = 1; k < n; ++k)
    {
        raw[k] = std::max (r * raw[k - 1], 1.0e-7);
        largest = std::max (largest, raw[k]);
    }

    for (int k = 0; k < n; ++k)
    {
        tapRawAmplitudes[(size_t) k].store ((float) raw[k], relaxed);
        tapAmplitudes[(size_t) k].store ((float) std::max (raw[k] / largest, 1.0e-7), relaxed);
    }
}

void TessilsEngine::layoutTapPositions (float ratio, float first, float last) noexcept
{
    const auto n = getTapCount();
    const auto r = (double) limitTo (ratio, 0.5f, 2.0f);
    double p[maxTaps];

    p[0] = 0.0;
    auto power = 1.0;

    for (int k = 1; k < n; ++k)
    {
        power *= r;
        p[k] = p[k - 1] + power;
    }

    for (int k = 0; k < n; ++k)
        tapPositions[(size_t) k].store ((float) (p[k] / p[n - 1]), relaxed);

    layoutTapDelays (first, last);
}

void TessilsEngine::layoutTapDelays (float first, float last) noexcept
{
    const auto n = getTapCount();
    float positions[maxTaps] {};
    int delays[maxTaps] {};

    for (int k = 0; k < n; ++k)
        positions[k] = tapPositions[(size_t) k].load (relaxed);

    TessilsParams::computeTapDelays (first, last, positions, delays, n);

    for (int k = 0; k < n; ++k)
        tapTargetDelays[(size_t) k].store (delays[k], relaxed);
}

void TessilsEngine::redrawTapPans (bool stereoInput, int numOutputs) noexcept
{
    for (int t = 0; t < maxTaps; ++t)
        drawTapPans (t, stereoInput, numOutputs);
}

void TessilsEngine::drawTapPans (int tap, bool stereoInput, int numOutputs) noexcept
{
    float a[numWeights], b[numWeights];
    auto& targetsA = panTargets[0][(size_t) tap];
    auto& targetsB = panTargets[1][(size_t) tap];

    // The laws leave the slots they do not cover as they were.
    for (int k = 0; k < numWeights; ++k)
    {
        a[k] = targetsA[(size_t) k].load (relaxed);
        b[k] = targetsB[(size_t) k].load (relaxed);
    }

    const auto spread = stereoSpread.load (relaxed);

    if (stereoInput)
    {
        randomPanPair (random, spread, numOutputs, a, b);
        scaleByInverseSqrt2 (a, b);
    }
    else
    {
        randomPan (random, spread, numOutputs, a);
    }

    for (int k = 0; k < numWeights; ++k)
    {
        targetsA[(size_t) k].store (a[k], relaxed);

        if (stereoInput)
            targetsB[(size_t) k].store (b[k], relaxed);
    }
}

void TessilsEngine::setStereoSpread (float spread) noexcept { stereoSpread.store (limitTo (spread, 0.0f, 1.0f)); }
void TessilsEngine::setGainTarget (float gain) noexcept { gainTarget.store (limitTo (gain, 0.0f, maxGain)); }
void TessilsEngine::setFeedback (float amount) noexcept { feedbackAmount.store (limitTo (amount, 0.0f, 1.0f)); }
void TessilsEngine::setRandomDepth (float samples) noexcept { randomDepthSamples.store (limitTo (samples, 0.0f, maxDelayOffset)); }

void TessilsEngine::setVariationPeriod (int samples) noexcept
{
    variationPeriodSamples.store (std::max (samples, 0));
    variationRestart.store (true);
}

//==============================================================================
int TessilsEngine::getTapDisplay (float* positions, float* heights) const noexcept
{
    const auto n = getTapCount();

    for (int t = 0; t < n; ++t)
    {
        positions[t] = (float) tapDelays[(size_t) t].load (relaxed) / (float) lineLength;
        heights[t] = 0.8f * tapAmplitudes[(size_t) t].load (relaxed);
    }

    return n;
}

float TessilsEngine::getTapAmplitude (int tap) const noexcept { return tapAmplitudes[(size_t) std::clamp (tap, 0, maxTaps - 1)].load (relaxed); }
float TessilsEngine::getTapPosition (int tap) const noexcept { return tapPositions[(size_t) std::clamp (tap, 0, maxTaps - 1)].load (relaxed); }
int TessilsEngine::getTapTargetDelay (int tap) const noexcept { return tapTargetDelays[(size_t) std::clamp (tap, 0, maxTaps - 1)].load (relaxed); }
int TessilsEngine::getTapDelay (int tap) const noexcept { return tapDelays[(size_t) std::clamp (tap, 0, maxTaps - 1)].load (relaxed); }

float TessilsEngine::getPanTarget (int line, int tap, int weight) const noexcept
{
    return panTargets[(size_t) std::clamp (line, 0, 1)][(size_t) std::clamp (tap, 0, maxTaps - 1)][(size_t) std::clamp (weight, 0, numWeights - 1)].load (relaxed);
}

//==============================================================================
TessilsEngine::Layout TessilsEngine::layoutFor (int numOutputs, bool stereoInput) noexcept
{
    if (numOutputs >= 8)
        return Layout::eight;
    if (numOutputs >= 6)
        return Layout::sixOrSeven;
    if (numOutputs == 5)
        return Layout::five;
    if (numOutputs == 4)
        return Layout::four;
    if (numOutputs == 2 || stereoInput)
        return Layout::two;

    return Layout::one;
}

int TessilsEngine::usedRoles (int numOutputs, bool stereoInput) noexcept
{
    switch (layoutFor (numOutputs, stereoInput))
    {
        case Layout::eight:
            return 0xff;
        case Layout::sixOrSeven:
            return 0x9f;
        case Layout::five:
            return 0x1f;
        case Layout::four:
            return 0x1b;
        case Layout::two:
            return 0x03;
        case Layout::one:
        default:
            return 0x01;
    }
}

void TessilsEngine::process (const float* input0, const float* input1, float* const* roles, int numOutputs, int numSamples, float mixTarget) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        float* shifted[numWeights];

        for (int r = 0; r < numWeights; ++r)
            shifted[r] = roles[r] + start;

        processBlock (input0 + start, input1 != nullptr ? input1 + start : nullptr, shifted, numOutputs, std::min (maxBlockSize, numSamples - start), mixTarget);
    }
}

void TessilsEngine::processBlock (const float* input0, const float* input1, float* const* roles, int numOutputs, int numSamples, float mixTarget) noexcept
{
    const auto stereo = input1 != nullptr;

    takeLayoutSnapshot();

    // A switch fades out and in within at most 20 samples each; a block of
    // one sample switches at once.
    fadeStep = numSamples > 1 ? std::max (1.0f / (float) (numSamples - 1), 0.05f) : 1.0f;

    smoothPans (stereo);
    planSwitches (numSamples, stereo, numOutputs);

    const auto mix = limitTo (mixTarget, 0.0f, 1.0f);

    switch (layoutFor (numOutputs, stereo))
    {
        case Layout::eight:
            stereo ? render<Layout::eight, true> (input0, input1, roles, numSamples, mix)
                   : render<Layout::eight, false> (input0, input1, roles, numSamples, mix);
            break;
        case Layout::sixOrSeven:
            stereo ? render<Layout::sixOrSeven, true> (input0, input1, roles, numSamples, mix)
                   : render<Layout::sixOrSeven, false> (input0, input1, roles, numSamples, mix);
            break;
        case Layout::five:
            stereo ? render<Layout::five, true> (input0, input1, roles, numSamples, mix)
                   : render<Layout::five, false> (input0, input1, roles, numSamples, mix);
            break;
        case Layout::four:
            stereo ? render<Layout::four, true> (input0, input1, roles, numSamples, mix)
                   : render<Layout::four, false> (input0, input1, roles, numSamples, mix);
            break;
        case Layout::two:
            stereo ? render<Layout::two, true> (input0, input1, roles, numSamples, mix)
                   : render<Layout::two, false> (input0, input1, roles, numSamples, mix);
            break;
        case Layout::one:
        default:
            render<Layout::one, false> (input0, input1, roles, numSamples, mix);
            break;
    }

    for (int q = 0; q < numSpecial; ++q)
        specialSlots[(size_t) specialTaps[(size_t) q]] = -1;
}

void TessilsEngine::takeLayoutSnapshot() noexcept
{
    blockTaps = getTapCount();

    for (int t = 0; t < maxTaps; ++t)
    {
        snapTargets[(size_t) t] = tapTargetDelays[(size_t) t].load (relaxed);
        startDelays[(size_t) t] = tapDelays[(size_t) t].load (relaxed);
        startFades[(size_t) t] = tapFades[(size_t) t];
    }

    for (int t = 0; t < blockTaps; ++t)
        snapAmplitudes[(size_t) t] = tapAmplitudes[(size_t) t].load (relaxed);

    tapNorm = (float) std::pow (2.0 / blockTaps, 0.3);

    if (variationRestart.exchange (false))
        variationCountdown = variationPeriodSamples.load();
}

void TessilsEngine::smoothPans (bool stereoInput) noexcept
{
    for (int line = 0; line < (stereoInput ? 2 : 1); ++line)
    {
        for (int t = 0; t < blockTaps; ++t)
        {
            auto& current = pans[(size_t) line][(size_t) t];
            const auto& targets = panTargets[(size_t) line][(size_t) t];

            for (int k = 0; k < numWeights; ++k)
                current[(size_t) k] += (targets[(size_t) k].load (relaxed) - current[(size_t) k]) * 0.08f;
        }
    }
}

void TessilsEngine::planSwitches (int numSamples, bool stereoInput, int numOutputs) noexcept
{
    const auto n = blockTaps;
    const auto period = variationPeriodSamples.load (relaxed);
    const auto depth = randomDepthSamples.load (relaxed);

    auto startSwitch = [this] (int tap)
    {
        fadeTap = tap;
        fadingOut = true;
    };

    // The re-tap step needs no audio: it runs ahead for the whole block and
    // leaves one event per sample for the tap whose crossfade gain moved.
    for (int i = 0; i < numSamples; ++i)
    {
        auto moved = -1;

        if (fadingIn)
        {
            auto& fade = tapFades[(size_t) fadeTap];
            fade += fadeStep;

            if (fade >= 1.0f)
            {
                fade = 1.0f;
                fadingIn = false;
            }

            moved = fadeTap;
        }
        else if (fadingOut)
        {
            auto& fade = tapFades[(size_t) fadeTap];
            fade -= fadeStep;

            if (fade <= 0.0f)
            {
                fade = 0.0f;
                switchTap (fadeTap, stereoInput, numOutputs);
                fadingOut = false;
                fadingIn = true;
            }

            moved = fadeTap;
        }
        else
        {
            const auto t = std::min ((int) (randomUnit (random) * (float) n), n - 1);
            const auto target = snapTargets[(size_t) t];

            if (target != tapAppliedTargets[(size_t) t])
            {
                startSwitch (t);
            }
            else if (variationCountdown > 0)
            {
                --variationCountdown;
            }
            else
            {
                variationCountdown = period;

                if (depth > 0.0f || tapDelays[(size_t) t].load (relaxed) != target)
                    startSwitch (t);
            }
        }

        eventTaps[(size_t) i] = (int16_t) moved;

        if (moved >= 0)
        {
            eventFades[(size_t) i] = tapFades[(size_t) moved];
            eventDelays[(size_t) i] = tapDelays[(size_t) moved].load (relaxed);

            if (moved < n)
                specialSlots[(size_t) moved] = 1;
        }
    }
}

void TessilsEngine::switchTap (int tap, bool stereoInput, int numOutputs) noexcept
{
    const auto target = snapTargets[(size_t) tap];
    const auto depth = randomDepthSamples.load (relaxed);
    auto delay = target;

    // The random offset only ever lengthens the delay.
    if (depth > 0.0f)
        delay = (int) std::min ((float) target + randomUnit (random) * depth, 8.0f * (float) lineLength + maxDelayOffset);

    tapDelays[(size_t) tap].store (delay, relaxed);
    drawTapPans (tap, stereoInput, numOutputs);
    tapAppliedTargets[(size_t) tap] = target;
}

void TessilsEngine::sortTaps (int numWeightsUsed, const int* weightIndices) noexcept
{
    numFar = numNear = numSpecial = 0;

    for (int t = 0; t < blockTaps; ++t)
    {
        const auto amplitude = snapAmplitudes[(size_t) t];
        const auto delay = startDelays[(size_t) t] & lineMask;
        TapWeights* weights;
        auto fade = startFades[(size_t) t];

        if (specialSlots[(size_t) t] >= 0)
        {
            const auto slot = numSpecial++;
            specialSlots[(size_t) t] = (int8_t) slot;
            specialTaps[(size_t) slot] = t;
            specialDelays[(size_t) slot] = delay;
            specialFades[(size_t) slot] = fade;
            weights = &specialWeights[(size_t) slot];
            fade = 1.0f; // applied per sample
        }
        else if (delay >= chunkSize)
        {
            farDelays[(size_t) numFar] = delay;
            weights = &farWeights[(size_t) numFar++];
        }
        else
        {
            nearDelays[(size_t) numNear] = delay;
            weights = &nearWeights[(size_t) numNear++];
        }

        for (int j = 0; j < numWeightsUsed; ++j)
        {
            const auto k = (size_t) weightIndices[j];
            weights->line0[j] = amplitude * fade * pans[0][(size_t) t][k];
            weights->line1[j] = amplitude * fade * pans[1][(size_t) t][k];
        }
    }
}

//==============================================================================
template <int K, bool stereo>
TESSILS_WIDE_KERNEL void TessilsEngine::accumulateFarTaps (int readStart) noexcept
{
    // Eight lanes in the compiler's vector type: one AVX register, or two
    // SSE or NEON registers where the processor has no AVX2.
    using Lanes = float __attribute__ ((vector_size (32)));
    constexpr int groups = chunkSize / 8;

    // Whole chunks are summed even at the end of a block: the guard behind
    // the lines keeps the reads in bounds, and the surplus is never used.
    Lanes acc[K][groups] = {};
    const auto* const line0 = delayLine0.data();
    const auto* const line1 = delayLine1.data();

    for (int f = 0; f < numFar; ++f)
    {
        const auto p = (readStart - farDelays[(size_t) f]) & lineMask;
        const auto& weights = farWeights[(size_t) f];

        // This tap's next chunk, for when its turn comes round again.
        __builtin_prefetch (line0 + p + chunkSize);

        if constexpr (stereo)
            __builtin_prefetch (line1 + p + chunkSize);

        float w0[K], w1[K];

        for (int j = 0; j < K; ++j)
        {
            w0[j] = weights.line0[j];
            w1[j] = weights.line1[j];
        }

        for (int g = 0; g < groups; ++g)
        {
            Lanes a, b;
            std::memcpy (&a, line0 + p + 8 * g, sizeof (a));

            if constexpr (stereo)
                std::memcpy (&b, line1 + p + 8 * g, sizeof (b));

            for (int j = 0; j < K; ++j)
            {
                if constexpr (stereo)
                    acc[j][g] += a * w0[j] + b * w1[j];
                else
                    acc[j][g] += a * w0[j];
            }
        }
    }

    std::memcpy (accumulators.data(), acc, sizeof (acc));
}

template <TessilsEngine::Layout layout, bool stereo>
void TessilsEngine::render (const float* input0, const float* input1, float* const* roles, int numSamples, float mixTarget) noexcept
{
    constexpr const int* weightIndices = layout == Layout::eight                                    ? weightsOfEight
                                         : (layout == Layout::sixOrSeven || layout == Layout::five) ? weightsOfFive
                                         : layout == Layout::four                                   ? weightsOfFour
                                                                                                    : weightsOfTwo;
    constexpr int K = layout == Layout::eight                                    ? 8
                      : (layout == Layout::sixOrSeven || layout == Layout::five) ? 5
                      : layout == Layout::four                                   ? 4
                                                                                 : 2;
    constexpr int weight2 = K >= 5 ? 2 : 1; // where weight 2 is kept

    sortTaps (K, weightIndices);

    auto* const line0 = delayLine0.data();
    auto* const line1 = delayLine1.data();
    const auto* const acc = accumulators.data();
    const auto gainGoal = (double) gainTarget.load (relaxed);
    const auto mixGoal = (double) mixTarget;
    const auto feedback = feedbackAmount.load (relaxed);
    const auto norm = tapNorm;
    const auto readBase = writeIndex + 1;

    auto w = writeIndex;
    auto sumA0 = lastSumA0, sumA2 = lastSumA2;
    auto dc = feedbackDc, headroom = feedbackHeadroom, loopGain = feedbackGain;
    auto gain = gainSmoothed, mix = mixSmoothed;

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto length = std::min (chunkSize, numSamples - start);
        accumulateFarTaps<K, stereo> (readBase + start);

        for (int c = 0; c < length; ++c)
        {
            const auto i = start + c;

            gain += (gainGoal - gain) * 0.001;
            mix += (mixGoal - mix) * 0.0005;
            const auto g = (float) gain * norm;
            const auto m = (float) mix;

            if (const auto tap = eventTaps[(size_t) i]; tap >= 0)
            {
                if (const auto slot = specialSlots[(size_t) tap]; slot >= 0)
                {
                    specialFades[(size_t) slot] = eventFades[(size_t) i];
                    specialDelays[(size_t) slot] = eventDelays[(size_t) i] & lineMask;
                }
            }

            // Feedback from the sums of the previous sample, through the DC
            // blocker and the limiter, whose new gain acts from the next sample.
            const auto y = limitFeedback ((sumA0 + sumA2) * feedback * loopGain * norm - dc);
            dc += 0.0001f * y;
            headroom = std::clamp (headroom + 0.125f - std::abs (y), 0.0f, 0.25f);
            loopGain += (headroom - loopGain) * 0.0005f;

            w = (w + 1) & lineMask;
            const auto x0 = sanitiseInput (input0[i]);
            line0[w] = y + x0;

            if (w < chunkSize)
                line0[w + lineLength] = line0[w];

            float x1 = 0.0f;

            if constexpr (stereo)
            {
                x1 = sanitiseInput (input1[i]);
                line1[w] = y + x1;

                if (w < chunkSize)
                    line1[w + lineLength] = line1[w];
            }

            float a[K];

            for (int j = 0; j < K; ++j)
                a[j] = acc[j * chunkSize + c];

            for (int q = 0; q < numNear; ++q)
            {
                const auto p = (w - nearDelays[(size_t) q]) & lineMask;
                const auto& weights = nearWeights[(size_t) q];
                const auto v0 = line0[p];

                for (int j = 0; j < K; ++j)
                    a[j] += v0 * weights.line0[j];

                if constexpr (stereo)
                {
                    const auto v1 = line1[p];

                    for (int j = 0; j < K; ++j)
                        a[j] += v1 * weights.line1[j];
                }
            }

            for (int q = 0; q < numSpecial; ++q)
            {
                const auto p = (w - specialDelays[(size_t) q]) & lineMask;
                const auto& weights = specialWeights[(size_t) q];
                const auto fade = specialFades[(size_t) q];
                const auto v0 = line0[p] * fade;

                for (int j = 0; j < K; ++j)
                    a[j] += v0 * weights.line0[j];

                if constexpr (stereo)
                {
                    const auto v1 = line1[p] * fade;

                    for (int j = 0; j < K; ++j)
                        a[j] += v1 * weights.line1[j];
                }
            }

            for (int j = 0; j < K; ++j)
                a[j] *= g;

            const auto dry0 = (1.0f - m) * x0;
            const auto dry1 = stereo ? (1.0f - m) * x1 : dry0;

            if constexpr (layout == Layout::eight)
            {
                roles[0][i] = dry0 + m * a[0];
                roles[1][i] = dry1 + m * a[2];
                roles[2][i] = m * a[1];
                roles[3][i] = m * a[3];
                roles[4][i] = m * a[4];
                roles[5][i] = m * a[6];
                roles[6][i] = m * a[7];
                roles[7][i] = m * a[5];
            }
            else if constexpr (layout == Layout::sixOrSeven || layout == Layout::five)
            {
                // A mono input sends its dry signal to the centre alone.
                roles[0][i] = (stereo ? dry0 : 0.0f) + m * a[0];
                roles[1][i] = (stereo ? dry1 : 0.0f) + m * a[2];
                roles[2][i] = (stereo ? 0.0f : dry0) + m * a[1];
                roles[3][i] = m * a[3];
                roles[4][i] = m * a[4];

                if constexpr (layout == Layout::sixOrSeven)
                    roles[7][i] = 0.0f;
            }
            else if constexpr (layout == Layout::four)
            {
                roles[0][i] = dry0 + m * a[0];
                roles[1][i] = dry1 + m * a[1];
                roles[3][i] = m * a[2];
                roles[4][i] = m * a[3];
            }
            else if constexpr (layout == Layout::two)
            {
                roles[0][i] = dry0 + m * a[0];
                roles[1][i] = dry1 + m * a[1];
            }
            else
            {
                roles[0][i] = dry0 + m * (a[0] + a[1]) * 0.5f;
            }

            sumA0 = a[0];
            sumA2 = a[weight2];
        }
    }

    writeIndex = w;
    lastSumA0 = sumA0;
    lastSumA2 = sumA2;
    feedbackDc = dc;
    feedbackHeadroom = headroom;
    feedbackGain = loopGain;
    gainSmoothed = gain;
    mixSmoothed = mix;
}
