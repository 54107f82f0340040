#pragma once

#include <array>
#include <atomic>
#include <cstddef>

#include "LorimetTables.h"

/*  The band-pass filter's signal path, for one channel or two: per channel
    an input gain, an 8th-order elliptic low-pass and high-pass from the
    coefficient tables (in series to pass the band between the low and the
    high edge, in parallel to reject it), a chain of eight one-pole
    smoothers after the low-pass part, and a dry/wet mix that both channels
    share.

    Threads: the setter side (any thread) writes the targets, each a single
    atomic value; the audio thread reads them once per block and ramps
    towards them per sample (gain 0.005, edge indices 0.001, mix 0.0005 of
    the distance), so a change never switches the coefficients at once.
    The audio side owns the filter states and the smoothed values; a value
    set that places the mix directly leaves a request that the next block
    takes. Nothing here allocates or locks.
*/
class LorimetFilterPath
{
public:
    static constexpr int maxChannels = 2;

    explicit LorimetFilterPath (int numChannels);

    int getNumChannels() const noexcept { return numChannels; }

    /** The highest table index at a sample rate: the index of 22050 Hz above
        44.1 kHz (504 at 48 kHz, 459 at 96 kHz), 511 at and below it. */
    static int maxIndexFor (double sampleRate) noexcept;

    /** The process-wide rate the value texts follow for a prepared rate: the
        rate in whole hertz above 44100, else 44100. */
    static int processRateFor (double sampleRate) noexcept;

    //==============================================================================
    // Targets, from any thread.

    /** The linear gain factor of a channel's filter input. */
    void setGainTarget (int channel, float factor) noexcept;

    /** The table indices of a channel's high and low edge; kept within the tables. */
    void setIndexTargets (int channel, float highIndex, float lowIndex) noexcept;

    /** Reject (parallel) or pass (series) mode of a channel. */
    void setReject (int channel, bool reject) noexcept;

    /** Places the smoothed mix at a value from the next block on, without a ramp. */
    void placeSmoothedMix (float mix) noexcept;

    //==============================================================================
    // Audio side.

    /** Clears the filter states of every channel; the smoothed values stay. */
    void clearStates() noexcept;

    /** The start of a new instance: states cleared, smoothed gains and mix
        0, the low-pass indices at 100 and the high-pass indices at
        highPassIndex. Not while blocks are processed. */
    void reset (float highPassIndex) noexcept;

    /** Filters the channels in place; channel c uses the settings of
        channel c. mixTarget is the wet share the mix ramps to. */
    void process (float* const* channels, int numChannelsToProcess, int numSamples, float mixTarget) noexcept;

    /** Whether blocks run in AVX2 with FMA where the processor has them
        (the default); tests compare the two. Not while a block runs. */
    void useWideRun (bool wide) noexcept { wideRun = wide; }

    /** For tests: the targets and the smoothed values. */
    float getHighIndexTarget (int channel) const noexcept { return targets[(size_t) channel].highIndex; }
    float getLowIndexTarget (int channel) const noexcept { return targets[(size_t) channel].lowIndex; }
    float getGainTarget (int channel) const noexcept { return targets[(size_t) channel].gain; }
    double getSmoothedMix() const noexcept { return smoothedMix; }
    float getSmoothedGain (int channel) const noexcept { return states[(size_t) channel].gain; }

private:
    struct Targets
    {
        std::atomic<float> gain { 0.0f };
        std::atomic<float> highIndex { 400.0f };
        std::atomic<float> lowIndex { 100.0f };
        std::atomic<bool> reject { false };
    };

    struct ChannelState
    {
        double gain = 0.0, lowpassIndex = 100.0, highpassIndex = 400.0; // smoothed
        float lowpass[4][2] = {}; // per section: w', w''
        float highpass[4][2] = {};
        double tail[8] = {};
    };

    // One block of one or two channels; returns the mix reached.
    template <typename Lane, int count>
    double run (float* const* channels, int numSamples, float mixTarget) noexcept;

    // The same block in the wide registers.
    void runWide (float* const* channels, int count, int numSamples, float mixTarget) noexcept;

    const LorimetTables& tables;
    const int numChannels;
    std::array<Targets, maxChannels> targets;
    std::array<ChannelState, maxChannels> states;
    double smoothedMix = 0.0;
    std::atomic<float> placedMix { 0.0f };
    std::atomic<bool> mixPlaced { false };
    bool wideRun = true;
};
