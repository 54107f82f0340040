#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/SpatialiserBank.h"
#include "sync/SyncRecord.h"

/*  The 3-D spatialiser's program, preset and view records. They are stored
    byte for byte in hosts' state chunks, so their layouts are fixed: fields
    in native byte order at the offsets checked below. Values are normalised.
*/

/** The agitation selectors, in the order both records keep them: rows 44 to
    56 one after the other, then X, Y, Dravik, Position and Following Time,
    then Z, Aperture and Horizontal Priority. */
struct Halvor3DSelectorFields
{
    float gainToOrientationY[13] = {}; // rows 44 to 56
    float xAgit = 0.0f;
    float yAgit = 0.0f;
    float dravikAgit = 0.0f;
    float positionAgit = 0.0f;
    float followingTimeAgit = 0.0f;
    float zAgit = 0.0f;
    float apertureAgit = 0.0f;
    float horizontalPriorityAgit = 0.0f;
};

/** The sound values of a program's head and of a preset, from Mix on. */
struct Halvor3DSoundFields
{
    float interpolation = 0.0f;
    float speed = 0.0f;
    float spread = 0.0f;
    float distance = 0.0f;
    float rotation[3] = {}; // Z, X, Y
    float orientation[3] = {}; // Z, X, Y
    float followTangent = 0.0f;
    float sourceSize = 0.0f;
    float sourceX = 0.0f;
    float sourceY = 0.0f;
    float trajectoriesMode = 0.0f;
    float editMode = 0.0f;
    float trajA = 0.0f;
    float trajB = 0.0f;
    float speakersSet = 0.0f;
    float sourcesSet = 0.0f;
    float easing = 0.0f;
    float agitationAmplitudes[4] = {};
    float agitationSpeeds[4] = {};
    float agitation = 0.0f;
    float dravikVariation = 0.0f;
    float dopplerMode = 0.0f;
    float position = 0.0f;
    float followingTime = 0.0f;
    float sourceZ = 0.0f;
    float sourceAperture = 0.0f;
    float horizontalPriority = 0.0f;
    int32_t reserved1[9] = {};
    Halvor3DSelectorFields selectors;
    int32_t reserved2[10] = {};
};

/** A program's current values: 332 bytes. */
struct Halvor3DProgramHeader
{
    int32_t layoutVersion = 1;
    float gain = 0.0f;
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float mix = 0.0f;
    Halvor3DSoundFields sound;
};

/** One preset: 1332 bytes. */
struct Halvor3DPreset
{
    int32_t state = 0; // 2 defaults, 0 a random variation, 3 random and running, 1 stored
    float interSpeed = 0.0f;
    float gain = 0.0f;
    float mix = 0.0f;
    Halvor3DSoundFields sound;
    SyncRecord syncRecords[65];
    uint8_t reserved[228] = {};
};

/** One host program: 22716 bytes. */
using Halvor3DPresetBank = SpatialiserBank<Halvor3DProgramHeader, Halvor3DPreset, 65, 228>;

/** The settings of the 3-D view: 52 bytes. */
struct Halvor3DViewState
{
    float eyeX = -10000.0f; // until a view has written it
    float eyeY = 0.0f, eyeZ = 0.0f;
    float centreX = 0.0f, centreY = 0.0f, centreZ = 0.0f;
    float rotationZ = 0.0f, rotationX = 0.0f; // degrees
    float fieldOfView = 0.0f; // degrees
    int16_t displayGains = 0, displayLevels = 0, displayBox = 0, displayInfos = 0;
    int16_t displayAllInfos = 0, fadeOut = 0, projectionOnPlanes = 0, starfield = 0;
};

static_assert (sizeof (Halvor3DSelectorFields) == 84);
static_assert (sizeof (Halvor3DSoundFields) == 308);
static_assert (sizeof (Halvor3DProgramHeader) == 332);
static_assert (offsetof (Halvor3DProgramHeader, mix) == 20);
static_assert (offsetof (Halvor3DProgramHeader, sound) + offsetof (Halvor3DSoundFields, editMode) == 84);
static_assert (offsetof (Halvor3DProgramHeader, sound) + offsetof (Halvor3DSoundFields, agitation) == 140);
static_assert (offsetof (Halvor3DProgramHeader, sound) + offsetof (Halvor3DSoundFields, horizontalPriority) == 168);
static_assert (offsetof (Halvor3DProgramHeader, sound) + offsetof (Halvor3DSoundFields, selectors) == 208);
static_assert (offsetof (Halvor3DProgramHeader, sound) + offsetof (Halvor3DSoundFields, selectors) + offsetof (Halvor3DSelectorFields, horizontalPriorityAgit) == 288);
static_assert (sizeof (Halvor3DPreset) == 1332);
static_assert (offsetof (Halvor3DPreset, sound) == 16);
static_assert (offsetof (Halvor3DPreset, sound) + offsetof (Halvor3DSoundFields, easing) == 96);
static_assert (offsetof (Halvor3DPreset, sound) + offsetof (Halvor3DSoundFields, selectors) == 200);
static_assert (offsetof (Halvor3DPreset, syncRecords) == 324);
static_assert (offsetof (Halvor3DPreset, reserved) == 1104);
static_assert (sizeof (Halvor3DPresetBank) == 22716);
static_assert (offsetof (Halvor3DPresetBank, superPresetSlots) == 332);
static_assert (offsetof (Halvor3DPresetBank, syncRecords) == 364);
static_assert (offsetof (Halvor3DPresetBank, presets) == 1372);
static_assert (offsetof (Halvor3DPresetBank, name) == 22684);
static_assert (offsetof (Halvor3DPresetBank, editorHeight) == 22712);
static_assert (sizeof (Halvor3DViewState) == 52);
