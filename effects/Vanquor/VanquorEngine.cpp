#include "VanquorEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
// Four frames overlap, and the squares of their Hann windows sum to 1.5.
constexpr double overlapSum = 1.5;
} // namespace

//==============================================================================
VanquorEngine::VanquorEngine()
{
    for (int i = 0; i < numOrders; ++i)
    {
        const auto order = smallestOrder + i;
        const auto size = 1 << order;
        tablesReady[(size_t) i] = FFTRoutines::prepareTables (order, FFTRoutines::realTransforms) == FFTRoutines::tablesReady;

        // A Hann window sampled at half-sample offsets, for analysis and,
        // scaled by the overlap sum, for synthesis.
        auto& w = windows[(size_t) i];
        w.analysis.resize ((size_t) size);
        w.synthesis.resize ((size_t) size);

        for (int n = 0; n < size; ++n)
        {
            const auto h = (1.0 - std::cos (((double) n + 0.5) * 2.0 * juce::MathConstants<double>::pi / (double) size)) * 0.5;
            w.analysis[(size_t) n] = (float) h;
            w.synthesis[(size_t) n] = (float) (h / overlapSum);
        }
    }

    for (int c = 0; c < maxChannels; ++c)
    {
        analysisFrames[(size_t) c].assign (maxFrameSize, 0.0f);
        synthesisFrames[(size_t) c].assign (maxFrameSize, 0.0f);
        cleanInput[(size_t) c].assign (maxBlockSize, 0.0f);
    }

    for (auto& s : spectra)
        s.assign (maxBins, 0.0f);

    inputFifo.setNumChannels (maxChannels);
    outputFifo.setNumChannels (maxChannels);
    restartStreams (requestedOrder);
}

//==============================================================================
void VanquorEngine::requestFrameOrder (int order) noexcept
{
    if (order >= smallestOrder && order <= largestOrder && tablesReady[(size_t) (order - smallestOrder)])
        requestedOrder = order;
}

void VanquorEngine::setTransposition (float ratio, float hertz) noexcept
{
    scaleRatio = ratio;
    shiftHz = hertz;
}

int VanquorEngine::latencyFor (int frameSize, int hostBlockSize) noexcept
{
    // Sub-blocks are at most maxBlockSize long, so that is the longest
    // stretch of output read at once.
    const auto block = juce::jlimit (0, maxBlockSize, hostBlockSize);
    const auto hop = frameSize / 4;
    int frames;

    if (frameSize < block)
        frames = block;
    else if (hop >= block)
        frames = frameSize - block;
    else
        frames = frameSize;

    // Blocks that end between hops leave that much of a hop unpublished.
    const auto boundaryStep = std::gcd (juce::jmax (0, hostBlockSize), hop);
    return juce::jmax (frames, frameSize - boundaryStep);
}

int VanquorEngine::safeLatencyFor (int frameSize, int hostBlockSize) noexcept
{
    return juce::jmax (frameSize, latencyFor (frameSize, hostBlockSize));
}

//==============================================================================
void VanquorEngine::prepare (double rate, int channels, int blockSize)
{
    sampleRate = rate > 0.0 && std::isfinite (rate) ? rate : 44100.0;
    numChannels = juce::jlimit (1, maxChannels, channels);
    hostBlockSize = blockSize;
    irregularBlocks = false;
    inputFifo.setNumChannels ((uint32_t) numChannels);
    outputFifo.setNumChannels ((uint32_t) numChannels);
    restartStreams (requestedOrder);
}

void VanquorEngine::restartStreams (int order) noexcept
{
    const auto size = 1 << order;
    const auto bins = size / 2;
    const auto delay = irregularBlocks ? safeLatencyFor (size, hostBlockSize) : latencyFor (size, hostBlockSize);

    frameOrder = order;
    inputFifo.readOverlap = (uint32_t) (size * 3 / 4);
    outputFifo.writeOverlap = (uint32_t) (size * 3 / 4);
    // Three quarters of a frame of silence before the input, so that its
    // first samples lie under four frames as all later ones do; the output
    // starts with the rest of the latency in silence. Every sample then
    // comes out exactly that much later.
    const auto lead = size * 3 / 4;
    inputFifo.reset (0, (uint32_t) lead);
    outputFifo.reset (0, (uint32_t) (delay - lead));
    framesToSkip = silenceToInsert = 0;

    // What the first frames make of the silence before the input (the wet
    // path spreads each frame over its whole length) is not played.
    leadingSilence = delay;

    for (auto& channel : channelSpectra)
        channel.clear (bins);

    phaseResetPending = true;

    if (latency.exchange (delay) != delay)
        latencyChanged = true;
}

