#pragma once

#include <vector>

/*  The remapping step of one channel: from the packed spectrum of an
    analysis frame to the packed spectrum of its synthesis frame.

    Every bin's magnitude and true frequency (from its phase advance since
    the last frame, a hop earlier) are smoothed across frames when Smooth
    is above 10 %. Each source bin k moves to the target bin its remap
    ratio r gives: by its measured frequency × r when the curve starts at
    output 0 at input 0, else by k × r bins, rounded; targets beyond bin 0
    and below bin N/2 only. The loudest source wins a target, the lower one
    on a tie; its magnitude × 1.44 × the gain, its frequency × (1 + r) and
    its phase are the target's, which then advances its phase by that
    frequency every hop. Targets that no source reaches stay silent.

    The output is the wet share × √2 × ½ (overlap 2) or ¼ (overlap 8) of
    the targets, plus the dry share × 2 / overlap of the analysed spectrum,
    DC and Nyquist included, so that the dry path alone gives the input
    back after the overlap-add of sine-windowed frames.

    The channel keeps its phases and smoothed values between frames; the
    work arrays are shared by the channels of an engine, which run one after
    the other. Audio thread; nothing here allocates after construction.
*/
class TindralChannel
{
public:
    /** Room for frames of up to 2 × maxBins samples. */
    static constexpr int maxBins = 4096;

    struct Settings
    {
        float binWidth = 1.0f; // hertz
        int overlap = 2; // frames of 2 × bins samples, a hop of 2 × bins / overlap
        float mix = 1.0f; // the wet share, 0 … 1
        float gain = 1.0f;
        float smooth = 0.0f; // 0 … 1
        bool resetPhases = false; // the targets take their sources' phases
    };

    /** The curve's tables of this frame size (TindralCurveTables). */
    struct Tables
    {
        const float* curve = nullptr;
        const float* remap = nullptr;
    };

    /** The per-bin scratch of one frame. */
    struct Work
    {
        Work();
        std::vector<float> magnitudes, phases, trueFrequencies, offsets, targetMagnitudes, targetFrequencies, targetPhases;
    };

    TindralChannel();

    /** Forgets every frame before (the first bins + 4 entries). */
    void clear (int bins) noexcept;

    /** One frame of bins bins (N/2, a multiple of 4, 4 … maxBins): in and
        out are packed spectra of 2 × bins floats (in is not changed);
        inputPower and outputPower, when given, receive |in[b]|² and
        |out[b]|² of bins 1 … bins − 1, and 0 for bin 0. */
    void process (const float* in, float* out, int bins, const Settings& settings, const Tables& tables, Work& work, float* inputPower, float* outputPower) noexcept;

private:
    std::vector<float> lastPhases, phaseAccumulators, smoothedMagnitudes, smoothedFrequencies;
};
