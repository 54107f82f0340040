#include "FramePipeline.h"

#include "dsp/InputBound.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
constexpr double twoPi = 6.283185307179586;

// Room for a frame of the largest size still filling while the one before
// it waits to be read, the longest latency and a block on each side, so
// that only a frame thread far behind ever finds a FIFO full.
uint32_t fifoFramesFor (int largestSize) noexcept
{
    return (uint32_t) (2 * largestSize + 3 * FramePipeline::maxBlockSize + 8);
}

bool isPowerOfTwo (int n) noexcept
{
    return n > 0 && (n & (n - 1)) == 0;
}
} // namespace

//==============================================================================
double FramePipeline::hannWindow (int n, int size) noexcept
{
    return (1.0 - std::cos (((double) n + 0.5) * twoPi / (double) size)) * 0.5;
}

double FramePipeline::sineWindow (int n, int size) noexcept
{
    return std::sqrt ((1.0 - std::cos (((double) n + 1.0) * twoPi / (double) size)) * 0.5);
}

//==============================================================================
FramePipeline::FramePipeline (const Layout& layout, Step& s)
    : step (s),
      smallestOrder (juce::jlimit (2, 20, layout.smallestOrder)),
      largestOrder (juce::jlimit (smallestOrder, 20, layout.largestOrder)),
      numChannels (juce::jlimit (1, maxChannels, layout.channels)),
      inputFifo (fifoFramesFor (1 << largestOrder)),
      outputFifo (fifoFramesFor (1 << largestOrder)),
      spectrumCapacity (juce::jmax (0, layout.spectrumCapacity))
{
    for (const auto overlap : layout.overlaps)
        if (isPowerOfTwo (overlap) && overlap >= 2 && (1 << smallestOrder) / overlap >= 1)
            overlaps.push_back (overlap);

    if (overlaps.empty())
        overlaps.push_back (2);

    const auto layoutChannels = numChannels;
    const auto largestSize = 1 << largestOrder;

    for (int order = smallestOrder; order <= largestOrder; ++order)
    {
        const auto size = 1 << order;
        tablesReady.push_back (FFTRoutines::prepareTables (order, FFTRoutines::realTransforms) == FFTRoutines::tablesReady);

        auto& w = windows.emplace_back();
        w.analysis.resize ((size_t) size);

        for (int n = 0; n < size; ++n)
            w.analysis[(size_t) n] = (float) layout.analysisWindow (n, size);

        if (layout.synthesisWindow)
        {
            w.synthesis.resize ((size_t) size);

            for (int n = 0; n < size; ++n)
                w.synthesis[(size_t) n] = (float) layout.synthesisWindow (n, size);
        }
    }

    analysisFrames.resize ((size_t) layoutChannels);
    synthesisFrames.resize ((size_t) layoutChannels);
    cleanInput.resize ((size_t) layoutChannels);

    for (size_t c = 0; c < (size_t) layoutChannels; ++c)
    {
        analysisFrames[c].assign ((size_t) largestSize, 0.0f);
        synthesisFrames[c].assign ((size_t) largestSize, 0.0f);
        cleanInput[c].assign ((size_t) maxBlockSize, 0.0f);
        analysisPointers[c] = analysisFrames[c].data();
        synthesisPointers[c] = synthesisFrames[c].data();
    }

    for (auto& spectrum : spectra)
        spectrum.assign ((size_t) spectrumCapacity, 0.0f);

    inputFifo.setNumChannels ((uint32_t) layoutChannels);
    outputFifo.setNumChannels ((uint32_t) layoutChannels);

    // The initial geometry, or the nearest one the layout allows.
    auto initial = layout.initial;

    if (! isAllowed (initial))
        initial = { juce::jlimit (smallestOrder, largestOrder, initial.order), overlaps.front() };

    requested = encode (initial);
    restartStreams (initial, false);
    resynchronise();
}

bool FramePipeline::isAllowed (Geometry g) const noexcept
{
    return g.order >= smallestOrder && g.order <= largestOrder
           && tablesReady[(size_t) (g.order - smallestOrder)]
           && std::find (overlaps.begin(), overlaps.end(), g.overlap) != overlaps.end();
}

//==============================================================================
bool FramePipeline::requestGeometry (Geometry g) noexcept
{
    if (! isAllowed (g))
        return false;

    requested = encode (g);
    return true;
}

bool FramePipeline::requestFrameOrder (int order) noexcept
{
    // The overlap may be asked for on another thread at the same time.
    auto word = requested.load();

    for (;;)
    {
        const Geometry g { order, decode (word).overlap };

        if (! isAllowed (g))
            return false;

        if (requested.compare_exchange_weak (word, encode (g)))
            return true;
    }
}

