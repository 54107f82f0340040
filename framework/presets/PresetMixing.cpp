#include "PresetMixing.h"

#include <algorithm>
#include <cstring>

void mixPresetRecords (const PresetLayout& layout, int size, const uint8_t* from, const uint8_t* to, float e, uint8_t* out) noexcept
{
    std::memcpy (out, e >= 0.5f ? to : from, (size_t) size);

    for (const auto& field : layout.presetFields)
        if (! field.switchLike && field.offset >= 0 && field.offset + 4 <= size)
            writeAt<float> (out, field.offset, (1.0f - e) * readAt<float> (from, field.offset) + e * readAt<float> (to, field.offset));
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
