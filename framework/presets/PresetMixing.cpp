/*
 * Blends two raw preset records into one and finds which two slots a slider position falls
 * between. The mix starts as a whole copy of the nearer record, then continuous and link-like
 * words are overwritten one by one. keepEditedFields puts live words back into a record already
 * mixed, so it has to run after the mix. Nothing is kept between calls.
 */
#include "PresetMixing.h"

#include <algorithm>
#include <cstring>

namespace
{
float weightOf (bool fromOn, bool toOn, float e) noexcept
{
    if (fromOn == toOn)
        return e;

    // Going off is at once, coming on waits for the end.
    return e >= (fromOn ? 0.01f : 0.99f) ? 1.0f : 0.0f;
}

// A link word holds a float switch, or a byte (0 or 1) with zero padding.
bool isLinkOn (const uint8_t* record, int offset) noexcept
{
    const auto bits = readAt<uint32_t> (record, offset);
    // A byte 1 read as a little-endian word is a float of about 1.4e-45, which fails the 0.5 test,
    // so small non-zero bit patterns count as on too.
    return readAt<float> (record, offset) > 0.5f || (bits != 0 && bits <= 0xffu);
}
} // namespace

float linkWeight (float from, float to, float e) noexcept
{
    return weightOf (from > 0.5f, to > 0.5f, e);
}

void mixPresetRecords (const PresetLayout& layout, int size, const uint8_t* from, const uint8_t* to, float e, uint8_t* out) noexcept
{
    std::memcpy (out, e >= 0.5f ? to : from, (size_t) size);

    for (const auto& field : layout.presetFields)
    {
        // Plain switch words already came whole with the copy above.
        if ((field.switchLike && ! field.linkLike) || field.offset < 0 || field.offset + 4 > size)
            continue;

        const auto a = readAt<float> (from, field.offset), b = readAt<float> (to, field.offset);
        const auto w = field.linkLike ? weightOf (isLinkOn (from, field.offset), isLinkOn (to, field.offset), e) : e;

        // A link that switches, or stays as it is, is taken whole: no
        // arithmetic on a byte word, which reads as a tiny float.
        if (field.linkLike && (w == 0.0f || w == 1.0f || std::memcmp (from + field.offset, to + field.offset, 4) == 0))
            std::memcpy (out + field.offset, (w == 1.0f ? to : from) + field.offset, 4);
        else
            writeAt<float> (out, field.offset, (1.0f - w) * a + w * b);
    }
}

void keepEditedFields (const PresetLayout& layout, const std::atomic<uint8_t>* edits, int numEdits, const uint8_t* live, uint8_t* mixed) noexcept
{
    // The lower bound matters because -1 marks an unused parameter entry and must not index edits.
    auto edited = [&] (int parameter)
    { return parameter >= 0 && parameter < numEdits && edits[parameter].load() != 0; };

    for (const auto& field : layout.presetFields)
        if (edited (field.parameter) || edited (field.alsoEditedBy[0]) || edited (field.alsoEditedBy[1]))
            std::memcpy (mixed + field.offset, live + field.offset, 4);
}

SuperSliderPosition findSuperSliderPosition (const int32_t slots[8], const float positions[8], float x) noexcept
{
    x = x >= 0.0f ? std::min (x, 1.0f) : 0.0f; // NaN too

    // With x = 0.5, 7x is 3.5, so the searches start at upper 4 and lower 3; x = 1 starts both at
    // 7.
    auto upper = std::min ((int) (7.0f * x + 1.0f), 7);
    auto lower = std::min ((int) (7.0f * x), 7);

    while (upper < 7 && slots[upper] < 0)
        ++upper;

    while (lower > 0 && slots[lower] < 0)
        --lower;

    if (slots[upper] < 0)
        upper = lower;

    if (slots[lower] < 0)
        lower = upper;

    SuperSliderPosition result;

    if (slots[upper] < 0)
        return result;

    result.upper = upper;
    result.lower = lower;

    const auto span = positions[upper] - positions[lower];

    // With positions 4/7 and 3/7 around x = 0.5 the weight is 0.5. When one slot stands in for
    // both sides the span is 0 and the weight stays 0.
    if (x < 1.0f && span > 0.0f)
        result.weight = std::clamp ((positions[upper] - x) / span, 0.0f, 1.0f);

    return result;
}
