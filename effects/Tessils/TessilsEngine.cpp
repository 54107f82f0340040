/*
 * Runs a multi-tap delay with feedback over two circular lines, one for each input, and pans each
 * tap to as many as eight outputs. The setters and layout methods leave targets in atomics;
 * process takes them up block by block. In a block the targets are snapped first, then the tap
 * switches are planned, then each tap is cut into stretches of constant delay, which are summed
 * from the lines into one row per pan weight. Delays do not glide: one tap at a time fades out,
 * jumps to its new delay with new pans, and fades in again.
 */
#include "TessilsEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <juce_audio_basics/juce_audio_basics.h>

#include "TessilsParams.h"
#include "dsp/BufferAllocation.h"
#include "dsp/PanLaws.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
// Enough where a value is read on its own. The variation period and its restart flag belong
// together, so takeLayoutSnapshot reads that pair with the default ordering.
constexpr auto relaxed = std::memory_order_relaxed;

// The pan weights that each output layout sums, in the order they are kept.
constexpr int weightsOfTwo[] = { 0, 2 };
// The place in the list is the row of the sums. With four outputs weight 2 lies in row 1 and
// weight 4 in row 3, and the tables in writeOutputs count on that order.
constexpr int weightsOfFour[] = { 0, 2, 3, 4 };
constexpr int weightsOfFive[] = { 0, 1, 2, 3, 4 };
constexpr int weightsOfEight[] = { 0, 1, 2, 3, 4, 5, 6, 7 };

constexpr float maxGain = 16.0f; // above +24 dB, the top of the Gain row
constexpr float maxDelayOffset = 4.0f * TessilsEngine::lineLength;

// The negated test also catches NaN, which compares false with everything, and turns it into low.
// Written as v < low it would let NaN through into the audio.
float limitTo (float v, float low, float high) noexcept
{
    return ! (v > low) ? low : std::min (v, high);
}
} // namespace

//==============================================================================
TessilsEngine::TessilsEngine (Random15& randomToUse, const TessilsKernels::Kernels& kernelsToUse)
    : random (randomToUse), kernels (kernelsToUse)
{
    // Without the memory for both lines the engine has none and is silent.
    if (! allocateOrEmpty (delayLine0, (size_t) (lineLength + mirrorLength)) || ! allocateOrEmpty (delayLine1, (size_t) (lineLength + mirrorLength)))
    {
        // Both lines go together, since process tests delayLine0 alone. Swapping with an empty
        // vector also frees the memory, which clear() would keep.
        std::vector<float>().swap (delayLine0);
        std::vector<float>().swap (delayLine1);
    }

    reset();
}

// Writes the pans, the fades and both lines without any lock, so it must not run at the same time
// as process. Target delays and applied targets both become 0, so no switch starts until a layout
// stores new delays.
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
                // The current pans start with weight 1 alone and move towards the targets block by
                // block in smoothPans.
                pans[(size_t) line][(size_t) t][(size_t) k] = k == 1 ? 1.0f : 0.0f;
            }
        }
    }

    clearLines();
    writeIndex = 0;
    lastSumA0 = lastSumA2 = 0.0f;
    feedback = {};
    fadingIn = fadingOut = false;
    fadeTap = 0;
    fadeStep = 0.005f;
    variationPeriodSamples = 265;
    variationCountdown = 0;
    gainSmoother.reset (0.0);
    mixSmoother.reset (0.0);
    // No tap count is 0, so the next block has to work out tapNorm afresh.
    normTaps = 0;
}

void TessilsEngine::clearLines()
{
    std::fill (delayLine0.begin(), delayLine0.end(), 0.0f);
    std::fill (delayLine1.begin(), delayLine1.end(), 0.0f);
}

//==============================================================================
void TessilsEngine::setTapCount (int taps) noexcept
{
    // The count is kept in pairs, so an odd count loses one: 5 is stored as 2 pairs and read back
    // as 4 taps. At least 2 taps remain, which the layouts below depend on.
    tapPairCount.store (std::clamp (taps, 2, maxTaps) / 2);
}

