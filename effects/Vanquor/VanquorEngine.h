#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "FFTRoutines.h"
#include "PhaseVocoderChannel.h"
#include "dsp/MultiChannelFifo.h"

/*  The signal path of the spectral transposer: a phase vocoder that cuts its
    input into Hann-windowed frames of N samples (N = 256 to 8192) with a hop
    of N/4, measures the true frequency of every bin from its phase advance,
    moves each bin's energy to the bin nearest to frequency × ratio + offset
    (the loudest source wins a target), resynthesises with accumulated
    phases, mixes the result with the analysed spectrum and overlap-adds the
    frames back into a signal. The overlap-add is scaled so that the dry
    path gives the input back exactly, delayed by the reported latency.

    Three sides meet here. The setter side (ratio, offset, wet share, the
    identity flag, phase-reset and frame-size requests) is written on any
    thread, each value a single atomic word; the audio side reads them once
    per block. A frame-size request is taken by the audio side at the start
    of a block, from the windows and tables that the constructor prepared for
    every size: the streams restart silent, nothing waits and nothing is
    allocated. The display side (the message thread) reads the newest output
    power spectrum from a triple buffer that the audio side publishes after
    each frame, so neither side ever sees a spectrum being written.

    Latency: the output runs a fixed number of samples behind the input,
    set when the streams restart, so that every block is read whole. It is
    the frame size less the host's block size where a quarter frame holds a
    whole block, else the frame size (or the block size when that is larger),
    and never less than the frame size minus the largest power of two
    dividing both the block size and the hop, which blocks of odd sizes
    need. A block that finds too few frames (a host block shorter than the
    one prepared, ending between hops) plays the missing ones as silence,
    and from then on the streams run at least a whole frame late, which no
    block end can outrun, until the next preparation.
*/
class VanquorEngine
{
public:
    static constexpr int smallestOrder = 8, largestOrder = 13;
    static constexpr int numOrders = largestOrder - smallestOrder + 1;
    static constexpr int maxFrameSize = 1 << largestOrder;
    static constexpr int maxBins = maxFrameSize / 2;
    static_assert (maxBins <= PhaseVocoderChannel::maxBins);
    static constexpr int maxChannels = 2;
    static constexpr int maxBlockSize = 2048;
    static constexpr int fifoFrames = 16392;

    /** Input samples beyond this, and non-finite ones, are taken as silence:
        they would stay in the phase state for good. */
    static constexpr float inputLimit = 1.0e6f;

    /** The windows and FFT tables of every frame size, the streams at
        N = 2048, 2 channels, 44.1 kHz. Not real-time safe. */
    VanquorEngine();

    //==============================================================================
    // Setter side: any thread.

    /** The frame size 2^order (8 … 13) that the next block takes; other
        orders, and sizes whose tables could not be made, are ignored. */
    void requestFrameOrder (int order) noexcept;
    int getRequestedFrameOrder() const noexcept { return requestedOrder.load(); }

    void setTransposition (float ratio, float shiftHz) noexcept;
    void setWetShare (float wet) noexcept { wetShare = wet; }

    /** While set (no transposition and no offset), the first frame of every
        block takes its phases from the analysis. */
    void setIdentity (bool identity) noexcept { identityTransposition = identity; }

    /** The next frame takes its synthesis phases from the analysis. */
    void requestPhaseReset() noexcept { phaseResetRequested = true; }

    /** The frame size and order of the streams, and their latency. */
    int getFrameOrder() const noexcept { return frameOrder.load(); }
    int getFrameSize() const noexcept { return 1 << frameOrder.load(); }
    int getLatency() const noexcept { return latency.load(); }

    /** True once after the streams restarted with another latency. */
    bool takeLatencyChange() noexcept { return latencyChanged.exchange (false); }

    /** The latency of frames of N samples for host blocks of the given size
        (0 or less when it is not known). */
    static int latencyFor (int frameSize, int hostBlockSize) noexcept;

    /** The latency once blocks of other sizes came: at least the frame size. */
    static int safeLatencyFor (int frameSize, int hostBlockSize) noexcept;

    //==============================================================================
    // Preparation: the message thread, while no block runs.

    /** Channels (1 or 2), the sample rate and the host's block size; takes
        the requested frame size and restarts the streams. */
    void prepare (double sampleRate, int numChannels, int hostBlockSize);
    int getNumChannels() const noexcept { return numChannels; }

    //==============================================================================
    // Audio side.

    /** Processes numSamples frames of numChannels channels (the prepared
        count at most); inputs and outputs may be the same buffers. With
        bypassed the output is the dry path alone. */
    void process (const float* const* inputs, float* const* outputs, int channels, int numSamples, bool bypassed) noexcept;

    //==============================================================================
    // Display side: one reader thread.

    /** Copies the power of each output bin of the newest frame (the last
        channel processed; bin 0 holds DC and Nyquist) into destination,
        at most capacity values, and returns the bin count, N/2 of that
        frame; 0 before the first frame. */
    int readSpectrum (float* destination, int capacity) noexcept;

private:
    struct Window
    {
        std::vector<float> analysis, synthesis;
    };

    void restartStreams (int order) noexcept;
    void processFrame (int channels, bool bypassed) noexcept;
    void readOutput (float* const* outputs, int channels, int numSamples) noexcept;
    void publishSpectrum (int bins) noexcept;

    FFTRoutines::TableUser tableUser;
    std::array<bool, numOrders> tablesReady {};
    std::array<Window, numOrders> windows;

    // Setter side.
    std::atomic<int> requestedOrder { 11 };
    std::atomic<float> scaleRatio { 1.0f }, shiftHz { 0.0f }, wetShare { 1.0f };
    std::atomic<bool> identityTransposition { false }, phaseResetRequested { false };

    // Streams: prepared on the message thread, then the audio side's.
    double sampleRate = 44100.0;
    int numChannels = 2;
    int hostBlockSize = 0;
    std::atomic<int> frameOrder { 11 };
    std::atomic<int> latency { 0 };
    std::atomic<bool> latencyChanged { false };
    MultiChannelFifo inputFifo { fifoFrames }, outputFifo { fifoFrames };
    int framesToSkip = 0, silenceToInsert = 0, leadingSilence = 0;
    bool irregularBlocks = false;
    bool phaseResetPending = true;

    // Frames, sized for the largest, and the spectral step of each channel.
    std::array<std::vector<float>, maxChannels> analysisFrames, synthesisFrames, cleanInput;
    std::array<PhaseVocoderChannel, maxChannels> channelSpectra;
    PhaseVocoderChannel::Work spectralWork;

    // The display's triple buffer: the audio side writes spectra[back],
    // publishes it as the middle one and takes the old middle back.
    static constexpr int freshSpectrum = 4;
    std::array<std::vector<float>, 3> spectra;
    std::array<int, 3> spectrumBins {};
    std::atomic<int> middleSpectrum { 1 };
    int backSpectrum = 0, frontSpectrum = 2;
};
