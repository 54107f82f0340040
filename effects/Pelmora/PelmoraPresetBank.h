#pragma once

#include <cstddef>
#include <cstdint>

#include "sync/SyncRecord.h"

/*  The pitch shifter's preset and bank records. They are stored byte for
    byte in hosts' state chunks, so their layouts are fixed: 32-bit fields in
    native byte order at the offsets checked below. Values are normalised.
*/

/** The sound values in the order in which every record holds them: rows 3
    to 20, then the modulation waveform (row 50). */
struct PelmoraSoundFields
{
    float transpose1 = 0.0f;
    float delay1 = 0.0f;
    float gain1 = 0.0f;
    float transpose2 = 0.0f;
    float delay2 = 0.0f;
    float gain2 = 0.0f;
    float periodicFrequency = 0.0f;
    float periodicAmplitude = 0.0f;
    float periodicPhase = 0.0f;
    float randomFrequency = 0.0f;
    float randomAmplitude = 0.0f;
    float randomSmooth = 0.0f;
    float feedback = 0.0f;
    float stereo = 0.0f;
    float direct = 0.0f;
    float xfade = 0.0f;
    float window = 0.0f;
    float pitchDetector = 0.0f;
    float waveform = 0.0f;
};

/** One preset: 1248 bytes. */
struct PelmoraPreset
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    PelmoraSoundFields sound;
    float agitationAmplitude1 = 0.0f;
    float agitationSpeed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float interSpeed = 0.0f;
    float agitationAmplitudes[3] = {}; // generators 2 to 4
    float agitationSpeeds[3] = {}; // generators 2 to 4
    int32_t reserved1[9] = {};
    float selectors[17] = {};
    int32_t reserved2[16] = {};
    SyncRecord syncRecords[51];
    uint8_t unused[348] = {};
};

/** One host program: the current values, the super-preset slots, the sync
    records, sixteen presets, the name and the editor size. 21288 bytes. */
struct PelmoraPresetBank
{
    int32_t state = 1;
    PelmoraSoundFields sound;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float agitationAmplitude1 = 0.0f;
    float agitationSpeed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float agitationAmplitudes[3] = {}; // generators 2 to 4
    float agitationSpeeds[3] = {}; // generators 2 to 4
    int32_t reserved1[9] = {};
    float selectors[17] = {};
    int32_t reserved2[16] = {};
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[51];
    uint8_t unused[348] = {};
    PelmoraPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

/** One bank of the headerless format of the first releases: 6316 bytes, in
    the writer's byte order. Only the fields that later banks still hold are
    named; the rest was never read. */
struct PelmoraOldBank
{
    struct Preset
    {
        int32_t state;
        float values[18]; // rows 3 to 20
        float interSpeed;
        SyncRecord syncRecords[21]; // rows 0 to 20
        uint8_t unused[36];
    };

    float values[18]; // rows 3 to 20
    float superSlider;
    float interSpeed;
    uint8_t loadSpeed;
    uint8_t padding[3];
    int32_t superPresetSlots[8];
    SyncRecord syncRecords[21]; // rows 0 to 20
    uint8_t unused[36];
    Preset presets[16];
    uint8_t unusedEnd[24];
};

static_assert (sizeof (PelmoraSoundFields) == 76);

static_assert (sizeof (PelmoraPreset) == 1248);
static_assert (offsetof (PelmoraPreset, sound) == 4);
static_assert (offsetof (PelmoraPreset, agitationAmplitude1) == 80);
static_assert (offsetof (PelmoraPreset, agitationSwitch) == 88);
static_assert (offsetof (PelmoraPreset, interSpeed) == 92);
static_assert (offsetof (PelmoraPreset, agitationAmplitudes) == 96);
static_assert (offsetof (PelmoraPreset, agitationSpeeds) == 108);
static_assert (offsetof (PelmoraPreset, selectors) == 156);
static_assert (offsetof (PelmoraPreset, syncRecords) == 288);
static_assert (offsetof (PelmoraPreset, unused) == 900);

static_assert (sizeof (PelmoraPresetBank) == 21288);
static_assert (offsetof (PelmoraPresetBank, sound) == 4);
static_assert (offsetof (PelmoraPresetBank, superSlider) == 80);
static_assert (offsetof (PelmoraPresetBank, interSpeed) == 84);
static_assert (offsetof (PelmoraPresetBank, loadSpeed) == 88);
static_assert (offsetof (PelmoraPresetBank, agitationAmplitude1) == 92);
static_assert (offsetof (PelmoraPresetBank, agitationSwitch) == 100);
static_assert (offsetof (PelmoraPresetBank, agitationAmplitudes) == 104);
static_assert (offsetof (PelmoraPresetBank, agitationSpeeds) == 116);
static_assert (offsetof (PelmoraPresetBank, selectors) == 164);
static_assert (offsetof (PelmoraPresetBank, superPresetSlots) == 296);
static_assert (offsetof (PelmoraPresetBank, syncRecords) == 328);
static_assert (offsetof (PelmoraPresetBank, unused) == 940);
static_assert (offsetof (PelmoraPresetBank, presets) == 1288);
static_assert (offsetof (PelmoraPresetBank, name) == 21256);
static_assert (offsetof (PelmoraPresetBank, editorWidth) == 21280);
static_assert (offsetof (PelmoraPresetBank, editorHeight) == 21284);

static_assert (sizeof (PelmoraOldBank::Preset) == 368);
static_assert (offsetof (PelmoraOldBank::Preset, interSpeed) == 76);
static_assert (offsetof (PelmoraOldBank::Preset, syncRecords) == 80);
static_assert (sizeof (PelmoraOldBank) == 6316);
static_assert (offsetof (PelmoraOldBank, superSlider) == 72);
static_assert (offsetof (PelmoraOldBank, loadSpeed) == 80);
static_assert (offsetof (PelmoraOldBank, superPresetSlots) == 84);
static_assert (offsetof (PelmoraOldBank, syncRecords) == 116);
static_assert (offsetof (PelmoraOldBank, presets) == 404);