int TessilsEngine::getTapCount() const noexcept
{
    return std::clamp (2 * tapPairCount.load(), 2, maxTaps);
}

// Each tap is ratio times the one before, and the loudest is then scaled to 1. With 4 taps a ratio
// of 2 gives 1, 2, 4, 8 and so 0.125, 0.25, 0.5, 1. Taps above the current count keep their old
// values, so the layout has to be made again after the count grows.
void TessilsEngine::layoutTapAmplitudes (float ratio) noexcept
{
    const auto n = getTapCount();
    const auto r = (double) limitTo (ratio, 0.5f, 2.0f);
    double raw[maxTaps];

    raw[0] = 1.0;
    auto largest = 1.0;

    for (int k = 1; k < n; ++k)
    {
        // The floor keeps the amplitudes above 0 however many times a small ratio is multiplied
        // in.
        raw[k] = std::max (r * raw[k - 1], 1.0e-7);
        largest = std::max (largest, raw[k]);
    }

    for (int k = 0; k < n; ++k)
    {
        tapRawAmplitudes[(size_t) k].store ((float) raw[k], relaxed);
        tapAmplitudes[(size_t) k].store ((float) std::max (raw[k] / largest, 1.0e-7), relaxed);
    }
}

// The gaps between taps grow or shrink by ratio, and the whole is scaled so that the first tap
// lies at 0 and the last at 1. With 4 taps and a ratio of 2 the gaps 2, 4, 8 give 0, 2, 6, 14 and
// so 0, 0.143, 0.429, 1. The divisor cannot be 0, as there are at least 2 taps and the smallest
// gap with two is 0.5.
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

// Turns the stored positions into delays, so a change of first or last alone can call this without
// touching the spacing. It sets targets and no more: a tap keeps sounding at its old delay until
// planSwitches picks it.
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

// A negative period becomes 0, which lets the countdown run out at each pick. The period is stored
// before the flag, so the block that sees the flag also loads the new period.
void TessilsEngine::setVariationPeriod (int samples) noexcept
{
    variationPeriodSamples.store (std::max (samples, 0));
    variationRestart.store (true);
}

