/*
 * Runs a bank of resonant filters on one or two inputs and mixes the panned result with the dry
 * signal. Each filter f owns two neighbouring entries, 2f for the first input channel and 2f + 1
 * for the second; a mono input feeds both. The control methods store atomics, which process()
 * picks up at the start of a block: it moves the pans, takes a snapshot, runs a kernel chunk by
 * chunk and writes the outputs by a layout table. New base coefficients reach the filters only
 * through applyRandomFactors(), which must therefore follow setBaseCoefficients().
 */
#include "KelvaneEngine.h"

#include <algorithm>
#include <cmath>

#include "KelvaneKernels.h"
#include "dsp/PanLaws.h"
#include "dsp/SignalHelpers.h"

namespace
{
// Relaxed access keeps each value whole but orders nothing between values, so a block may see part
// of a new set of coefficients beside part of the old one.
constexpr auto relaxed = std::memory_order_relaxed;
constexpr int chunkSize = KelvaneKernelState::chunkSize;
constexpr int entryMultiple = KelvaneKernelState::entryMultiple;
constexpr int inputLanes = KelvaneKernelState::inputLanes;
// The kernel's sums are interleaved with this stride even when a layout uses fewer slots: the sum
// at place p for sample t is at 8t + p.
constexpr int slotsPerSample = KelvaneEngine::numSlots;

// Where each slot sits in the block's pans and sums: the slots the smaller
// layouts use come first (two outputs 0 and 2, four 0, 2, 3 and 4, five
// and six 0 to 4).
constexpr int slotPlace[KelvaneEngine::numSlots] = { 0, 4, 1, 2, 3, 5, 6, 7 };

// A filter state this large has left its bound: it starts again from silence.
constexpr float stateLimit = 1.0e15f;

/** One output channel of the output table: the dry input it carries (-1
    none, 0 or 1), and the slot sum (-1 none, -2 the mean of slots 0 and 2). */
struct ChannelRule
{
    int dry;
    int slot;
};

struct OutputLayout
{
    int numChannels;
    // Counts places from the start of slotPlace's order, not slot numbers: four outputs use slots
    // 0, 2, 3 and 4, which sit at places 0 to 3, so 4 is enough.
    int numSlots; // slot sums the kernel computes
    ChannelRule channels[KelvaneEngine::numSlots];
};

// Stereo inputs, and the mono rows that differ from them.
constexpr OutputLayout stereoEight { 8, 8, { { 0, 0 }, { 1, 2 }, { -1, 6 }, { -1, 7 }, { -1, 1 }, { -1, 5 }, { -1, 3 }, { -1, 4 } } };
constexpr OutputLayout stereoSix { 6, 5, { { 0, 0 }, { 1, 2 }, { -1, 1 }, { -1, -1 }, { -1, 3 }, { -1, 4 } } };
constexpr OutputLayout stereoFive { 5, 5, { { 0, 0 }, { 1, 2 }, { -1, 1 }, { -1, 3 }, { -1, 4 } } };
constexpr OutputLayout stereoFour { 4, 4, { { 0, 0 }, { 1, 2 }, { -1, 3 }, { -1, 4 } } };
constexpr OutputLayout stereoTwo { 2, 2, { { 0, 0 }, { 1, 2 } } };
// With a mono input and five or six outputs the dry signal goes to the third channel alone, and
// the first two carry only wet sound.
constexpr OutputLayout monoSix { 6, 5, { { -1, 0 }, { -1, 2 }, { 0, 1 }, { -1, -1 }, { -1, 3 }, { -1, 4 } } };
constexpr OutputLayout monoFive { 5, 5, { { -1, 0 }, { -1, 2 }, { 0, 1 }, { -1, 3 }, { -1, 4 } } };
// The single output needs slots 0 and 2, which sit at places 0 and 1, hence two sums for one
// channel.
constexpr OutputLayout monoOne { 1, 2, { { 0, -2 } } };

/** The row of the output table for a channel count; counts between rows
    take the row below, whose channels they share, and clear the rest. */
const OutputLayout& layoutFor (int numOutputs, bool stereoInput) noexcept
{
    if (numOutputs >= 8)
        return stereoEight;

    if (numOutputs >= 6)
        return stereoInput ? stereoSix : monoSix;

    if (numOutputs == 5)
        return stereoInput ? stereoFive : monoFive;

    // Mono inputs share this row and those for two and eight outputs: process() copies the mono
    // signal into both dry channels, so a rule that asks for dry input 1 still finds it.
    if (numOutputs == 4)
        return stereoFour;

    if (numOutputs == 2 || (stereoInput && numOutputs == 3))
        return stereoTwo;

    return monoOne;
}

/** One output channel of a chunk by its rule: dry and wet, wet alone,
    silence, or the dry input with the mean of slots 0 and 2. */
void writeChannel (ChannelRule rule, float* out, const float (&dry)[2][chunkSize], const float* mixes, const float* sums, int n) noexcept
{
    if (rule.slot == -1)
    {
        for (int t = 0; t < n; ++t)
            out[t] = rule.dry >= 0 ? (1.0f - mixes[t]) * dry[rule.dry][t] : 0.0f;

        return;
    }

    if (rule.slot == -2)
    {
        for (int t = 0; t < n; ++t)
            out[t] = (1.0f - mixes[t]) * dry[0][t] + mixes[t] * (sums[slotsPerSample * t + slotPlace[0]] + sums[slotsPerSample * t + slotPlace[2]]) * 0.5f;

        return;
    }

    // The slot is 0 or more here; -1 and -2 had to return earlier, as they would index before the
    // start of slotPlace.
    const auto* wet = sums + slotPlace[rule.slot];

    if (rule.dry < 0)
    {
        for (int t = 0; t < n; ++t)
            out[t] = mixes[t] * wet[slotsPerSample * t];
    }
    else
    {
        for (int t = 0; t < n; ++t)
            out[t] = (1.0f - mixes[t]) * dry[rule.dry][t] + mixes[t] * wet[slotsPerSample * t];
    }
}
} // namespace

