/*
 * Turns a block of input into placed grains blended with the dry signal. The input is copied
 * aside, written into a ring and read back by the grain engine; the voices that sounded are then
 * gathered, given gains per speaker and mixed in one pass. A new ring passes from prepare to
 * process through one atomic pointer and the old one returns through another, so the audio thread
 * neither allocates nor frees it. Smoothed gains are stored by voice number and carry over from
 * block to block, while the gathered rows are rebuilt each time.
 */
#include "GrainSignalPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

GrainSignalPath::GrainSignalPath (GrainManager& m)
    : manager (m),
      dry ((size_t) maxChannels * GrainManager::maxFrames, 0.0f),
      tiles ((size_t) GrainManager::numVoices * GrainManager::maxFrames, 0.0f),
      sums ((size_t) maxChannels * GrainManager::maxFrames, 0.0f)
{
    static_assert (GrainManager::numVoices <= RenderKernels::maxMixSources);

    // One allocation is cut into a row of maxFrames per channel.
    for (int k = 0; k < maxChannels; ++k)
        dryPointers[(size_t) k] = dry.data() + (size_t) k * GrainManager::maxFrames;

    // 0.99^(n+1), computed as the per-sample recurrence would leave it.
    auto d = 1.0f;

    for (auto& x : decay)
        x = (d *= 0.99f);
}

GrainSignalPath::~GrainSignalPath()
{
    // A history sits in just one of these three places, so each is freed once. No block may be
    // running by now.
    delete pending.exchange (nullptr);
    delete retired.exchange (nullptr);
    delete history;
}

void GrainSignalPath::prepare (double sampleRate, int inputs)
{
    // Emptying this place also lets the audio thread take the next history, which it does only
    // while nothing waits here.
    delete retired.exchange (nullptr);

    // At 44100 Hz this is 1764000 samples per channel.
    const auto length = (int64_t) std::trunc (40.0 * std::max (1.0, sampleRate));
    const auto channels = std::clamp (inputs, 0, maxInputs);

    // A held sound survives a prepare that keeps the size.
    const auto* newest = pending.load();

    // With nothing pending, the size last made stands for the history the audio thread has taken;
    // its length is 0 until the first one is made.
    if (newest == nullptr)
        newest = preparedShape.length > 0 ? &preparedShape : nullptr;

    if (newest != nullptr && newest->length == length && newest->channels == channels)
        return;

    auto* h = new History();
    h->length = length;
    h->channels = channels;
    h->samples.resize ((size_t) channels);

    for (int c = 0; c < channels; ++c)
    {
        h->samples[(size_t) c].assign ((size_t) length, 0.0f);
        h->pointers[(size_t) c] = h->samples[(size_t) c].data();
    }

    preparedShape.length = length;
    preparedShape.channels = channels;
    // Draws use this length to keep slowed grains from running past the oldest sample.
    manager.settings.historyLength = length;
    // Published only once it is completely built. What comes back is an earlier history that no
    // block took, so it can be freed here.
    delete pending.exchange (h);
}