//==============================================================================
int TessilsEngine::getTapDisplay (float* positions, float* heights) const noexcept
{
    // Both arrays need room for the current tap count, which is at most maxTaps.
    const auto n = getTapCount();

    for (int t = 0; t < n; ++t)
    {
        // Shows the delay now in use rather than the target, so a tap moves on the display once
        // its switch has taken place.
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
    // The tests run from the widest layout down. Three outputs match none of the exact counts:
    // they get two roles with a stereo input and one with a mono input.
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

// Bit r stands for role r and has to agree with the roles that writeOutputs fills. For instance
// 0x1b is roles 0, 1, 3 and 4, and 0x9f is roles 0 to 4 plus role 7, which is filled with silence.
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

// The role array needs numWeights valid buffers whatever the layout, since all of them are offset
// here and, without delay memory, all are cleared. A count of 0 or less does no work.
void TessilsEngine::process (const float* input0, const float* input1, float* const* roles, int numOutputs, int numSamples, float mixTarget) noexcept
{
    // A feedback tail that dies away would otherwise reach denormal numbers, which can be very
    // slow to compute.
    juce::ScopedNoDenormals noDenormals;

    if (delayLine0.empty())
    {
        for (int r = 0; r < numWeights; ++r)
            std::fill_n (roles[r], std::max (numSamples, 0), 0.0f);

        return;
    }

    // The work arrays hold one block, so longer calls are cut up. Each piece takes its own
    // snapshot and has its own fade step and pan step.
    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        float* shifted[numWeights];

        for (int r = 0; r < numWeights; ++r)
            shifted[r] = roles[r] + start;

        processBlock (input0 + start, input1 != nullptr ? input1 + start : nullptr, shifted, numOutputs, std::min (maxBlockSize, numSamples - start), mixTarget);
    }
}

// The order of the steps matters: the snapshot sets the tap count and norm that the rest use, and
// it keeps the delays from before planSwitches changes them, which planTaps needs for the start of
// the block.
void TessilsEngine::processBlock (const float* input0, const float* input1, float* const* roles, int numOutputs, int numSamples, float mixTarget) noexcept
{
    const auto stereo = input1 != nullptr;
    const auto layout = layoutFor (numOutputs, stereo);
    const auto* const weightIndices = layout == Layout::eight                                    ? weightsOfEight
                                      : (layout == Layout::sixOrSeven || layout == Layout::five) ? weightsOfFive
                                      : layout == Layout::four                                   ? weightsOfFour
                                                                                                 : weightsOfTwo;
    const auto numWeightsUsed = layout == Layout::eight                                    ? 8
                                : (layout == Layout::sixOrSeven || layout == Layout::five) ? 5
                                : layout == Layout::four                                   ? 4
                                                                                           : 2;
    // The feedback takes weights 0 and 2. With five or eight weights each has the row of its own
    // number; in the shorter lists weight 2 has moved up to row 1.
    const auto weight2 = numWeightsUsed >= 5 ? 2 : 1; // the row of weight 2

    takeLayoutSnapshot();

    // A switch fades out and in within at most 20 samples each; a block of
    // one sample switches at once.
    fadeStep = numSamples > 1 ? std::max (1.0f / (float) (numSamples - 1), 0.05f) : 1.0f;

    // Runs before the switches are planned, so pans drawn by a switch in this block begin to move
    // in the next one.
    smoothPans (stereo);
    planSwitches (numSamples, stereo, numOutputs);
    smoothGainAndMix (numSamples, mixTarget);

    // The outputs may share memory with the inputs.
    std::copy_n (input0, numSamples, inputs0.data());

    if (stereo)
        std::copy_n (input1, numSamples, inputs1.data());

    // With the loop open the lines do not depend on the taps: the block's
    // input goes in first, and every tap is read over the whole block.
    const auto amount = feedbackAmount.load (relaxed);
    const auto open = amount == 0.0f;
    // Kept because writeLines moves writeIndex on before the taps are read, while addTapsOver
    // counts its positions from the start of the block.
    blockWriteIndex = writeIndex;
    planTaps (numSamples, numWeightsUsed, weightIndices, open);

    if (open)
    {
        writeLines (stereo, numSamples);
        addTapsOver (0, numSamples, numWeightsUsed, stereo);

        // Keeps the last sums as the feedback loop would have left them, so that if the feedback
        // is turned up the first sample of the next block has its input.
        const auto last = (size_t) numSamples - 1;
        lastSumA0 = sums[last] * gains[last];
        lastSumA2 = sums[(size_t) (weight2 * TessilsKernels::rowStride) + last] * gains[last];
    }
    else if (stereo)
    {
        runFeedbackLoop<true> (numSamples, numWeightsUsed, weight2, amount);
    }
    else
    {
        runFeedbackLoop<false> (numSamples, numWeightsUsed, weight2, amount);
    }

    writeOutputs (layout, stereo, roles, numSamples);
}

void TessilsEngine::takeLayoutSnapshot() noexcept
{
    // Targets are read once for the whole block. Planning compares them several times, and a
    // layout change in between would make those tests disagree.
    blockTaps = getTapCount();

    for (int t = 0; t < blockTaps; ++t)
    {
        snapTargets[(size_t) t] = tapTargetDelays[(size_t) t].load (relaxed);
        startDelays[(size_t) t] = tapDelays[(size_t) t].load (relaxed);
        startFades[(size_t) t] = tapFades[(size_t) t];
        snapAmplitudes[(size_t) t] = tapAmplitudes[(size_t) t].load (relaxed);
    }

    // A switch under way on a tap above the count still needs its target.
    if ((fadingIn || fadingOut) && fadeTap >= blockTaps)
        snapTargets[(size_t) fadeTap] = tapTargetDelays[(size_t) fadeTap].load (relaxed);

    if (blockTaps != normTaps)
    {
        // Lowers the level as taps are added: 2 taps give 1, and 8 taps give 0.25 to the power
        // 0.3, about 0.66. It is kept until the count changes, to save the pow call.
        tapNorm = (float) std::pow (2.0 / blockTaps, 0.3);
        normTaps = blockTaps;
    }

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

            // Covers 8 percent of the remaining way per block, whatever the block's length: from 0
            // towards 1 it goes 0.08, then about 0.154.
            for (int k = 0; k < numWeights; ++k)
                current[(size_t) k] += (targets[(size_t) k].load (relaxed) - current[(size_t) k]) * 0.08f;
        }
    }
}

