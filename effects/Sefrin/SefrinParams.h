#pragma once

#include <array>
#include <cstddef>

/*  The laws and value texts that the band-gain engine and both equalisers
    (two channels or one) share: the 31 third-octave bands and the bins each
    covers at a sample rate, the band gain law (−96 to +12 dB on an
    exponential curve), the level law (−96 to +12 dB, straight), the band
    selector, the frame size's texts and the meters' law. Texts follow the
    framework's rules (ValueHelpers.h): the caller's buffer and its size,
    always terminated, numbers in the C locale; the writers and readers have
    the shapes of the parameter rows' (ParameterRows.h). Nothing here
    allocates, and everything may be called from any thread.
*/
struct SefrinParams
{
    static constexpr int numBands = 31;
    static constexpr int frameOrder = 12;
    static constexpr int frameSize = 1 << frameOrder;
    static constexpr int numBins = frameSize / 2;

    /** The ISO third-octave centres, 20 Hz to 20 kHz. */
    static const std::array<float, numBands> bandCentres;

    //==============================================================================
    // Bands and bins

    /** E[j]: band j covers the bins from E[j − 1] (0 for band 0) up to, not
        including, E[j]. Band 0 is bin 0 (which carries the Nyquist value
        too), band 1 bin 1, band 30 ends at N/2. Between them each edge is
        the geometric mean of two neighbouring centres as a bin, rounded,
        kept within N/2 and never below the edge before it, so that at high
        rates a band covers no bin rather than one that another band
        covers. */
    using BandEdges = std::array<int, numBands>;

    /** The edges at a sample rate, per instance: rates of 22000 or less,
        and ones that are not finite, take those of 44.1 kHz. */
    static BandEdges bandEdgesFor (double sampleRate) noexcept;

    //==============================================================================
    // Band gains, −96 to +12 dB: dB = Kg·e^(−2.2x) − 96 − Kg

    /** The linear gain 10^(dB ÷ 20) of a band value. */
    static float bandValueToGain (float x) noexcept;

    /** "%3.0f" of the decibels: " 12" at 1, "-96" at 0. */
    static void bandGainToText (float x, char* text, size_t textSize) noexcept;

    /** The value of a text's decibels, clamped: 0 below −96 dB, 1 above
        +12 dB, never NaN. */
    static float textToBandGain (const char* text) noexcept;

    /** The band value of 0 dB (about 0.710246), the default of every band. */
    static float unityBandValue() noexcept;

    //==============================================================================
    // Levels, −96 to +12 dB: dB = 108x − 96

    /** The linear gain 10^(5.4x − 4.8); x is limited to [0, 1]. */
    static float levelValueToGain (float x) noexcept;

    /** "-96" at 0, else "%4.0f" of the decibels: "  12" at 1. */
    static void levelToText (float x, char* text, size_t textSize) noexcept;

    /** (dB + 96) ÷ 108, clamped; a text beginning "-96" is 0. */
    static float textToLevel (const char* text) noexcept;

    /** 96 ÷ 108, the level value of 0 dB. */
    static constexpr float unityLevelValue = 96.0f / 108.0f;

    //==============================================================================
    // The band selector: "Left Band", "Right Band", "Band"

    /** int(31x + 0.5) − 1, limited to the bands 0 … 30. */
    static int valueToSelectedBand (float x) noexcept;

    /** (band + 1) ÷ 31: the selector's value as it reads back. */
    static float selectedBandToValue (int band) noexcept;

    /** The current text of a selector value as it reads back, "%2d:%5.0f"
        of the number and centre of the band it selects: "31:20000". */
    static void selectedBandToText (float x, char* text, size_t textSize) noexcept;

    /** The text of a selector value, "%2d" of int(31x + 0.5). */
    static void bandSelectorToText (float x, char* text, size_t textSize) noexcept;

    /** (n − 0.5) ÷ 31 of the text's number n, not clamped: any value
        selects a band. */
    static float textToBandSelector (const char* text) noexcept;

    //==============================================================================
    // The frame size: "reserved" and "FFT Size" only ask for a reset, at 4096

    /** The current text, the frame size in use whatever the value: "4096". */
    static void frameSizeToText (float x, char* text, size_t textSize) noexcept;

    /** The text of a value, "%4.0f" of it: "   1" for 0.6. */
    static void frameSizeValueToText (float x, char* text, size_t textSize) noexcept;

    /** The text's number itself. */
    static float textToFrameSizeValue (const char* text) noexcept;

    //==============================================================================
    // Meters

    /** 15·log10(1 ÷ m) ÷ 96 of m = the band's largest bin power × 2^−11,
        limited to 1e-9 … 1: 0 at full scale, meterFloor for silence. */
    static float bandMaximumToMeterLevel (float power) noexcept;

    static constexpr float meterFloor = 1.40625f;

    //==============================================================================
    // The steps of the value labels' drags (coarse while Ctrl is held)

    /** A band gain by 1 dB (coarse 3 dB) within −96 … +12, written "%f";
        textToBandGain reads it back. */
    static void stepBandGainUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepBandGainDown (char* text, size_t textSize, bool coarse) noexcept;

    /** A level by 1 dB (coarse 6 dB) within −96 … +12, written as
        levelToText writes it; a text beginning with minus and infinity (in
        UTF-8, or the byte 0xEC of code page 437) is −96 dB. textToLevel
        reads it back. */
    static void stepLevelUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepLevelDown (char* text, size_t textSize, bool coarse) noexcept;

    /** The band number at the start of a selector's text by 1 (coarse 3)
        within 1 … 31, written "%2.0f"; read back by stepToBandSelector. */
    static void stepBandSelectorUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepBandSelectorDown (char* text, size_t textSize, bool coarse) noexcept;

    /** n ÷ 31 of the text's band number n, clamped: the value that reads
        back as band n. */
    static float stepToBandSelector (const char* text) noexcept;
};