void GrainSignalPath::process (const float* const* inputs, float* const* outputs, int numFrames, const Block& block, Random15& random) noexcept
{
    numFrames = std::clamp (numFrames, 0, GrainManager::maxFrames);
    const auto numInputs = std::clamp (block.numInputs, 0, maxChannels);
    const auto numOutputs = std::clamp (block.numOutputs, 0, maxChannels);

    // Swapping while an old history still waits would overwrite its only pointer, so the new one
    // stays pending until prepare has emptied the place.
    if (retired.load() == nullptr)
    {
        if (auto* taken = pending.exchange (nullptr))
        {
            retired.store (history);
            history = taken;
            historyLength = taken->length;
            // The position is advanced before each write, so the first sample lands at index 1.
            writePosition = 0;
        }
    }

    // The exchange takes a request once. The history and the hold weight are left alone, and the
    // grains' gains glide up again from 0.
    if (resetRequested.exchange (false))
    {
        for (auto& s : smoothed)
            s.fill (0.0f);

        for (auto& p : peaks)
            p = 0.0f;
    }

    // The inputs first: the outputs may be the same channels.
    for (int k = 0; k < numInputs; ++k)
        std::copy_n (inputs[k], numFrames, dryPointers[(size_t) k]);

    // Limited by the smallest of the three: 2 sources with 6 inputs and 6 history channels record
    // 2. Without a history the engine gets no channels and its grains are silent.
    const auto recorded = history != nullptr ? std::min ({ block.numSources, numInputs, history->channels }) : 0;
    manager.beginBlock (history != nullptr ? history->pointers.data() : nullptr, std::max (0, recorded), historyLength, random);

    // The block's input into the history first; the grains then read
    // behind (or at) each sample's write position.
    const auto firstWritePosition = historyLength > 0 ? (writePosition + 1) % historyLength : 0;

    if (historyLength > 0 && (block.hold ? holdWeight <= 0.0f : holdWeight >= 1.0f))
    {
        // Recording (each sample 1 × its input) or frozen (nothing written):
        // whole runs up to the history's end.
        for (int s = 0; s < numFrames;)
        {
            const auto w = writePosition + 1 == historyLength ? 0 : writePosition + 1;
            // Ends at the ring's edge: with length 1000, position 997 and 64 frames, 2 samples go
            // to 998 and 999 and the next turn writes 62 from index 0.
            const auto count = (int) std::min<int64_t> (numFrames - s, historyLength - w);

            if (! block.hold)
                for (int j = 0; j < recorded; ++j)
                    std::copy_n (dryPointers[(size_t) j] + s, count, history->samples[(size_t) j].data() + w);

            // Moves on during a hold too, so grains keep travelling through the frozen sound.
            writePosition = w + count - 1;
            s += count;
        }
    }
    else if (historyLength > 0)
    {
        for (int s = 0; s < numFrames; ++s)
        {
            writePosition = writePosition + 1 == historyLength ? 0 : writePosition + 1;
            const auto w = (size_t) writePosition;
            auto mixIn = false;

            if (block.hold && holdWeight > 0.0f)
            {
                // The fade takes 10000 samples, about 0.23 s at 44100 Hz. The bounds absorb the
                // rounding of the repeated sums, so the weight ends at exactly 0 or 1 and the
                // faster branch takes over in the next block.
                holdWeight = std::max (0.0f, holdWeight - 1.0f / (float) holdFadeSamples);
                mixIn = true;
            }
            else if (! block.hold && holdWeight < 1.0f)
            {
                holdWeight = std::min (1.0f, holdWeight + 1.0f / (float) holdFadeSamples);
                mixIn = true;
            }

            for (int j = 0; j < recorded; ++j)
            {
                auto& h = history->samples[(size_t) j][w];
                const auto x = dryPointers[(size_t) j][s];

                // At weight 0.25 the cell keeps three quarters of its old sound. Once a fade to
                // hold is complete neither case applies and the cell stays as it is.
                if (mixIn)
                    h = (1.0f - holdWeight) * h + holdWeight * x;
                else if (holdWeight > 0.0f)
                    h = holdWeight * x;
            }
        }
    }

    // Takes the position computed before the recording loop, since writePosition now stands at the
    // block's last sample.
    manager.renderBlock (firstWritePosition, numFrames);
    manager.endBlock();

    // The grains that sounded in this block, placed once per block.
    const auto speakers = block.layout != nullptr ? std::min (block.layout->getCount(), maxChannels) : 0;
    const auto placed = std::min (numOutputs, speakers);
    const auto dryChannels = std::min (numOutputs, numInputs);
    panner.setNumSpeakers (speakers);
    auto numActive = 0;

    for (int v = 0; v < GrainManager::numVoices; ++v)
    {
        if (! manager.voiceWroteAudio (v))
            continue;

        activeRecords[(size_t) numActive] = manager.getRecord (v);
        // Row i of the gathered arrays belongs to voice activeVoices[i], and the row of a given
        // voice can differ from block to block.
        activeVoices[(size_t) numActive++] = v;
    }

    // Without a layout the speaker count is 0, so the layout is not dereferenced here.
    if (speakers > 0)
        panner.computeGainsOfSources (targets[0].data(), maxChannels, block.layout->speakers, speakers, activeRecords.data(), numActive, block.spread, 1.0f);

    // Rows are reused by other voices, so the columns past the last speaker are cleared of older
    // gains.
    for (int i = 0; i < numActive; ++i)
        std::fill (targets[(size_t) i].begin() + std::max (0, speakers), targets[(size_t) i].end(), 0.0f);

    for (int k = 0; k < maxChannels; ++k)
    {
        auto largest = 0.0f;

        for (int i = 0; i < numActive && k < speakers; ++i)
            largest = std::max (largest, targets[(size_t) i][(size_t) k] * targets[(size_t) i][(size_t) k]);

        displayGains[(size_t) k] = std::sqrt (largest);
    }

    for (int c = 0; c < numOutputs; ++c)
    {
        // Reads the copy made at the start, because writing one output may already have
        // overwritten another channel's input.
        if (c < dryChannels)
            std::copy_n (dryPointers[(size_t) c], numFrames, outputs[c]);
        else
            std::fill_n (outputs[c], numFrames, 0.0f);
    }

    // The per-sample smoothing of each grain's gains, g += (t − g) · 0.01,
    // in closed form: g[n] = t + (g₀ − t) · 0.99^(n+1). The smoothed output
    // gain and mix are one recurrence each, shared by every grain.
    for (int s = 0; s < numFrames; ++s)
    {
        // Both start at 0, so the first blocks fade in; the mix settles about ten times as fast as
        // the gain.
        smoothedGain += (block.linearGain - smoothedGain) * 0.001f;
        smoothedMix += (block.mix - smoothedMix) * 0.01f;
        gainRun[(size_t) s] = smoothedGain;
        mixRun[(size_t) s] = smoothedMix;
    }

    // Every grain's gains glide from where they were towards this block's
    // targets: the spatial renderers' mix of many sources into many speakers.
    constexpr auto tileFrames = RenderKernels::tileFrames;
    const auto tileStride = (size_t) numActive * tileFrames;

    // Tile by tile, so that the tiles are written in order.
    for (int s0 = 0; s0 < numFrames; s0 += tileFrames)
    {
        // Tiles are grouped by time, then by voice: voice row i in tile t begins at (t * numActive
        // + i) * tileFrames.
        auto* tile = tiles.data() + (size_t) (s0 / tileFrames) * tileStride;
        const auto count = std::min (tileFrames, numFrames - s0);

        for (int i = 0; i < numActive; ++i, tile += tileFrames)
        {
            const auto* voice = manager.getVoiceOutput (activeVoices[(size_t) i]) + s0;

            if (count == tileFrames)
            {
                std::memcpy (tile, voice, tileFrames * sizeof (float));
            }
            else
            {
                // A short last tile is padded with zeros, since it would otherwise still hold
                // samples of an earlier block.
                std::copy_n (voice, count, tile);
                std::fill (tile + count, tile + tileFrames, 0.0f);
            }
        }
    }

    // The starting distance g₀ − t. From gain 0 to target 0.5 it is -0.5, and after 64 frames,
    // with 0.99^64 near 0.526, the gain has reached about 0.237.
    for (int i = 0; i < numActive; ++i)
        for (int k = 0; k < placed; ++k)
            differences[(size_t) i][(size_t) k] = smoothed[(size_t) activeVoices[(size_t) i]][(size_t) k] - targets[(size_t) i][(size_t) k];

    RenderKernels::SpeakerMix mix;
    mix.tiles = tiles.data();
    mix.targets = targets[0].data();
    mix.differences = differences[0].data();
    mix.coefficientStride = maxChannels;
    mix.decay = decay.data();
    mix.sums = sums.data();
    mix.sumStride = GrainManager::maxFrames;
    mix.numSources = numActive;
    mix.numSpeakers = placed;
    mix.numFrames = numFrames;
    kernels.mixSpeakers (mix);

    // An empty block would index -1, hence the bound; no voice is flagged in such a block, so no
    // gain moves.
    const auto last = decay[(size_t) std::max (0, numFrames - 1)];

    for (int i = 0; i < numActive; ++i)
        for (int k = 0; k < placed; ++k)
            smoothed[(size_t) activeVoices[(size_t) i]][(size_t) k] = targets[(size_t) i][(size_t) k] + differences[(size_t) i][(size_t) k] * last;

    for (int k = 0; k < placed; ++k)
    {
        const auto peak = kernels.mixOutput (sums.data() + (size_t) k * GrainManager::maxFrames, gainRun.data(), mixRun.data(), outputs[k], numFrames, k < dryChannels, true);
        auto p = peaks[(size_t) k].load();

        // takePeak may put 0 here between the load and the exchange. A failed exchange refreshes p
        // and the comparison is made again, so a larger peak is never replaced by a smaller one.
        while (peak > p && ! peaks[(size_t) k].compare_exchange_weak (p, peak))
        {
        }
    }

    // Outputs without a speaker end up silent, even where dry input was copied above: with 8
    // outputs and 6 speakers, the last two.
    for (int c = placed; c < numOutputs; ++c)
        std::fill_n (outputs[c], numFrames, 0.0f);
}