bool FramePipeline::requestOverlap (int overlap) noexcept
{
    auto word = requested.load();

    for (;;)
    {
        const Geometry g { decode (word).order, overlap };

        if (! isAllowed (g))
            return false;

        if (requested.compare_exchange_weak (word, encode (g)))
            return true;
    }
}

int FramePipeline::latencyFor (int frameSize, int overlap, int hostBlockSize) noexcept
{
    // Blocks are processed at most maxBlockSize frames at a time, so that is
    // the longest stretch of output read at once.
    const auto block = juce::jlimit (0, maxBlockSize, hostBlockSize);
    const auto hop = frameSize / juce::jmax (1, overlap);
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

int FramePipeline::safeLatencyFor (int frameSize, int overlap, int hostBlockSize) noexcept
{
    return juce::jmax (frameSize, latencyFor (frameSize, overlap, hostBlockSize));
}

void FramePipeline::requestHostBlockSize (int blockSize) noexcept
{
    const auto g = getGeometry();

    if (irregularBlocks || latencyFor (g.size(), g.overlap, blockSize) == latencyFor (g.size(), g.overlap, hostBlockSize))
        return;

    hostBlockSize = blockSize;
    requestRestart();
}

//==============================================================================
void FramePipeline::prepare (double rate, int channels, int blockSize, int extra)
{
    sampleRate = rate > 0.0 && std::isfinite (rate) ? rate : 44100.0;
    numChannels = juce::jlimit (1, (int) analysisFrames.size(), channels);
    hostBlockSize = blockSize;
    extraLatency = juce::jlimit (0, maxBlockSize, extra);
    irregularBlocks = false;
    inputFifo.setNumChannels ((uint32_t) numChannels);
    outputFifo.setNumChannels ((uint32_t) numChannels);
    restartStreams (getRequestedGeometry(), true);
    streamState = streaming;
    resynchronise();
}

//==============================================================================
// Frame side.

FramePipeline::Frame FramePipeline::frameFor (Geometry g) noexcept
{
    Frame frame;
    frame.geometry = g;
    frame.channels = numChannels;
    frame.sampleRate = sampleRate;
    frame.spectra = analysisPointers.data();
    frame.output = synthesisPointers.data();
    frame.spectrum = spectra[(size_t) backSpectrum].data();
    return frame;
}

void FramePipeline::restartStreams (Geometry g, bool notify) noexcept
{
    // A request that comes while this runs is taken at a later block start.
    restartRequestsTaken = restartRequests.load();
    const auto size = g.size();
    const auto lead = size - g.hop();
    const auto delay = (irregularBlocks ? safeLatencyFor (size, g.overlap, hostBlockSize) : latencyFor (size, g.overlap, hostBlockSize)) + extraLatency;

    frameGeometry = g;
    inputFifo.readOverlap = (uint32_t) lead;
    outputFifo.writeOverlap = (uint32_t) lead;

    // All but a hop of silence before the input, so that its first samples
    // lie under as many frames as all later ones do; the output starts with
    // the rest of the latency in silence. Every sample then comes out
    // exactly that much later.
    inputFifo.reset (0, (uint32_t) lead);
    outputFifo.reset (0, (uint32_t) (delay - lead));

    if (notify)
    {
        const auto frame = frameFor (g);
        step.streamsRestarted (frame);
    }

    current = encode (g);

    if (latency.exchange (delay) != delay)
        latencyChanged = true;

    restarts.fetch_add (1, std::memory_order_release);
}

int FramePipeline::runFrames() noexcept
{
    if (! tryToRunFrames())
        return 0;

    int count = 0;

    for (;;)
    {
        // The audio side has let go of the FIFOs for a new geometry.
        if (streamState.load (std::memory_order_acquire) == parked)
        {
            restartStreams (getRequestedGeometry(), true);
            streamState.store (streaming, std::memory_order_release);
            break;
        }

        if (inputFifo.getNumReady() < (uint32_t) frameGeometry.size())
            break;

        processFrame();
        ++count;
    }

    stopRunningFrames();
    return count;
}

void FramePipeline::processFrame() noexcept
{
    const auto g = frameGeometry;
    const auto size = g.size();
    const auto& window = windows[(size_t) (g.order - smallestOrder)];
    const auto& synthesisWindow = window.synthesis.empty() ? window.analysis : window.synthesis;

    inputFifo.read (analysisPointers.data(), (uint32_t) size);

    for (int c = 0; c < numChannels; ++c)
    {
        juce::FloatVectorOperations::multiply (analysisPointers[(size_t) c], window.analysis.data(), size);
        FFTRoutines::realForward (analysisPointers[(size_t) c], g.order, 1);
    }

    auto frame = frameFor (g);
    step.processFrame (frame);

    for (int c = 0; c < numChannels; ++c)
    {
        FFTRoutines::realInverse (synthesisPointers[(size_t) c], g.order, 1);
        juce::FloatVectorOperations::multiply (synthesisPointers[(size_t) c], synthesisWindow.data(), size);
    }

    outputFifo.write (synthesisPointers.data(), (uint32_t) size);

    if (frame.spectrumSize > 0)
        publishSpectrum (juce::jmin (frame.spectrumSize, spectrumCapacity));
}

void FramePipeline::publishSpectrum (int size) noexcept
{
    spectrumSizes[(size_t) backSpectrum] = size;
    backSpectrum = middleSpectrum.exchange (backSpectrum | freshSpectrum) & 3;
}

//==============================================================================
// Audio side.

bool FramePipeline::startBlock (bool framesInline) noexcept
{
    audio.blockParked = audio.blockShort = false;
    auto state = streamState.load (std::memory_order_acquire);

    // Only this side parks running streams, and only the side running
    // frames lets parked ones run again, so neither overwrites the other.
    if (state == streaming && restartIsDue())
    {
        if (framesInline && tryToRunFrames())
        {
            restartStreams (getRequestedGeometry(), true);
            stopRunningFrames();
        }
        else
        {
            streamState.store (parked, std::memory_order_release);
            state = parked;
        }
    }
    else if (state == parked && framesInline && tryToRunFrames())
    {
        restartStreams (getRequestedGeometry(), true);
        streamState.store (streaming, std::memory_order_release);
        stopRunningFrames();
        state = streaming;
    }

    if (state == parked)
    {
        audio.blockParked = audio.blockShort = true;
        return false;
    }

    if (restarts.load (std::memory_order_acquire) != audio.restartsSeen)
        resynchronise();

    return true;
}

void FramePipeline::resynchronise() noexcept
{
    audio.restartsSeen = restarts.load (std::memory_order_acquire);
    audio.geometry = getGeometry();

    // What the first frames make of the silence before the input (a
    // spectral step may spread each frame over its whole length) is not
    // played.
    const auto delay = latency.load();
    audio.outputLead = delay - (audio.geometry.size() - audio.geometry.hop());
    audio.leadingSilence = delay;
    audio.framesToSkip = audio.silenceToInsert = 0;
    audio.written = audio.writtenBeforeBlock = audio.consumed = audio.owedInput = 0;
}

void FramePipeline::process (const float* const* inputs, float* const* outputs, int channels, int numSamples) noexcept
{
    channels = juce::jmin (channels, numChannels);

    if (numSamples <= 0 || channels <= 0)
        return;

    if (! startBlock (true))
    {
        for (int c = 0; c < channels; ++c)
            std::fill_n (outputs[c], numSamples, 0.0f);

        return;
    }

    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        const auto n = juce::jmin (maxBlockSize, numSamples - start);
        const float* in[maxChannels] = {};
        float* out[maxChannels] = {};

        for (int c = 0; c < channels; ++c)
        {
            in[c] = inputs[c] + start;
            out[c] = outputs[c] + start;
        }

        writeSamples (in, channels, n);
        runFrames();
        readSamples (out, channels, n, audio.written);
    }
}

