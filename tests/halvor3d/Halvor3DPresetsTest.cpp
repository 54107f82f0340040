// The 3-D spatialiser's presets on the framework's clock: the spatialisers'
// presets suite with its facts (loads and their glides, the super-slider,
// the random presets 14 and 15, its five programs), and its new bank's head.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "Halvor3D.h"
#include "SpatialiserPresetsSuite.h"
#include "values/ValueHelpers.h"

int halvor3DHeaderOffset (int index) noexcept;

namespace
{
using H = Halvor3D;
using Values = RowValues;

using GlidingHalvor3D = GlidingSpatialiser<Halvor3D, H::speedIndex>;

const float slot3 = stepIndexToValue (3, 32), slot4 = stepIndexToValue (4, 32), slot10 = stepIndexToValue (10, 32), slot11 = stepIndexToValue (11, 32);

// What a glide switches at its middle, and Edit Mode, which switches at its end.
const Values switchedStart = { { H::trajAIndex, slot3 },
                               { H::trajBIndex, slot4 },
                               { H::speakersSetIndex, slot10 },
                               { H::sourcesSetIndex, slot10 },
                               { H::easingIndex, 5.0f / 39.0f },
                               { H::trajectoriesModeIndex, 0.0f },
                               { H::dopplerModeIndex, 0.0f },
                               { H::gainAgitIndex + 5, 0.0f } };
const Values switchedTarget = { { H::trajAIndex, slot4 },
                                { H::trajBIndex, slot3 },
                                { H::speakersSetIndex, slot11 },
                                { H::sourcesSetIndex, slot11 },
                                { H::easingIndex, 9.0f / 39.0f },
                                { H::trajectoriesModeIndex, stepIndexToValue (2, 4) },
                                { H::dopplerModeIndex, 1.0f },
                                { H::gainAgitIndex + 5, 3.0f / 7.0f } };

SpatialiserPresetsFacts halvor3DPresetsFacts()
{
    SpatialiserPresetsFacts f;
    f.name = "Halvor3D";
    f.make = []
    { return std::make_unique<GlidingHalvor3D>(); };
    f.bankOffset = halvor3DHeaderOffset;
    f.glidingRows = { H::distanceIndex };
    f.mixRow = H::mixIndex;
    f.editModeRow = H::editModeIndex;
    f.switchedStart = switchedStart;
    f.switchedTarget = switchedTarget;
    f.heldRows = { H::trajAIndex, H::trajBIndex, H::speakersSetIndex, H::sourcesSetIndex, H::easingIndex };
    f.superSlider = { H::easingIndex, [] (int k)
                      { return (float) k / 39.0f; },
                      { H::agitation1SpeedIndex } };

    // The four fields the random presets draw, around the current Gain and Mix.
    f.random.drawn = { H::sourceSizeIndex, H::orientationZIndex, H::dravikVariationIndex, H::positionIndex };
    f.random.start = { { H::sourceSizeIndex, 0.5f }, { H::orientationZIndex, 0.4f }, { H::dravikVariationIndex, 0.6f }, { H::positionIndex, 0.5f } };
    f.random.kept = { { H::gainIndex, 0.3f }, { H::mixIndex, 0.6f } };
    f.random.changed = 3;

    f.syncableRows = { 2, 7, 12, 13, 14, 39, 40, 41, 42 };
    f.programRow = H::distanceIndex;
    f.programSyncedRow = H::speedIndex;
    f.agitatedRow = H::distanceIndex;
    f.agitatedSelector = H::gainAgitIndex + 5;
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Halvor3D, SpatialiserPresetsSuite, testing::Values (halvor3DPresetsFacts()), SpatialiserPresetsFacts::nameOf);

// A new program selects slots 1 and 2 of the trajectories by values of its own.
TEST (Halvor3DPrograms, ANewBankStartsOnItsOwnHeadValues)
{
    QuietEffect<Halvor3D> effect;
    const auto& bank = effect.presetBanks[3];
    EXPECT_EQ (bank.header.layoutVersion, 1);
    EXPECT_EQ (bank.header.gain, textToGain ("0"));
    EXPECT_EQ (bank.header.sound.trajA, 0.03125f);
    EXPECT_EQ (bank.header.sound.trajB, 0.0625f);
    EXPECT_EQ (bank.header.sound.editMode, 1.0f);
}
