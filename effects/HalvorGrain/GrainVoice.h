#pragma once

#include <cstdint>

/*  One grain player: an attack, sustain and release envelope over a read
    head that moves through the input history at its own speed and
    direction, and a position that glides across the unit square. A voice
    belongs to the audio thread alone; a start is drawn elsewhere and handed
    over as a GrainStart.
*/
struct GrainStart
{
    double delaySamples = 0.0; // how far behind the write position the read starts
    double durationSamples = 0.0;
    double attackSamples = 0.0;
    float x = 0.5f, y = 0.5f, dx = 0.0f, dy = 0.0f;
    float rate = 0.0f; // playback ratio − 1
    float gain = 1.0f;
    float shape = 1.0f; // the envelope shape it was drawn with
    bool forward = true;
    bool muted = false;
    int channel = -1; // -1 reads nothing
};

class GrainVoice
{
public:
    enum State : uint32_t
    {
        starting,
        attack,
        sustain,
        release,
        ended, // waits for its partner to restart it
        idle
    };

    /** Takes a drawn grain and starts it at the clock. */
    void start (const GrainStart& grain, uint64_t clock) noexcept;

    /** attackSamples = n; the step 1 for n < 2, else 1/n. */
    void setAttackLength (uint64_t n) noexcept;

    /** The envelope step raised to at least step (a release as fast as the partner's attack). */
    void keepStepAtLeast (float step) noexcept;

    /** One sample of envelope, read offset and motion. True exactly when the
        voice has just entered its release without a stop request: the
        partner starts then. */
    bool step (uint64_t clock) noexcept;

    /** The sample it plays now from the channels of a history of length
        samples, whose newest sample is at writePosition. */
    inline float read (const float* const* channels, int numChannels, int64_t length, int64_t writePosition) const noexcept;

    /** How many of the next samples (at most limit) step would take without
        a change of state, the first of them at clock now. */
    int quietRun (uint64_t now, int limit) const noexcept;

    /** Those samples at once, as step and read would give them: n of them
        into out, the first stored at writePosition. */
    void renderRun (float* out, int n, const float* const* channels, int numChannels, int64_t length, int64_t writePosition) noexcept;

    bool isSounding() const noexcept { return state < ended && ! muted; }

    State state = idle;
    bool stopRequested = false;
    bool muted = false;
    bool forward = true;
    float envelope = 0.0f, envelopeStep = 1.0f / 4410.0f;
    float gain = 1.0f, rate = 0.0f, shape = 1.0f;
    float x = 0.5f, y = 0.5f, dx = 0.0f, dy = 0.0f;
    double readOffset = 0.0, delaySamples = 0.0;
    uint64_t durationSamples = 44100, attackSamples = 4410, sustainEnd = 0;
    int channel = 0;
};

inline float GrainVoice::read (const float* const* channels, int numChannels, int64_t length, int64_t writePosition) const noexcept
{
    if (channel < 0 || channel >= numChannels || length <= 0)
        return 0.0f;

    // Double precision: a single-precision index is a quarter sample coarse
    // near the end of a long history.
    auto e = (double) writePosition + readOffset - delaySamples;

    while (e < 0.0)
        e += (double) length;

    auto i0 = (int64_t) e;
    const auto f = (float) (e - (double) i0);

    while (i0 >= length)
        i0 -= length;

    const auto i1 = i0 + 1 == length ? 0 : i0 + 1;
    const auto* samples = channels[channel];
    return samples[i0] * (1.0f - f) + f * samples[i1];
}
