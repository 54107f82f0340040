#pragma once

#include <cstddef>
#include <cstdint>

#include "sync/SyncRecord.h"

/*  The comb bank's preset and bank records. They are stored byte for byte in
    hosts' state chunks, so their layouts are fixed: 32-bit fields in native
    byte order at the offsets checked below. Values are normalised.
*/

/** The 19 values of the sound, in the order in which every record holds them. */
struct ZintarSoundFields
{
    float masterFrequency = 0.0f;
    float frequency[5] = {};
    float masterResonance = 0.0f;
    float resonance[5] = {};
    float masterLowPass = 0.0f;
    float lowPass[5] = {};
    float gain = 0.0f;
};

/** The agitation generators, the agitation switch and the selectors of
    parameters 27 to 46, with the reserved words around them. */
struct ZintarAgitationFields
{
    float amplitude1 = 0.0f;
    float speed1 = 0.0f;
    float switchValue = 0.0f;
    float amplitudes[3] = {}; // generators 2 to 4
    float speeds[3] = {}; // generators 2 to 4
    int32_t reserved1[10] = {};
    float selectors[20] = {};
    int32_t reserved2[16] = {};
};

/** Sync records are laid out for 84 parameters; the effect uses 53. */
constexpr int zintarSyncSlots = 84;

/** One preset: 1316 bytes. */
struct ZintarPreset
{
    int32_t state = 0; // 0 empty, 1 stored, 2 factory, 3 random and running
    ZintarSoundFields sound;
    float mix = 0.0f;
    float interSpeed = 0.0f;
    ZintarAgitationFields agitation;
    SyncRecord syncRecords[zintarSyncSlots];
};

/** One host program: its current values, the super-preset slots, the sync
    records, sixteen presets, the name and the editor size. 22444 bytes. */
struct ZintarPresetBank
{
    int32_t state = 1;
    ZintarSoundFields sound;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float mix = 0.0f;
    ZintarAgitationFields agitation;
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[zintarSyncSlots];
    ZintarPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

/** One bank of the headerless format of an earlier release with 24
    parameters: 6452 bytes, in the writer's byte order. */
struct ZintarOldBank
{
    struct Preset
    {
        int32_t state;
        ZintarSoundFields sound; // the gain follows the 18 comb values there too
        float mix;
        float interSpeed;
        SyncRecord syncRecords[24];
    };

    ZintarSoundFields sound;
    float superSlider;
    float interSpeed;
    uint8_t loadSpeed;
    uint8_t padding[3];
    float mix;
    int32_t superPresetSlots[8];
    SyncRecord syncRecords[24];
    Preset presets[16];
    char name[24];
};

static_assert (sizeof (ZintarSoundFields) == 76);
static_assert (sizeof (ZintarAgitationFields) == 220);
static_assert (offsetof (ZintarAgitationFields, selectors) == 76);

static_assert (sizeof (ZintarPreset) == 1316);
static_assert (offsetof (ZintarPreset, mix) == 80);
static_assert (offsetof (ZintarPreset, interSpeed) == 84);
static_assert (offsetof (ZintarPreset, agitation) == 88);
static_assert (offsetof (ZintarPreset, agitation) + offsetof (ZintarAgitationFields, selectors) == 164);
static_assert (offsetof (ZintarPreset, syncRecords) == 308);

static_assert (sizeof (ZintarPresetBank) == 22444);
static_assert (offsetof (ZintarPresetBank, superSlider) == 80);
static_assert (offsetof (ZintarPresetBank, loadSpeed) == 88);
static_assert (offsetof (ZintarPresetBank, mix) == 92);
static_assert (offsetof (ZintarPresetBank, agitation) == 96);
static_assert (offsetof (ZintarPresetBank, agitation) + offsetof (ZintarAgitationFields, selectors) == 172);
static_assert (offsetof (ZintarPresetBank, superPresetSlots) == 316);
static_assert (offsetof (ZintarPresetBank, syncRecords) == 348);
static_assert (offsetof (ZintarPresetBank, presets) == 1356);
static_assert (offsetof (ZintarPresetBank, name) == 22412);
static_assert (offsetof (ZintarPresetBank, editorWidth) == 22436);

static_assert (sizeof (ZintarOldBank::Preset) == 376);
static_assert (offsetof (ZintarOldBank::Preset, syncRecords) == 88);
static_assert (sizeof (ZintarOldBank) == 6452);
static_assert (offsetof (ZintarOldBank, loadSpeed) == 84);
static_assert (offsetof (ZintarOldBank, superPresetSlots) == 92);
static_assert (offsetof (ZintarOldBank, syncRecords) == 124);
static_assert (offsetof (ZintarOldBank, presets) == 412);
static_assert (offsetof (ZintarOldBank, name) == 6428);
