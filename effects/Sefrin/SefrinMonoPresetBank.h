#pragma once

#include <cstddef>
#include <cstdint>

#include "SefrinParams.h"
#include "sync/SyncRecord.h"

/*  The preset and bank records of the one-channel spectral equaliser. They
    are stored byte for byte in hosts' state chunks, so their layouts are
    fixed: 32-bit fields in native byte order, the LoadSpeed switch as a
    single byte, at the offsets checked below. Values are normalised.
*/

constexpr int sefrinMonoParameterCount = 50;

/** One preset: 1248 bytes. */
struct SefrinMonoPreset
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    float unused = 0.0f; // 0.5 in factory presets
    float level = 0.0f;
    float bands[SefrinParams::numBands] = {};
    float interSpeed = 0.0f;
    int32_t reserved1[16] = {};
    float amplitude1 = 0.0f;
    float speed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float selectors[2] = {}; // gains, level
    float amplitudes[3] = {}; // generators 2 to 4
    float speeds[3] = {};
    int32_t reserved2[10] = {};
    SyncRecord syncRecords[sefrinMonoParameterCount];
    uint8_t reserved3[360] = {};
};

/** One host program: the current values, the super-preset slots, the sync
    records, sixteen presets, the name and the editor size. 21292 bytes. */
struct SefrinMonoPresetBank
{
    int32_t layoutVersion = 1;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    float frameSize = 0.0f; // "FFT Size"
    float level = 0.0f;
    int32_t reserved1 = 0;
    uint8_t loadSpeed = 0;
    uint8_t loadSpeedPadding[3] = {};
    float bands[SefrinParams::numBands] = {};
    int32_t reserved2[16] = {};
    float amplitude1 = 0.0f;
    float speed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float selectors[2] = {};
    float amplitudes[3] = {};
    float speeds[3] = {};
    int32_t reserved3[10] = {};
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[sefrinMonoParameterCount];
    uint8_t reserved4[360] = {};
    SefrinMonoPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

/** One bank of the headerless format of the first releases: 11012 bytes.
    Its head and presets hold the fields of today's up to the bands and the
    first 37 sync records; it has no agitation. */
struct SefrinMonoOldBank
{
    struct Preset
    {
        int32_t state;
        float unused;
        float level;
        float bands[SefrinParams::numBands];
        float interSpeed;
        SyncRecord syncRecords[37];
        uint8_t reserved[60];
    };

    float superSlider, interSpeed, frameSize, level;
    int32_t reserved1;
    uint8_t loadSpeed, loadSpeedPadding[3];
    float bands[SefrinParams::numBands];
    int32_t superPresetSlots[8];
    SyncRecord syncRecords[37];
    uint8_t reserved2[60];
    Preset presets[16];
    uint8_t reserved3[24];
};

static_assert (sizeof (SefrinMonoPreset) == 1248);
static_assert (offsetof (SefrinMonoPreset, level) == 8);
static_assert (offsetof (SefrinMonoPreset, bands) == 12);
static_assert (offsetof (SefrinMonoPreset, interSpeed) == 136);
static_assert (offsetof (SefrinMonoPreset, amplitude1) == 204);
static_assert (offsetof (SefrinMonoPreset, agitationSwitch) == 212);
static_assert (offsetof (SefrinMonoPreset, selectors) == 216);
static_assert (offsetof (SefrinMonoPreset, amplitudes) == 224);
static_assert (offsetof (SefrinMonoPreset, speeds) == 236);
static_assert (offsetof (SefrinMonoPreset, syncRecords) == 288);
static_assert (offsetof (SefrinMonoPreset, reserved3) == 888);

static_assert (sizeof (SefrinMonoPresetBank) == 21292);
static_assert (offsetof (SefrinMonoPresetBank, superSlider) == 4);
static_assert (offsetof (SefrinMonoPresetBank, frameSize) == 12);
static_assert (offsetof (SefrinMonoPresetBank, level) == 16);
static_assert (offsetof (SefrinMonoPresetBank, loadSpeed) == 24);
static_assert (offsetof (SefrinMonoPresetBank, bands) == 28);
static_assert (offsetof (SefrinMonoPresetBank, amplitude1) == 216);
static_assert (offsetof (SefrinMonoPresetBank, agitationSwitch) == 224);
static_assert (offsetof (SefrinMonoPresetBank, selectors) == 228);
static_assert (offsetof (SefrinMonoPresetBank, amplitudes) == 236);
static_assert (offsetof (SefrinMonoPresetBank, speeds) == 248);
static_assert (offsetof (SefrinMonoPresetBank, superPresetSlots) == 300);
static_assert (offsetof (SefrinMonoPresetBank, syncRecords) == 332);
static_assert (offsetof (SefrinMonoPresetBank, presets) == 1292);
static_assert (offsetof (SefrinMonoPresetBank, name) == 21260);
static_assert (offsetof (SefrinMonoPresetBank, editorWidth) == 21284);

static_assert (sizeof (SefrinMonoOldBank::Preset) == 644);
static_assert (offsetof (SefrinMonoOldBank::Preset, interSpeed) == 136);
static_assert (offsetof (SefrinMonoOldBank::Preset, syncRecords) == 140);
static_assert (sizeof (SefrinMonoOldBank) == 11012);
static_assert (offsetof (SefrinMonoOldBank, loadSpeed) == 20);
static_assert (offsetof (SefrinMonoOldBank, bands) == 24);
static_assert (offsetof (SefrinMonoOldBank, superPresetSlots) == 148);
static_assert (offsetof (SefrinMonoOldBank, syncRecords) == 180);
static_assert (offsetof (SefrinMonoOldBank, presets) == 684);