void FramePipeline::writeInput (const float* const* inputs, int channels, int numSamples) noexcept
{
    channels = juce::jmin (channels, numChannels);

    if (numSamples <= 0 || channels <= 0 || ! startBlock (false))
        return;

    // Only frames of the input before this block are due when it reads.
    audio.writtenBeforeBlock = audio.written;

    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        const float* in[maxChannels] = {};

        for (int c = 0; c < channels; ++c)
            in[c] = inputs[c] + start;

        writeSamples (in, channels, juce::jmin (maxBlockSize, numSamples - start));
    }
}

void FramePipeline::readOutput (float* const* outputs, int channels, int numSamples) noexcept
{
    channels = juce::jmin (channels, numChannels);

    if (numSamples <= 0 || channels <= 0)
        return;

    if (audio.blockParked)
    {
        for (int c = 0; c < channels; ++c)
            std::fill_n (outputs[c], numSamples, 0.0f);

        return;
    }

    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        float* out[maxChannels] = {};

        for (int c = 0; c < channels; ++c)
            out[c] = outputs[c] + start;

        readSamples (out, channels, juce::jmin (maxBlockSize, numSamples - start), audio.writtenBeforeBlock);
    }
}

void FramePipeline::writeSamples (const float* const* inputs, int channels, int n) noexcept
{
    const float* clean[maxChannels] = {};

    for (int c = 0; c < numChannels; ++c)
    {
        auto* to = cleanInput[(size_t) c].data();

        if (c < channels)
        {
            const auto* from = inputs[c];

            for (int i = 0; i < n; ++i)
                to[i] = boundedInputSample (from[i]);
        }
        else
        {
            std::fill_n (to, n, 0.0f);
        }

        clean[c] = to;
    }

    // Input that found the FIFO full (a frame thread far behind) is owed as
    // silence before any later input, so that every sample keeps its place.
    if (audio.owedInput > 0)
        audio.owedInput -= inputFifo.writeConstant (0.0f, (uint32_t) juce::jmin (audio.owedInput, (int64_t) inputFifo.getNumFree()));

    if (audio.owedInput > 0)
        audio.owedInput += n;
    else
        audio.owedInput += n - (int64_t) inputFifo.write (clean, (uint32_t) n);

    audio.written += n;
    audio.blockShort = audio.blockShort || audio.owedInput > 0;
}

