#pragma once

#include <cstddef>
#include <cstdint>

#include "LorimetPresetBank.h"
#include "sync/SyncRecord.h"

/*  The preset and bank records of the one-channel band-pass filter, stored
    byte for byte in hosts' state chunks: 32-bit fields in native byte order,
    switches as single bytes, at the offsets checked below. The band is held
    as the two-channel records hold each channel's.
*/

/** One preset: 608 bytes. */
struct LorimetMonoPreset
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    LorimetPresetChannel band;
    float mix = 0.0f;
    float interSpeed = 0.0f;
    float amplitude1 = 0.0f;
    float speed1 = 0.0f;
    float agitationSwitch = 0.0f;
    int32_t reserved1[2] = {};
    float amplitudes[3] = {}; // generators 2 to 4
    float speeds[3] = {};
    int32_t reserved2[2] = {};
    float selectors[4] = {}; // parameters 14 to 17
    int32_t reserved3[8] = {};
    SyncRecord syncRecords[24];
    uint8_t unused[192] = {};
};

/** One host program: the current values, the super-preset slots, the sync
    records, sixteen presets, the name and the editor size. 10408 bytes. */
struct LorimetMonoPresetBank
{
    int32_t layoutVersion = 1;
    LorimetBankChannel band;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t loadSpeedPadding[3] = {};
    float mix = 0.0f;
    float amplitude1 = 0.0f;
    float speed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float amplitudes[3] = {};
    float speeds[3] = {};
    int32_t reserved1[2] = {};
    float selectors[4] = {};
    int32_t reserved2[8] = {};
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[24];
    uint8_t unused[192] = {};
    LorimetMonoPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

/** One bank of the headerless format of the first releases: 5440 bytes.
    Its presets hold the first fields of a LorimetMonoPreset and the first 10
    sync records; the later records were never read. */
struct LorimetMonoOldBank
{
    struct Preset
    {
        int32_t state;
        LorimetPresetChannel band;
        float mix;
        float interSpeed;
        SyncRecord syncRecords[10];
        uint8_t unused[168];
    };

    float high, low, center, bandWidth;
    uint8_t reject, rejectPadding[3];
    float gain, superSlider, interSpeed;
    uint8_t loadSpeed, loadSpeedPadding[3];
    float mix;
    int32_t superPresetSlots[8];
    SyncRecord syncRecords[10];
    uint8_t unused[168];
    Preset presets[16];
    uint8_t unusedEnd[24];
};

static_assert (sizeof (LorimetMonoPreset) == 608);
static_assert (offsetof (LorimetMonoPreset, band) == 4);
static_assert (offsetof (LorimetMonoPreset, mix) == 20);
static_assert (offsetof (LorimetMonoPreset, interSpeed) == 24);
static_assert (offsetof (LorimetMonoPreset, amplitude1) == 28);
static_assert (offsetof (LorimetMonoPreset, agitationSwitch) == 36);
static_assert (offsetof (LorimetMonoPreset, amplitudes) == 48);
static_assert (offsetof (LorimetMonoPreset, speeds) == 60);
static_assert (offsetof (LorimetMonoPreset, selectors) == 80);
static_assert (offsetof (LorimetMonoPreset, syncRecords) == 128);
static_assert (offsetof (LorimetMonoPreset, unused) == 416);

static_assert (sizeof (LorimetMonoPresetBank) == 10408);
static_assert (offsetof (LorimetMonoPresetBank, band) == 4);
static_assert (offsetof (LorimetMonoPresetBank, superSlider) == 28);
static_assert (offsetof (LorimetMonoPresetBank, loadSpeed) == 36);
static_assert (offsetof (LorimetMonoPresetBank, mix) == 40);
static_assert (offsetof (LorimetMonoPresetBank, amplitude1) == 44);
static_assert (offsetof (LorimetMonoPresetBank, agitationSwitch) == 52);
static_assert (offsetof (LorimetMonoPresetBank, amplitudes) == 56);
static_assert (offsetof (LorimetMonoPresetBank, speeds) == 68);
static_assert (offsetof (LorimetMonoPresetBank, selectors) == 88);
static_assert (offsetof (LorimetMonoPresetBank, superPresetSlots) == 136);
static_assert (offsetof (LorimetMonoPresetBank, syncRecords) == 168);
static_assert (offsetof (LorimetMonoPresetBank, unused) == 456);
static_assert (offsetof (LorimetMonoPresetBank, presets) == 648);
static_assert (offsetof (LorimetMonoPresetBank, name) == 10376);
static_assert (offsetof (LorimetMonoPresetBank, editorWidth) == 10400);

static_assert (sizeof (LorimetMonoOldBank::Preset) == 316);
static_assert (offsetof (LorimetMonoOldBank::Preset, syncRecords) == 28);
static_assert (sizeof (LorimetMonoOldBank) == 5440);
static_assert (offsetof (LorimetMonoOldBank, reject) == 16);
static_assert (offsetof (LorimetMonoOldBank, gain) == 20);
static_assert (offsetof (LorimetMonoOldBank, loadSpeed) == 32);
static_assert (offsetof (LorimetMonoOldBank, mix) == 36);
static_assert (offsetof (LorimetMonoOldBank, superPresetSlots) == 40);
static_assert (offsetof (LorimetMonoOldBank, syncRecords) == 72);
static_assert (offsetof (LorimetMonoOldBank, presets) == 360);
