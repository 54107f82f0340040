// The frequency remapper's presets: the factory curves, glides that blend
// two point lists on the agitation clock, the random presets, the
// super-slider and the agitation of the curve.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "EffectTestSupport.h"
#include "Tindral.h"
#include "dsp/SignalHelpers.h"
#include "values/ValueHelpers.h"

namespace
{
using T = Tindral;
using QuietTindral = QuietEffect<Tindral>;
using ClockedTindral = ClockedEffect<Tindral>;
using Points = std::vector<std::pair<float, float>>; // (input, output)

// Only the first count points are copied, so the filler slots behind them don't take part in
// comparisons. A pair holds input first, while CurvePoint is initialised output first; every
// conversion between the two has to swap them.
Points pointsOf (const TindralCurve& curve)
{
    Points p;

    for (int i = 0; i < curve.count; ++i)
        p.emplace_back (curve.points[(size_t) i].input, curve.points[(size_t) i].output);

    return p;
}

Points pointsOf (const TindralPreset& preset)
{
    Points p;

    for (int i = 0; i < preset.pointCount; ++i)
        p.emplace_back (preset.points[i].input, preset.points[i].output);

    return p;
}

// The size check is fatal for this helper only: on a mismatch it returns before b could be indexed
// past its end, and the calling test carries on.
void expectNear (const Points& a, const Points& b, float tolerance = 1.0e-6f)
{
    ASSERT_EQ (a.size(), b.size());

    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_NEAR (a[i].first, b[i].first, tolerance) << "input of point " << i;
        EXPECT_NEAR (a[i].second, b[i].second, tolerance) << "output of point " << i;
    }
}

// Takes points as (input, output) and swaps them into CurvePoint's order of output, input, flag.
// The list has room for 32 points and nothing here checks the size, so callers must stay within
// that.
void setCurve (Tindral& effect, const Points& points, int selected = 0)
{
    CurvePoint list[32];

    for (size_t i = 0; i < points.size(); ++i)
        list[i] = { points[i].second, points[i].first, 0 };

    effect.setCurve (list, (int) points.size(), selected);
}

// Reads the target of the glide just started out of the raw bytes of glideTo. Called straight
// after savePreset and before a step, it shows what was drawn or recalled while the live curve has
// not moved yet.
TindralPreset glideTarget (Tindral& effect)
{
    TindralPreset p;
    std::memcpy (reinterpret_cast<uint8_t*> (&p), effect.glideTo.data(), sizeof (p));
    return p;
}

// Neighbouring inputs must rise by at least 0.001; the 1.0e-6 taken off allows for float rounding
// of a gap that was set to exactly that. A falling pair gives a negative gap and fails too. Curves
// of fewer than two points pass.
bool isSpacedInOrder (const TindralCurve& curve)
{
    for (int i = 1; i < curve.count; ++i)
        if (curve.points[(size_t) i].input - curve.points[(size_t) i - 1].input < 0.001f - 1.0e-6f)
            return false;

    return true;
}

// An InterSpeed whose glides take many steps.
constexpr float slowGlide = 0.4f;

