#pragma once

#include <cstddef>
#include <cstdint>

#include "sync/SyncRecord.h"

/*  The preset and bank records of the two-channel band-pass filter. They
    are stored byte for byte in hosts' state chunks, so their layouts are
    fixed: 32-bit fields in native byte order, switches as single bytes, at
    the offsets checked below. Values are normalised.

    The one-channel form's records (LorimetMonoPresetBank.h) hold each
    channel's band the same way.
*/

/** One channel's band among a bank's current values. */
struct LorimetBankChannel
{
    float high = 0.0f;
    float low = 0.0f;
    float center = 0.0f;
    float bandWidth = 0.0f;
    uint8_t reject = 0; // 0 pass, 1 reject
    uint8_t padding[3] = {};
    float gain = 0.0f;
};

/** One channel's band in a preset: the centre and bandwidth follow from the edges. */
struct LorimetPresetChannel
{
    float high = 0.0f;
    float low = 0.0f;
    uint8_t reject = 0;
    uint8_t padding[3] = {};
    float gain = 0.0f;
};

/** One preset: 1000 bytes. */
struct LorimetPreset
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    LorimetPresetChannel channels[2]; // left, right
    uint8_t link = 0;
    uint8_t linkPadding[3] = {};
    float mix = 0.0f;
    float interSpeed = 0.0f;
    float amplitude1 = 0.0f;
    float speed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float amplitudes[3] = {}; // generators 2 to 4
    float speeds[3] = {};
    int32_t reserved1[14] = {};
    float selectors[7] = {}; // parameters 24 to 30
    int32_t reserved2[16] = {};
    SyncRecord syncRecords[37];
    uint8_t unused[324] = {};
};

/** One host program: the current values, the super-preset slots, the sync
    records, sixteen presets, the name and the editor size. 17072 bytes. */
struct LorimetPresetBank
{
    int32_t layoutVersion = 1;
    LorimetBankChannel channels[2];
    uint8_t link = 0;
    uint8_t linkPadding[3] = {};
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
    int32_t reserved1[10] = {};
    float selectors[7] = {};
    int32_t reserved2[16] = {};
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[37];
    uint8_t unused[324] = {};
    LorimetPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

/** One bank of the headerless format of the first releases: 5788 bytes.
    Its presets hold the fields of a LorimetPreset up to InterSpeed and the
    first 17 sync records. */
struct LorimetOldBank
{
    struct Preset
    {
        int32_t state;
        LorimetPresetChannel channels[2];
        uint8_t link;
        uint8_t linkPadding[3];
        float mix;
        float interSpeed;
        SyncRecord syncRecords[17];
        uint8_t unused[84];
    };

    float lHigh, lLow, lCenter, lBandWidth;
    uint8_t lReject, lPadding[3];
    float lGain, rHigh, rLow, rCenter, rBandWidth;
    uint8_t rReject, rPadding[3];
    float rGain;
    uint8_t link, linkPadding[3];
    float superSlider, interSpeed;
    uint8_t loadSpeed, loadSpeedPadding[3];
    float mix;
    int32_t superPresetSlots[8];
    SyncRecord syncRecords[17];
    uint8_t unused[84];
    Preset presets[16];
    uint8_t unusedEnd[24];
};

static_assert (sizeof (LorimetBankChannel) == 24);
static_assert (sizeof (LorimetPresetChannel) == 16);

static_assert (sizeof (LorimetPreset) == 1000);
static_assert (offsetof (LorimetPreset, channels) == 4);
static_assert (offsetof (LorimetPreset, link) == 36);
static_assert (offsetof (LorimetPreset, mix) == 40);
static_assert (offsetof (LorimetPreset, interSpeed) == 44);
static_assert (offsetof (LorimetPreset, amplitude1) == 48);
static_assert (offsetof (LorimetPreset, amplitudes) == 60);
static_assert (offsetof (LorimetPreset, speeds) == 72);
static_assert (offsetof (LorimetPreset, selectors) == 140);
static_assert (offsetof (LorimetPreset, syncRecords) == 232);
static_assert (offsetof (LorimetPreset, unused) == 676);

static_assert (sizeof (LorimetPresetBank) == 17072);
static_assert (offsetof (LorimetPresetBank, channels) == 4);
static_assert (offsetof (LorimetPresetBank, link) == 52);
static_assert (offsetof (LorimetPresetBank, superSlider) == 56);
static_assert (offsetof (LorimetPresetBank, interSpeed) == 60);
static_assert (offsetof (LorimetPresetBank, loadSpeed) == 64);
static_assert (offsetof (LorimetPresetBank, mix) == 68);
static_assert (offsetof (LorimetPresetBank, amplitude1) == 72);
static_assert (offsetof (LorimetPresetBank, agitationSwitch) == 80);
static_assert (offsetof (LorimetPresetBank, amplitudes) == 84);
static_assert (offsetof (LorimetPresetBank, speeds) == 96);
static_assert (offsetof (LorimetPresetBank, selectors) == 148);
static_assert (offsetof (LorimetPresetBank, superPresetSlots) == 240);
static_assert (offsetof (LorimetPresetBank, syncRecords) == 272);
static_assert (offsetof (LorimetPresetBank, unused) == 716);
static_assert (offsetof (LorimetPresetBank, presets) == 1040);
static_assert (offsetof (LorimetPresetBank, name) == 17040);
static_assert (offsetof (LorimetPresetBank, editorWidth) == 17064);

static_assert (sizeof (LorimetOldBank::Preset) == 336);
static_assert (offsetof (LorimetOldBank::Preset, syncRecords) == 48);
static_assert (sizeof (LorimetOldBank) == 5788);
static_assert (offsetof (LorimetOldBank, lReject) == 16);
static_assert (offsetof (LorimetOldBank, lGain) == 20);
static_assert (offsetof (LorimetOldBank, rReject) == 40);
static_assert (offsetof (LorimetOldBank, rGain) == 44);
static_assert (offsetof (LorimetOldBank, link) == 48);
static_assert (offsetof (LorimetOldBank, superSlider) == 52);
static_assert (offsetof (LorimetOldBank, loadSpeed) == 60);
static_assert (offsetof (LorimetOldBank, mix) == 64);
static_assert (offsetof (LorimetOldBank, superPresetSlots) == 68);
static_assert (offsetof (LorimetOldBank, syncRecords) == 100);
static_assert (offsetof (LorimetOldBank, presets) == 388);
