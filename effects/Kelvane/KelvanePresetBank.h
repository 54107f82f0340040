#pragma once

#include <cstddef>
#include <cstdint>

#include "sync/SyncRecord.h"

/*  The resonant filter bank's preset and bank records. They are stored byte
    for byte in hosts' state chunks, so their layouts are fixed: 32-bit fields
    in native byte order at the offsets checked below. Values are normalised.
*/

/** The values that shape the filters and the output, after Low and High, in
    the order in which both records hold them. */
struct KelvaneShapeFields
{
    float distribution = 0.0f;
    float spare = 0.0f; // carried from the oldest format, never read
    float random = 0.0f;
    float sampleHoldRate = 0.0f;
    float resonance = 0.0f;
    float type = 0.0f;
    float filters = 0.0f;
    float stereo = 0.0f;
    float gain = 0.0f;
};

/** The agitation generators, the agitation switch and the selectors of rows
    20 to 29, with the reserved words around them. */
struct KelvaneAgitationFields
{
    float amplitude1 = 0.0f;
    float speed1 = 0.0f;
    float switchValue = 0.0f;
    float amplitudes[3] = {}; // generators 2 to 4
    float speeds[3] = {}; // generators 2 to 4
    int32_t reserved1[10] = {};
    float selectors[10] = {};
    int32_t reserved2[16] = {};
};

/** One preset: 1004 bytes. */
struct KelvanePreset
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    float low = 0.0f;
    float high = 0.0f;
    KelvaneShapeFields shape;
    float mix = 0.0f;
    float interSpeed = 0.0f;
    KelvaneAgitationFields agitation;
    SyncRecord syncRecords[36];
    uint8_t unused[336] = {};
};

/** One host program: the current values, the super-preset slots, the sync
    records, sixteen presets, the name and the editor size. 17148 bytes. */
struct KelvanePresetBank
{
    int32_t layoutVersion = 1;
    float low = 0.0f;
    float high = 0.0f;
    float center = 0.0f;
    float width = 0.0f;
    KelvaneShapeFields shape;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float mix = 0.0f;
    KelvaneAgitationFields agitation;
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[36];
    uint8_t unused[336] = {};
    KelvanePreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

/** One bank of the headerless format of the first releases: 5916 bytes, in
    the writer's byte order. Only the fields that later banks still hold are
    named; the rest was never read. */
struct KelvaneOldBank
{
    struct Preset
    {
        int32_t state;
        float low;
        float high;
        KelvaneShapeFields shape;
        float mix;
        float interSpeed;
        SyncRecord syncRecords[17]; // rows 0 to 16
        uint8_t unused[84];
    };

    float low;
    float high;
    float center;
    float width;
    KelvaneShapeFields shape;
    float superSlider;
    float interSpeed;
    uint8_t loadSpeed;
    uint8_t padding[3];
    float mix;
    int32_t superPresetSlots[8];
    SyncRecord syncRecords[17]; // rows 0 to 16
    uint8_t unused[84];
    Preset presets[16];
    uint8_t unusedEnd[24];
};

static_assert (sizeof (KelvaneShapeFields) == 36);
static_assert (sizeof (KelvaneAgitationFields) == 180);
static_assert (offsetof (KelvaneAgitationFields, amplitudes) == 12);
static_assert (offsetof (KelvaneAgitationFields, speeds) == 24);
static_assert (offsetof (KelvaneAgitationFields, selectors) == 76);

static_assert (sizeof (KelvanePreset) == 1004);
static_assert (offsetof (KelvanePreset, shape) == 12);
static_assert (offsetof (KelvanePreset, shape) + offsetof (KelvaneShapeFields, type) == 32);
static_assert (offsetof (KelvanePreset, mix) == 48);
static_assert (offsetof (KelvanePreset, interSpeed) == 52);
static_assert (offsetof (KelvanePreset, agitation) == 56);
static_assert (offsetof (KelvanePreset, agitation) + offsetof (KelvaneAgitationFields, selectors) == 132);
static_assert (offsetof (KelvanePreset, syncRecords) == 236);
static_assert (offsetof (KelvanePreset, unused) == 668);

static_assert (sizeof (KelvanePresetBank) == 17148);
static_assert (offsetof (KelvanePresetBank, low) == 4);
static_assert (offsetof (KelvanePresetBank, center) == 12);
static_assert (offsetof (KelvanePresetBank, shape) == 20);
static_assert (offsetof (KelvanePresetBank, shape) + offsetof (KelvaneShapeFields, gain) == 52);
static_assert (offsetof (KelvanePresetBank, superSlider) == 56);
static_assert (offsetof (KelvanePresetBank, interSpeed) == 60);
static_assert (offsetof (KelvanePresetBank, loadSpeed) == 64);
static_assert (offsetof (KelvanePresetBank, mix) == 68);
static_assert (offsetof (KelvanePresetBank, agitation) == 72);
static_assert (offsetof (KelvanePresetBank, agitation) + offsetof (KelvaneAgitationFields, selectors) == 148);
static_assert (offsetof (KelvanePresetBank, superPresetSlots) == 252);
static_assert (offsetof (KelvanePresetBank, syncRecords) == 284);
static_assert (offsetof (KelvanePresetBank, unused) == 716);
static_assert (offsetof (KelvanePresetBank, presets) == 1052);
static_assert (offsetof (KelvanePresetBank, name) == 17116);
static_assert (offsetof (KelvanePresetBank, editorWidth) == 17140);
static_assert (offsetof (KelvanePresetBank, editorHeight) == 17144);

static_assert (sizeof (KelvaneOldBank::Preset) == 344);
static_assert (offsetof (KelvaneOldBank::Preset, mix) == 48);
static_assert (offsetof (KelvaneOldBank::Preset, syncRecords) == 56);
static_assert (sizeof (KelvaneOldBank) == 5916);
static_assert (offsetof (KelvaneOldBank, superSlider) == 52);
static_assert (offsetof (KelvaneOldBank, loadSpeed) == 60);
static_assert (offsetof (KelvaneOldBank, mix) == 64);
static_assert (offsetof (KelvaneOldBank, superPresetSlots) == 68);
static_assert (offsetof (KelvaneOldBank, syncRecords) == 100);
static_assert (offsetof (KelvaneOldBank, presets) == 388);
