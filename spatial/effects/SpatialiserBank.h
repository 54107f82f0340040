#pragma once

#include <cstdint>

#include "sync/SyncRecord.h"

/** One host program of a spatialiser that keeps its head and its tables
    apart, as hosts store it byte for byte: the head of current values, the
    8 super-preset slots, a sync record per row, a reserved area, the 16
    presets, the name (23 bytes and a terminator) and the editor's size. */
template <typename Head, typename Preset, int numRows, int reservedBytes>
struct SpatialiserBank
{
    Head header;
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[numRows];
    uint8_t reserved[reservedBytes] = {};
    Preset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};
