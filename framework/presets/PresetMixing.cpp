#include "PresetMixing.h"

#include <algorithm>
#include <cstring>

float linkWeight (float from, float to, float e) noexcept
{
    const auto fromOn = from > 0.5f, toOn = to > 0.5f;

    if (fromOn == toOn)
        return e;

    // Going off is at once, coming on waits for the end.
    return e >= (fromOn ? 0.01f : 0.99f) ? 1.0f : 0.0f;
}

void mixPresetRecords (const PresetLayout& layout, int size, const uint8_t* from, const uint8_t* to, float e, uint8_t* out) noexcept
{
    std::memcpy (out, e >= 0.5f ? to : from, (size_t) size);

    for (const auto& field : layout.presetFields)
    {
        if ((field.switchLike && ! field.linkLike) || field.offset < 0 || field.offset + 4 > size)
            continue;

        const auto a = readAt<float> (from, field.offset), b = readAt<float> (to, field.offset);
        const auto w = field.linkLike ? linkWeight (a, b, e) : e;
        writeAt<float> (out, field.offset, (1.0f - w) * a + w * b);
    }
}

void keepEditedFields (const PresetLayout& layout, const std::atomic<uint8_t>* edits, int numEdits, const uint8_t* live, uint8_t* mixed) noexcept
{
    auto edited = [&] (int parameter)
    { return parameter >= 0 && parameter < numEdits && edits[parameter].load() != 0; };

    for (const auto& field : layout.presetFields)
        if (edited (field.parameter) || edited (field.alsoEditedBy[0]) || edited (field.alsoEditedBy[1]))
            std::memcpy (mixed + field.offset, live + field.offset, 4);
}

SuperSliderPosition findSuperSliderPosition (const int32_t slots[8], const float positions[8], float x) noexcept
{
    x = x >= 0.0f ? std::min (x, 1.0f) : 0.0f; // NaN too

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

    if (x < 1.0f && span > 0.0f)
        result.weight = std::clamp ((positions[upper] - x) / span, 0.0f, 1.0f);

    return result;
}