void TessilsEngine::smoothGainAndMix (int numSamples, float mixTarget) noexcept
{
    const auto gainGoal = (double) gainTarget.load (relaxed);
    const auto mixGoal = (double) limitTo (mixTarget, 0.0f, 1.0f);

    // The tap norm goes into the gain and not into the mix, so it reaches the outputs and the
    // feedback sums through gains.
    gainSmoother.fill (gainGoal, gains.data(), numSamples, tapNorm);
    mixSmoother.fill (mixGoal, mixes.data(), numSamples);
}

//==============================================================================
bool TessilsEngine::anyTapUnapplied() const noexcept
{
    // Compares with the target last applied, not with the delay. A tap at 1050 whose applied
    // target is 1000 with a random offset of 50 does not count here.
    for (int t = 0; t < blockTaps; ++t)
        if (snapTargets[(size_t) t] != tapAppliedTargets[(size_t) t])
            return true;

    return false;
}

bool TessilsEngine::anyTapOffTarget() const noexcept
{
    // Such a tap does count here, which is how random offsets are taken back after the depth
    // returns to 0: the countdown finds the tap off its target.
    for (int t = 0; t < blockTaps; ++t)
        if (tapDelays[(size_t) t].load (relaxed) != snapTargets[(size_t) t])
            return true;

    return false;
}

