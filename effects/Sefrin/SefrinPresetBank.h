#pragma once

#include <cstddef>
#include <cstdint>

#include "SefrinParams.h"
#include "sync/SyncRecord.h"

/*  The preset and bank records of the two-channel spectral equaliser. They
    are stored byte for byte in hosts' state chunks, so their layouts are
    fixed: 32-bit fields in native byte order, switches as single bytes, at
    the offsets checked below. Values are normalised.
*/

constexpr int sefrinParameterCount = 90;

/** One preset: 1700 bytes. */
struct SefrinPreset
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    float unused = 0.0f; // 0.5 in factory presets
    float leftLevel = 0.0f;
    float rightLevel = 0.0f;
    float leftBands[SefrinParams::numBands] = {};
    float rightBands[SefrinParams::numBands] = {};
    float interSpeed = 0.0f;
    uint8_t link = 0;
    uint8_t linkPadding[3] = {};
    float amplitude1 = 0.0f;
    float speed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float amplitudes[3] = {}; // generators 2 to 4
    float speeds[3] = {};
    int32_t reserved1[4] = {};
    float selectors[4] = {}; // left gains, right gains, left level, right level
    int32_t reserved2[10] = {};
    SyncRecord syncRecords[sefrinParameterCount];
    uint8_t reserved3[240] = {};
};

/** One host program: the current values, the super-preset slots, the sync
    records, sixteen presets, the name and the editor size. 28968 bytes. */
struct SefrinPresetBank
{
    int32_t layoutVersion = 1;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    float frameSize = 0.0f; // "reserved"
    float leftLevel = 0.0f;
    float rightLevel = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t link = 0;
    uint8_t switchPadding[2] = {};
    float leftBands[SefrinParams::numBands] = {};
    float rightBands[SefrinParams::numBands] = {};
    float amplitude1 = 0.0f;
    float speed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float amplitudes[3] = {};
    float speeds[3] = {};
    int32_t reserved1[4] = {};
    float selectors[4] = {};
    int32_t reserved2[10] = {};
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[sefrinParameterCount];
    uint8_t reserved3[240] = {};
    SefrinPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

/** One bank of the headerless format of the first releases: 21612 bytes.
    Its head and presets hold the fields of today's up to the bands (and,
    in a preset, up to its Link byte) and the first 69 sync records. */
struct SefrinOldBank
{
    struct Preset
    {
        int32_t state;
        float unused;
        float leftLevel, rightLevel;
        float leftBands[SefrinParams::numBands];
        float rightBands[SefrinParams::numBands];
        float interSpeed;
        uint8_t link, linkPadding[3];
        SyncRecord syncRecords[69];
        uint8_t reserved[168];
    };

    float superSlider, interSpeed, frameSize, leftLevel, rightLevel;
    uint8_t loadSpeed, link, switchPadding[2];
    float leftBands[SefrinParams::numBands];
    float rightBands[SefrinParams::numBands];
    int32_t superPresetSlots[8];
    SyncRecord syncRecords[69];
    uint8_t reserved[168];
    Preset presets[16];
    char name[24];
};

static_assert (sizeof (SefrinPreset) == 1700);
static_assert (offsetof (SefrinPreset, leftLevel) == 8);
static_assert (offsetof (SefrinPreset, leftBands) == 16);
static_assert (offsetof (SefrinPreset, rightBands) == 140);
static_assert (offsetof (SefrinPreset, interSpeed) == 264);
static_assert (offsetof (SefrinPreset, link) == 268);
static_assert (offsetof (SefrinPreset, amplitude1) == 272);
static_assert (offsetof (SefrinPreset, amplitudes) == 284);
static_assert (offsetof (SefrinPreset, speeds) == 296);
static_assert (offsetof (SefrinPreset, selectors) == 324);
static_assert (offsetof (SefrinPreset, syncRecords) == 380);
static_assert (offsetof (SefrinPreset, reserved3) == 1460);

static_assert (sizeof (SefrinPresetBank) == 28968);
static_assert (offsetof (SefrinPresetBank, superSlider) == 4);
static_assert (offsetof (SefrinPresetBank, frameSize) == 12);
static_assert (offsetof (SefrinPresetBank, leftLevel) == 16);
static_assert (offsetof (SefrinPresetBank, loadSpeed) == 24);
static_assert (offsetof (SefrinPresetBank, link) == 25);
static_assert (offsetof (SefrinPresetBank, leftBands) == 28);
static_assert (offsetof (SefrinPresetBank, rightBands) == 152);
static_assert (offsetof (SefrinPresetBank, amplitude1) == 276);
static_assert (offsetof (SefrinPresetBank, agitationSwitch) == 284);
static_assert (offsetof (SefrinPresetBank, amplitudes) == 288);
static_assert (offsetof (SefrinPresetBank, speeds) == 300);
static_assert (offsetof (SefrinPresetBank, selectors) == 328);
static_assert (offsetof (SefrinPresetBank, superPresetSlots) == 384);
static_assert (offsetof (SefrinPresetBank, syncRecords) == 416);
static_assert (offsetof (SefrinPresetBank, presets) == 1736);
static_assert (offsetof (SefrinPresetBank, name) == 28936);
static_assert (offsetof (SefrinPresetBank, editorWidth) == 28960);

static_assert (sizeof (SefrinOldBank::Preset) == 1268);
static_assert (offsetof (SefrinOldBank::Preset, link) == 268);
static_assert (offsetof (SefrinOldBank::Preset, syncRecords) == 272);
static_assert (sizeof (SefrinOldBank) == 21612);
static_assert (offsetof (SefrinOldBank, loadSpeed) == 20);
static_assert (offsetof (SefrinOldBank, link) == 21);
static_assert (offsetof (SefrinOldBank, leftBands) == 24);
static_assert (offsetof (SefrinOldBank, superPresetSlots) == 272);
static_assert (offsetof (SefrinOldBank, syncRecords) == 304);
static_assert (offsetof (SefrinOldBank, presets) == 1300);
static_assert (offsetof (SefrinOldBank, name) == 21588);
