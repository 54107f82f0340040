#pragma once

#include <cstddef>
#include <cstdint>

#include "sync/SyncRecord.h"

/*  The sound-holding effect's preset and bank records. They are stored byte
    for byte in hosts' state chunks, so their layouts are fixed: 32-bit words
    in native byte order at the offsets checked below. Values are normalised.
*/

/** The agitation selectors in the order both records hold them. */
enum GlaskorSelector
{
    beginSelector,
    endSelector,
    gainSelector,
    mixSelector,
    pitchSelector,
    offsetSelector,
    randomPitchSelector,
    randomDurSelector,
    loopsSelector,
    stereoSelector,
    centerSelector,
    widthSelector,
    numGlaskorSelectors
};

/** One preset: 996 bytes. */
struct GlaskorPreset
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    float begin = 0.0f;
    float end = 0.0f;
    float pitch = 0.0f;
    float pitchOffset = 0.0f;
    float randomPitch = 0.0f;
    float randomDur = 0.0f;
    float loops = 0.0f;
    float stereo = 0.0f;
    float gain = 0.0f;
    float mix = 0.0f;
    float interSpeed = 0.0f; // the glide time that a recall takes while LoadSpeed is on
    float agitation1Ampl = 0.0f;
    float agitation1Speed = 0.0f;
    float agitationSwitch = 0.0f;
    float agitationAmpl[3] = {}; // generators 2 to 4
    float agitationSpeed[3] = {}; // generators 2 to 4
    int32_t unused1[10] = {};
    float selectors[numGlaskorSelectors] = {};
    int32_t unused2[14] = {};
    SyncRecord syncRecords[40];
    uint8_t unused3[288] = {};
};

/** One host program: the current values, the super-preset slots, the sync
    records, sixteen presets, the name and the editor size. 17012 bytes. */
struct GlaskorPresetBank
{
    int32_t marker = 1;
    float begin = 0.0f;
    float end = 0.0f;
    float center = 0.0f;
    float duration = 0.0f;
    float pitch = 0.0f;
    float pitchOffset = 0.0f;
    float randomPitch = 0.0f;
    float randomDur = 0.0f;
    float loops = 0.0f;
    float stereo = 0.0f;
    float gain = 0.0f;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float mix = 0.0f;
    float agitation1Ampl = 0.0f;
    float agitation1Speed = 0.0f;
    float agitationSwitch = 0.0f;
    float agitationAmpl[3] = {};
    float agitationSpeed[3] = {};
    int32_t unused1[10] = {};
    float selectors[numGlaskorSelectors] = {};
    int32_t unused2[14] = {};
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[40];
    uint8_t unused3[288] = {};
    GlaskorPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

/** One bank of the headerless format of the first releases: 5780 bytes, in
    the writer's byte order. Only the fields that later banks still hold are
    named; the rest was never read. */
struct GlaskorLegacyBank
{
    struct Preset
    {
        int32_t state;
        float begin, end, pitch, pitchOffset, randomPitch, randomDur, loops, stereo, gain, mix, interSpeed;
        SyncRecord syncRecords[15]; // rows 0 to 14
        uint8_t unused[108];
    };

    float begin, end, center, duration; // a quarter of today's scale, as the loop count is
    float pitch, pitchOffset, randomPitch, randomDur;
    float loops;
    float stereo, gain, superSlider, interSpeed, loadSpeed, mix;
    int32_t superPresetSlots[8];
    SyncRecord syncRecords[15]; // rows 0 to 14
    uint8_t unused[108];
    Preset presets[16];
    uint8_t unusedEnd[24];
};

static_assert (sizeof (GlaskorPreset) == 996);
static_assert (offsetof (GlaskorPreset, begin) == 4);
static_assert (offsetof (GlaskorPreset, interSpeed) == 44);
static_assert (offsetof (GlaskorPreset, agitation1Ampl) == 48);
static_assert (offsetof (GlaskorPreset, agitationAmpl) == 60);
static_assert (offsetof (GlaskorPreset, agitationSpeed) == 72);
static_assert (offsetof (GlaskorPreset, selectors) == 124);
static_assert (offsetof (GlaskorPreset, syncRecords) == 228);
static_assert (offsetof (GlaskorPreset, unused3) == 708);

static_assert (sizeof (GlaskorPresetBank) == 17012);
static_assert (offsetof (GlaskorPresetBank, begin) == 4);
static_assert (offsetof (GlaskorPresetBank, center) == 12);
static_assert (offsetof (GlaskorPresetBank, gain) == 44);
static_assert (offsetof (GlaskorPresetBank, superSlider) == 48);
static_assert (offsetof (GlaskorPresetBank, loadSpeed) == 56);
static_assert (offsetof (GlaskorPresetBank, mix) == 60);
static_assert (offsetof (GlaskorPresetBank, agitationSwitch) == 72);
static_assert (offsetof (GlaskorPresetBank, agitationAmpl) == 76);
static_assert (offsetof (GlaskorPresetBank, agitationSpeed) == 88);
static_assert (offsetof (GlaskorPresetBank, selectors) == 140);
static_assert (offsetof (GlaskorPresetBank, superPresetSlots) == 244);
static_assert (offsetof (GlaskorPresetBank, syncRecords) == 276);
static_assert (offsetof (GlaskorPresetBank, presets) == 1044);
static_assert (offsetof (GlaskorPresetBank, name) == 16980);
static_assert (offsetof (GlaskorPresetBank, editorWidth) == 17004);
static_assert (offsetof (GlaskorPresetBank, editorHeight) == 17008);

static_assert (sizeof (GlaskorLegacyBank::Preset) == 336);
static_assert (offsetof (GlaskorLegacyBank::Preset, syncRecords) == 48);
static_assert (sizeof (GlaskorLegacyBank) == 5780);
static_assert (offsetof (GlaskorLegacyBank, superPresetSlots) == 60);
static_assert (offsetof (GlaskorLegacyBank, syncRecords) == 92);
static_assert (offsetof (GlaskorLegacyBank, presets) == 380);