bool FramePipeline::framesWereDue (int64_t dueInput, int64_t outputPosition) const noexcept
{
    // The output the FIFO would hold had every frame of the due input run.
    const int64_t size = audio.geometry.size(), hop = audio.geometry.hop();
    const auto stream = size - hop + dueInput;
    const auto frames = stream >= size ? (stream - size) / hop + 1 : 0;
    return audio.outputLead + frames * hop >= outputPosition;
}

void FramePipeline::readSamples (float* const* outputs, int channels, int numSamples, int64_t dueInput) noexcept
{
    auto& a = audio;

    // Frames that an earlier block played as silence are dropped first.
    if (a.framesToSkip > 0)
    {
        const auto skipped = (int) outputFifo.skip ((uint32_t) a.framesToSkip);
        a.framesToSkip -= skipped;
        a.consumed += skipped;
    }

    // Silence that makes the latency longer comes before any frame.
    const auto silence = juce::jmin (a.silenceToInsert, numSamples);
    a.silenceToInsert -= silence;

    const auto wanted = numSamples - silence;
    const auto available = a.framesToSkip > 0 ? 0 : juce::jmin ((int) outputFifo.getNumReady(), wanted);

    if (available > 0)
    {
        float* from[maxChannels] = {};

        for (int c = 0; c < channels; ++c)
            from[c] = outputs[c] + silence;

        outputFifo.read (from, (uint32_t) available);
        a.consumed += available;
    }

    for (int c = 0; c < channels; ++c)
    {
        std::fill (outputs[c], outputs[c] + silence, 0.0f);
        std::fill (outputs[c] + silence + available, outputs[c] + numSamples, 0.0f);
    }

    const auto muted = juce::jmin (a.leadingSilence, numSamples);
    a.leadingSilence -= muted;

    for (int c = 0; c < channels; ++c)
        std::fill (outputs[c], outputs[c] + muted, 0.0f);

    const auto missing = wanted - available;

    if (missing <= 0)
        return;

    a.blockShort = true;

    // Frames that were due and had not run (a late frame thread) are
    // skipped when they come, so the delay stays as reported.
    if (irregularBlocks || framesWereDue (dueInput, a.consumed + missing))
    {
        a.framesToSkip += missing;
        return;
    }

    // A block ended between hops: the host's blocks are not all of the
    // prepared size. From now on the streams run a whole frame late, which
    // no block end can outrun; the missing frames are owed against the
    // longer delay.
    irregularBlocks = true;
    const auto longer = safeLatencyFor (a.geometry.size(), a.geometry.overlap, hostBlockSize) + extraLatency;
    const auto owed = missing - (longer - latency.exchange (longer));
    latencyChanged = true;

    if (owed > 0)
        a.framesToSkip += owed;
    else
        a.silenceToInsert -= owed;
}

//==============================================================================
int FramePipeline::readSpectrum (float* destination, int capacity) noexcept
{
    if ((middleSpectrum.load() & freshSpectrum) != 0)
        frontSpectrum = middleSpectrum.exchange (frontSpectrum) & 3;

    const auto size = spectrumSizes[(size_t) frontSpectrum];
    std::copy_n (spectra[(size_t) frontSpectrum].begin(), juce::jlimit (0, size, capacity), destination);
    return size;
}