// Walks through the block as a small state machine: idle picks, a fade out, a fade in. One tap
// moves at a time, and a fade that reaches the end of the block goes on in the next, as its tap,
// direction and gain are members. The results are ramps and fadeGains, which planTaps turns into
// stretches.
void TessilsEngine::planSwitches (int numSamples, bool stereoInput, int numOutputs) noexcept
{
    const auto n = blockTaps;
    const auto period = variationPeriodSamples.load (relaxed);
    const auto depth = randomDepthSamples.load (relaxed);
    // Takes over the generator for the block; giveBack at the end returns it.
    Random15::Run draws (random);
    numRamps = 0;

    // What a pick can start: a switch of a tap whose target moved, or, when
    // the countdown runs out, one with random delays or of a tap off its
    // target. While neither can happen the picks only move the generator on.
    auto unapplied = anyTapUnapplied();
    auto startsOnCountdown = depth > 0.0f || anyTapOffTarget();

    auto startSwitch = [this] (int tap)
    {
        fadeTap = tap;
        fadingOut = true;
    };

    // Notes that the moving tap's crossfade gain moved over begin to end
    // with this delay.
    auto addRamp = [this] (int tap, int begin, int end, int delay)
    {
        // Empty when a fade out ends on the first sample of this pass.
        if (begin >= end)
            return;

        if (auto* last = numRamps > 0 ? &ramps[(size_t) numRamps - 1] : nullptr;
            last != nullptr && last->tap == tap && last->delay == delay && last->end == begin)
            last->end = end;
        else
            ramps[(size_t) numRamps++] = { tap, begin, end, delay };
    };

    // The re-tap step needs no audio: it runs ahead for the whole block and
    // notes where the moving tap's crossfade gain moved with which delay.
    for (int i = 0; i < numSamples;)
    {
        if (! fadingIn && ! fadingOut && ! unapplied)
        {
            // With a switch possible on the countdown, the skip stops where the countdown reaches
            // 0, so that the next pick is made for real. Otherwise the rest of the block can go at
            // once.
            const auto idle = startsOnCountdown ? std::min (numSamples - i, variationCountdown) : numSamples - i;

            if (idle > 0)
            {
                draws.skip (idle);

                if (idle <= variationCountdown)
                    variationCountdown -= idle;
                else // past 0 the countdown restarts from the period
                    variationCountdown = period - (idle - variationCountdown - 1) % (period + 1);

                i += idle;

                if (i >= numSamples)
                    break;
            }
        }

        if (fadingIn || fadingOut)
        {
            // A fade draws nothing until it ends: its gains go in one run,
            // the delay changing on the sample where the fade out ends.
            const auto tap = fadeTap;
            auto fade = tapFades[(size_t) tap];
            auto begin = i;

            while (fadingOut && i < numSamples)
            {
                fade -= fadeStep;

                if (fade <= 0.0f)
                {
                    fade = 0.0f;
                    addRamp (tap, begin, i, tapDelays[(size_t) tap].load (relaxed));
                    // The switch happens while the tap is silent. It draws from the generator
                    // itself, which the run has taken over, so the call has to go through
                    // withGenerator.
                    draws.withGenerator ([&] (Random15&)
                                         { switchTap (tap, stereoInput, numOutputs); });
                    fadingOut = false;
                    fadingIn = true;
                    // The silent sample already belongs to the new delay, so the ramp with the old
                    // delay ends just before it.
                    begin = i;
                }

                fadeGains[(size_t) i++] = fade;
            }

            while (fadingIn && i < numSamples)
            {
                fade += fadeStep;

                if (fade >= 1.0f)
                {
                    fade = 1.0f;
                    fadingIn = false;
                    // The switch applied a target and put a delay on it: the
                    // taps are only counted again while that may have changed.
                    unapplied = unapplied && anyTapUnapplied();
                    startsOnCountdown = startsOnCountdown && (depth > 0.0f || anyTapOffTarget());
                }

                fadeGains[(size_t) i++] = fade;
            }

            tapFades[(size_t) tap] = fade;
            addRamp (tap, begin, i, tapDelays[(size_t) tap].load (relaxed));
            continue;
        }

        // One tap is drawn per sample; the limit covers a product that rounds up to n.
        const auto t = std::min ((int) (draws.nextUnit() * (float) n), n - 1);
        const auto target = snapTargets[(size_t) t];

        // A moved target starts a switch at once, without waiting for the countdown or changing
        // it.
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

            // With a random depth the tap is switched even when it is on its target, to give it a
            // new offset.
            if (depth > 0.0f || tapDelays[(size_t) t].load (relaxed) != target)
                startSwitch (t);
        }

        ++i;
    }

    draws.giveBack();
}

// Gives the tap its new delay and pans. The applied target is stored without the random offset;
// otherwise an offset tap would look unapplied and be switched again and again.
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

//==============================================================================
void TessilsEngine::planTaps (int numSamples, int numWeightsUsed, const int* weightIndices, bool allBlockWise) noexcept
{
    // Cuts each tap into stretches of one delay. If a tap has ramps from 10 to 29 with delay 500
    // and from 29 to 49 with delay 800 in a block of 100, it rests at 500 up to 10, ramps twice,
    // and rests at 800 from 49 on. The empty rest between the ramps is dropped by addStretch.
    numRuns = numStretches = numLong = numShort = 0;

    auto add = [&] (int tap, int delay, int begin, int end, float fade, bool ramp)
    { addStretch (tap, delay, begin, end, fade, ramp, numSamples, numWeightsUsed, weightIndices, allBlockWise); };

    std::fill_n (tapMoves.begin(), blockTaps, false);

    // A tap that moved: still before each of its ramps, then the ramp, and
    // still again after the last one.
    for (int r = 0; r < numRamps; ++r)
    {
        const auto& ramp = ramps[(size_t) r];
        const auto t = (size_t) ramp.tap;

        // A tap above the count finishes its switch unheard.
        if (ramp.tap >= blockTaps)
            continue;

        if (! tapMoves[t])
        {
            tapMoves[t] = true;
            restBegins[t] = 0;
            restFades[t] = startFades[t];
            restDelays[t] = startDelays[t];
        }

        add (ramp.tap, restDelays[t], restBegins[t], ramp.begin, restFades[t], false);
        // The fade is 1 here because the gains of a ramp come sample by sample from fadeGains.
        add (ramp.tap, ramp.delay, ramp.begin, ramp.end, 1.0f, true);
        restBegins[t] = ramp.end;
        restFades[t] = fadeGains[(size_t) ramp.end - 1];
        restDelays[t] = ramp.delay;
    }

    for (int tap = 0; tap < blockTaps; ++tap)
    {
        const auto t = (size_t) tap;

        if (tapMoves[t])
            add (tap, restDelays[t], restBegins[t], numSamples, restFades[t], false);
        else
            add (tap, startDelays[t], 0, numSamples, startFades[t], false);
    }
}

