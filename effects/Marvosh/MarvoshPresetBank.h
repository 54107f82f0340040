#pragma once

#include <cstddef>
#include <cstdint>

#include "sync/SyncRecord.h"

/*  The fragment scrambler's preset and bank records. They are stored byte
    for byte in hosts' state chunks, so their layouts are fixed: 32-bit
    fields in native byte order at the offsets checked below. Values are
    normalised.
*/

/** The sound values in the order in which every record holds them: rows 5
    to 13, then Gain (row 4). */
struct MarvoshSoundFields
{
    float fragment = 0.0f;
    float envelope = 0.0f;
    float delay = 0.0f;
    float initialPitch = 0.0f;
    float finalPitch = 0.0f;
    float randomPitch = 0.0f;
    float feedback = 0.0f;
    float density = 0.0f;
    float stereo = 0.0f;
    float gain = 0.0f;
};

/** One preset: 956 bytes. */
struct MarvoshPreset
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    MarvoshSoundFields sound;
    float mix = 0.0f;
    float interSpeed = 0.0f;
    float agitationAmplitude1 = 0.0f;
    float agitationSpeed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float agitationAmplitudes[3] = {}; // generators 2 to 4
    float agitationSpeeds[3] = {}; // generators 2 to 4
    int32_t reserved1[4] = {};
    float selectors[11] = {}; // rows 18 to 28
    int32_t reserved2[10] = {};
    SyncRecord syncRecords[36];
    uint8_t unused[336] = {}; // room for 28 more sync records
};

/** One host program: the current values, the players' restart delays, the
    super-preset slots, the sync records, sixteen presets, the name and the
    editor size. 16336 bytes. */
struct MarvoshPresetBank
{
    int32_t state = 1;
    MarvoshSoundFields sound;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float mix = 0.0f;
    float agitationAmplitude1 = 0.0f;
    float agitationSpeed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float pause = 0.0f;
    float agitationAmplitudes[3] = {}; // generators 2 to 4
    float agitationSpeeds[3] = {}; // generators 2 to 4
    int32_t reserved1[4] = {};
    float selectors[11] = {}; // rows 18 to 28

    /** Where the two player pairs resume, in samples behind the input; -1 for none. */
    float restartDelays[2] = { -1.0f, -1.0f };
    int32_t reserved2[10] = {};
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[36];
    uint8_t unused[336] = {};
    MarvoshPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

/** One bank of the headerless format of the first releases: 5840 bytes, in
    the writer's byte order. */
struct MarvoshOldBank
{
    struct Preset
    {
        int32_t state;
        float values[10]; // rows 5 to 13, then Gain
        float mix;
        float interSpeed;
        SyncRecord syncRecords[24];
    };

    float values[10]; // rows 5 to 13, then Gain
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

static_assert (sizeof (MarvoshSoundFields) == 40);

static_assert (sizeof (MarvoshPreset) == 956);
static_assert (offsetof (MarvoshPreset, sound) == 4);
static_assert (offsetof (MarvoshPreset, mix) == 44);
static_assert (offsetof (MarvoshPreset, interSpeed) == 48);
static_assert (offsetof (MarvoshPreset, agitationAmplitude1) == 52);
static_assert (offsetof (MarvoshPreset, agitationSwitch) == 60);
static_assert (offsetof (MarvoshPreset, agitationAmplitudes) == 64);
static_assert (offsetof (MarvoshPreset, agitationSpeeds) == 76);
static_assert (offsetof (MarvoshPreset, selectors) == 104);
static_assert (offsetof (MarvoshPreset, syncRecords) == 188);

static_assert (sizeof (MarvoshPresetBank) == 16336);
static_assert (offsetof (MarvoshPresetBank, superSlider) == 44);
static_assert (offsetof (MarvoshPresetBank, interSpeed) == 48);
static_assert (offsetof (MarvoshPresetBank, loadSpeed) == 52);
static_assert (offsetof (MarvoshPresetBank, mix) == 56);
static_assert (offsetof (MarvoshPresetBank, agitationSwitch) == 68);
static_assert (offsetof (MarvoshPresetBank, pause) == 72);
static_assert (offsetof (MarvoshPresetBank, agitationAmplitudes) == 76);
static_assert (offsetof (MarvoshPresetBank, agitationSpeeds) == 88);
static_assert (offsetof (MarvoshPresetBank, selectors) == 116);
static_assert (offsetof (MarvoshPresetBank, restartDelays) == 160);
static_assert (offsetof (MarvoshPresetBank, superPresetSlots) == 208);
static_assert (offsetof (MarvoshPresetBank, syncRecords) == 240);
static_assert (offsetof (MarvoshPresetBank, presets) == 1008);
static_assert (offsetof (MarvoshPresetBank, name) == 16304);
static_assert (offsetof (MarvoshPresetBank, editorWidth) == 16328);

static_assert (sizeof (MarvoshOldBank::Preset) == 340);
static_assert (sizeof (MarvoshOldBank) == 5840);
static_assert (offsetof (MarvoshOldBank, superPresetSlots) == 56);
static_assert (offsetof (MarvoshOldBank, syncRecords) == 88);
static_assert (offsetof (MarvoshOldBank, presets) == 376);
static_assert (offsetof (MarvoshOldBank, name) == 5816);