class TindralPresetsTest : public testing::Test
{
protected:
    // The sample rate is global, so it is set again before each test and not left to whatever ran
    // earlier.
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
TEST_F (TindralPresetsTest, FactoryPresetsAreTheirRowsInEveryBank)
{
    QuietTindral effect;

    struct Row
    {
        int preset; // 0-based
        float bands, smooth, scale, interpolation;
        Points points;
    };

    // Points are written as (input, output): preset 4, index 3, runs from (0, 1) to (1, 0), the
    // falling diagonal that later tests glide to.
    const Row rows[] = {
        { 0, 0.6f, 0.0f, 0.0f, 0.0f, { { 0.0f, 0.0f }, { 1.0f, 1.0f } } },
        { 3, 0.6f, 0.0f, 0.0f, 0.0f, { { 0.0f, 1.0f }, { 1.0f, 0.0f } } },
        { 6, 0.6f, 0.2f, 1.0f, 1.0f, { { 0.0f, 0.15f }, { 0.33f, 0.85f }, { 0.66f, 0.0f }, { 1.0f, 1.0f } } },
        { 7, 1.0f, 0.2f, 1.0f, 1.0f, { { 0.0f, 0.15f }, { 0.33f, 0.85f }, { 0.66f, 0.0f }, { 1.0f, 1.0f } } },
        { 11, 0.6f, 0.1f, 0.0f, 0.0f, { { 0.0f, 0.0f }, { 0.1f, 0.2f }, { 0.1065f, 0.1065f }, { 1.0f, 1.0f } } },
        { 13, 0.6f, 0.1f, 1.0f, 0.0f, { { 0.0f, 0.5f }, { 1.0f, 0.4f } } },
    };

    for (int b = 0; b < T::numBanks; ++b)
    {
        const auto& bank = effect.presetBanks[(size_t) b];

        for (const auto& row : rows)
        {
            SCOPED_TRACE (testing::Message() << "bank " << b << ", preset " << row.preset + 1);
            const auto& p = bank.presets[row.preset];
            EXPECT_EQ (p.state, 2);
            EXPECT_FLOAT_EQ (p.bands, row.bands);
            EXPECT_FLOAT_EQ (p.smooth, row.smooth);
            EXPECT_FLOAT_EQ (p.scale, row.scale);
            EXPECT_FLOAT_EQ (p.interpolation, row.interpolation);
            EXPECT_FLOAT_EQ (p.mix, 1.0f);
            EXPECT_FLOAT_EQ (p.gain, 96.0f / 108.0f);
            expectNear (pointsOf (p), row.points);
        }

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = bank.presets[k];

            // Glides and the super-slider blend lists of unequal length slot by slot, so the slots
            // beyond a preset's count need this value. The blends expected further down rest on
            // (1, 1).
            for (int i = p.pointCount; i < 32; ++i)
                ASSERT_TRUE (p.points[i].input == 1.0f && p.points[i].output == 1.0f) << "preset " << k << " slot " << i;

            // The glide time and the four speeds.
            for (int row = 0; row < T::numParameters; ++row)
            {
                // The last comparison takes in every row from agitation2SpeedIndex to the end of
                // the table. A parameter added behind the speeds would therefore be expected to be
                // syncable as well.
                const auto syncable = row == T::interSpeedIndex || row == T::agitation1SpeedIndex || row >= T::agitation2SpeedIndex;
                EXPECT_EQ (p.syncRecords[row].syncable, syncable ? 1 : 0) << "preset " << k << " row " << row;
                EXPECT_EQ (p.syncRecords[row].syncOn, 0);
            }

            EXPECT_EQ (p.quality, 1.0f);
            EXPECT_FLOAT_EQ (p.interSpeed, 1.0f / 15.0f);
        }

        EXPECT_EQ (effect.getProgramName (b), "Init Tindral");

        // The current bank took preset 1's from the super-slider at 0.
        EXPECT_EQ (bank.bands, b == 0 ? 0.6f : 0.5f);
        EXPECT_FLOAT_EQ (bank.gain, 96.0f / 108.0f);
        EXPECT_EQ (bank.mix, 1.0f);
    }
}