// Sorts a stretch by how it can be read. Those that fill the block without a ramp become runs,
// which the kernel adds together; partial ones go one by one; with feedback, delays under
// shortestRun are read sample by sample, since they may need samples of the same chunk.
void TessilsEngine::addStretch (int tap, int delay, int begin, int end, float fade, bool ramp, int numSamples, int numWeightsUsed, const int* weightIndices, bool allBlockWise) noexcept
{
    // A still tap faded out adds nothing.
    if (begin >= end || (! ramp && fade == 0.0f))
        return;

    const auto t = (size_t) tap;
    const auto amplitude = snapAmplitudes[t];
    TapWeights weights;

    for (int j = 0; j < numWeightsUsed; ++j)
    {
        const auto k = (size_t) weightIndices[j];
        weights.line0[j] = amplitude * fade * pans[0][t][k];
        weights.line1[j] = amplitude * fade * pans[1][t][k];
    }

    // Taken before the sorting, so that a delay is judged by the distance at which the line is
    // really read.
    delay &= lineMask;
    const auto blockWise = allBlockWise || delay >= shortestRun;

    if (blockWise && ! ramp && begin == 0 && end == numSamples)
    {
        runDelays[(size_t) numRuns] = delay;
        runWeights[(size_t) numRuns++] = weights;
        return;
    }

    stretches[(size_t) numStretches] = { delay, begin, end, ramp, weights };

    if (blockWise)
        longStretches[(size_t) numLong++] = (int16_t) numStretches++;
    else
        shortStretches[(size_t) numShort++] = (int16_t) numStretches++;
}

//==============================================================================
void TessilsEngine::mirror (int index) noexcept
{
    // The first samples of each line are repeated past its end, so a kernel can read a run in one
    // piece from any start. Each write near the start of a line has to come through here, or such
    // a run would read old samples.
    if (index < mirrorLength)
    {
        delayLine0[(size_t) (index + lineLength)] = delayLine0[(size_t) index];
        delayLine1[(size_t) (index + lineLength)] = delayLine1[(size_t) index];
    }
}

// Used with the loop open. Feedback still ringing from before is added to the input until it is at
// rest; after that the input is copied in pieces.
void TessilsEngine::writeLines (bool stereo, int numSamples) noexcept
{
    auto w = writeIndex;

    if (feedback.isAtRest (0.0f))
    {
        // Every feedback sample is 0: the lines take the input as it is.
        for (int done = 0; done < numSamples;)
        {
            // writeIndex is the position last written, so writing starts one further on. A piece
            // stops at the end of the line: with 10 places left, 64 samples go in as 10 and then
            // 54 from position 0.
            const auto first = (w + 1) & lineMask;
            const auto length = std::min (numSamples - done, lineLength - first);
            std::copy_n (inputs0.begin() + done, length, delayLine0.begin() + first);

            if (stereo)
                std::copy_n (inputs1.begin() + done, length, delayLine1.begin() + first);

            for (int i = first; i < std::min (first + length, mirrorLength); ++i)
                mirror (i);

            w = (w + length) & lineMask;
            done += length;
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto y = feedback.step (0.0f, 0.0f, tapNorm);
            w = (w + 1) & lineMask;
            delayLine0[(size_t) w] = y + inputs0[(size_t) i];

            if (stereo)
                delayLine1[(size_t) w] = y + inputs1[(size_t) i];

            mirror (w);
        }
    }

    writeIndex = w;
}

