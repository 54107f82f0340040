#include "SpatialRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/Smoother.h"
#include "dsp/TargetClones.h"
#include "panning/SpatAlgo.h"

namespace
{
constexpr double gainRate = 0.001, mixRate = 0.01, panRate = 0.01, sourceGainRate = 0.01, distanceRate = 0.0001;
constexpr float panDecay = (float) (1.0 - panRate);

// Eight frames in a register pair (SSE2) or one register (AVX). No vector
// crosses a function boundary, where the two builds would pass it apart.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float Frames __attribute__ ((vector_size (32)));
constexpr int lanes = 8;

/*  The speakers' sums of one block: sums[c][n] = Σ_k x_k[n]·t_kc +
    decay[n]·Σ_k x_k[n]·(g₀_kc − t_kc), two products of the samples (rows of
    maxFrames) with the targets and the differences (rows of maxChannels),
    tiled four speakers by eight frames. Built for AVX2 too, where the tile's
    eight accumulators fit the registers (the baseline build spills its
    sixteen halves). */
TREVANT_AVX2_CLONES void mixSpeakers (const float* weighted, const float* targets, const float* differences, const float* decay, float* sums, int numSources, int numSpeakers, int numFrames) noexcept
{
    constexpr auto rows = (size_t) SpatialRenderer::maxFrames, columns = (size_t) SpatialRenderer::maxChannels;
    const auto paddedFrames = (numFrames + lanes - 1) / lanes * lanes;

    for (int c0 = 0; c0 < numSpeakers; c0 += 4)
    {
        for (int n0 = 0; n0 < paddedFrames; n0 += lanes)
        {
            Frames t0 {}, t1 {}, t2 {}, t3 {}, d0 {}, d1 {}, d2 {}, d3 {};

            for (int k = 0; k < numSources; ++k)
            {
                // Loads and stores by memcpy inside this function, so that
                // each build keeps the vectors in its own registers.
                Frames x;
                std::memcpy (&x, weighted + (size_t) k * rows + (size_t) n0, sizeof (x));
                const auto* t = targets + (size_t) k * columns + (size_t) c0;
                const auto* d = differences + (size_t) k * columns + (size_t) c0;
                t0 += x * t[0];
                t1 += x * t[1];
                t2 += x * t[2];
                t3 += x * t[3];
                d0 += x * d[0];
                d1 += x * d[1];
                d2 += x * d[2];
                d3 += x * d[3];
            }

            Frames a, out[4] = { t0, t1, t2, t3 };
            const Frames differenceSums[4] = { d0, d1, d2, d3 };
            std::memcpy (&a, decay + n0, sizeof (a));

            for (int i = 0; i < 4; ++i)
            {
                out[i] += a * differenceSums[i];
                std::memcpy (sums + (size_t) (c0 + i) * rows + (size_t) n0, &out[i], sizeof (Frames));
            }
        }
    }
}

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
      weighted ((size_t) maxChannels * maxFrames, 0.0f),
      sums ((size_t) maxChannels * maxFrames, 0.0f),
      decay (maxFrames, 0.0f)
{
    // Within a block the panning targets stay fixed, so a gain n steps on is
    // t + (g₀ − t)·0.99ⁿ: the decay of each frame, once.
    auto d = 1.0;

    for (auto& f : decay)
        f = (float) (d *= (double) panDecay);
}

SpatialRenderer::~SpatialRenderer()
{
    delete lines;
    delete pendingLines.exchange (nullptr);

    for (auto& retired : retiredLines)
        delete retired.exchange (nullptr);
}

void SpatialRenderer::prepareLines (double sampleRate)
{
    // Lines the audio thread let go are no longer read.
    for (auto& retired : retiredLines)
        delete retired.exchange (nullptr);

    if (sampleRate <= 22000.0)
        return;

    const auto length = lineLengthFor (sampleRate);

    if (length == preparedLength.load())
        return;

    delete pendingLines.exchange (new Lines (length));
    preparedLength = length;
}

int SpatialRenderer::getPreparedLineLength() const noexcept
{
    return preparedLength.load();
}

void SpatialRenderer::takeNewLines() noexcept
{
    auto* fresh = pendingLines.load();

    if (fresh == nullptr)
        return;

    // The old lines go where the owner frees them; with no place for them the
    // block keeps playing them, and the new ones wait.
    for (auto& retired : retiredLines)
    {
        Lines* empty = nullptr;

        if (retired.compare_exchange_strong (empty, lines))
        {
            lines = pendingLines.exchange (nullptr);

            // prepareLines replaced them between the two loads: take the newest.
            if (lines == nullptr)
                lines = fresh;

            writePositions.fill (0);
            playedLength = lines->length;
            return;
        }
    }
}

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
                const auto e = -6.0 * (g - 0.5);
                gain = d > 0.1 ? std::pow (d, e) / std::pow (0.1, e) : 1.0;
            }
            else
            {
                const auto e = 4.0 * (0.5 - g);
                gain = std::min (1.0, std::pow (d, e) / std::pow (0.5, e));
            }
        }

        tables.sourceGains[i] = std::isfinite (gain) ? (float) gain : 0.0f;

        // The count read once above: the panner's may change meanwhile.
        if (speakers > 0)
            panner.computeGains (tables.targets[i], layout.speakers, speakers, p, spread, horizontalPriority);

        std::fill (tables.targets[i] + std::max (speakers, 0), tables.targets[i] + maxChannels, 0.0f);
    }
}

