// The 2-D spatialiser's presets on the framework's clock: the spatialisers'
// presets suite with its facts (loads and their glides, the super-slider,
// the random presets 14 and 15, its five programs), and its new bank's head.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Halvor.h"
#include "SpatialiserPresetsSuite.h"
#include "values/ValueHelpers.h"

int halvorHeaderOffset (int index) noexcept;

namespace
{
using H = Halvor;
using Values = RowValues;

using GlidingHalvor = GlidingSpatialiser<Halvor, H::speedIndex>;

const float slot3 = stepIndexToValue (3, 32), slot4 = stepIndexToValue (4, 32), slot10 = stepIndexToValue (10, 32), slot11 = stepIndexToValue (11, 32);

// What a glide switches at its middle; Edit Mode switches at its end.
const Values switchedStart = { { H::trajAIndex, slot3 },
                               { H::trajBIndex, slot4 },
                               { H::speakersLayoutIndex, slot10 },
                               { H::sourcesLayoutIndex, slot10 },
                               { H::dynamicsIndex, stepIndexToValue (1, 8) },
                               { H::trajectoriesModeIndex, 0.0f },
                               { H::dopplerModeIndex, 0.0f },
                               { H::gainAgitIndex + 5, 0.0f },
                               { H::apertureAgitIndex, 0.0f } };
const Values switchedTarget = { { H::trajAIndex, slot4 },
                                { H::trajBIndex, slot3 },
                                { H::speakersLayoutIndex, slot11 },
                                { H::sourcesLayoutIndex, slot11 },
                                { H::dynamicsIndex, stepIndexToValue (5, 8) },
                                { H::trajectoriesModeIndex, stepIndexToValue (2, 4) },
                                { H::dopplerModeIndex, 1.0f },
                                { H::gainAgitIndex + 5, 3.0f / 7.0f },
                                { H::apertureAgitIndex, 2.0f / 7.0f } };

SpatialiserPresetsFacts halvorPresetsFacts()
{
    SpatialiserPresetsFacts f;
    f.name = "Halvor";
    f.make = []
    { return std::make_unique<GlidingHalvor>(); };
    f.bankOffset = halvorHeaderOffset;
    // Abs/Rel Position glides like the other values.
    f.glidingRows = { H::distanceIndex, H::absRelPositionIndex };
    f.mixRow = H::mixIndex;
    f.editModeRow = H::editModeIndex;
    f.switchedStart = switchedStart;
    f.switchedTarget = switchedTarget;
    f.heldRows = { H::trajAIndex, H::trajBIndex, H::speakersLayoutIndex, H::sourcesLayoutIndex, H::dynamicsIndex };
    f.superSlider = { H::dynamicsIndex, [] (int k)
                      { return stepIndexToValue (k, 8); },
                      { H::agitation1SpeedIndex, H::followingTimeIndex } };

    // The ten fields the random presets draw; the rates' values are rounded.
    f.random.drawn = { H::interpolationIndex, H::speedIndex, H::distanceIndex, H::sourceRotationIndex, H::sourceOrientationIndex, H::sourceSizeIndex, H::leftRightIndex, H::backFrontIndex, H::dravikVariationIndex, H::positionIndex };
    f.random.start = { { H::leftRightIndex, 0.98f } };
    f.random.kept = { { H::gainIndex, 0.3f }, { H::mixIndex, 0.6f }, { H::spreadIndex, 0.7f }, { H::sourceApertureIndex, 0.2f } };
    f.random.unbounded = { H::speedIndex, H::sourceRotationIndex };
    f.random.changed = 6;

    f.syncableRows = { 2, 7, 12, 28, 34, 35, 36, 37 };
    f.programRow = H::distanceIndex;
    f.programSyncedRow = H::speedIndex;
    f.agitatedRow = H::distanceIndex;
    f.agitatedSelector = H::gainAgitIndex + 5;
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Halvor, SpatialiserPresetsSuite, testing::Values (halvorPresetsFacts()), SpatialiserPresetsFacts::nameOf);

// A new program starts on its own slots of trajectories and layouts, not on
// the rows' defaults.
TEST (HalvorPrograms, ANewBankStartsOnItsOwnHeadValues)
{
    QuietEffect<Halvor> effect;
    const auto& bank = effect.presetBanks[3];
    EXPECT_EQ (bank.header.layoutVersion, 1);
    EXPECT_EQ (bank.header.gain, textToGain ("0"));
    EXPECT_FLOAT_EQ (bank.header.interSpeed, 1.0f / 15.0f);
    EXPECT_EQ (bank.header.sound.trajA, 0.03125f);
    EXPECT_EQ (bank.header.sound.trajB, 0.0625f);
    EXPECT_EQ (bank.header.sound.speakersLayout, 0.03125f);
    EXPECT_EQ (bank.header.sound.editMode, 1.0f);
    EXPECT_EQ (bank.header.sound.sourceAperture, 0.5f);
}
