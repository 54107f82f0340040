#pragma once

#include <vector>

/*  The spectral step of the phase vocoder for one channel: from the packed
    spectrum of an analysis frame to the packed spectrum of its synthesis
    frame. Every source bin k (1 … N/2 − 1) goes to the target bin nearest to
    k × ratio + offset in bins; the loudest source wins a target (the lower
    one on a tie), targets that receive nothing stay silent, and sources
    beyond either end are lost. A target is rebuilt with its source's
    magnitude × 1.44 × 1/√2 and a phase that advances by the source's true
    frequency × ratio + offset; the dry share of the analysed spectrum is
    added, DC and Nyquist from the dry path alone.

    The channel keeps its phases between frames; the work arrays are shared
    by the channels of an engine, which run one after the other. Audio
    thread; nothing here allocates after construction.
*/
class PhaseVocoderChannel
{
public:
    /** Room for frames of up to 2 × maxBins samples. */
    static constexpr int maxBins = 4096;

    struct Settings
    {
        float binWidth = 1.0f; // hertz
        float ratio = 1.0f;
        float shiftHz = 0.0f;
        float wet = 1.0f, dry = 0.0f;
        bool resetPhases = false; // take the synthesis phases from the analysis
    };

    /** The per-bin scratch of one frame. */
    struct Work
    {
        Work();
        std::vector<float> magnitudes, phases, trueFrequencies, targetMagnitudes, targetFrequencies, targetPhases;
    };

    PhaseVocoderChannel();

    /** Forgets the phases of the last frames (the first bins + 4 entries). */
    void clear (int bins) noexcept;

    /** One frame of bins bins (N/2, a multiple of 4, at most maxBins): in
        and out are packed spectra of 2 × bins floats; power receives
        |out[b]|² for b < bins (bin 0: DC² + Nyquist²). */
    void process (const float* in, float* out, int bins, const Settings& settings, Work& work, float* power) noexcept;

    /** The phase of each bin in the last frame. */
    const float* getLastPhases() const noexcept { return lastPhases.data(); }

private:
    std::vector<float> lastPhases, phaseAccumulators;
};