TEST_F (TindralPresetsTest, AGlideBlendsTheCurvesAndReachesTheTarget)
{
    // With InterSpeed 0 the first step reaches the falling diagonal.
    {
        ClockedTindral effect;
        // The glide time has to be 0 before the recall is stepped, or one step would not complete
        // it. The second argument of savePreset picks the action: 0 recalls the preset as a glide,
        // 1 stores the live settings in it.
        effect.setParameterValue (T::interSpeedIndex, 0.0f);
        effect.savePreset (3, 0);
        effect.step();
        EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
        expectNear (pointsOf (effect.getCurve()), { { 0.0f, 1.0f }, { 1.0f, 0.0f } });
    }

    // From 2 to 5 points: the 3 extra points leave the filler (1, 1), and
    // the count is 5 all along.
    ClockedTindral effect;
    effect.setParameterValue (T::interSpeedIndex, slowGlide);
    effect.savePreset (1, 0);
    const Points target { { 0.0f, 0.0f }, { 0.25f, 0.25f }, { 0.5f, 0.5f }, { 0.75f, 0.75f }, { 1.0f, 1.0f } };
    int steps = 0;

    // The limit of 1000 steps keeps a glide that never arrives from hanging the test; the checks
    // after the loop would then fail on the curve.
    while (effect.getInterpolationProgress() < 1.0f && steps < 1000)
    {
        effect.step();
        ++steps;
        const auto e = effect.getInterpolationProgress();
        const auto curve = effect.getCurve();
        ASSERT_EQ (curve.count, 5) << "step " << steps;
        ASSERT_TRUE (isSpacedInOrder (curve));

        // Points 1 to 3 start at the filler value 1, so at progress e each coordinate is (1 - e) +
        // e * target. For point 1 at e = 0.5 that is 0.5 + 0.5 * 0.25 = 0.625. Points 0 and 4 are
        // left out because they have the same place in both curves.
        for (int i = 1; i < 4; ++i)
        {
            // Where the filler points meet at 1, they are spaced below it.
            EXPECT_NEAR (curve.points[(size_t) i].output, (1.0f - e) + e * target[(size_t) i].second, 1.0e-5f);
            // The wider tolerance covers the spacing. Early in the glide all three points crowd
            // against the last one at 1, and gaps of 0.001 push them to about 0.999, 0.998 and
            // 0.997, up to 0.003 away from the plain blend.
            EXPECT_NEAR (curve.points[(size_t) i].input, (1.0f - e) + e * target[(size_t) i].first, 0.004f);
        }
    }

    // Guards the test itself: if slowGlide finished in a step or two, the checks on intermediate
    // curves would have proved next to nothing.
    EXPECT_GT (steps, 3) << "a glide of several steps";
    expectNear (pointsOf (effect.getCurve()), target);
    EXPECT_EQ (effect.getCurrentBankRecord().pointCount, 5) << "the bank holds the live curve";
    EXPECT_EQ (effect.getCurrentBankRecord().points[3].input, 0.75f);
}

TEST_F (TindralPresetsTest, CrossingPointsAreSortedAtEveryStepAndTheSelectionFollowsTheCount)
{
    // A preset whose points were stored out of order: halfway its second
    // and third points cross.
    ClockedTindral effect;
    setCurve (effect, { { 0.0f, 0.0f }, { 0.3f, 0.3f }, { 0.6f, 0.6f }, { 1.0f, 1.0f } }, 3);
    // The live preset is edited in place, past any sorting. The initialisers are output first, so
    // point 1 has input 0.9 and point 2 input 0.1. Blending from 0.3 and 0.6, the inputs 0.3 +
    // 0.6e and 0.6 - 0.5e meet at e = 0.3 / 1.1, about 0.27, and have changed places from there
    // on.
    auto& crossing = effect.livePresets[8];
    crossing.pointCount = 4;
    crossing.points[1] = { 0.2f, 0.9f, 0 };
    crossing.points[2] = { 0.8f, 0.1f, 0 };
    crossing.points[3] = { 1.0f, 1.0f, 0 };

    effect.setParameterValue (T::interSpeedIndex, slowGlide);
    effect.savePreset (8, 0);

    while (effect.getInterpolationProgress() < 1.0f)
    {
        effect.step();
        ASSERT_TRUE (isSpacedInOrder (effect.getCurve())) << "at " << effect.getInterpolationProgress();
    }

    // The target arrives sorted by input, each output still with its own input: (0.1, 0.8) now
    // comes before (0.9, 0.2).
    expectNear (pointsOf (effect.getCurve()), { { 0.0f, 0.0f }, { 0.1f, 0.8f }, { 0.9f, 0.2f }, { 1.0f, 1.0f } });

    // To two points: the selected point 4 becomes the last of two at the end.
    effect.savePreset (0, 0);
    effect.step();
    EXPECT_EQ (effect.getCurve().count, 4) << "the larger count until the end";
    EXPECT_EQ (effect.getSelectedPoint(), 3);
    // Shrinking the curve has to pull the selection back with it: index 3 is valid among four
    // points but not among two, so it becomes 1, in the live state and in the bank record alike.
    effect.glideToTheEnd();
    EXPECT_EQ (effect.getCurve().count, 2);
    EXPECT_EQ (effect.getSelectedPoint(), 1);
    EXPECT_EQ (effect.getCurrentBankRecord().pointCount, 2);
    EXPECT_EQ (effect.getCurrentBankRecord().selectedPoint, 1);
}

