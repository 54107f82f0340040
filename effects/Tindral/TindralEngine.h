#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "FramePipeline.h"
#include "TindralChannel.h"
#include "TindralCurve.h"

/*  The signal path of the frequency remapper: a phase vocoder over
    sine-windowed frames of N = 256 to 8192 samples overlapping 2 ("low
    res") or 8 ("hi res") times, whose frame step (TindralChannel) moves
    every bin's energy to the frequency the curve assigns to it.

    The framing is the spectral toolkit's FramePipeline, frames inline on
    the audio thread; this class is its frame step. Four sides meet here.

    The setter side, any thread: mix, gain and smoothing, each one atomic
    word that the next frame reads; the overlap, which the pipeline takes at
    the next block start; and the frame size, which waits for its tables.

    The table rebuilder, one thread at a time (the effect's tick; the audio
    thread when it runs the tick itself, offline): it is handed the whole
    curve and builds its curve and remap tables for the frame size asked
    for, with the one spline it owns, into tables that no other side reads,
    then publishes them whole. Every frame size has its own three sets of
    tables, passed like a triple buffer: the rebuilder fills the back set
    and exchanges it with the middle one, the audio side takes the middle
    one at a frame start when it is newer than its own. Only after the new
    frame size's tables are published does the rebuilder ask the pipeline
    for that size, so the block start that takes it finds them there:
    neither side ever waits, and a frame never sees a table being written.
    A second rebuilder at the same time is turned away (rebuildTables
    returns false), never made to wait.

    The audio side: process, which restarts the streams silent at a new
    geometry (the pipeline's windows and FIFOs are all made beforehand),
    with every phase, smoothed value and the phase reset set afresh.

    The display side, one reader thread: the input and output powers of the
    newest frame through the pipeline's triple buffer.
*/
class TindralEngine : private FramePipeline::Step
{
public:
    static constexpr int smallestOrder = 8, largestOrder = 13;
    static constexpr int numOrders = largestOrder - smallestOrder + 1;
    static constexpr int maxFrameSize = 1 << largestOrder;
    static constexpr int maxBins = maxFrameSize / 2;
    static_assert (maxBins <= TindralChannel::maxBins);
    static constexpr int maxChannels = 2;
    static constexpr int lowResOverlap = 2, hiResOverlap = 8;

    /** Every window, FFT table and table set, the tables of the identity
        curve for every frame size, the streams at N = 2048, overlap 2,
        2 channels, 44.1 kHz. Not real-time safe. */
    TindralEngine();

    //==============================================================================
    // Setter side: any thread.

    /** The frame size 2^order (8 … 13) that the next table rebuild builds
        for and then hands to the pipeline; other orders are ignored. */
    void requestFrameOrder (int order) noexcept;
    int getRequestedFrameOrder() const noexcept { return requestedOrder.load(); }

    /** The overlap (2 or 8) that the next block start takes; false for any
        other. */
    bool requestOverlap (int overlap) noexcept { return pipeline.requestOverlap (overlap); }

    /** The wet share 0 … 1 ("Mix"), the gain factor of the moved partials
        and the smoothing 0 … 1 ("Smooth"); out-of-range values are limited,
        NaN counts as 0. */
    void setMix (float mix) noexcept;
    void setGainFactor (float gain) noexcept;
    void setSmoothing (float smooth) noexcept;

    /** The geometry of the streams, and their latency. */
    int getFrameOrder() const noexcept { return pipeline.getGeometry().order; }
    int getFrameSize() const noexcept { return pipeline.getGeometry().size(); }
    int getOverlap() const noexcept { return pipeline.getGeometry().overlap; }
    int getLatency() const noexcept { return pipeline.getLatency(); }

    /** True once after the streams restarted with another latency, or the
        latency grew: the message thread reports it to the host. */
    bool takeLatencyChange() noexcept { return pipeline.takeLatencyChange(); }

    /** The latency of frames of N samples, overlapping overlap times, for
        host blocks of the given size (0 or less when it is not known). */
    static int latencyFor (int frameSize, int overlap, int hostBlockSize) noexcept { return FramePipeline::latencyFor (frameSize, overlap, hostBlockSize); }

    //==============================================================================
    // Table rebuilder: one thread at a time.

    /** True while a frame size asked for waits for its tables. */
    bool isRebuildDue() const noexcept { return requestedOrder.load() != builtOrder.load(); }

    /** Builds the curve's tables for the frame size asked for, publishes
        them and then asks the pipeline for that size. Real-time safe;
        false, and nothing done, while another thread rebuilds. */
    bool rebuildTables (const TindralCurve& curve) noexcept;

    //==============================================================================
    // Preparation: the message thread, while no block runs.

    /** Channels (1 or 2), the sample rate and the host's block size; takes
        the frame size and overlap asked for (building the frame size's
        tables from the last curve handed over, unless another thread is
        rebuilding) and restarts the streams. */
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

    /** Copies the powers of the input and output bins of the newest frame
        (the last channel processed; bin 0 holds 0) into inputPower and
        outputPower, at most capacity values each, and returns the bin count,
        N/2 of that frame; 0 before the first frame. */
    int readSpectra (float* inputPower, float* outputPower, int capacity) noexcept;

private:
    static FramePipeline::Layout makeLayout();

    // Every frame size's table sets, passed like a triple buffer.
    struct TableSet
    {
        std::vector<float> curve, remap;
    };

    struct OrderTables
    {
        static constexpr int fresh = 4;
        std::array<TableSet, 3> sets;
        std::atomic<int> middle { 1 };
        int back = 0; // the rebuilder's
        int front = 2; // the audio side's
    };

    OrderTables& tablesOf (int order) noexcept { return orderTables[(size_t) (order - smallestOrder)]; }
    bool tryToRebuild() noexcept { return ! rebuilding.exchange (true, std::memory_order_acquire); }
    void stopRebuilding() noexcept { rebuilding.store (false, std::memory_order_release); }
    void rebuildHeld() noexcept;
    void publishTables (int order) noexcept;
    TindralChannel::Tables takeNewestTables (int order) noexcept;

    // FramePipeline::Step: on the audio thread (or the preparing one).
    void processFrame (FramePipeline::Frame& frame) noexcept override;
    void streamsRestarted (const FramePipeline::Frame& frame) noexcept override;

    // Setter side.
    std::atomic<float> mixShare { 1.0f }, gainFactor { 1.0f }, smoothing { 0.0f };
    std::atomic<int> requestedOrder { 11 }, builtOrder { 11 };

    // The rebuilder's: the curve handed over last and the builder.
    std::atomic<bool> rebuilding { false };
    TindralCurve lastCurve;
    TindralCurveTables builder;
    std::array<OrderTables, numOrders> orderTables;

    // Audio side: the block's bypass, the phase reset, the spectral step of
    // each channel.
    bool bypassedBlock = false;
    bool phaseResetPending = true;
    std::array<TindralChannel, maxChannels> channels;
    TindralChannel::Work work;

    // Display side.
    std::vector<float> displaySpectra;

    // Last: its streams restart through the members above.
    FramePipeline pipeline { makeLayout(), *this };
};
