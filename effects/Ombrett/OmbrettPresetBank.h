#pragma once

#include <cstddef>
#include <cstdint>

#include "sync/SyncRecord.h"

/*  The spectral drift effect's preset and bank records. They are stored byte
    for byte in hosts' state chunks, so their layouts are fixed: 32-bit fields
    in native byte order at the offsets checked below. Values are normalised.
*/

/** The values a preset holds, in the order in which it holds them. */
struct OmbrettPresetValues
{
    float bands = 0.0f;
    float gain = 0.0f;
    float mix = 0.0f;
    float speed = 0.0f;
    float freqScale = 0.0f;
    float freqShift = 0.0f;
    float lockScale = 0.0f;
    float lockShift = 0.0f;
    float musicScale = 0.0f;
    float purity = 0.0f;
    float grain = 0.0f;
    float threshold = 0.0f;
    int32_t reserved = 0;
    float mode = 0.0f;
};

/** The agitation generators, the agitation switch and the eight selectors,
    with the reserved words around them, as both records hold them. */
struct OmbrettAgitationFields
{
    float amplitude1 = 0.0f;
    float speed1 = 0.0f;
    float switchValue = 0.0f;
    float amplitudes[3] = {}; // generators 2 to 4
    float speeds[3] = {}; // generators 2 to 4
    int32_t reserved1[10] = {};
    float selectors[8] = {}; // "Scale Agit" to "Mix Agit"
    int32_t reserved2[16] = {};
};

/** One preset: 1004 bytes. */
struct OmbrettPresetRecord
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    OmbrettPresetValues values;
    float interSpeed = 0.0f;
    OmbrettAgitationFields agitation;
    SyncRecord syncRecords[38];
    uint8_t reserved[312] = {};
};

/** The host's one program: the current values, the super-preset slots, the
    sync records, sixteen presets, the name and the editor size. 17144 bytes. */
struct OmbrettBank
{
    int32_t layoutVersion = 1;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    float bands = 0.0f;
    float mix = 0.0f;
    float gain = 0.0f;
    float speed = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float ombrett = 0.0f;
    float freqScale = 0.0f;
    float freqShift = 0.0f;
    float lockScale = 0.0f;
    float lockShift = 0.0f;
    float musicScale = 0.0f;
    float purity = 0.0f;
    float grain = 0.0f;
    float threshold = 0.0f;
    int32_t reserved1 = 0;
    float mode = 0.0f;
    OmbrettAgitationFields agitation;
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[38];
    uint8_t reserved2[312] = {};
    OmbrettPresetRecord presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

static_assert (sizeof (OmbrettPresetValues) == 56);
static_assert (sizeof (OmbrettAgitationFields) == 172);
static_assert (offsetof (OmbrettAgitationFields, amplitudes) == 12);
static_assert (offsetof (OmbrettAgitationFields, speeds) == 24);
static_assert (offsetof (OmbrettAgitationFields, selectors) == 76);

static_assert (sizeof (OmbrettPresetRecord) == 1004);
static_assert (offsetof (OmbrettPresetRecord, values) == 4);
static_assert (offsetof (OmbrettPresetRecord, values) + offsetof (OmbrettPresetValues, mode) == 56);
static_assert (offsetof (OmbrettPresetRecord, interSpeed) == 60);
static_assert (offsetof (OmbrettPresetRecord, agitation) == 64);
static_assert (offsetof (OmbrettPresetRecord, syncRecords) == 236);
static_assert (offsetof (OmbrettPresetRecord, reserved) == 692);

static_assert (sizeof (OmbrettBank) == 17144);
static_assert (offsetof (OmbrettBank, superSlider) == 4);
static_assert (offsetof (OmbrettBank, interSpeed) == 8);
static_assert (offsetof (OmbrettBank, bands) == 12);
static_assert (offsetof (OmbrettBank, speed) == 24);
static_assert (offsetof (OmbrettBank, loadSpeed) == 28);
static_assert (offsetof (OmbrettBank, ombrett) == 32);
static_assert (offsetof (OmbrettBank, threshold) == 64);
static_assert (offsetof (OmbrettBank, mode) == 72);
static_assert (offsetof (OmbrettBank, agitation) == 76);
static_assert (offsetof (OmbrettBank, superPresetSlots) == 248);
static_assert (offsetof (OmbrettBank, syncRecords) == 280);
static_assert (offsetof (OmbrettBank, reserved2) == 736);
static_assert (offsetof (OmbrettBank, presets) == 1048);
static_assert (offsetof (OmbrettBank, name) == 17112);
static_assert (offsetof (OmbrettBank, editorWidth) == 17136);
static_assert (offsetof (OmbrettBank, editorHeight) == 17140);
