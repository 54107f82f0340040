#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "FramePipeline.h"
#include "FrameSignal.h"
#include "MyThreadTraitement.h"
#include "OmbrettChannel.h"
#include "platform/Random15.h"

/*  The signal path of the spectral drift effect: a phase vocoder on frames
    of 256 to 131072 samples (hop N/4, the Hann window on both sides) whose
    held spectrum drifts from one captured target to the next over "Speed",
    freezes, is thinned to its peaks, scattered, transposed and shifted, and
    mixed with the dry spectrum (OmbrettChannel.h). Targets come
    periodically, on demand ("Sample", "Silence"), at random times (the
    effect's timer asks takeRandomTrigger) or at onsets of the spectral flux.

    The framing is the spectral toolkit's FramePipeline; this class is its
    frame step. Four sides meet here, and none waits for another:
    - The setter side (any thread) writes each setting as one atomic word,
      and asks for targets, silence targets, phase restarts and frame sizes
      by bumping a request count; the frame side takes them all at its next
      frame. A frame-size change is the pipeline's geometry request: the
      windows and tables of all ten sizes were made by the constructor, the
      audio side plays silence and leaves the FIFOs alone until the frame
      side has restarted the streams at the new size, from silence.
    - The audio side writes the block's input, then runs its frames inline
      (offline hosts) or posts the frame signal, a semaphore, to wake the
      worker MyThreadTraitement, and reads the output. Either way the output
      is the input's processing exactly getLatency () samples later: the
      pipeline's latency with one block extra, so that a worker has a block
      to run the frames in; frames it runs late are skipped.
    - The frame side (the worker, or the audio thread inline) owns the
      spectral state, the trigger countdowns and the random generator whose
      draws scatter the bins (seeded from the effect's own), and publishes
      what an editor shows: the output spectrum through the pipeline's
      triple buffer, and counts and levels as atomic words that an editor's
      timer reads. It never calls an editor.
    - The message thread prepares, holding the worker first (it asks, then
      waits for a batch in progress to end), and destroys, asking the worker
      to stop and waiting for it.
*/
class OmbrettEngine : private FramePipeline::Step
{
public:
    static constexpr int smallestOrder = 8, largestOrder = 17;
    static constexpr int defaultOrder = 14;
    static constexpr int overlap = 4;
    static constexpr int maxChannels = 2;
    static constexpr int maxBins = 1 << (largestOrder - 1);
    static_assert (maxBins <= OmbrettChannel::maxBins);

    enum class Mode
    {
        periodic, // a target whenever the countdown of Speed runs out
        oneShot, // targets on request only
        random, // and at random times, from the effect's timer
        onsets // and at onsets of the spectral flux
    };

    /** The windows and FFT tables of every frame size, the streams at
        N = 16384, 2 channels, 44.1 kHz; the worker is not started yet. Not
        real-time safe. */
    OmbrettEngine();

    /** Asks the worker to stop and waits for it. */
    ~OmbrettEngine() override;

    //==============================================================================
    // Setter side: any thread, never waits.

    /** The frame size 2^order (8 … 17) and a restart of the drift from the
        first frame heard. A new size is taken at the next block and the
        output restarts from silence; the size in use restarts the drift at
        the next frame and the output goes on. */
    void requestFrameOrder (int order) noexcept;
    int getRequestedFrameOrder() const noexcept { return pipeline.getRequestedGeometry().order; }

    /** "Mode" step 0 … 3; switching to random makes the next timer tick fire. */
    void setMode (int step) noexcept;
    Mode getMode() const noexcept { return (Mode) mode.load(); }

    /** "Speed" as its normalised value; below 0.02 the synthesis phases
        restart at the next frame. A drift time shorter than the countdown
        in progress cuts it to the new hop count. */
    void setSpeed (float value) noexcept;

    /** "Purity" and "Grain", normalised. */
    void setPurity (float value) noexcept;
    void setGrain (float value) noexcept;

