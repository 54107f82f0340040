/*
 * Renders a block of sources into speaker outputs: each source passes through its own delay line,
 * scaled by its source gain, into shared tiles, from which the kernels mix the speakers' sums,
 * then apply output gain and dry/wet mix. Layouts, source points and amplitude tables arrive
 * through published slots, so the block works from one fixed set of targets. Smoothed values carry
 * over from block to block, and each block must leave them where its last frame ended. New delay
 * lines are built by prepareLines and swapped in at the start of a block, the old ones being
 * handed back for deletion outside it.
 */
#include "SpatialRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/Smoother.h"
#include "panning/SpatAlgo.h"

namespace
{
// Share of the remaining way to the target covered per frame: at panRate half a change is done
// after about 69 frames, at distanceRate after about 6931. sourceGainRate must equal panRate,
// because source gains glide along the decay table built from panRate.
constexpr double gainRate = 0.001, mixRate = 0.01, panRate = 0.01, sourceGainRate = 0.01, distanceRate = 0.0001;
constexpr auto tileFrames = RenderKernels::tileFrames;

// Lengths must be powers of two, as positions wrap with length − 1 as a mask. Doubling with the
// rate keeps the line about 0.34 s long at both 48000 and 96000.
int lineLengthFor (double rate) noexcept
{
    return rate <= 48000.0 ? 16384 : (rate <= 96000.0 ? 32768 : 65536);
}
} // namespace

//==============================================================================
SpatialRenderer::Lines::Lines (int n)
    : length (n), mask (n - 1), samples ((size_t) maxChannels * (size_t) n, 0.0f)
{
}

SpatialRenderer::SpatialRenderer()
    : lines (new Lines (16384)),
      weightedStore ((size_t) maxChannels * maxFrames + 16, 0.0f),
      sums ((size_t) maxChannels * maxFrames, 0.0f),
      decay (maxFrames, 0.0f),
      distanceDecay (maxFrames, 0.0)
{
    weighted = weightedStore.data();

    // Moves to a 64-byte boundary; that takes at most 15 floats, which the 16 spare ones in
    // weightedStore cover.
    while (reinterpret_cast<uintptr_t> (weighted) % 64 != 0)
        ++weighted;

    // Within a block the targets stay fixed, so a value smoothed n + 1
    // steps on is t + (v₀ − t)·(1 − rate)ⁿ⁺¹: the decay of each frame, once.
    auto d = 1.0;

    // The product runs in double and only the stored copy is rounded, so errors don't build up:
    // 0.99, 0.9801 and so on.
    for (auto& f : decay)
        f = (float) (d *= 1.0 - panRate);

    d = 1.0;

    for (auto& f : distanceDecay)
        f = d *= 1.0 - distanceRate;
}

SpatialRenderer::~SpatialRenderer()
{
    delete lines;
    delete pendingLines.exchange (nullptr);

    for (auto& retired : retiredLines)
        delete retired.exchange (nullptr);
}

// Allocates and frees, so it must stay off the audio thread.
void SpatialRenderer::prepareLines (double sampleRate)
{
    // Lines the audio thread let go are no longer read.
    for (auto& retired : retiredLines)
        delete retired.exchange (nullptr);

    if (sampleRate <= 22000.0)
        return;

    const auto length = lineLengthFor (sampleRate);

    // Rates that share a length, such as 44100 and 48000, keep their lines and the sound in them.
    if (length == preparedLength.load())
        return;

    // The exchange hands back a set that no block has taken yet; it is deleted here, since nothing
    // else would free it.
    delete pendingLines.exchange (new Lines (length));
    preparedLength = length;
}

// The length last built, which may still be waiting for a block to take it; playedLength is set
// only at the swap.
int SpatialRenderer::getPreparedLineLength() const noexcept
{
    return preparedLength.load();
}

// Runs within process, so it only exchanges pointers and neither allocates nor frees.
void SpatialRenderer::takeNewLines() noexcept
{
    auto* fresh = pendingLines.load();

    if (fresh == nullptr)
        return;

    // The old lines go where the owner frees them; with no place for them the
    // block keeps playing them, and the new ones wait.
    for (auto& retired : retiredLines)
    {
        // A failed exchange writes the slot's occupant into empty, so it has to be null again for
        // each slot.
        Lines* empty = nullptr;

        if (retired.compare_exchange_strong (empty, lines))
        {
            lines = pendingLines.exchange (nullptr);

            // prepareLines replaced them between the two loads: take the newest.
            if (lines == nullptr)
                lines = fresh;

            // A position from a longer line could lie outside a shorter one; the new samples are
            // all 0, so starting at 0 is as good as anywhere.
            writePositions.fill (0);
            playedLength = lines->length;
            return;
        }
    }
}

