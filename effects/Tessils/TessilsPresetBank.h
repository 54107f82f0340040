#pragma once

#include <cstddef>
#include <cstdint>

#include "sync/SyncRecord.h"

/*  The multi-tap delay's preset and bank records. They are stored byte for
    byte in hosts' state chunks, so their layouts are fixed: 32-bit fields in
    native byte order at the offsets checked below. Values are normalised.
*/

/** The values that shape the taps and the wet signal, in the order in which
    both records hold them. */
struct TessilsSoundFields
{
    float first = 0.0f;
    float last = 0.0f;
    float tapCount = 0.0f;
    float ampDistribution = 0.0f;
    float delDistribution = 0.0f;
    float randomDelays = 0.0f;
    float variationRate = 0.0f;
    float feedback = 0.0f;
    float stereo = 0.0f;
    float gain = 0.0f;
};

/** The agitation generators, the agitation switch and the selectors of rows
    20 to 30, with the reserved words around them. */
struct TessilsAgitationFields
{
    float amplitude1 = 0.0f;
    float speed1 = 0.0f;
    float switchValue = 0.0f;
    float amplitudes[3] = {}; // generators 2 to 4
    float speeds[3] = {}; // generators 2 to 4
    int32_t reserved1[10] = {};
    float selectors[11] = {};
    int32_t reserved2[16] = {};
};

/** One preset: 1004 bytes. */
struct TessilsPreset
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    TessilsSoundFields sound;
    float mix = 0.0f;
    float interSpeed = 0.0f;
    TessilsAgitationFields agitation;
    SyncRecord syncRecords[37];
    uint8_t unused[324] = {};
};

/** One host program: the current values, the super-preset slots, the sync
    records, sixteen presets, the name and the editor size. 17148 bytes. */
struct TessilsPresetBank
{
    int32_t layoutVersion = 1;
    float center = 0.0f;
    float width = 0.0f;
    TessilsSoundFields sound;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float mix = 0.0f;
    TessilsAgitationFields agitation;
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[37];
    uint8_t unused[324] = {};
    TessilsPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

/** One bank of the headerless format of the first releases: 5848 bytes, in
    the writer's byte order. Only the fields that later banks still hold are
    named; the rest was never read. */
struct TessilsOldBank
{
    struct Preset
    {
        int32_t state;
        TessilsSoundFields sound;
        float mix;
        float interSpeed;
        SyncRecord syncRecords[16]; // rows 0 to 15
        uint8_t unused[96];
    };

    float center;
    float width;
    TessilsSoundFields sound;
    float superSlider;
    float interSpeed;
    uint8_t loadSpeed;
    uint8_t padding[3];
    float mix;
    int32_t superPresetSlots[8];
    SyncRecord syncRecords[16]; // rows 0 to 15
    uint8_t unused[96];
    Preset presets[16];
    uint8_t unusedEnd[24];
};

static_assert (sizeof (TessilsSoundFields) == 40);
static_assert (sizeof (TessilsAgitationFields) == 184);
static_assert (offsetof (TessilsAgitationFields, amplitudes) == 12);
static_assert (offsetof (TessilsAgitationFields, speeds) == 24);
static_assert (offsetof (TessilsAgitationFields, selectors) == 76);

static_assert (sizeof (TessilsPreset) == 1004);
static_assert (offsetof (TessilsPreset, sound) == 4);
static_assert (offsetof (TessilsPreset, mix) == 44);
static_assert (offsetof (TessilsPreset, interSpeed) == 48);
static_assert (offsetof (TessilsPreset, agitation) == 52);
static_assert (offsetof (TessilsPreset, syncRecords) == 236);
static_assert (offsetof (TessilsPreset, unused) == 680);

static_assert (sizeof (TessilsPresetBank) == 17148);
static_assert (offsetof (TessilsPresetBank, center) == 4);
static_assert (offsetof (TessilsPresetBank, width) == 8);
static_assert (offsetof (TessilsPresetBank, sound) == 12);
static_assert (offsetof (TessilsPresetBank, superSlider) == 52);
static_assert (offsetof (TessilsPresetBank, interSpeed) == 56);
static_assert (offsetof (TessilsPresetBank, loadSpeed) == 60);
static_assert (offsetof (TessilsPresetBank, mix) == 64);
static_assert (offsetof (TessilsPresetBank, agitation) == 68);
static_assert (offsetof (TessilsPresetBank, superPresetSlots) == 252);
static_assert (offsetof (TessilsPresetBank, syncRecords) == 284);
static_assert (offsetof (TessilsPresetBank, unused) == 728);
static_assert (offsetof (TessilsPresetBank, presets) == 1052);
static_assert (offsetof (TessilsPresetBank, name) == 17116);
static_assert (offsetof (TessilsPresetBank, editorWidth) == 17140);
static_assert (offsetof (TessilsPresetBank, editorHeight) == 17144);

static_assert (sizeof (TessilsOldBank::Preset) == 340);
static_assert (offsetof (TessilsOldBank::Preset, syncRecords) == 52);
static_assert (sizeof (TessilsOldBank) == 5848);
static_assert (offsetof (TessilsOldBank, loadSpeed) == 56);
static_assert (offsetof (TessilsOldBank, mix) == 60);
static_assert (offsetof (TessilsOldBank, superPresetSlots) == 64);
static_assert (offsetof (TessilsOldBank, syncRecords) == 96);
static_assert (offsetof (TessilsOldBank, presets) == 384);