//==============================================================================
void VanquorEngine::process (const float* const* inputs, float* const* outputs, int channels, int numSamples, bool bypassed) noexcept
{
    channels = juce::jmin (channels, numChannels);

    if (numSamples <= 0 || channels <= 0)
        return;

    if (const auto order = requestedOrder.load(); order != frameOrder.load())
        restartStreams (order);

    if (identityTransposition.load() || phaseResetRequested.exchange (false))
        phaseResetPending = true;

    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        const auto n = juce::jmin (maxBlockSize, numSamples - start);
        const float* clean[maxChannels] = {};

        for (int c = 0; c < channels; ++c)
        {
            auto* to = cleanInput[(size_t) c].data();
            const auto* from = inputs[c] + start;

            for (int i = 0; i < n; ++i)
                to[i] = std::abs (from[i]) <= inputLimit ? from[i] : 0.0f;

            clean[c] = to;
        }

        inputFifo.write (clean, (uint32_t) n);

        const auto size = (uint32_t) getFrameSize();

        while (inputFifo.getNumReady() >= size)
            processFrame (channels, bypassed);

        float* out[maxChannels] = {};

        for (int c = 0; c < channels; ++c)
            out[c] = outputs[c] + start;

        readOutput (out, channels, n);
    }
}

void VanquorEngine::processFrame (int channels, bool bypassed) noexcept
{
    const auto order = frameOrder.load();
    const auto size = 1 << order;
    const auto& window = windows[(size_t) (order - smallestOrder)];
    float* frames[maxChannels] = { analysisFrames[0].data(), analysisFrames[1].data() };

    inputFifo.read (frames, (uint32_t) size);

    PhaseVocoderChannel::Settings settings;
    settings.binWidth = (float) (sampleRate / size);
    settings.ratio = scaleRatio.load();
    settings.shiftHz = shiftHz.load();
    settings.wet = bypassed ? 0.0f : juce::jlimit (0.0f, 1.0f, wetShare.load());
    settings.dry = 1.0f - settings.wet;
    settings.resetPhases = phaseResetPending;

    for (int c = 0; c < channels; ++c)
    {
        auto* frame = frames[c];
        juce::FloatVectorOperations::multiply (frame, window.analysis.data(), size);
        FFTRoutines::realForward (frame, order, 1);
        channelSpectra[(size_t) c].process (frame, synthesisFrames[(size_t) c].data(), size / 2, settings, spectralWork, spectra[(size_t) backSpectrum].data());
    }

    phaseResetPending = false;

    float* outputs[maxChannels] = { synthesisFrames[0].data(), synthesisFrames[1].data() };

    for (int c = 0; c < channels; ++c)
    {
        FFTRoutines::realInverse (outputs[c], order, 1);
        juce::FloatVectorOperations::multiply (outputs[c], window.synthesis.data(), size);
    }

    outputFifo.write (outputs, (uint32_t) size);
    publishSpectrum (size / 2);
}

void VanquorEngine::readOutput (float* const* outputs, int channels, int numSamples) noexcept
{
    // Frames that an earlier block played as silence are dropped first.
    if (framesToSkip > 0)
        framesToSkip -= (int) outputFifo.skip ((uint32_t) framesToSkip);

    // Silence that makes the latency longer comes before any frame.
    const auto silence = juce::jmin (silenceToInsert, numSamples);
    silenceToInsert -= silence;

    const auto wanted = numSamples - silence;
    const auto available = framesToSkip > 0 ? 0 : juce::jmin ((int) outputFifo.getNumReady(), wanted);

    if (available > 0)
    {
        float* from[maxChannels] = {};

        for (int c = 0; c < channels; ++c)
            from[c] = outputs[c] + silence;

        outputFifo.read (from, (uint32_t) available);
    }

    for (int c = 0; c < channels; ++c)
    {
        std::fill (outputs[c], outputs[c] + silence, 0.0f);
        std::fill (outputs[c] + silence + available, outputs[c] + numSamples, 0.0f);
    }

    const auto muted = juce::jmin (leadingSilence, numSamples);
    leadingSilence -= muted;

    for (int c = 0; c < channels; ++c)
        std::fill (outputs[c], outputs[c] + muted, 0.0f);

    const auto missing = wanted - available;

    if (missing <= 0)
        return;

    if (irregularBlocks)
    {
        framesToSkip += missing;
        return;
    }

    // A block ended between hops: the host's blocks are not all of the
    // prepared size. From now on the streams run a whole frame late, which
    // no block end can outrun; the missing frames are owed against the
    // longer delay.
    irregularBlocks = true;
    const auto longer = safeLatencyFor (getFrameSize(), hostBlockSize);
    const auto owed = missing - (longer - latency.exchange (longer));
    latencyChanged = true;

    if (owed > 0)
        framesToSkip += owed;
    else
        silenceToInsert -= owed;
}

//==============================================================================
void VanquorEngine::publishSpectrum (int bins) noexcept
{
    spectrumBins[(size_t) backSpectrum] = bins;
    backSpectrum = middleSpectrum.exchange (backSpectrum | freshSpectrum) & 3;
}

int VanquorEngine::readSpectrum (float* destination, int capacity) noexcept
{
    if ((middleSpectrum.load() & freshSpectrum) != 0)
        frontSpectrum = middleSpectrum.exchange (frontSpectrum) & 3;

    const auto bins = spectrumBins[(size_t) frontSpectrum];
    std::copy_n (spectra[(size_t) frontSpectrum].begin(), juce::jlimit (0, bins, capacity), destination);
    return bins;
}
