#pragma once

/** One virtual source (or grain) position, stored raw: its first 24 bytes
    match a Speaker's position and off flag. */
struct SourcePoint
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float reserved = 0.0f; // the granular engine keeps a level here
    float off = 0.0f; // 0 sounds, any other value (NaN included) mutes
    float reserved2 = 0.0f; // the granular engine keeps an envelope shape here

    bool isMuted() const noexcept { return off != 0.0f; }
};

static_assert (sizeof (SourcePoint) == 24, "SourcePoint records are stored raw");
