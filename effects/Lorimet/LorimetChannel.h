#pragma once

#include <atomic>

#include <juce_core/juce_core.h>

#include "LorimetFilterPath.h"
#include "LorimetPresetBank.h"

/** The band of one channel: its live edges, centre, bandwidth, mode and
    gain, the copy of each in the current bank's record, and the targets
    they give the signal path. Both forms of the band-pass filter keep one
    per channel; their setters end here.

    The edges and the centre and bandwidth are two views of one band on the
    normalised frequency scale: an edge keeps the band's order (low <= high)
    and sets the centre to their mean and the bandwidth to their
    difference; a centre or a bandwidth moves both edges symmetrically,
    clamped to [0, 1], and is kept as given. Any thread, like the setter. */
class LorimetChannel
{
public:
    LorimetChannel (LorimetFilterPath& path, int channel) noexcept;

    /** The channel's parameters, in the order of the two-channel table. */
    enum class Row
    {
        gain,
        high,
        low,
        center,
        bandWidth,
        reject
    };

    /** The current value of a row (the mode as 0 or 1). */
    float get (Row row) const noexcept;

    /** What both tables show of a row: the text of a value (the mode
        "pass" below 0.5, else "reject"), the value of a text (0 for the
        mode), and the default, whose edges follow the process-wide rate of
        the moment. Message thread: the texts are formatted. */
    static juce::String textOf (Row row, float x);
    static float fromText (Row row, const char* text) noexcept;
    static float defaultOf (Row row) noexcept;

    /** Sets one of them; returns the value set (an edge as held against the
        other one), which a linked channel takes. */
    float set (Row row, float v, LorimetBankChannel& bank) noexcept;

    /** Sets the high edge, held at or above the low one; returns the edge set. */
    float setHigh (float v, LorimetBankChannel& bank) noexcept;

    /** Sets the low edge, held at or below the high one; returns the edge set. */
    float setLow (float v, LorimetBankChannel& bank) noexcept;

    void setCenter (float v, LorimetBankChannel& bank) noexcept;
    void setBandWidth (float v, LorimetBankChannel& bank) noexcept;
    void setReject (bool on, LorimetBankChannel& bank) noexcept;
    void setGain (float v, LorimetBankChannel& bank) noexcept;

    /** Live values as a new instance starts, without touching a bank. */
    void reset (float high, float low, float gain, bool reject) noexcept;

    /** The highest table index at the current rate; the index targets of
        the edges are computed again for it. */
    void setMaxIndex (int maxIndex) noexcept;

    /** The table index of a normalised edge, 3 + x · (maxIndex − 3), kept within 3 … maxIndex. */
    float indexOf (float x) const noexcept;

    std::atomic<float> high { 0.0f }, low { 0.0f }, center { 0.0f }, bandWidth { 0.0f }, gain { 0.0f };
    std::atomic<bool> reject { false };

private:
    void deriveCentreAndWidth (LorimetBankChannel& bank) noexcept;
    void updateIndexTargets() noexcept;

    LorimetFilterPath& path;
    const int channel;
    std::atomic<int> maxIndex { 511 };
};