// Gains restart from 0 and so fade in again. The samples in the lines stay, as do the smoothed
// output gain, mix and variation.
void SpatialRenderer::resetState() noexcept
{
    for (auto& row : smoothedGains)
        row.fill (0.0f);

    smoothedSourceGains.fill (0.0);
    smoothedDistances.fill (0.0);
    writePositions.fill (0);

    for (auto& p : peaks)
        p.store (0.0f, std::memory_order_relaxed);
}

void SpatialRenderer::publishLayout (const SpeakerLayout& layout) noexcept
{
    if (auto* slot = layouts.beginWrite())
    {
        *slot = layout;
        slot->count = slot->getCount();
        layouts.publish();
    }
}

// Without a free slot the update is dropped and readers keep the previous one. The count is
// clamped before the copy, so points must hold that many entries.
void SpatialRenderer::publishSources (const SourcePoint* points, int count) noexcept
{
    if (auto* slot = sources.beginWrite())
    {
        slot->count = std::clamp (count, 0, maxChannels);
        std::copy_n (points, slot->count, slot->points.begin());
        sources.publish();
    }
}

//==============================================================================
void SpatialRenderer::computeAmplitudes (AmplitudeTables& tables, const SourcePoint* points, int numSources, const SpeakerLayout& layout, const SpatAlgo& panner, float distance, float spread, float horizontalPriority) noexcept
{
    // Leaves 0 for muted sources and for rows past numSources, which the code below doesn't fill.
    std::memset (&tables, 0, sizeof (tables));
    numSources = std::clamp (numSources, 0, maxChannels);
    const auto speakers = std::min (layout.getCount(), panner.getNumSpeakers());
    const auto g = (double) distance;

    for (int i = 0; i < numSources; ++i)
    {
        const auto& p = points[i];
        const auto dx = (double) p.x - 0.5, dy = (double) p.y - 0.5;
        const auto d = std::sqrt (dx * dx + dy * dy);
        auto gain = 0.0;

        if (! p.isMuted())
        {
            tables.distances[i] = (float) d;

            // Farther than 0.1 is quieter, by up to the inverse cube of the
            // ratio; nearer than 0.5 is quieter, by up to its square.
            if (g > 0.5)
            {
                // With g = 1 the exponent is −3: a source at d = 0.2 gets (0.2 / 0.1)⁻³ = 0.125.
                const auto e = -6.0 * (g - 0.5);
                gain = d > 0.1 ? std::pow (d, e) / std::pow (0.1, e) : 1.0;
            }
            else
            {
                // With g = 0 the exponent is 2: d = 0.25 gives 0.0625 / 0.25 = 0.25, and anything
                // past 0.5 is capped at 1. At g = 0.5 the exponent is 0 and every distance gives
                // 1.
                const auto e = 4.0 * (0.5 - g);
                gain = std::min (1.0, std::pow (d, e) / std::pow (0.5, e));
            }
        }

        // A gain that isn't finite would stay in the smoothed source gain from block to block, so
        // it becomes 0.
        tables.sourceGains[i] = std::isfinite (gain) ? (float) gain : 0.0f;
        std::fill (tables.targets[i] + std::max (speakers, 0), tables.targets[i] + maxChannels, 0.0f);
    }

    // The count read once above: the panner's may change meanwhile.
    if (speakers > 0)
        panner.computeGainsOfSources (tables.targets[0], maxChannels, layout.speakers, speakers, points, numSources, spread, horizontalPriority);
}

void SpatialRenderer::publishAmplitudes (const SpatAlgo& panner, float distance, float spread, float horizontalPriority, int numInputs) noexcept
{
    auto* tables = amplitudes.beginWrite();

    if (tables == nullptr)
        return;

    const PublishedSlots<SourceFrame>::Reader frame (sources);
    const PublishedSlots<SpeakerLayout>::Reader layout (layouts);
    // Sources without an input channel are left out and keep gain 0.
    computeAmplitudes (*tables, frame->points.data(), std::min (frame->count, numInputs), *layout, panner, distance, spread, horizontalPriority);
    amplitudes.publish();
}

//==============================================================================
void SpatialRenderer::silence (float* const* outputs, int numOutputs, int numFrames) noexcept
{
    // Only the outputs are written: lines and smoothed values don't advance, and the next process
    // goes on from where they were.
    for (int c = 0; c < numOutputs; ++c)
        std::fill_n (outputs[c], numFrames, 0.0f);
}