void SpatialRenderer::publishAmplitudes (const SpatAlgo& panner, float distance, float spread, float horizontalPriority, int numInputs) noexcept
{
    auto* tables = amplitudes.beginWrite();

    if (tables == nullptr)
        return;

    const PublishedSlots<SourceFrame>::Reader frame (sources);
    const PublishedSlots<SpeakerLayout>::Reader layout (layouts);
    computeAmplitudes (*tables, frame->points.data(), std::min (frame->count, numInputs), *layout, panner, distance, spread, horizontalPriority);
    amplitudes.publish();
}

//==============================================================================
void SpatialRenderer::silence (float* const* outputs, int numOutputs, int numFrames) noexcept
{
    for (int c = 0; c < numOutputs; ++c)
        std::fill_n (outputs[c], numFrames, 0.0f);
}

void SpatialRenderer::readDelayed (int k, const float* input, int numFrames, double sourceTarget, double distanceTarget, const double* variation, const double* sharedDelays) noexcept
{
    auto& line = *lines;
    auto* samples = line.samples.data() + (size_t) k * (size_t) line.length;
    auto* out = weighted.data() + (size_t) k * maxFrames;
    const auto length = (double) line.length;
    const auto longest = length - 2.0; // a source beyond distance 1 would wrap the read past the write
    auto position = writePositions[(size_t) k];
    auto sourceGain = smoothedSourceGains[(size_t) k];
    auto distance = smoothedDistances[(size_t) k];
    auto delay = 4.0;

    for (int n = 0; n < numFrames; ++n)
    {
        if (sharedDelays != nullptr)
        {
            delay = sharedDelays[n];
        }
        else
        {
            distance = plainSmoothingStep (distance, distanceTarget, distanceRate);
            delay = std::min (longest, std::max (4.0, distance * variation[n] * length + 1.0));
        }

        position = (position + 1) & line.mask;
        samples[position] = input[n];

        auto r = (double) position - delay;

        if (r < 0.0)
            r += length;

        const auto j = (int) r;
        const auto a = samples[j];
        const auto s = a + (samples[(j + 1) & line.mask] - a) * (float) (r - (double) j);

        sourceGain = plainSmoothingStep (sourceGain, sourceTarget, sourceGainRate);
        out[n] = s * (float) sourceGain;
    }

    lastDelays[(size_t) k] = delay;
    writePositions[(size_t) k] = position;
    smoothedSourceGains[(size_t) k] = settledInLanes (sourceGain, sourceTarget, sourceGainRate);

    if (sharedDelays == nullptr)
        smoothedDistances[(size_t) k] = settledInLanes (distance, distanceTarget, distanceRate);
}