    /** "Gain" as a linear factor, "Mix" as the wet share 0 … 1. */
    void setGain (float linearGain) noexcept;
    void setMix (float wetShare) noexcept;

    /** "Freq Scale" as a ratio, "Freq Shift" in hertz. */
    void setScaleRatio (float ratio) noexcept;
    void setOffsetHz (float hertz) noexcept;
    float getScaleRatio() const noexcept { return scaleRatio.load(); }
    float getOffsetHz() const noexcept { return offsetHz.load(); }

    /** "Threshold", normalised: the onset factor, and in random mode the
        longest interval. Lowered below 3/4 of the value that set the
        current interval, it makes the next timer tick fire. */
    void setThreshold (float value) noexcept;

    /** "Ombrett": the drift on, or the analysis resynthesised as it is. A
        target and a phase restart follow at the next frame. */
    void setDriftOn (bool on) noexcept;
    bool isDriftOn() const noexcept { return driftOn.load(); }

    /** "Freeze": the countdown and the drift stand still; targets asked
        for meanwhile are still taken and start their drift on release. */
    void setFrozen (bool on) noexcept { frozen = on; }
    bool isFrozen() const noexcept { return frozen.load(); }

    /** "Sample": every channel takes a target at the next frame. */
    void takeTarget() noexcept { triggerRequests.fetch_add (1); }

    /** "Silence": every channel takes a silent target at the next frame and
        drifts to it. */
    void takeSilenceTarget() noexcept { silenceRequests.fetch_add (1); }

    /** The synthesis phases start from the output phases at the next frame. */
    void requestPhaseRestart() noexcept { phaseRestartRequests.fetch_add (1); }

    /** The scatter's draws start from this seed at the next preparation. */
    void setRandomSeed (uint32_t seed) noexcept { randomSeed = seed; }

    //==============================================================================
    // Message thread.

    /** The sample rate, the channels (1 or 2: one for a mono instance, whose
        arrays are the first channel's) and the most frames a host block
        brings (B, at most 2048). Holds the worker while it takes the
        requested frame size and restarts the streams and the drift; starts
        the worker the first time. */
    void prepare (double sampleRate, int numChannels, int hostBlockSize);

    /** The random mode's timer, every 50 ms (now in milliseconds of a
        monotonic clock, unit a draw in 0 … 1): true when a target is due,
        and the next one is set within the Threshold's interval. */
    bool takeRandomTrigger (double nowMs, float unit) noexcept;

    //==============================================================================
    // Published: any thread.

    int getFrameSize() const noexcept { return pipeline.getGeometry().size(); }
    int getNumChannels() const noexcept { return pipeline.getNumChannels(); }
    double getSampleRate() const noexcept { return pipeline.getSampleRate(); }

    /** The delay from input to output, in samples. */
    int getLatency() const noexcept { return pipeline.getLatency(); }

    /** True once after the latency changed: the message thread reports it. */
    bool takeLatencyChange() noexcept { return pipeline.takeLatencyChange(); }

    /** The latency of frames of N samples for host blocks of the given size:
        the frame pipeline's with one block (at most 2048) extra. */
    static int latencyFor (int frameSize, int hostBlockSize) noexcept;

    /** Targets taken, one for each channel that took one. */
    uint32_t getTargetCount() const noexcept { return targetCount.load(); }

    /** Frames run since the last preparation, their output written. */
    uint32_t getFrameCount() const noexcept { return frameCount.load(); }

    /** The first channel's drift position 0 … 1. */
    float getMorph() const noexcept { return morph.load(); }

    /** The onset detector's last flux and the level it had to pass. */
    float getSpectralFlux() const noexcept { return spectralFlux.load(); }
    float getOnsetLevel() const noexcept { return onsetLevel.load(); }

    /** The frame side's share of the time it has, 0 … 1, smoothed: the time
        from the moment a batch of frames was due to its end, over a block
        (or a hop when longer). A block that found the frame side behind (its
        input owed, its output short) or no frame run yet since the streams
        started counts as the whole time. */
    float getProcessingLoad() const noexcept { return processingLoad.load(); }