TEST_F (TindralPresetsTest, AnEditOfTheSliderOrTheSelectedPointEndsTheGlide)
{
    for (const auto row : { T::superSliderIndex, T::inputFrequencyIndex, T::outputFrequencyIndex })
    {
        SCOPED_TRACE (row);
        ClockedTindral effect;
        effect.setParameterValue (T::interSpeedIndex, slowGlide);
        // Point 1, the middle one, is selected because the two frequency rows edit the selected
        // point; the edit then changes a point that is not at an end of the curve.
        setCurve (effect, { { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 1.0f } }, 1);
        effect.savePreset (2, 0);
        effect.step();
        ASSERT_LT (effect.getInterpolationProgress(), 1.0f);

        // The edit has to fall in the middle of a glide, which the assertion before it makes sure
        // of. The glide is seen to be over after the next step.
        effect.setParameterFromEditor (row, 0.45f);
        const auto edited = effect.getCurve();
        effect.step();
        EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);

        // The slider puts a curve of its own in place, so its result is not compared with the one
        // read straight after the edit. What holds for all three rows is checked below: a further
        // step no longer changes the curve.
        if (row != T::superSliderIndex)
        {
            EXPECT_EQ (pointsOf (effect.getCurve()), pointsOf (edited)) << "the edited curve stays";
        }

        const auto after = effect.getCurve();
        effect.step();
        EXPECT_EQ (pointsOf (effect.getCurve()), pointsOf (after));
    }

    // Another row's edit keeps its value, and the glide goes on.
    ClockedTindral effect;
    effect.setParameterValue (T::interSpeedIndex, slowGlide);
    effect.savePreset (6, 0);
    effect.step();
    // Preset 7 has "Mix" at 1.0, so the 0.2 left at the end shows that the glide gave up this one
    // row. "Smooth" reaching the preset's 0.2 shows that the other rows went on.
    effect.setParameterFromEditor (T::mixIndex, 0.2f);
    effect.step();
    EXPECT_LT (effect.getInterpolationProgress(), 1.0f);
    effect.glideToTheEnd();
    EXPECT_EQ (effect.getParameterValue (T::mixIndex), 0.2f);
    EXPECT_FLOAT_EQ (effect.getParameterValue (T::smoothIndex), 0.2f);
}

TEST_F (TindralPresetsTest, QualityIsStoredButNeitherGlidedNorApplied)
{
    ClockedTindral effect;
    effect.setParameterValue (T::interSpeedIndex, 0.0f);
    effect.setParameterValue (T::qualityIndex, 0.0f);
    // Storing must write both copies, the live preset and the one in the current bank's record.
    // Quality 0 tells them from the factory presets, which hold 1.
    effect.savePreset (5, 1);
    EXPECT_EQ (effect.livePresets[5].quality, 0.0f);
    EXPECT_EQ (effect.presetBanks[0].presets[5].quality, 0.0f);

    effect.setParameterValue (T::qualityIndex, 1.0f);
    // Live and stored quality now differ, 1 against 0, so a recall that applied the stored value
    // would show at the end of the glide.
    effect.savePreset (5, 0);
    effect.glideToTheEnd();
    EXPECT_EQ (effect.getParameterValue (T::qualityIndex), 1.0f);
}