// Clears the rows from begin to end and adds the runs and long stretches to them. Short stretches
// are left to runFeedbackLoop, which adds them afterwards. Chunks have to come in rising order,
// since clearing reaches past end by the overhang.
void TessilsEngine::addTapsOver (int begin, int end, int numWeightsUsed, bool stereo) noexcept
{
    using TessilsKernels::rowStride;
    auto* const rows = sums.data();
    const auto* const line0 = delayLine0.data();
    const auto* const line1 = stereo ? delayLine1.data() : nullptr;

    for (int j = 0; j < numWeightsUsed; ++j)
        std::fill_n (rows + j * rowStride + begin, end - begin + TessilsKernels::overhang, 0.0f);

    // Sample c of the block reads (the block's first write position + c − delay).
    const auto firstWrite = blockWriteIndex + 1;

    for (int q = 0; q < numRuns; ++q)
        runStarts[(size_t) q] = (firstWrite + begin - runDelays[(size_t) q]) & lineMask;

    kernels.addTaps (line0, line1, runStarts.data(), runWeights.data(), numRuns, rows + begin, end - begin, numWeightsUsed);

    for (int q = 0; q < numLong; ++q)
    {
        const auto& s = stretches[(size_t) longStretches[(size_t) q]];
        // A stretch may cross chunks, so its part in this one is cut out: from 10 to 29 with a
        // chunk of 16 to 32 leaves 16 to 29. The read position and the fade gains start at the
        // same sample.
        const auto from = std::max (s.begin, begin), to = std::min (s.end, end);

        if (from < to)
            kernels.addTap (line0, line1, (firstWrite + from - s.delay) & lineMask, s.weights, s.ramp ? fadeGains.data() + from : nullptr, rows + from, to - from, numWeightsUsed);
    }
}

// Works with the loop closed, where each written sample depends on the sums of the sample before.
// Long delays are added a chunk ahead, and the writing and the short delays then go sample by
// sample.
template <bool stereo>
void TessilsEngine::runFeedbackLoop (int numSamples, int numWeightsUsed, int weight2, float amount) noexcept
{
    using TessilsKernels::rowStride;

    // A tap is read over a chunk only from samples written before it.
    auto shortestDelay = numSamples;

    for (int q = 0; q < numRuns; ++q)
        shortestDelay = std::min (shortestDelay, runDelays[(size_t) q]);

    for (int q = 0; q < numLong; ++q)
        shortestDelay = std::min (shortestDelay, stretches[(size_t) longStretches[(size_t) q]].delay);

    // Rounded down to a multiple of 8, so a shortest delay of 100 gives chunks of 96. A
    // shortestRun under 8 could make the chunk 0, and the loop would never advance.
    const auto chunk = shortestDelay >= numSamples ? numSamples : shortestDelay / 8 * 8;

    auto* const line0 = delayLine0.data();
    auto* const line1 = delayLine1.data();
    auto* const rows = sums.data();
    auto w = writeIndex;
    auto sumA0 = lastSumA0, sumA2 = lastSumA2;

    for (int begin = 0; begin < numSamples; begin += chunk)
    {
        const auto end = std::min (numSamples, begin + chunk);
        addTapsOver (begin, end, numWeightsUsed, stereo);

        for (int c = begin; c < end; ++c)
        {
            // The sums still belong to the previous sample, for the first one to the previous
            // block. This one sample of delay is what lets the loop be computed at all.
            const auto y = feedback.step (sumA0 + sumA2, amount, tapNorm);
            w = (w + 1) & lineMask;
            line0[w] = y + inputs0[(size_t) c];

            if constexpr (stereo)
                line1[w] = y + inputs1[(size_t) c];

            mirror (w);

            // The taps with the shortest delays read what was just written.
            for (int q = 0; q < numShort; ++q)
            {
                const auto& s = stretches[(size_t) shortStretches[(size_t) q]];

                if (c < s.begin || c >= s.end)
                    continue;

                // Read after the write above, so a delay of 0 gives the sample just written. A
                // single masked read needs no mirror.
                const auto p = (w - s.delay) & lineMask;
                const auto g = s.ramp ? fadeGains[(size_t) c] : 1.0f;
                const auto v0 = line0[p] * g;
                const auto v1 = stereo ? line1[p] * g : 0.0f;

                for (int j = 0; j < numWeightsUsed; ++j)
                {
                    auto& sum = rows[j * rowStride + c];
                    sum += v0 * s.weights.line0[j];

                    if constexpr (stereo)
                        sum += v1 * s.weights.line1[j];
                }
            }

            // Taken once the short taps are in, as the row is complete only then.
            sumA0 = rows[c] * gains[(size_t) c];
            sumA2 = rows[weight2 * rowStride + c] * gains[(size_t) c];
        }
    }

    writeIndex = w;
    lastSumA0 = sumA0;
    lastSumA2 = sumA2;
}

