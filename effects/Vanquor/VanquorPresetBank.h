#pragma once

#include <cstddef>
#include <cstdint>

#include "sync/SyncRecord.h"

/*  The spectral transposer's preset and bank records. They are stored byte
    for byte in hosts' state chunks, so their layouts are fixed: 32-bit
    fields in native byte order at the offsets checked below. Values are
    normalised.
*/

/** One preset: 504 bytes. */
struct VanquorPreset
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    float bands = 0.0f;
    float mix = 0.0f;
    float freqScale = 0.0f;
    float freqShift = 0.0f;
    float lockScale = 0.0f;
    float lockShift = 0.0f;
    float interSpeed = 0.0f; // the glide time that "LoadSpeed" recalls
    int32_t unused1[8] = {};
    float agitationAmplitude1 = 0.0f;
    float agitationSpeed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float selectors[3] = {}; // "Scale Agit", "Shift Agit", "Mix Agit"
    float agitationAmplitudes[3] = {}; // generators 2 to 4
    float agitationSpeeds[3] = {}; // generators 2 to 4
    int32_t unused2[2] = {};
    SyncRecord syncRecords[22];
    uint8_t unused3[120] = {};
};

/** One host program: the current values, the super-preset slots, the sync
    records, sixteen presets, the name and the editor size. 8640 bytes. */
struct VanquorPresetBank
{
    int32_t marker = 1;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    float bands = 0.0f;
    float mix = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float freqScale = 0.0f;
    float freqShift = 0.0f;
    float lockScale = 0.0f;
    float lockShift = 0.0f;
    int32_t unused1[8] = {};
    float agitationAmplitude1 = 0.0f;
    float agitationSpeed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float selectors[3] = {};
    float agitationAmplitudes[3] = {};
    float agitationSpeeds[3] = {};
    int32_t unused2[2] = {};
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[22];
    uint8_t unused3[120] = {};
    VanquorPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

/** One bank of the headerless format of the first releases: 7744 bytes.
    Only the fields that later banks still hold are named; the rest was
    never read. */
struct VanquorOldBank
{
    struct Preset
    {
        int32_t state;
        float bands, mix, freqScale, freqShift, lockScale, lockShift, interSpeed;
        SyncRecord syncRecords[9]; // rows 0 to 8
        uint8_t unused[312];
    };

    float superSlider, interSpeed, bands, mix;
    uint8_t loadSpeed;
    uint8_t padding[3];
    float freqScale, freqShift, lockScale, lockShift;
    int32_t superPresetSlots[8];
    SyncRecord syncRecords[9]; // rows 0 to 8
    uint8_t unused[312];
    Preset presets[16];
    uint8_t unusedEnd[24];
};

static_assert (sizeof (VanquorPreset) == 504);
static_assert (offsetof (VanquorPreset, bands) == 4);
static_assert (offsetof (VanquorPreset, interSpeed) == 28);
static_assert (offsetof (VanquorPreset, agitationAmplitude1) == 64);
static_assert (offsetof (VanquorPreset, agitationSwitch) == 72);
static_assert (offsetof (VanquorPreset, selectors) == 76);
static_assert (offsetof (VanquorPreset, agitationAmplitudes) == 88);
static_assert (offsetof (VanquorPreset, agitationSpeeds) == 100);
static_assert (offsetof (VanquorPreset, syncRecords) == 120);
static_assert (offsetof (VanquorPreset, unused3) == 384);

static_assert (sizeof (VanquorPresetBank) == 8640);
static_assert (offsetof (VanquorPresetBank, superSlider) == 4);
static_assert (offsetof (VanquorPresetBank, bands) == 12);
static_assert (offsetof (VanquorPresetBank, loadSpeed) == 20);
static_assert (offsetof (VanquorPresetBank, freqScale) == 24);
static_assert (offsetof (VanquorPresetBank, lockShift) == 36);
static_assert (offsetof (VanquorPresetBank, agitationAmplitude1) == 72);
static_assert (offsetof (VanquorPresetBank, agitationSwitch) == 80);
static_assert (offsetof (VanquorPresetBank, selectors) == 84);
static_assert (offsetof (VanquorPresetBank, agitationAmplitudes) == 96);
static_assert (offsetof (VanquorPresetBank, agitationSpeeds) == 108);
static_assert (offsetof (VanquorPresetBank, superPresetSlots) == 128);
static_assert (offsetof (VanquorPresetBank, syncRecords) == 160);
static_assert (offsetof (VanquorPresetBank, presets) == 544);
static_assert (offsetof (VanquorPresetBank, name) == 8608);
static_assert (offsetof (VanquorPresetBank, editorWidth) == 8632);

static_assert (sizeof (VanquorOldBank::Preset) == 452);
static_assert (sizeof (VanquorOldBank) == 7744);
static_assert (offsetof (VanquorOldBank, loadSpeed) == 16);
static_assert (offsetof (VanquorOldBank, freqScale) == 20);
static_assert (offsetof (VanquorOldBank, superPresetSlots) == 36);
static_assert (offsetof (VanquorOldBank, syncRecords) == 68);
static_assert (offsetof (VanquorOldBank, presets) == 488);
static_assert (offsetof (VanquorOldBank, unusedEnd) == 7720);