// Takes source k through its line into its place in the tiles and advances its position and gain.
// With sharedDelays null it also glides the source's own distance, for which process must already
// have filled scaledVariations.
void SpatialRenderer::readDelayed (int k, const float* input, int numFrames, int numSources, double sourceTarget, double distanceTarget, const double* sharedDelays) noexcept
{
    auto& line = *lines;
    const auto last = (size_t) std::max (0, numFrames - 1);

    // The distance glides by the same closed form as the gains.
    const auto* frameDelays = sharedDelays;

    if (frameDelays == nullptr)
    {
        // A source beyond distance 1 would wrap the read past the write.
        const auto start = smoothedDistances[(size_t) k];
        kernels->distanceDelays (delays.data(), start, distanceTarget, distanceDecay.data(), scaledVariations.data(), (double) line.length - 2.0, numFrames);
        frameDelays = delays.data();

        // The glide's value at the last frame is where the next block starts.
        if (numFrames > 0)
            smoothedDistances[(size_t) k] = settledInLanes (distanceTarget + (start - distanceTarget) * distanceDecay[last], distanceTarget, distanceRate);
    }

    RenderKernels::DelayedRead read;
    read.line = line.samples.data() + (size_t) k * (size_t) line.length;
    read.length = line.length;
    read.position = writePositions[(size_t) k];
    read.input = input;
    read.delays = frameDelays;
    read.numFrames = numFrames;

    const auto sourceGain = smoothedSourceGains[(size_t) k];
    read.gainTarget = (float) sourceTarget;
    read.gainDifference = (float) (sourceGain - sourceTarget);
    // This table decays at panRate while the end value below uses sourceGainRate; if the two
    // differed, the gain would jump between blocks.
    read.gainDecay = decay.data();
    // Sources lie side by side within a tile: with three sources, source 1 starts at 8 and its
    // next tile at 32.
    read.tiles = weighted + (size_t) k * tileFrames;
    read.tileStride = numSources * tileFrames;
    writePositions[(size_t) k] = kernels->readDelayed (read);

    if (numFrames > 0)
    {
        lastDelays[(size_t) k] = frameDelays[last];
        smoothedSourceGains[(size_t) k] = settledInLanes (sourceTarget + (sourceGain - sourceTarget) * std::pow (1.0 - sourceGainRate, (double) numFrames), sourceTarget, sourceGainRate);
    }
}

void SpatialRenderer::process (float* const* inputs, float* const* outputs, int numOutputs, int numFrames, const BlockSettings& settings) noexcept
{
    // Held for the whole block, so that the targets can't change between the mix and the update of
    // the smoothed gains.
    const PublishedSlots<AmplitudeTables>::Reader published (amplitudes);
    process (inputs, outputs, numOutputs, numFrames, settings, *published);
}

