#pragma once

#include <cstddef>
#include <cstdint>

#include "TindralCurve.h"
#include "sync/SyncRecord.h"

/*  The frequency remapper's preset and bank records. They are stored byte
    for byte in hosts' state chunks, so their layouts are fixed: 32-bit
    fields in native byte order at the offsets checked below. Values are
    normalised; curve points are axis positions 0 … 1.
*/

/** The agitation words of a preset: generator 1, generators 2 to 4, the
    switch and the four selectors ("Gain Agit", "Mix Agit", "Smooth Agit",
    "Curve Agit"). */
struct TindralPresetAgitation
{
    float amplitude1 = 0.0f;
    float speed1 = 0.0f;
    float amplitudes[3] = {};
    float speeds[3] = {};
    uint8_t unused1[16] = {};
    float switchValue = 0.0f;
    float selectors[4] = {};
};

/** One preset: 1108 bytes. */
struct TindralPreset
{
    int32_t state = 0; // 1 stored, 2 factory, 3 random and running, 0 random and stopped
    float bands = 0.0f;
    float smooth = 0.0f;
    float gain = 0.0f;
    float mix = 0.0f;
    float interSpeed = 0.0f; // the glide time that "LoadSpeed" recalls
    float scale = 0.0f;
    float interpolation = 0.0f;
    float quality = 0.0f; // stored, never glided nor applied by a recall
    CurvePoint points[32];
    int32_t pointCount = 2;
    TindralPresetAgitation agitation;
    uint8_t unused2[40] = {};
    SyncRecord syncRecords[27];
    uint8_t unused3[252] = {};
};

/** One host program: the current values, the super-preset slots, the live
    curve, the sync records, sixteen presets, the name and the editor size.
    18908 bytes. */
struct TindralPresetBank
{
    int32_t marker = 1;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    float bands = 0.0f;
    float smooth = 0.0f;
    float gain = 0.0f;
    float mix = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float scale = 0.0f;
    float interpolation = 0.0f;
    float quality = 0.0f;
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    int32_t pointCount = 2;
    CurvePoint points[32];
    float agitationAmplitude1 = 0.0f;
    float agitationSpeed1 = 0.0f;
    float agitationSwitch = 0.0f;
    float agitationAmplitudes[3] = {};
    float agitationSpeeds[3] = {};
    uint8_t unused1[16] = {};
    float selectors[4] = {};
    int32_t selectedPoint = 0;
    uint8_t unused2[36] = {};
    SyncRecord syncRecords[27];
    uint8_t unused3[252] = {};
    TindralPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

static_assert (sizeof (TindralPresetAgitation) == 68);
static_assert (sizeof (TindralPreset) == 1108);
static_assert (offsetof (TindralPreset, bands) == 4);
static_assert (offsetof (TindralPreset, interSpeed) == 20);
static_assert (offsetof (TindralPreset, quality) == 32);
static_assert (offsetof (TindralPreset, points) == 36);
static_assert (offsetof (TindralPreset, pointCount) == 420);
static_assert (offsetof (TindralPreset, agitation) == 424);
static_assert (offsetof (TindralPreset, agitation) + offsetof (TindralPresetAgitation, switchValue) == 472);
static_assert (offsetof (TindralPreset, agitation) + offsetof (TindralPresetAgitation, selectors) == 476);
static_assert (offsetof (TindralPreset, syncRecords) == 532);
static_assert (offsetof (TindralPreset, unused3) == 856);

static_assert (sizeof (TindralPresetBank) == 18908);
static_assert (offsetof (TindralPresetBank, superSlider) == 4);
static_assert (offsetof (TindralPresetBank, loadSpeed) == 28);
static_assert (offsetof (TindralPresetBank, quality) == 40);
static_assert (offsetof (TindralPresetBank, superPresetSlots) == 44);
static_assert (offsetof (TindralPresetBank, pointCount) == 76);
static_assert (offsetof (TindralPresetBank, points) == 80);
static_assert (offsetof (TindralPresetBank, agitationAmplitude1) == 464);
static_assert (offsetof (TindralPresetBank, agitationAmplitudes) == 476);
static_assert (offsetof (TindralPresetBank, selectors) == 516);
static_assert (offsetof (TindralPresetBank, selectedPoint) == 532);
static_assert (offsetof (TindralPresetBank, syncRecords) == 572);
static_assert (offsetof (TindralPresetBank, presets) == 1148);
static_assert (offsetof (TindralPresetBank, name) == 18876);
static_assert (offsetof (TindralPresetBank, editorWidth) == 18900);

/** A preset of the headerless format of the first releases: the first 424
    bytes of a TindralPreset (the state word to the point count), the sync
    records of parameters 0 to 9, then bytes never read. 844 bytes. */
struct TindralOldPreset
{
    uint8_t values[offsetof (TindralPreset, agitation)];
    SyncRecord syncRecords[10];
    uint8_t unused[300];
};

/** A bank of the headerless format of the first releases, which knew no
    agitation, name or editor size: 14408 bytes. */
struct TindralOldBank
{
    float superSlider;
    float interSpeed;
    float bands;
    float smooth;
    float gain;
    float mix;
    uint8_t loadSpeed;
    uint8_t padding[3];
    float scale;
    float interpolation;
    float quality;
    int32_t superPresetSlots[8];
    int32_t pointCount;
    CurvePoint points[32];
    SyncRecord syncRecords[10];
    uint8_t unused[324];
    TindralOldPreset presets[16];
};

static_assert (sizeof (TindralOldPreset) == 844);
static_assert (sizeof (TindralOldBank) == 14408);
static_assert (offsetof (TindralOldBank, loadSpeed) == 24);
static_assert (offsetof (TindralOldBank, superPresetSlots) == 40);
static_assert (offsetof (TindralOldBank, points) == 76);
static_assert (offsetof (TindralOldBank, syncRecords) == 460);
static_assert (offsetof (TindralOldBank, presets) == 904);