TEST_F (TindralPresetsTest, RandomPresetsMoveTheOutputsNearOrDrawThemAnywhere)
{
    QuietTindral effect;
    effect.getRandom().setSeed (7);
    // The outputs 0.03 and 0.98 lie closer to the limits than the 0.05 a random move may take.
    // Without limiting, 0.03 could fall to -0.02 and 0.98 rise to 1.03, which the range check
    // below would catch.
    setCurve (effect, { { 0.0f, 0.0f }, { 0.2f, 0.03f }, { 0.5f, 0.5f }, { 0.7f, 0.98f }, { 1.0f, 1.0f } });
    effect.setParameterValue (T::smoothIndex, 0.5f);
    const auto live = pointsOf (effect.getCurve());

    effect.savePreset (14, 0);
    const auto a = glideTarget (effect);
    // No step runs between the two recalls, so both targets are drawn around the same live curve
    // and can be held against the same points.
    effect.savePreset (14, 0);
    const auto b = glideTarget (effect);
    EXPECT_NE (a.points[2].output, b.points[2].output) << "two recalls, two targets";

    for (const auto& t : { a, b })
    {
        EXPECT_NEAR (t.smooth, 0.5f, 0.05f + 1e-6f);
        ASSERT_EQ (t.pointCount, 5);

        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (t.points[i].input, live[(size_t) i].first) << "inputs stay";
            EXPECT_NEAR (t.points[i].output, live[(size_t) i].second, 0.05f + 1e-6f);
            EXPECT_TRUE (t.points[i].output >= 0.0f && t.points[i].output <= 1.0f);
        }
    }

    // 15 draws "Smooth", then every output, anywhere.
    effect.getRandom().setSeed (9);
    // The effect's generator and the test's own start from the same seed, so the order of the
    // draws is part of what is tested: first "Smooth", then outputs 0 to 4. One more draw in
    // between would shift every value after it.
    effect.savePreset (15, 0);
    const auto anywhere = glideTarget (effect);
    Random15 draws (9);
    EXPECT_EQ (anywhere.smooth, Random15::unitOf (draws.next()));

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (anywhere.points[i].output, Random15::unitOf (draws.next())) << i;
        EXPECT_EQ (anywhere.points[i].input, live[(size_t) i].first);
    }

    // Stored by the user, 15 is recalled as stored.
    effect.savePreset (15, 1);
    effect.savePreset (15, 0);
    EXPECT_EQ (pointsOf (glideTarget (effect)), pointsOf (effect.livePresets[15]));
}

TEST_F (TindralPresetsTest, ARandomPresetInModeThreeDrawsAfterEveryGlideUntilTheSliderMoves)
{
    ClockedTindral effect;
    effect.getRandom().setSeed (11);
    // With no glide time each step finishes one glide, and mode 3 starts the next at once. That is
    // why the progress reads 0 after a step, where a plain recall would leave it at 1.
    effect.setParameterValue (T::interSpeedIndex, 0.0f);
    effect.savePreset (15, 3);
    std::set<float> drawn;

    for (int glide = 0; glide < 4; ++glide)
    {
        effect.step();
        drawn.insert (effect.getCurve().points[0].output);
        EXPECT_EQ (effect.livePresets[15].state, 3);
        EXPECT_EQ (effect.getInterpolationProgress(), 0.0f) << "the next random glide has started";
    }

    // Four glides must give four different first outputs; a target that was drawn once and reused
    // would leave fewer values in the set.
    EXPECT_EQ (drawn.size(), 4u);

    // Moving the slider has to clear the preset's state as well as end the glide, or the next step
    // would draw again. The two further steps check that the curve now stands still.
    effect.setParameterFromEditor (T::superSliderIndex, 0.5f);
    effect.step();
    EXPECT_EQ (effect.livePresets[15].state, 0);
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    const auto curve = pointsOf (effect.getCurve());
    effect.step();
    effect.step();
    EXPECT_EQ (pointsOf (effect.getCurve()), curve);
}