//==============================================================================
KelvaneEngine::KelvaneEngine (Random15& randomToUse) : random (randomToUse)
{
    // Starting values that let a block run before any parameter arrives; a random factor of 1
    // leaves a coefficient at its base.
    for (int e = 0; e < maxEntries; ++e)
    {
        baseCoefficients[(size_t) e] = 0.13f;
        coefficients[(size_t) e] = 0.13f;
        randomFactors[(size_t) e] = 1.0f;
        levelPeaks[(size_t) e] = 0.0f;
        inputGains[(size_t) e] = 1.0f;
        dampings[(size_t) e] = 0.4f;
    }

    for (auto& channel : panTargets)
        for (auto& record : channel)
            for (auto& gain : record)
                gain = 0.0f;

    // The pans start in slot 1 and follow the first targets drawn.
    for (auto& channel : pans)
        for (auto& record : channel)
            record[1] = 1.0f;
}

// Silences the filters' memory only. Pans, smoothed gains and dampings carry on from where they
// were.
void KelvaneEngine::clearFilters() noexcept
{
    bandState.fill (0.0f);
    lowState.fill (0.0f);
    feedbackSum.fill (0.0f);
}

KelvaneKernels::Level KelvaneEngine::widestKernel() noexcept
{
    return KelvaneKernels::widestAvailable();
}

// Caps the damping a tenth below the stability bound: k = 1 gives 0.9 × 3 ÷ 2 = 1.35, so a q of 2
// becomes 1.35. A k of zero or less would divide by zero or turn the bound negative, so q passes
// unchanged. takeSnapshot() computes the same limit and must stay in step.
float KelvaneEngine::boundedDamping (float k, float q) noexcept
{
    // Chamberlin's filter is stable while q < (4 − k²) ÷ (2k).
    return k > 0.0f ? std::min (q, 0.9f * (4.0f - k * k) / (2.0f * k)) : q;
}

