#pragma once

#include <vector>

#include "platform/Random15.h"

/*  The spectral step of the drift effect for one channel: from the packed
    spectrum of an analysis frame (hop a quarter frame) to the packed
    spectrum of its synthesis frame.

    The channel measures each bin's magnitude and true frequency (a bin
    below 1e-9 keeps the phase of its last audible frame), and either passes
    them on (drift off) or holds a spectrum that drifts from the one it had
    when the last target was taken to that target, linearly over the hop
    count of "Speed": a target is taken when the countdown runs out (by
    itself in periodic mode, at once when the engine sets it to 0). The
    drifting spectrum is thinned to its peaks by a per-bin mask (Purity),
    each source bin is moved to the bin nearest k × ratio + offset and
    scattered in amplitude and frequency by one draw (Grain), a louder
    source keeping its place; and the result is resynthesised with phases
    that advance by each bin's frequency, wrapped every frame. The dry share
    of the analysed spectrum, DC and Nyquist included, is added at the level
    that gives the input back through the overlap-add.

    Frame thread; nothing here allocates after construction. The work
    arrays are shared by the channels of an engine, which run one after the
    other.
*/
class OmbrettChannel
{
public:
    static constexpr int maxBins = 65536;

    /** What one frame takes from the settings, the same for every channel. */
    struct Settings
    {
        float binWidth = 1.0f; // hertz
        bool driftOn = false;
        bool periodic = true; // the countdown runs by itself
        bool frozen = false;
        float hopCount = 1.0f; // of a target taken now
        float purity = 0.0f;
        float grain = 0.0f;
        float scaleRatio = 1.0f, offsetHz = 0.0f;
        float wet = 0.0f; // on the resynthesised bins
        float dryGain = 0.0f; // on the analysed spectrum
        bool resetPhases = false; // the synthesis phases start from the output phases
    };

    /** The per-bin arrays of one frame, shared by the channels. */
    struct Work
    {
        Work();
        std::vector<float> phases, frequencies, localMean;
        std::vector<float> outputMagnitudes, outputFrequencies, outputPhases;

        /** Every entry 0, the frequencies at their bins' centres. */
        void reset (int bins, float binWidth) noexcept;
    };

    OmbrettChannel();

    /** Every array as a restart leaves it: magnitudes, phases and the mask 0,
        frequencies at their bins' centres, a target due. keepAnalysis keeps
        the last frame's analysis, for streams that go on. */
    void reset (int bins, float binWidth, bool keepAnalysis = false) noexcept;

    /** One frame of bins bins (N/2, a multiple of 4, 128 … maxBins): in and
        out are packed spectra of 2 × bins floats; power receives |out[k]|².
        With captureReference the drifting spectrum is first this frame's.
        inverseCount is the drift step of the last target, shared by the
        channels. Returns true when the frame took a new target. */
    bool process (const float* in, float* out, int bins, const Settings& settings, bool captureReference, Work& work, Random15::Run& draws, float& inverseCount, float* power) noexcept;

    /** A target at the next frame. */
    void triggerTarget() noexcept { countdown = 0.0f; }

    /** The next target is silence (magnitude and frequency 0). */
    void requestSilenceTarget() noexcept { silenceTarget = true; }

    /** Frames left until the next target (when the countdown runs). */
    float getCountdown() const noexcept { return countdown; }
    void setCountdown (float frames) noexcept { countdown = frames; }
    float getMorph() const noexcept { return morph; }

    /** The magnitudes of the last analysed frame. */
    const float* getMagnitudes() const noexcept { return magnitudes.data(); }

private:
    void analyse (const float* in, int bins, float binWidth, Work& work) noexcept;
    bool drift (int bins, const Settings& settings, float& inverseCount, Work& work) noexcept;
    void updateMask (int bins, float purity, Work& work) noexcept;
    void transpose (int bins, const Settings& settings, Random15::Run& draws, Work& work) noexcept;

    std::vector<float> magnitudes, analysedPhases;
    std::vector<float> startMagnitudes, startFrequencies;
    std::vector<float> targetMagnitudes, targetFrequencies, targetPhases;
    std::vector<float> currentMagnitudes, currentFrequencies;
    std::vector<float> mask, synthesisPhases;

    float countdown = 0.0f, morph = 0.0f;
    bool silenceTarget = false;
};