// Needs an input for each of the clamped numSources. All inputs are read into the lines before the
// first output is written, so outputs may share their buffers. Frames past maxFrames are not
// rendered.
void SpatialRenderer::process (float* const* inputs, float* const* outputs, int numOutputs, int numFrames, const BlockSettings& settings, const AmplitudeTables& blockTables) noexcept
{
    const auto* tables = &blockTables;
    numFrames = std::clamp (numFrames, 0, (int) maxFrames);
    numOutputs = std::clamp (numOutputs, 0, (int) maxChannels);

    if (resetRequested.exchange (false))
        resetState();

    // Must come before the length is read below, because the delays are scaled to the line they
    // read from.
    takeNewLines();

    const auto S = std::clamp (settings.numSources, 0, (int) maxChannels);
    const auto K = std::clamp (settings.numSpeakers, 0, numOutputs);
    const auto D = std::clamp (settings.numDry, 0, K);

    // The values every source shares, frame by frame.
    const auto length = (double) lines->length;
    auto variation = smoothedVariation;

    for (int n = 0; n < numFrames; ++n)
    {
        variations[(size_t) n] = variation = plainSmoothingStep (variation, (double) settings.dopplerVariation, distanceRate);
        // Variation times line length turns a distance into samples: distance 0.5 and variation
        // 0.1 on 16384 samples give 819.2, plus 1 for the delay.
        scaledVariations[(size_t) n] = variation * length;
    }

    smoothedVariation = settledInLanes (variation, (double) settings.dopplerVariation, distanceRate);

    const double* shared = nullptr;

    if (! settings.independentDoppler)
    {
        // Slot 0 holds the shared distance as well as source 0's own, so after a switch to
        // independent delays source 0 glides on from here and the others from their last own
        // values.
        auto distance = smoothedDistances[0];

        for (int n = 0; n < numFrames; ++n)
        {
            distance = plainSmoothingStep (distance, (double) settings.globalDistance, distanceRate);
            sharedDelays[(size_t) n] = std::min (length - 2.0, std::max (4.0, distance * variations[(size_t) n] * length + 1.0));
        }

        smoothedDistances[0] = settledInLanes (distance, (double) settings.globalDistance, distanceRate);
        shared = sharedDelays.data();
    }

    for (int k = 0; k < S; ++k)
        readDelayed (k, inputs[k], numFrames, S, (double) tables->sourceGains[k], (double) tables->distances[k], shared);

    // The speakers' sums: Σ_k x_k·t_kc + 0.99ⁿ⁺¹·Σ_k x_k·(g₀_kc − t_kc).
    std::array<std::array<float, maxChannels>, maxChannels> differences;

    // Covers all channels, not just the K speakers playing, so that the gains of the others keep
    // gliding and are current if K grows.
    for (int k = 0; k < S; ++k)
        for (int c = 0; c < maxChannels; ++c)
            differences[(size_t) k][(size_t) c] = smoothedGains[(size_t) k][(size_t) c] - tables->targets[k][c];

    RenderKernels::SpeakerMix mix;
    mix.tiles = weighted;
    mix.targets = &tables->targets[0][0];
    mix.differences = &differences[0][0];
    mix.coefficientStride = maxChannels;
    mix.decay = decay.data();
    mix.sums = sums.data();
    // The mix fills whole tiles: 13 frames write 16 sums per speaker and read 16 decays, so rows
    // and decay table need room for the round-up.
    mix.sumStride = maxFrames;
    mix.numSources = S;
    mix.numSpeakers = K;
    mix.numFrames = numFrames;
    kernels->mixSpeakers (mix);

    // The gains where the block left them.
    const auto last = numFrames > 0 ? decay[(size_t) numFrames - 1] : 1.0f;

    // A gain going from 0 to 1 has difference −1; after 64 frames the decay is about 0.526,
    // leaving 0.474. With no frames last is 1 and the gain stays put.
    for (int k = 0; k < S; ++k)
        for (int c = 0; c < maxChannels; ++c)
            smoothedGains[(size_t) k][(size_t) c] = tables->targets[k][c] + differences[(size_t) k][(size_t) c] * last;

    // Output gain and mix, then each speaker with its dry channel.
    auto gain = smoothedGain, wetMix = smoothedMix;

    for (int n = 0; n < numFrames; ++n)
    {
        wetGains[(size_t) n] = (float) (gain = plainSmoothingStep (gain, (double) settings.linearGain, gainRate));
        wetMixes[(size_t) n] = (float) (wetMix = plainSmoothingStep (wetMix, (double) settings.mix, mixRate));
    }

    smoothedGain = settledInLanes (gain, (double) settings.linearGain, gainRate);
    smoothedMix = settledInLanes (wetMix, (double) settings.mix, mixRate);

    for (int c = 0; c < K; ++c)
    {
        // The first D outputs must still hold their dry input here, as mixOutput blends it in
        // while overwriting them.
        const auto peak = kernels->mixOutput (sums.data() + (size_t) c * maxFrames, wetGains.data(), wetMixes.data(), outputs[c], numFrames, c < D, settings.peaksAfterMix);
        peaks[(size_t) c].store (peak, std::memory_order_relaxed);
    }

    // Clears whatever the caller left in the outputs without a speaker.
    for (int c = K; c < numOutputs; ++c)
        std::fill_n (outputs[c], numFrames, 0.0f);

    // The levels the views show.
    for (int c = 0; c < maxChannels; ++c)
    {
        auto largest = 0.0f;

        // The level follows the loudest single source, not the sum, and depends on gains rather
        // than signal: a speaker gain of 0.5 with a source gain of 0.64 shows √0.16 = 0.4.
        if (c < K)
            for (int k = 0; k < S; ++k)
                largest = std::max (largest, smoothedGains[(size_t) k][(size_t) c] * smoothedGains[(size_t) k][(size_t) c] * (float) smoothedSourceGains[(size_t) k]);

        levels[(size_t) c].store (std::sqrt (largest), std::memory_order_relaxed);

        if (c >= K)
            peaks[(size_t) c].store (0.0f, std::memory_order_relaxed);
    }
}

float SpatialRenderer::getSpeakerLevel (int speaker) const noexcept
{
    return speaker >= 0 && speaker < maxChannels ? levels[(size_t) speaker].load (std::memory_order_relaxed) : 0.0f;
}

float SpatialRenderer::getSpeakerPeak (int speaker) const noexcept
{
    return speaker >= 0 && speaker < maxChannels ? peaks[(size_t) speaker].load (std::memory_order_relaxed) : 0.0f;
}
