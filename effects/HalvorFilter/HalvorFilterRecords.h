#pragma once

#include <cstddef>
#include <cstdint>

#include "sync/SyncRecord.h"

/*  The spatial filter bank's program and preset records. Hosts keep them
    byte for byte in their state chunks, so the layouts are fixed: fields in
    native byte order at the offsets checked below. Values are normalised.
    Per-band groups hold bands 1 to 4 in order.
*/

/** The agitation depths of a band group, in the order both records keep
    them (size before rotation, angle before radius). */
enum HalvorFilterDepth
{
    centreDepth,
    widthDepth,
    stereoSizeDepth,
    stereoRotationDepth,
    gainDepth,
    angleDepth,
    radiusDepth,
    rotationDepth,
    delayDepth,
    feedbackDepth,
    numDepths
};

/** The band groups as both records keep them: 176 bytes. */
struct HalvorFilterBands
{
    float centre[4] = {};
    float width[4] = {};
    float stereoRotation[4] = {};
    float stereoSize[4] = {};
    float mute[4] = {};
    float bandGain[4] = {};
    float radius[4] = {};
    float angle[4] = {};
    float rotation[4] = {};
    float delay[4] = {};
    float feedback[4] = {};
};

/** A program's current values: 2108 bytes. */
struct HalvorFilterLive
{
    float superSlider = 0.0f;
    float interSpeed = 0.0f;
    float gain = 0.0f;
    float mix = 0.0f;
    HalvorFilterBands bands;
    float spread = 0.0f;
    float speakersLayout = 0.0f;
    uint8_t loadSpeed = 0;
    uint8_t padding[3] = {};
    float agitationAmplitudes[4] = {};
    float agitationSpeeds[4] = {};
    float agitation = 0.0f;
    float mixAgit = 0.0f, gainAgit = 0.0f, spreadAgit = 0.0f;
    float reserved1[16] = {};
    float depths[numDepths][4] = {};
    float reserved2[16] = {};
    int32_t superPresetSlots[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    SyncRecord syncRecords[104];
    uint8_t reserved3[288] = {};
};

/** One preset: 2072 bytes. */
struct HalvorFilterPreset
{
    int32_t state = 0; // 0 empty, 1 stored, 2 factory, 3 recalled as wandering
    float gain = 0.0f;
    float mix = 0.0f;
    HalvorFilterBands bands;
    float spread = 0.0f;
    float speakersLayout = 0.0f;
    float interSpeed = 0.0f;
    float agitationAmplitudes[4] = {};
    float agitationSpeeds[4] = {};
    float agitation = 0.0f;
    float reserved1[16] = {};
    float mixAgit = 0.0f, gainAgit = 0.0f, spreadAgit = 0.0f;
    float depths[numDepths][4] = {};
    float reserved2[16] = {};
    SyncRecord syncRecords[104];
    uint8_t reserved3[288] = {};
};

/** One host program: 35292 bytes. */
struct HalvorFilterBank
{
    HalvorFilterLive live;
    HalvorFilterPreset presets[16];
    char name[24] = {};
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

static_assert (sizeof (SyncRecord) == 12);
static_assert (sizeof (HalvorFilterBands) == 176);
static_assert (offsetof (HalvorFilterLive, bands) == 16);
static_assert (offsetof (HalvorFilterLive, speakersLayout) == 196);
static_assert (offsetof (HalvorFilterLive, agitationAmplitudes) == 204);
static_assert (offsetof (HalvorFilterLive, mixAgit) == 240);
static_assert (offsetof (HalvorFilterLive, depths) == 316);
static_assert (offsetof (HalvorFilterLive, superPresetSlots) == 540);
static_assert (offsetof (HalvorFilterLive, syncRecords) == 572);
static_assert (sizeof (HalvorFilterLive) == 2108);
static_assert (offsetof (HalvorFilterPreset, bands) == 12);
static_assert (offsetof (HalvorFilterPreset, spread) == 188);
static_assert (offsetof (HalvorFilterPreset, interSpeed) == 196);
static_assert (offsetof (HalvorFilterPreset, mixAgit) == 300);
static_assert (offsetof (HalvorFilterPreset, depths) == 312);
static_assert (offsetof (HalvorFilterPreset, syncRecords) == 536);
static_assert (sizeof (HalvorFilterPreset) == 2072);
static_assert (offsetof (HalvorFilterBank, presets) == 2108);
static_assert (offsetof (HalvorFilterBank, name) == 35260);
static_assert (sizeof (HalvorFilterBank) == 35292);
