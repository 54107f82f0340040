#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "PresetLayout.h"

/*  The shared arithmetic of preset glides and the super-slider, on raw
    preset records of the layout's size. None of it allocates or locks.
*/

/** Mixes two preset records into out: every continuous field becomes
    (1 − e)·from + e·to; every link-like field (1 − w)·from + w·to with
    w = linkWeight; every other byte, switch-like fields and sync records
    included, comes from to when e ≥ 0.5, else from from. out may not overlap
    either input.
*/
void mixPresetRecords (const PresetLayout& layout, int size, const uint8_t* from, const uint8_t* to, float e, uint8_t* out) noexcept;

/** The weight of a link-like field at weight e: e when both ends agree (on
    above 0.5), else 1 from e = 0.01 on when only from is on (it goes at
    once) and 1 from e = 0.99 on when only to is on (it comes at the end),
    0 before. */
float linkWeight (float from, float to, float e) noexcept;

/** The edit-wins rule of a glide: every field whose parameter (or one of its
    further parameters) is flagged in edits takes its word from live.
*/
void keepEditedFields (const PresetLayout& layout, const std::atomic<uint8_t>* edits, int numEdits, const uint8_t* live, uint8_t* mixed) noexcept;

/** Where a super-slider position falls between the filled slots. */
struct SuperSliderPosition
{
    int upper = -1; // slot at or above the position, -1 when no slot is filled
    int lower = -1; // slot at or below the position
    float weight = 0.0f; // share of the lower slot's preset, 0 at the top end
};

/** Finds the nearest filled slots around x (clamped to 0..1) and the share
    of the lower one, (positions[upper] − x) ÷ (positions[upper] −
    positions[lower]). Empty slots hold -1. The searches never leave the 8
    slots: with an empty end slot the other side's slot stands in for it.
*/
SuperSliderPosition findSuperSliderPosition (const int32_t slots[8], const float positions[8], float x) noexcept;

/** Reads a 32-bit word (a float or an int32_t) at a byte offset of a record. */
template <typename Word>
Word readAt (const uint8_t* record, int offset) noexcept
{
    static_assert (sizeof (Word) == 4, "records hold 32-bit words");
    Word v;
    std::memcpy (&v, record + offset, sizeof (v));
    return v;
}

/** Writes a 32-bit word at a byte offset of a record. */
template <typename Word>
void writeAt (uint8_t* record, int offset, Word value) noexcept
{
    static_assert (sizeof (Word) == 4, "records hold 32-bit words");
    std::memcpy (record + offset, &value, sizeof (value));
}

/** A whole record (an effect's preset or bank structure) copied out of its bytes. */
template <typename Record>
Record readRecord (const uint8_t* bytes) noexcept
{
    Record r;
    std::memcpy (&r, bytes, sizeof (r));
    return r;
}

/** A whole record copied into its bytes. */
template <typename Record>
void writeRecord (uint8_t* bytes, const Record& r) noexcept
{
    std::memcpy (bytes, &r, sizeof (r));
}
