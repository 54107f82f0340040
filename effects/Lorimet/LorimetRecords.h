#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "LorimetPresetBank.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

/*  What both forms of the band-pass filter do with their records' switch
    bytes: a mode or a link is one byte, with three zero bytes after it, in
    either byte order of a chunk.
*/
namespace LorimetRecords
{
/** A switch byte reads as on or off, whatever a chunk held; its padding is zero. */
inline void normaliseSwitch (uint8_t& byte, uint8_t (&padding)[3]) noexcept
{
    byte = byte != 0 ? 1 : 0;
    std::fill (std::begin (padding), std::end (padding), 0);
}

/** Runs convert, a byte-order conversion that takes the presets' switch
    words for 32-bit words, then puts each switch byte back as it was, at
    the start of its word. */
template <typename Convert>
void keepingSwitchBytes (uint8_t* presets, size_t presetSize, std::initializer_list<size_t> switchOffsets, Convert&& convert)
{
    constexpr size_t maxSwitches = 4;
    uint8_t kept[16][maxSwitches] = {};

    for (size_t k = 0; k < 16; ++k)
        for (size_t i = 0; i < std::min (switchOffsets.size(), maxSwitches); ++i)
            kept[k][i] = presets[k * presetSize + switchOffsets.begin()[i]];

    convert();

    for (size_t k = 0; k < 16; ++k)
    {
        for (size_t i = 0; i < std::min (switchOffsets.size(), maxSwitches); ++i)
        {
            auto* word = presets + k * presetSize + switchOffsets.begin()[i];
            std::fill (word, word + 4, 0);
            word[0] = kept[k][i];
        }
    }
}
/** The band of a random preset's target, from the band c holds: preset 14
    walks the centre and the bandwidth by up to 0.05 each, preset 15 draws
    both anew, any other preset gives the empty band at 0; centre first,
    then bandwidth. */
inline void drawRandomBand (LorimetPresetChannel& c, int preset, Random15& random) noexcept
{
    auto clamp01 = [] (float v)
    { return std::clamp (v, 0.0f, 1.0f); };

    const auto width = clamp01 (c.high - c.low);
    const auto centre = clamp01 ((c.high + c.low) * 0.5f);
    float newCentre = 0.0f, newWidth = 0.0f;

    if (preset == 14)
    {
        newCentre = clamp01 (centre + 0.1f * randomCentred (random));
        newWidth = clamp01 (width + 0.1f * randomCentred (random));
    }
    else if (preset == 15)
    {
        newCentre = clamp01 (randomUnit (random));
        newWidth = clamp01 (randomUnit (random));
    }

    c.high = clamp01 ((2.0f * newCentre + newWidth) * 0.5f);
    c.low = clamp01 ((2.0f * newCentre - newWidth) * 0.5f);
}
} // namespace LorimetRecords