TEST_F (TindralPresetsTest, TheSuperSliderBlendsTheCurvesOfTheNearestSlots)
{
    QuietTindral effect;

    // Slots 0, 3, 4 and 7 hold the preset of their own number and the others are marked empty with
    // -1. The slider's range spans seven gaps between the eight slots, so 3/7 lands exactly on
    // slot 3.
    for (int k = 0; k < 8; ++k)
        effect.setSuperPresetSlot (k, k == 0 || k == 3 || k == 4 || k == 7 ? k : -1);

    // Slot 3 holds the falling diagonal (preset 4), slot 4 the five-point
    // one (preset 5), each with a sync record of its own.
    effect.livePresets[3].syncRecords[T::agitation2SpeedIndex] = { 1, 1, { 0, 0 }, 1, 4 };
    effect.livePresets[4].syncRecords[T::agitation3SpeedIndex] = { 1, 1, { 0, 0 }, 1, 4 };

    effect.setParameterValue (T::superSliderIndex, 3.0f / 7.0f);
    expectNear (pointsOf (effect.getCurve()), pointsOf (effect.livePresets[3]), 1.0e-5f);
    EXPECT_TRUE (effect.isSyncOn (T::agitation2SpeedIndex));
    EXPECT_FALSE (effect.isSyncOn (T::agitation3SpeedIndex));

    // A quarter of the way to slot 4: five points, slot by slot three
    // quarters of slot 3's (its filler beyond its two), and the sync
    // records of slot 3's preset.
    effect.setParameterValue (T::superSliderIndex, 3.25f / 7.0f);
    expectNear (pointsOf (effect.getCurve()), { { 0.0f, 1.0f }, { 0.8125f, 0.1875f }, { 0.875f, 0.875f }, { 0.9375f, 0.8125f }, { 1.0f, 0.75f } }, 1.0e-5f);
    EXPECT_TRUE (effect.isSyncOn (T::agitation2SpeedIndex));

    // Past the middle slot 4 is the nearer one. Sync records can't be blended, so they change over
    // as a whole to those of its preset.
    effect.setParameterValue (T::superSliderIndex, 3.75f / 7.0f);
    EXPECT_FALSE (effect.isSyncOn (T::agitation2SpeedIndex));
    EXPECT_TRUE (effect.isSyncOn (T::agitation3SpeedIndex));
}

TEST_F (TindralPresetsTest, CurveAgitationMovesOnlyTheOutputsAroundTheCentre)
{
    ClockedTindral effect;
    effect.getRandom().setSeed (5);
    const Points centre { { 0.0f, 0.0f }, { 0.2f, 0.4f }, { 0.5f, 0.5f }, { 0.8f, 0.95f }, { 1.0f, 1.0f } };
    setCurve (effect, centre, 2);

    const float amplitude = 0.6f;
    // The spread is the full width of the movement, so an output may lie at most half of it to
    // either side of its centre.
    const auto spread = valueToAgitationAmount (amplitude);
    effect.setParameterValue (T::agitation1AmplIndex, amplitude);
    effect.setParameterValue (T::agitation1SpeedIndex, 0.1f);
    effect.setParameterValue (T::agitationIndex, 1.0f);
    effect.setParameterValue (T::curveAgitIndex, agitationSelectorValue (true, 0));

    std::set<float> seen;

    for (int tick = 0; tick < 200; ++tick)
    {
        effect.step();
        const auto curve = effect.getCurve();
        ASSERT_EQ (curve.count, 5);
        // The corner points must match bit for bit at every tick, and so must the inputs of the
        // points between them; only the inner outputs have a tolerance.
        EXPECT_EQ (pointsOf (curve).front(), centre.front()) << "(0, 0) stays";
        EXPECT_EQ (pointsOf (curve).back(), centre.back()) << "(1, 1) stays";

        for (int i = 1; i < 4; ++i)
        {
            EXPECT_EQ (curve.points[(size_t) i].input, centre[(size_t) i].first);
            EXPECT_LE (std::abs (curve.points[(size_t) i].output - centre[(size_t) i].second), 0.5f * spread + 1.0e-5f);
        }

        // Staying within the bounds would also hold for a curve that never moves. Collecting the
        // distinct outputs of point 1 rules that out: more than 20 are needed in 200 ticks.
        seen.insert (curve.points[1].output);
    }

    EXPECT_GT (seen.size(), 20u) << "the curve moves";
    EXPECT_EQ (effect.getCurrentBankRecord().points[1].input, 0.2f);
}
