#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/SpatialiserBank.h"
#include "sync/SyncRecord.h"

/*  The spatial granulator's program and preset records. They are stored
    byte for byte in hosts' state chunks, so their layouts are fixed: fields
    in native byte order at the offsets checked below. Values are normalised.
*/

/** The sound values, in the order both records keep them (from Random Gain on). */
struct HalvorGrainSoundFields
{
    float randomGain = 0.0f, leftRight = 0.0f, backFront = 0.0f, spread = 0.0f, numberOfGrains = 0.0f;
    float grainEnvelope = 0.0f, randomPosition = 0.0f, randomPitch = 0.0f, duration = 0.0f, randomDuration = 0.0f;
    float delay = 0.0f, density = 0.0f, pitch = 0.0f, randomDelay = 0.0f, speakersLayout = 0.0f, sourcesLayout = 0.0f;
    float hold = 0.0f, pitchMode = 0.0f, randomPitchMode = 0.0f;
};

/** The agitation values and the two last sound values. */
struct HalvorGrainAgitationFields
{
    float amplitudes[4] = {};
    float speeds[4] = {};
    float agitation = 0.0f;
    float motion = 0.0f;
    float forwardBackward = 0.0f;
    float reserved[12] = {};
    float selectors[18] = {}; // rows 34 to 42, 49, 43 to 48, 52, 53
    float reserved2[14] = {};
};

/** One preset: 1284 bytes. */
struct HalvorGrainPreset
{
    int32_t state = 0; // 1 stored, 2 factory values, 3 re-loaded after each glide, 0 other
    float gain = 0.0f;
    float mix = 0.0f;
    HalvorGrainSoundFields sound;
    float interSpeed = 0.0f;
    HalvorGrainAgitationFields agitation;
    SyncRecord syncRecords[54];
    uint8_t reserved[324] = {};
};

/** A program's current values: 316 bytes. */
struct HalvorGrainProgramHeader
{
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    float gain = 0.0f;
    float mix = 0.0f;
    HalvorGrainSoundFields sound;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    HalvorGrainAgitationFields agitation;
};

/** One host program: 21896 bytes. */
using HalvorGrainPresetBank = SpatialiserBank<HalvorGrainProgramHeader, HalvorGrainPreset, 54, 324>;

static_assert (sizeof (HalvorGrainSoundFields) == 76);
static_assert (sizeof (HalvorGrainAgitationFields) == 220);
static_assert (offsetof (HalvorGrainPreset, interSpeed) == 88);
static_assert (offsetof (HalvorGrainPreset, agitation) == 92);
static_assert (offsetof (HalvorGrainPreset, syncRecords) == 312);
static_assert (sizeof (HalvorGrainPreset) == 1284);
static_assert (offsetof (HalvorGrainProgramHeader, loadSpeed) == 92);
static_assert (sizeof (HalvorGrainProgramHeader) == 316);
static_assert (offsetof (HalvorGrainPresetBank, syncRecords) == 348);
static_assert (offsetof (HalvorGrainPresetBank, presets) == 1320);
static_assert (offsetof (HalvorGrainPresetBank, name) == 21864);
static_assert (sizeof (HalvorGrainPresetBank) == 21896);