//==============================================================================
void KelvaneEngine::setFilterCount (int count) noexcept
{
    // Held to the range, then rounded down to an even number: 7 becomes 6, and 1 becomes 2.
    filterCount.store (std::clamp (count, 2, maxFilters) / 2 * 2, relaxed);
}

int KelvaneEngine::getFilterCount() const noexcept
{
    return std::clamp (filterCount.load (relaxed), 2, maxFilters);
}

void KelvaneEngine::setBaseCoefficients (const float* values, int count) noexcept
{
    // The caller must supply two values per filter, so a count of 10 reads 20 values.
    const auto entries = 2 * std::clamp (count, 2, maxFilters);

    for (int e = 0; e < entries; ++e)
        baseCoefficients[(size_t) e].store (values[e], relaxed);
}

void KelvaneEngine::redrawPans (float spread, bool monoInput, int numOutputs) noexcept
{
    // All filters get new targets, not just the running ones, so those added by a higher count
    // already have their pans. Only targets change here; smoothPans() moves the sounding pans
    // towards them.
    for (int f = 0; f < maxFilters; ++f)
    {
        // The laws write only their own slots; the others keep their gains.
        float gains[2][numSlots];

        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < numSlots; ++s)
                gains[c][s] = panTargets[(size_t) c][(size_t) f][(size_t) s].load (relaxed);

        if (monoInput)
        {
            // With a mono input the two entries of a filter are panned independently, just as they
            // are detuned independently, so they act as two separate filters.
            randomPan (random, spread, numOutputs, gains[0]);
            randomPan (random, spread, numOutputs, gains[1]);
        }
        else
        {
            randomPanPair (random, spread, numOutputs, gains[0], gains[1]);
            scaleByInverseSqrt2 (gains[0], gains[1]);
        }

        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < numSlots; ++s)
                panTargets[(size_t) c][(size_t) f][(size_t) s].store (gains[c][s], relaxed);
    }
}

void KelvaneEngine::redrawRandomFactors (bool stereoInput) noexcept
{
    const auto count = getFilterCount();
    const auto amount = randomAmount.load (relaxed);

    if (amount != 0.0f)
    {
        const auto probability = sampleHoldProbability.load (relaxed);
        // A stereo input takes one factor per filter, shared by both channels; a mono input takes
        // one per entry. Ten filters thus use 10 or 20 factors.
        const auto factors = stereoInput ? count : 2 * count;

        // Each factor is redrawn with the given probability and otherwise held. An amount of 0.4
        // and a draw of 0.75 give 0.4 × 0.25 + 1 = 1.1.
        for (int i = 0; i < factors; ++i)
            if (probability > randomUnit (random))
                randomFactors[(size_t) i].store ((float) (amount * (randomUnit (random) - 0.5) + 1.0), relaxed);
    }

    // Runs even when the amount is zero, so that the coefficients return to their base values.
    applyRandomFactors (stereoInput);
}

void KelvaneEngine::applyRandomFactors (bool stereoInput) noexcept
{
    const auto entries = 2 * getFilterCount();
    const auto varied = randomAmount.load (relaxed) != 0.0f;

    for (int e = 0; e < entries; ++e)
    {
        const auto base = baseCoefficients[(size_t) e].load (relaxed);
        // In stereo, entries 6 and 7 both read factor 3, which keeps the two channels of a filter
        // at one detuning.
        const auto factor = varied ? randomFactors[(size_t) (stereoInput ? e / 2 : e)].load (relaxed) : 1.0f;
        coefficients[(size_t) e].store (varied ? std::min (factor * base, KelvaneParams::maxCoefficient) : base, relaxed);
    }
}

//==============================================================================
int KelvaneEngine::getFilterDisplayData (float* positions, float* levels) noexcept
{
    const auto count = getFilterCount();

    for (int f = 0; f < count; ++f)
    {
        // The position shown is that of the filter's first entry, while the level is the mean of
        // both entries' peaks. Reading a peak resets it to zero, so a second reader would take
        // levels away from the first.
        positions[f] = KelvaneParams::coefficientToFrequencyValue (coefficients[(size_t) (2 * f)].load (relaxed));
        levels[f] = (levelPeaks[(size_t) (2 * f)].exchange (0.0f) + levelPeaks[(size_t) (2 * f + 1)].exchange (0.0f)) * 0.5f;
    }

    return count;
}

