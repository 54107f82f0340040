#pragma once

#include <array>
#include <atomic>

#include "FramePipeline.h"
#include "SefrinParams.h"

/*  The signal path of the spectral equaliser, for two channels or one: the
    input of each channel is cut into frames of N = 4096 samples at a hop of
    N/2, each windowed with the square root of the periodic Hann window and
    transformed; every bin k < N/2 (bin 0 with the Nyquist value) is scaled
    by the gain of the third-octave band that covers it and by the channel's
    level; the frames are transformed back, windowed again and overlap-
    added, which gives the input back exactly where every gain is 1. While
    bypassed the band gains are left out and the levels still apply.

    The framing is the spectral toolkit's FramePipeline, with frames inline
    on the audio thread; this class is its frame step. Three sides meet
    here. The setter side (62 band gains, two levels, the reset request) is
    any thread, each value one atomic word. The audio side takes a copy of
    every gain at the start of each frame, so that a frame never sees a
    table half rewritten and both channels of a frame see the same gains;
    a reset is taken at the next block start, without waiting or
    allocating. The display side (one reader thread) reads each frame's
    largest bin power of every band, which the audio side publishes through
    the pipeline's triple buffer, so that no meter ever reads a frame being
    written. The band edges are the instance's own, from its sample rate.
*/
class SefrinEngine : private FramePipeline::Step
{
public:
    static constexpr int numBands = SefrinParams::numBands;
    static constexpr int maxChannels = 2;
    static constexpr int overlap = 2;

    /** The window, FFT tables, FIFOs and frames of 1 or 2 channels; the
        streams at 44.1 kHz, every band and level at 0 dB. Not real-time
        safe. */
    explicit SefrinEngine (int channels = maxChannels);

    /** The channels that the constructor made room for. */
    int getMaxChannels() const noexcept { return layoutChannels; }

    //==============================================================================
    // Setter side: any thread.

    /** The gain of a band from its normalised value, −96 to +12 dB: bands
        0 … 30 are channel 0's, 31 … 61 channel 1's. The next frame uses it;
        bands outside the channels made are ignored. */
    void setBandGain (int band, float value) noexcept;

    /** The level of a channel (0 or 1) from its normalised value, −96 to
        +12 dB; it applies while bypassed too. */
    void setLevel (int channel, float value) noexcept;

    /** The linear gains in use. */
    float getBandGain (int band) const noexcept;
    float getLevelGain (int channel) const noexcept;

    /** The streams restart silent at the next block start, at the same
        frame size and latency; nothing waits. */
    void requestReset() noexcept { pipeline.requestRestart(); }

    /** The latency of the streams in samples: N − B for host blocks of B
        up to N/2. */
    int getLatency() const noexcept { return pipeline.getLatency(); }

    /** True once after the latency changed: the message thread reports it. */
    bool takeLatencyChange() noexcept { return pipeline.takeLatencyChange(); }

    /** The same, with the new latency in samples (an effect's
        takeLatencyChange). */
    bool takeLatencyChange (int& samples) noexcept;

    /** The latency for host blocks of the given size (0 or less: not known). */
    static int latencyFor (int hostBlockSize) noexcept { return FramePipeline::latencyFor (SefrinParams::frameSize, overlap, hostBlockSize); }

    /** The latency once blocks of other sizes came: at least N. */
    static int safeLatencyFor (int hostBlockSize) noexcept { return FramePipeline::safeLatencyFor (SefrinParams::frameSize, overlap, hostBlockSize); }

    //==============================================================================
    // Preparation: the message thread, while no block runs.

    /** The sample rate (which sets the band edges), the channels (1 … the
        channels made) and the host's block size; restarts the streams. */
    void prepare (double sampleRate, int numChannels, int hostBlockSize);
    int getNumChannels() const noexcept { return pipeline.getNumChannels(); }

    /** The band edges of the prepared rate (SefrinParams::bandEdgesFor). */
    const SefrinParams::BandEdges& getBandEdges() const noexcept { return edges; }

    //==============================================================================
    // Audio side.

    /** Processes numSamples frames of the given channels; channels that
        were prepared and are not given are silent, ones beyond them are
        left alone. Inputs and outputs may be the same buffers. */
    void process (const float* const* inputs, float* const* outputs, int channels, int numSamples, bool bypassed) noexcept;

    /** An effect's block in place: the first channels of the host's
        bufferChannels through the engine, the ones beyond them silent, and
        the whole block silent where channels is 0 (a layout the effect does
        not run) or more than the buffer holds. */
    void processInPlace (float* const* buffer, int bufferChannels, int channels, int numSamples, bool bypassed) noexcept;

    //==============================================================================
    // Display side: one reader thread.

    /** The meter levels of the newest frame (SefrinParams::
        bandMaximumToMeterLevel), 31 per channel for numChannels channels,
        channel 0 first: 0 at full scale; meterFloor for silence, for bands
        that cover no bin, for channels not prepared and before the first
        frame. */
    void readBandLevels (float* levels, int numChannels) noexcept;

private:
    static constexpr int maxBandGains = numBands * maxChannels;
    static FramePipeline::Layout makeLayout (int channels);

    // FramePipeline::Step: on the audio thread.
    void processFrame (FramePipeline::Frame& frame) noexcept override;

    const int layoutChannels;

    // Setter side.
    std::array<std::atomic<float>, maxBandGains> bandGains;
    std::array<std::atomic<float>, maxChannels> levelGains;

    // Prepared on the message thread, read by the frames.
    SefrinParams::BandEdges edges;

    // Audio side.
    bool bypassedBlock = false;

    // Display side.
    std::array<float, maxBandGains> bandMaxima {};

    // Last: its streams restart through the members above.
    FramePipeline pipeline;
};
