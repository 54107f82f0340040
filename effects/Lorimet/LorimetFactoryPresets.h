#pragma once

/** The sixteen factory presets of the band-pass filter, which its
    one-channel form reads by their left channel. Row 0 is also the band of a
    new bank and of a new instance. The texts are read at the process-wide
    sample rate of the moment. */
struct LorimetFactoryPresets
{
    struct Band
    {
        float high = 0.0f, low = 0.0f, gain = 0.0f; // normalised
        bool reject = false;
    };

    /** Channel 0 (left) or 1 (right) of preset 0 … 15 (limited to that range). */
    static Band band (int preset, int channel) noexcept;

    /** The preset's glide time, normalised. */
    static float interSpeed (int preset) noexcept;
};