void SpatialRenderer::process (float* const* inputs, float* const* outputs, int numOutputs, int numFrames, const BlockSettings& settings) noexcept
{
    const PublishedSlots<AmplitudeTables>::Reader published (amplitudes);
    process (inputs, outputs, numOutputs, numFrames, settings, *published);
}

void SpatialRenderer::process (float* const* inputs, float* const* outputs, int numOutputs, int numFrames, const BlockSettings& settings, const AmplitudeTables& blockTables) noexcept
{
    const auto* tables = &blockTables;
    numFrames = std::clamp (numFrames, 0, (int) maxFrames);
    numOutputs = std::clamp (numOutputs, 0, (int) maxChannels);

    if (resetRequested.exchange (false))
        resetState();

    takeNewLines();

    const auto S = std::clamp (settings.numSources, 0, (int) maxChannels);
    const auto K = std::clamp (settings.numSpeakers, 0, numOutputs);
    const auto D = std::clamp (settings.numDry, 0, K);

    // The values every source shares, frame by frame.
    auto variation = smoothedVariation;

    for (int n = 0; n < numFrames; ++n)
        variations[(size_t) n] = variation = plainSmoothingStep (variation, (double) settings.dopplerVariation, distanceRate);

    smoothedVariation = settledInLanes (variation, (double) settings.dopplerVariation, distanceRate);

    const double* shared = nullptr;

    if (! settings.independentDoppler)
    {
        const auto length = (double) lines->length;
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
        readDelayed (k, inputs[k], numFrames, (double) tables->sourceGains[k], (double) tables->distances[k], variations.data(), shared);

    // The speakers' sums: Σ_k x_k·t_kc + 0.99ⁿ·Σ_k x_k·(g₀_kc − t_kc).
    std::array<std::array<float, maxChannels>, maxChannels> differences;

    for (int k = 0; k < S; ++k)
        for (int c = 0; c < maxChannels; ++c)
            differences[(size_t) k][(size_t) c] = smoothedGains[(size_t) k][(size_t) c] - tables->targets[k][c];

    mixSpeakers (weighted.data(), &tables->targets[0][0], &differences[0][0], decay.data(), sums.data(), S, K, numFrames);

    // The gains where the block left them.
    const auto last = numFrames > 0 ? decay[(size_t) numFrames - 1] : 1.0f;

    for (int k = 0; k < S; ++k)
        for (int c = 0; c < maxChannels; ++c)
            smoothedGains[(size_t) k][(size_t) c] = tables->targets[k][c] + differences[(size_t) k][(size_t) c] * last;

    // Output gain and mix, then each speaker with its dry channel.
    auto gain = smoothedGain, mix = smoothedMix;

    for (int n = 0; n < numFrames; ++n)
    {
        gains[(size_t) n] = gain = plainSmoothingStep (gain, (double) settings.linearGain, gainRate);
        mixes[(size_t) n] = mix = plainSmoothingStep (mix, (double) settings.mix, mixRate);
    }

    smoothedGain = settledInLanes (gain, (double) settings.linearGain, gainRate);
    smoothedMix = settledInLanes (mix, (double) settings.mix, mixRate);

    for (int c = 0; c < K; ++c)
    {
        const auto* sum = sums.data() + (size_t) c * maxFrames;
        auto* out = outputs[c];
        auto peak = 0.0f;

        for (int n = 0; n < numFrames; ++n)
        {
            const auto w = sum[n] * (float) gains[(size_t) n];
            const auto m = (float) mixes[(size_t) n];
            out[n] = w * m + (c < D ? (1.0f - m) * out[n] : 0.0f);
            peak = std::max (peak, std::abs (settings.peaksAfterMix ? out[n] : w));
        }

        peaks[(size_t) c].store (peak, std::memory_order_relaxed);
    }

    for (int c = K; c < numOutputs; ++c)
        std::fill_n (outputs[c], numFrames, 0.0f);

    // The levels the views show.
    for (int c = 0; c < maxChannels; ++c)
    {
        auto largest = 0.0f;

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