//==============================================================================
void TessilsEngine::writeOutputs (Layout layout, bool stereo, float* const* roles, int numSamples) noexcept
{
    // Where each role's output comes from: its row of the sums, and its dry
    // part (none, input 0, or input 1, which is input 0 for a mono input).
    struct Source
    {
        // The dry field is 0 for none, 1 for input 0 and 2 for input 1.
        int role, row, dry;
    };

    static constexpr Source eight[] = { { 0, 0, 1 }, { 1, 2, 2 }, { 2, 1, 0 }, { 3, 3, 0 }, { 4, 4, 0 }, { 5, 6, 0 }, { 6, 7, 0 }, { 7, 5, 0 } };
    static constexpr Source fiveStereo[] = { { 0, 0, 1 }, { 1, 2, 2 }, { 2, 1, 0 }, { 3, 3, 0 }, { 4, 4, 0 } };
    static constexpr Source fiveMono[] = { { 0, 0, 0 }, { 1, 2, 0 }, { 2, 1, 1 }, { 3, 3, 0 }, { 4, 4, 0 } }; // the dry signal to the centre alone
    // Rows count places in weightsOfFour, so role 3 takes row 2, which holds weight 3.
    static constexpr Source four[] = { { 0, 0, 1 }, { 1, 1, 2 }, { 3, 2, 0 }, { 4, 3, 0 } };
    static constexpr Source two[] = { { 0, 0, 1 }, { 1, 1, 2 } };

    using TessilsKernels::rowStride;
    const auto* const rows = sums.data();
    const auto* const input0 = inputs0.data();
    const auto* const input1 = stereo ? inputs1.data() : input0;

    if (layout == Layout::one)
    {
        // A single output gets both rows of the two-weight list, weights 0 and 2, so the taps
        // panned to either side are heard.
        kernels.mixMonoRole (roles[0], rows, rows + rowStride, input0, gains.data(), mixes.data(), numSamples);
        return;
    }

    auto write = [&] (const auto& sources)
    {
        for (const auto& s : sources)
            kernels.mixRole (roles[s.role], rows + s.row * rowStride, s.dry == 0 ? nullptr : (s.dry == 1 ? input0 : input1), gains.data(), mixes.data(), numSamples);
    };

    switch (layout)
    {
        case Layout::eight:
            write (eight);
            break;
        case Layout::sixOrSeven:
        case Layout::five:
            stereo ? write (fiveStereo) : write (fiveMono);

            if (layout == Layout::sixOrSeven)
                std::fill_n (roles[7], numSamples, 0.0f);

            break;
        case Layout::four:
            write (four);
            break;
        case Layout::two:
        case Layout::one:
        default:
            write (two);
            break;
    }
}