float KelvaneEngine::getCoefficient (int entry) const noexcept
{
    // The mask wraps an index outside the array instead of rejecting it, which works only while
    // the array size is a power of two. The getters below do the same.
    return coefficients[(size_t) (entry & (maxEntries - 1))].load (relaxed);
}

float KelvaneEngine::getBaseCoefficient (int entry) const noexcept
{
    return baseCoefficients[(size_t) (entry & (maxEntries - 1))].load (relaxed);
}

float KelvaneEngine::getRandomFactor (int index) const noexcept
{
    return randomFactors[(size_t) (index & (maxEntries - 1))].load (relaxed);
}

float KelvaneEngine::getPanTarget (int channel, int filter, int slot) const noexcept
{
    return panTargets[(size_t) (channel & 1)][(size_t) (filter & (maxFilters - 1))][(size_t) (slot & (numSlots - 1))].load (relaxed);
}

float KelvaneEngine::getPan (int channel, int filter, int slot) const noexcept
{
    return pans[(size_t) (channel & 1)][(size_t) (filter & (maxFilters - 1))][(size_t) (slot & (numSlots - 1))];
}

//==============================================================================
void KelvaneEngine::smoothPans() noexcept
{
    // Each call covers a hundredth of the remaining distance, and process() calls it once per
    // block: after 100 blocks about 37 % of a jump is left.
    for (size_t c = 0; c < 2; ++c)
        for (size_t f = 0; f < (size_t) maxFilters; ++f)
            for (size_t s = 0; s < (size_t) numSlots; ++s)
                pans[c][f][s] += (panTargets[c][f][s].load (relaxed) - pans[c][f][s]) * 0.01;
}

void KelvaneEngine::takeSnapshot (int entries) noexcept
{
    // Rounds up to whole groups for the kernel; with groups of 8, for example, 20 entries become
    // 24. The added entries get coefficient and pans of zero.
    const auto padded = (entries + entryMultiple - 1) / entryMultiple * entryMultiple;

    for (int e = 0; e < padded; ++e)
    {
        const auto running = e < entries;
        const auto k = running ? coefficients[(size_t) e].load (relaxed) : 0.0f;
        blockCoefficients[(size_t) e] = k;
        dampingLimits[(size_t) e] = k > 0.0f ? 0.9f * (4.0f - k * k) / (2.0f * k) : 1.0e30f;
        blockPeaks[(size_t) e] = 0.0f;

        const auto& record = pans[(size_t) (e & 1)][(size_t) (e / 2)];

        // Turns the pans from one record per filter into one run of entries per slot, placed by
        // slotPlace. Entry 5, for example, takes the record of channel 1, filter 2.
        for (int s = 0; s < numSlots; ++s)
            blockPans[(size_t) (slotPlace[s] * maxEntries + e)] = running ? record[(size_t) s] : 0.0f;
    }
}

void KelvaneEngine::checkFilterStates (int entries) noexcept
{
    for (int e = 0; e < entries; ++e)
    {
        const auto i = (size_t) e;

        // The test is negated on purpose: comparisons with NaN are false, so a NaN state is reset
        // too, which a plain "greater than the limit" would miss. The peak is cleared with it to
        // keep it out of the filter view.
        if (! (std::abs (bandState[i]) < stateLimit && std::abs (lowState[i]) < stateLimit && std::abs (feedbackSum[i]) < stateLimit))
            bandState[i] = lowState[i] = feedbackSum[i] = blockPeaks[i] = 0.0f;

        // Peaks since the view last read them; a peak raised between its
        // read and its reset may be lost.
        if (blockPeaks[i] > levelPeaks[i].load (relaxed))
            levelPeaks[i].store (blockPeaks[i], relaxed);
    }
}