    /** Display side, one reader thread: copies the power of each output bin
        of the newest frame (the first channel's for one channel, else the
        mean of both) into destination, at most capacity values; returns
        the bin count N/2, 0 before the first frame. */
    int readSpectrum (float* destination, int capacity) noexcept { return pipeline.readSpectrum (destination, capacity); }

    //==============================================================================
    // Audio side.

    /** Processes numSamples frames of channels channels (the prepared count
        at most; missing ones are silent); inputs and outputs may be the
        same buffers. bypassed leaves the dry path alone, the input exactly;
        framesInline runs the frames on this thread. */
    void process (const float* const* inputs, float* const* outputs, int channels, int numSamples, bool bypassed, bool framesInline) noexcept;

private:
    friend class MyThreadTraitement;

    static FramePipeline::Layout makeLayout();

    // The worker's side.
    bool waitForFrames (int timeoutMs) noexcept { return frameSignal.wait (timeoutMs); }
    void runFramesOnWorker() noexcept;
    void runTimedFrames() noexcept;

    // FramePipeline::Step, on the frame side.
    void processFrame (FramePipeline::Frame& frame) noexcept override;
    void streamsRestarted (const FramePipeline::Frame& frame) noexcept override;
    void restartDrift (int bins, float binWidth, bool streamsGoOn) noexcept;
    OmbrettChannel::Settings takeSettings (int bins, double sampleRate) noexcept;
    void detectOnset (int bins, int channels) noexcept;

    // Setter side.
    std::atomic<int> mode { (int) Mode::periodic };
    std::atomic<float> speed { 0.0f }, purity { 0.0f }, grain { 0.0f };
    std::atomic<float> gain { 1.0f }, mix { 1.0f };
    std::atomic<float> scaleRatio { 1.0f }, offsetHz { 0.0f }, threshold { 0.0f };
    std::atomic<bool> driftOn { false }, frozen { false };
    std::atomic<uint32_t> triggerRequests { 0 }, silenceRequests { 0 }, phaseRestartRequests { 0 }, driftRestartRequests { 0 };
    std::atomic<bool> frameSizeChanged { false };
    std::atomic<uint32_t> randomSeed { 1 };

    // The random mode's timer (message thread, reset from the setter side).
    std::atomic<double> nextRandomTrigger { 0.0 };
    std::atomic<float> usedThreshold { 0.0f };

    // Audio side.
    std::atomic<bool> bypassedBlock { false };
    int blockSize = 0;

    // Frame side: the state of the drift.
    std::array<OmbrettChannel, maxChannels> channels;
    OmbrettChannel::Work work;
    std::vector<float> secondPower, onsetSpectrum, previousOnsetSpectrum;
    Random15 random;
    float inverseCount = 1.0f, fluxMean = 0.0f;
    float lastSpeed = 0.0f;
    bool phaseInit = true, captureReference = false;
    uint32_t triggersSeen = 0, silencesSeen = 0, phaseRestartsSeen = 0, driftRestartsSeen = 0;

    // Published.
    std::atomic<uint32_t> targetCount { 0 }, frameCount { 0 }, framesStarted { 0 }, framesOfStreams { 0 };
    std::atomic<float> morph { 0.0f }, spectralFlux { 0.0f }, onsetLevel { 0.0f };
    std::atomic<float> rawLoad { 0.0f }, processingLoad { 1.0f };

    // When the audio side first found a whole frame waiting for the worker
    // (milliseconds), 0 while none waits.
    std::atomic<double> batchDue { 0.0 };

    // The worker and what it is woken and held by.
    FrameSignal frameSignal;
    std::atomic<bool> workerHeld { false }, workerRunning { false };

    // Last but the worker: its streams restart through the members above.
    FramePipeline pipeline { makeLayout(), *this };
    MyThreadTraitement worker { *this };
};
