/*
 * Scales spectra by band gains and channel levels and measures what comes out. The setters turn
 * normalised values into linear gains held in relaxed atomics; process() notes the bypass state
 * and hands the block to the pipeline, which calls back into processFrame(). That step writes the
 * scaled bins and leaves the largest power of each band in the frame's spectrum, from where
 * readBandLevels() fetches it through the pipeline. prepare() must not overlap a block, since it
 * rewrites the band edges that the frames read without a lock.
 */
#include "SefrinEngine.h"

#include <algorithm>

#include <juce_core/juce_core.h>

//==============================================================================
FramePipeline::Layout SefrinEngine::makeLayout (int channels)
{
    FramePipeline::Layout layout;
    layout.smallestOrder = layout.largestOrder = SefrinParams::frameOrder;
    layout.overlaps = { overlap };
    layout.initial = { SefrinParams::frameOrder, overlap };

    // Its squares at a hop of N/2 sum to 1: no scaling on the way back.
    layout.analysisWindow = FramePipeline::sineWindow;
    layout.channels = channels;
    // Room for one maximum per band and channel, which is what processFrame() writes, not for the
    // bins themselves.
    layout.spectrumCapacity = channels * numBands;
    return layout;
}

SefrinEngine::SefrinEngine (int channels)
    : layoutChannels (juce::jlimit (1, maxChannels, channels)),
      edges (SefrinParams::bandEdgesFor (44100.0)),
      pipeline (makeLayout (layoutChannels), *this)
{
    for (auto& gain : bandGains)
        gain = 1.0f;

    for (auto& gain : levelGains)
        gain = 1.0f;
}

//==============================================================================
void SefrinEngine::setBandGain (int band, float value) noexcept
{
    // The index runs on through the channels: band 35 is band 4 of channel 1, and an engine made
    // for one channel ignores it, as its limit is 31.
    if (band >= 0 && band < layoutChannels * numBands)
        bandGains[(size_t) band].store (SefrinParams::bandValueToGain (value), std::memory_order_relaxed);
}

void SefrinEngine::setLevel (int channel, float value) noexcept
{
    if (channel >= 0 && channel < layoutChannels)
        levelGains[(size_t) channel].store (SefrinParams::levelValueToGain (value), std::memory_order_relaxed);
}

float SefrinEngine::getBandGain (int band) const noexcept
{
    return band >= 0 && band < layoutChannels * numBands ? bandGains[(size_t) band].load (std::memory_order_relaxed) : 0.0f;
}

float SefrinEngine::getLevelGain (int channel) const noexcept
{
    return channel >= 0 && channel < layoutChannels ? levelGains[(size_t) channel].load (std::memory_order_relaxed) : 0.0f;
}

//==============================================================================
void SefrinEngine::prepare (double sampleRate, int numChannels, int hostBlockSize)
{
    edges = SefrinParams::bandEdgesFor (sampleRate);
    pipeline.prepare (sampleRate, juce::jlimit (1, layoutChannels, numChannels), hostBlockSize);
}

//==============================================================================
void SefrinEngine::process (const float* const* inputs, float* const* outputs, int channels, int numSamples, bool bypassed) noexcept
{
    // Set before the pipeline runs, since processFrame() reads it inside that call. A frame thus
    // follows the block that completes it, even where its samples came in earlier.
    bypassedBlock = bypassed;
    pipeline.process (inputs, outputs, channels, numSamples);
}

void SefrinEngine::processInPlace (float* const* buffer, int bufferChannels, int channels, int numSamples, bool bypassed) noexcept
{
    if (numSamples <= 0)
        return;

    // With a buffer of 2 channels, 1 asked for runs channel 0 and clears channel 1 below; 3 asked
    // for gives 0 here, so both are cleared.
    const auto processed = channels > 0 && channels <= bufferChannels ? channels : 0;

    if (processed > 0)
        process (buffer, buffer, processed, numSamples, bypassed);

    // Channels beyond the layout's outputs would keep what the host left there.
    for (int c = processed; c < bufferChannels; ++c)
        std::fill (buffer[c], buffer[c] + numSamples, 0.0f);
}

bool SefrinEngine::takeLatencyChange (int& samples) noexcept
{
    // This call takes the flag; where it is not set, samples keeps its value.
    if (! takeLatencyChange())
        return false;

    samples = getLatency();
    return true;
}

void SefrinEngine::processFrame (FramePipeline::Frame& frame) noexcept
{
    // One copy of every gain for the whole frame.
    std::array<float, maxBandGains> gains;
    std::array<float, maxChannels> levels;

    for (size_t b = 0; b < (size_t) (frame.channels * numBands); ++b)
        gains[b] = bypassedBlock ? 1.0f : bandGains[b].load (std::memory_order_relaxed);

    for (size_t c = 0; c < (size_t) frame.channels; ++c)
        levels[c] = levelGains[c].load (std::memory_order_relaxed);

    for (int c = 0; c < frame.channels; ++c)
    {
        const auto* in = frame.spectra[c];
        auto* out = frame.output[c];
        auto* maxima = frame.spectrum + c * numBands;
        int begin = 0;

        // The edges cover every bin below N/2 once; a pair of words is a bin,
        // and the first pair (DC, Nyquist) is bin 0.
        for (int j = 0; j < numBands; ++j)
        {
            const auto end = edges[(size_t) j];
            const auto gain = gains[(size_t) (c * numBands + j)] * levels[(size_t) c];
            float largest = 0.0f;

            // A band from bin 5 up to edge 7 covers the floats 10 to 13. One with equal edges runs
            // no step and keeps the maximum 0.
            for (int k = 2 * begin; k < 2 * end; k += 2)
            {
                const auto re = in[k] * gain, im = in[k + 1] * gain;
                out[k] = re;
                out[k + 1] = im;
                // Power after gain and level, so the meters follow the output. In bin 0 it is the
                // sum of the DC and Nyquist squares.
                largest = std::max (largest, re * re + im * im);
            }

            maxima[j] = largest;
            begin = end;
        }
    }

    // A channel that is not prepared reads as silence.
    std::fill (frame.spectrum + frame.channels * numBands, frame.spectrum + layoutChannels * numBands, 0.0f);
    frame.spectrumSize = layoutChannels * numBands;
}

//==============================================================================
void SefrinEngine::readBandLevels (float* levels, int numChannels) noexcept
{
    const auto wanted = juce::jlimit (0, maxChannels, numChannels) * numBands;
    // Entries past what was read count as a maximum of 0, so the caller's array is filled in full:
    // 62 values for two channels, even from a one-channel engine.
    const auto size = juce::jlimit (0, wanted, pipeline.readSpectrum (bandMaxima.data(), (int) bandMaxima.size()));

    for (int i = 0; i < wanted; ++i)
        levels[i] = SefrinParams::bandMaximumToMeterLevel (i < size ? bandMaxima[(size_t) i] : 0.0f);
}