void KelvaneEngine::process (const float* input0, const float* input1, float* const* outputs, int numOutputs, int numSamples, float mixTarget, float type) noexcept
{
    const auto stereoInput = input1 != nullptr;
    const auto& layout = layoutFor (numOutputs, stereoInput);
    const auto written = std::min (numOutputs, layout.numChannels);
    // The count is read once, so the snapshot, the padding and the final check agree even if it
    // changes during the block.
    const auto entries = 2 * getFilterCount();
    const auto paddedEntries = (entries + entryMultiple - 1) / entryMultiple * entryMultiple;

    smoothPans();
    takeSnapshot (entries);

    // Lanes past the running entries run with the block but keep their state.
    alignas (32) float kept[6][entryMultiple] = {};
    // The order of these six arrays must be the same when saving and restoring. The padding lanes
    // belong to filters beyond the count, which later resume from the values kept here.
    float* perEntry[] = { bandState.data(), lowState.data(), feedbackSum.data(), inputGains.data(), dampings.data(), blockPeaks.data() };

    const auto padding = paddedEntries - entries;
    const auto gainTargetNow = inputGainTarget.load (relaxed);
    const auto dampingTargetNow = dampingTarget.load (relaxed);

    for (int a = 0; a < 6; ++a)
        std::copy_n (perEntry[a] + entries, padding, kept[a]);

    // At their targets, the padding lanes never ask for the smoothing kernel.
    std::fill_n (inputGains.data() + entries, padding, gainTargetNow);
    std::fill_n (dampings.data() + entries, padding, dampingTargetNow);

    // The state points into the engine's own arrays, so the kernel's changes last from chunk to
    // chunk and into the next block.
    KelvaneKernelState state { bandState.data(), lowState.data(), feedbackSum.data(), inputGains.data(), dampings.data(), blockPeaks.data(), blockCoefficients.data(), dampingLimits.data(), blockPans.data(), maxEntries, gainTargetNow, dampingTargetNow, paddedEntries, workspace.data() };

    const auto level = kernelLimit;
    // The comparison is exact, so the type must arrive already quantised; 0.4, for example, would
    // select index 2.
    const auto typeIndex = type == 0.0f ? 0 : (type == 0.5f ? 1 : 2);
    const auto smoothing = KelvaneKernels::needsSmoothing (level, state);
    const auto kernel = KelvaneKernels::select (level, typeIndex, layout.numSlots, smoothing);
    const auto gain = gainTarget.load (relaxed);

    // The last chunk may be shorter: with chunks of 32, 100 samples run as 32, 32, 32 and 4. The
    // smoothers continue from one chunk to the next.
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto n = std::min (chunkSize, numSamples - start);
        float dry[2][chunkSize], gains[chunkSize], mixes[chunkSize];

        for (int t = 0; t < n; ++t)
        {
            dry[0][t] = input0[start + t];
            dry[1][t] = stereoInput ? input1[start + t] : dry[0][t];
        }

        gainSmoother.fill (gain, gains, n);
        mixSmoother.fill (mixTarget, mixes, n);

        // The gain scales only what enters the filters; writeChannel() mixes in the dry signal
        // without it. Even lanes carry the first input channel and odd lanes the second, matching
        // the order of the entries.
        for (int t = 0; t < n; ++t)
            for (int lane = 0; lane < inputLanes; ++lane)
                chunkInputs[(size_t) (inputLanes * t + lane)] = gains[t] * dry[lane & 1][t];

        kernel (state, chunkInputs.data(), chunkSums.data(), n);

        for (int c = 0; c < written; ++c)
            writeChannel (layout.channels[c], outputs[c] + start, dry, mixes, chunkSums.data(), n);
    }

    // Channels beyond the layout are silenced: seven outputs use the row for six, and the seventh
    // is cleared here.
    for (int c = written; c < numOutputs; ++c)
        std::fill_n (outputs[c], numSamples, 0.0f);

    for (int a = 0; a < 6; ++a)
        std::copy_n (kept[a], padding, perEntry[a] + entries);

    checkFilterStates (entries);
}
