#pragma once

#include <cstddef>
#include <cstdint>

#include "sync/SyncRecord.h"

/*  The moving-source effect's preset and bank records. They are stored byte
    for byte in hosts' state chunks, so their layouts are fixed: 32-bit
    fields in native byte order at the offsets checked below. Values are
    normalised.
*/

/** The values that move and shape the sources, in the order in which both
    records hold them. */
struct DravikMotionFields
{
    float amplitudeVariation = 0.0f;
    float dravikVariation = 0.0f;
    float followingTime = 0.0f;
    float circleAmplitude = 0.0f;
    float circleFrequency = 0.0f;
    float xPos = 0.0f;
    float yPos = 0.0f;
    float separation = 0.0f;
    float phase = 0.0f;
    float gain = 0.0f;
};

/** The agitation generators and switch, then the selectors of parameters 18
    to 28, with the reserved words around them. */
struct DravikAgitationFields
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
struct DravikPreset
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    DravikMotionFields motion;
    float mix = 0.0f;
    float interSpeed = 0.0f;
    DravikAgitationFields agitation;
    SyncRecord syncRecords[35];
    uint8_t unused[348] = {};
};

/** One host program: the current values, the super-preset slots, the sync
    records, sixteen presets, the name and the editor size. 17140 bytes. */
struct DravikPresetBank
{
    int32_t state = 1;
    DravikMotionFields motion;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float mix = 0.0f;
    DravikAgitationFields agitation;
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[35];
    uint8_t unused[348] = {};
    DravikPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

/** One bank of the headerless format of the first releases: 5840 bytes, in
    the writer's byte order. Only the fields that later banks still hold are
    named; the rest was never read. */
struct DravikOldBank
{
    struct Preset
    {
        int32_t state;
        DravikMotionFields motion;
        float mix;
        float interSpeed;
        SyncRecord syncRecords[14]; // parameters 0 to 13
        uint8_t unused[120];
    };

    DravikMotionFields motion;
    float superSlider;
    float interSpeed;
    uint8_t loadSpeed;
    uint8_t padding[3];
    float mix;
    int32_t superPresetSlots[8];
    SyncRecord syncRecords[14]; // parameters 0 to 13
    uint8_t unused[120];
    Preset presets[16];
    uint8_t unusedEnd[24];
};

static_assert (sizeof (DravikMotionFields) == 40);
static_assert (sizeof (DravikAgitationFields) == 184);
static_assert (offsetof (DravikAgitationFields, amplitudes) == 12);
static_assert (offsetof (DravikAgitationFields, speeds) == 24);
static_assert (offsetof (DravikAgitationFields, selectors) == 76);

static_assert (sizeof (DravikPreset) == 1004);
static_assert (offsetof (DravikPreset, motion) == 4);
static_assert (offsetof (DravikPreset, mix) == 44);
static_assert (offsetof (DravikPreset, interSpeed) == 48);
static_assert (offsetof (DravikPreset, agitation) == 52);
static_assert (offsetof (DravikPreset, syncRecords) == 236);
static_assert (offsetof (DravikPreset, unused) == 656);

static_assert (sizeof (DravikPresetBank) == 17140);
static_assert (offsetof (DravikPresetBank, motion) == 4);
static_assert (offsetof (DravikPresetBank, superSlider) == 44);
static_assert (offsetof (DravikPresetBank, interSpeed) == 48);
static_assert (offsetof (DravikPresetBank, loadSpeed) == 52);
static_assert (offsetof (DravikPresetBank, mix) == 56);
static_assert (offsetof (DravikPresetBank, agitation) == 60);
static_assert (offsetof (DravikPresetBank, superPresetSlots) == 244);
static_assert (offsetof (DravikPresetBank, syncRecords) == 276);
static_assert (offsetof (DravikPresetBank, unused) == 696);
static_assert (offsetof (DravikPresetBank, presets) == 1044);
static_assert (offsetof (DravikPresetBank, name) == 17108);
static_assert (offsetof (DravikPresetBank, editorWidth) == 17132);
static_assert (offsetof (DravikPresetBank, editorHeight) == 17136);

static_assert (sizeof (DravikOldBank::Preset) == 340);
static_assert (offsetof (DravikOldBank::Preset, syncRecords) == 52);
static_assert (sizeof (DravikOldBank) == 5840);
static_assert (offsetof (DravikOldBank, loadSpeed) == 48);
static_assert (offsetof (DravikOldBank, mix) == 52);
static_assert (offsetof (DravikOldBank, superPresetSlots) == 56);
static_assert (offsetof (DravikOldBank, syncRecords) == 88);
static_assert (offsetof (DravikOldBank, presets) == 376);
