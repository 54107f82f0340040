#pragma once

#include <cstddef>
#include <cstdint>

#include <juce_core/juce_core.h>

/*  The speaker records, stored raw in state chunks (little-endian, the
    machine's order): their sizes and offsets are part of the format.

    Room coordinates: x from left (0) to right (1), y from back (0) to front
    (1), z from bottom (0) to top (1); (0.5, 0.5, 0.5) is the centre.
*/

/** One loudspeaker of a layout. */
struct Speaker
{
    static constexpr int nameBytes = 32;

    float x, y, z;
    float reserved; // 0; the 2-D views keep a speaker icon's angle here
    float off; // 0 sounds, any other value (NaN included) mutes
    float weight; // linear, 1 = 0 dB: multiplies the speaker's distance exponent
    char name[nameBytes]; // 8-bit text, NUL within the field

    bool isMuted() const noexcept { return off != 0.0f; }

    /** The name up to its NUL, or the whole field when it holds none. */
    juce::String getName() const;

    /** Writes the name, cut to its first maxBytes bytes (never inside a
        character), the rest of the field zero. maxBytes is held to 0..31. */
    void setName (const juce::String& newName, int maxBytes);
};

/** Up to 64 speakers; only the first count are in use, the others keep
    whatever they last held. */
struct SpeakerLayout
{
    static constexpr int maxSpeakers = 64;

    /** A narrow record, as older chunks store it: the count and 32 speakers. */
    static constexpr size_t narrowBytes = 4 + 32 * sizeof (Speaker);

    int32_t count;
    Speaker speakers[maxSpeakers];

    /** The count held to 0..64, whatever the record holds. */
    int getCount() const noexcept { return juce::jlimit (0, maxSpeakers, (int) count); }
};

static_assert (sizeof (Speaker) == 56, "Speaker records are stored raw");
static_assert (offsetof (Speaker, name) == 24, "Speaker records are stored raw");
static_assert (sizeof (SpeakerLayout) == 3588, "SpeakerLayout records are stored raw");
static_assert (SpeakerLayout::narrowBytes == 1796, "narrow SpeakerLayout records are stored raw");
