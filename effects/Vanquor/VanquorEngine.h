#pragma once

#include <array>
#include <atomic>

#include "FramePipeline.h"
#include "PhaseVocoderChannel.h"

/*  The signal path of the spectral transposer: a phase vocoder that cuts its
    input into Hann-windowed frames of N samples (N = 256 to 8192) with a hop
    of N/4, measures the true frequency of every bin from its phase advance,
    moves each bin's energy to the bin nearest to frequency × ratio + offset
    (the loudest source wins a target), resynthesises with accumulated
    phases, mixes the result with the analysed spectrum and overlap-adds the
    frames back into a signal. The overlap-add is scaled so that the dry
    path gives the input back exactly, delayed by the reported latency.

    The framing is the spectral toolkit's FramePipeline, with frames inline
    on the audio thread; this class is its frame step. Three sides meet
    here. The setter side (ratio, offset, wet share, the identity flag,
    phase-reset and frame-size requests) is written on any thread, each
    value a single atomic word; the audio side reads them once per block or
    frame. A frame-size request is taken by the pipeline at the start of a
    block, from the windows and tables that the constructor prepared for
    every size: the streams restart silent, nothing waits and nothing is
    allocated. The display side (the message thread) reads the newest output
    power spectrum from the pipeline's triple buffer, which the audio side
    publishes after each frame, so neither side ever sees a spectrum being
    written. The latency is the pipeline's (FramePipeline.h).
*/
class VanquorEngine : private FramePipeline::Step
{
public:
    static constexpr int smallestOrder = 8, largestOrder = 13;
    static constexpr int maxFrameSize = 1 << largestOrder;
    static constexpr int maxBins = maxFrameSize / 2;
    static_assert (maxBins <= PhaseVocoderChannel::maxBins);
    static constexpr int maxChannels = 2;
    static constexpr int overlap = 4;

    /** The windows and FFT tables of every frame size, the streams at
        N = 2048, 2 channels, 44.1 kHz. Not real-time safe. */
    VanquorEngine();

    //==============================================================================
    // Setter side: any thread.

    /** The frame size 2^order (8 … 13) that the next block takes; other
        orders, and sizes whose tables could not be made, are ignored. */
    void requestFrameOrder (int order) noexcept { pipeline.requestFrameOrder (order); }
    int getRequestedFrameOrder() const noexcept { return pipeline.getRequestedGeometry().order; }

    void setTransposition (float ratio, float shiftHz) noexcept;
    void setWetShare (float wet) noexcept { wetShare = wet; }

    /** While set (no transposition and no offset), the first frame of every
        block takes its phases from the analysis. */
    void setIdentity (bool identity) noexcept { identityTransposition = identity; }

    /** The next frame takes its synthesis phases from the analysis. */
    void requestPhaseReset() noexcept { phaseResetRequested = true; }

    /** The frame size and order of the streams, and their latency. */
    int getFrameOrder() const noexcept { return pipeline.getGeometry().order; }
    int getFrameSize() const noexcept { return pipeline.getGeometry().size(); }
    int getLatency() const noexcept { return pipeline.getLatency(); }

    /** True once after the streams restarted with another latency. */
    bool takeLatencyChange() noexcept { return pipeline.takeLatencyChange(); }

    /** The latency of frames of N samples for host blocks of the given size
        (0 or less when it is not known). */
    static int latencyFor (int frameSize, int hostBlockSize) noexcept { return FramePipeline::latencyFor (frameSize, overlap, hostBlockSize); }

    /** The latency once blocks of other sizes came: at least the frame size. */
    static int safeLatencyFor (int frameSize, int hostBlockSize) noexcept { return FramePipeline::safeLatencyFor (frameSize, overlap, hostBlockSize); }

    //==============================================================================
    // Preparation: the message thread, while no block runs.

    /** Channels (1 or 2), the sample rate and the host's block size; takes
        the requested frame size and restarts the streams. */
    void prepare (double sampleRate, int numChannels, int hostBlockSize);
    int getNumChannels() const noexcept { return pipeline.getNumChannels(); }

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
    int readSpectrum (float* destination, int capacity) noexcept { return pipeline.readSpectrum (destination, capacity); }

private:
    static FramePipeline::Layout makeLayout();

    // FramePipeline::Step: on the audio thread.
    void processFrame (FramePipeline::Frame& frame) noexcept override;
    void streamsRestarted (const FramePipeline::Frame& frame) noexcept override;

    // Setter side.
    std::atomic<float> scaleRatio { 1.0f }, shiftHz { 0.0f }, wetShare { 1.0f };
    std::atomic<bool> identityTransposition { false }, phaseResetRequested { false };

    // Audio side: the block's bypass and phase reset, and the spectral step
    // of each channel.
    bool bypassedBlock = false;
    bool phaseResetPending = true;
    std::array<PhaseVocoderChannel, maxChannels> channelSpectra;
    PhaseVocoderChannel::Work spectralWork;

    // Last: its streams restart through the members above.
    FramePipeline pipeline { makeLayout(), *this };
};
