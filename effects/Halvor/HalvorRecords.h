#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/SpatialiserBank.h"
#include "sync/SyncRecord.h"

/*  The 2-D spatialiser's program and preset records. They are stored byte
    for byte in hosts' state chunks, so their layouts are fixed: fields in
    native byte order at the offsets checked below. Values are normalised.
*/

/** The agitation selectors, in the order both records keep them: rows 39
    to 48 one after the other, Back/Front (49), then Dravik, Position and
    Following Time (51 to 53), then Bottom/Top (50) and Aperture (54). */
struct HalvorSelectorFields
{
    float gainToLeftRight[10] = {}; // rows 39 to 48
    float backFrontAgit = 0.0f;
    float dravikAgit = 0.0f;
    float positionAgit = 0.0f;
    float followingTimeAgit = 0.0f;
    float bottomTopAgit = 0.0f;
    float apertureAgit = 0.0f;
};

/** The sound values of a program's head and of a preset, from Interpolation on. */
struct HalvorSoundFields
{
    float interpolation = 0.0f;
    float speed = 0.0f;
    float spread = 0.0f;
    float distance = 0.0f;
    float sourceRotation = 0.0f;
    float sourceOrientation = 0.0f;
    float absRelPosition = 0.0f;
    float sourceSize = 0.0f;
    float leftRight = 0.0f;
    float backFront = 0.0f;
    float trajectoriesMode = 0.0f;
    float editMode = 0.0f;
    float trajA = 0.0f;
    float trajB = 0.0f;
    float speakersLayout = 0.0f;
    float sourcesLayout = 0.0f;
    float agitationAmplitudes[4] = {};
    float agitationSpeeds[4] = {};
    float agitation = 0.0f;
    float dravikVariation = 0.0f;
    float dopplerMode = 0.0f;
    float position = 0.0f;
    float followingTime = 0.0f;
    float bottomTop = 0.0f;
    float sourceAperture = 0.0f;
    float dynamics = 0.0f;
};

/** A program's current values: 296 bytes. */
struct HalvorProgramHeader
{
    int32_t layoutVersion = 1;
    float gain = 0.0f;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float mix = 0.0f;
    HalvorSoundFields sound;
    uint8_t reserved1[36] = {};
    HalvorSelectorFields selectors;
    uint8_t reserved2[44] = {};
};

/** One preset: 1056 bytes. */
struct HalvorPreset
{
    int32_t state = 0; // 2 defaults, 0 a random variation ended, 3 random and running, 1 stored
    float interSpeed = 0.0f;
    float gain = 0.0f;
    float mix = 0.0f;
    HalvorSoundFields sound;
    uint8_t reserved1[36] = {};
    HalvorSelectorFields selectors;
    uint8_t reserved2[44] = {};
    SyncRecord syncRecords[55];
    uint8_t reserved3[108] = {};
};

/** One host program: 18024 bytes. */
using HalvorPresetBank = SpatialiserBank<HalvorProgramHeader, HalvorPreset, 55, 108>;

static_assert (sizeof (HalvorSelectorFields) == 64);
static_assert (sizeof (HalvorSoundFields) == 128);
static_assert (offsetof (HalvorProgramHeader, sound) == 24);
static_assert (offsetof (HalvorProgramHeader, sound) + offsetof (HalvorSoundFields, dynamics) == 148);
static_assert (offsetof (HalvorProgramHeader, selectors) == 188);
static_assert (sizeof (HalvorProgramHeader) == 296);
static_assert (offsetof (HalvorPreset, sound) == 16);
static_assert (offsetof (HalvorPreset, selectors) == 180);
static_assert (offsetof (HalvorPreset, syncRecords) == 288);
static_assert (sizeof (HalvorPreset) == 1056);
static_assert (offsetof (HalvorPresetBank, superPresetSlots) == 296);
static_assert (offsetof (HalvorPresetBank, syncRecords) == 328);
static_assert (offsetof (HalvorPresetBank, presets) == 1096);
static_assert (offsetof (HalvorPresetBank, name) == 17992);
static_assert (sizeof (HalvorPresetBank) == 18024);
