/*
 * Exercises preset recall, glides, the super-slider, banks, random presets and the clipboard text
 * on effects whose clock the tests move by hand. A recall fixes a start and a target record; steps
 * then mix the two as progress goes from 0 to 1 and write the result to the parameters. The
 * super-slider mixes the presets of its nearest filled slots in a similar way. InterSpeed and the
 * starting values have to be set before the recall that uses them. Live presets, the banks behind
 * them and the slots are the state these paths share.
 */
#include <atomic>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <tuple>
#include <utility>

#include "ServiceTestSupport.h"
#include "TestEffect.h"
#include "presets/PresetMixing.h"
#include "values/ValueHelpers.h"

namespace
{
using E = TestEffect;

using GlideEffect = ClockedEffect;

/** The InterSpeed value of a glide lasting the given seconds. */
float interSpeedFor (float seconds)
{
    // Solves seconds = Ki * (exp (2 * x) - 1) for x, so 0 seconds gives log (1) / 2 = 0. Tests can
    // then state a glide in seconds.
    return std::log (1.0f + seconds / Ki) / 2.0f;
}

float mixOf (int preset) { return TestEffect::factoryPreset (preset).values[E::mixIndex]; }
} // namespace

//==============================================================================
TEST (PresetGlide, MovesLinearlyWithTheClockAndSwitchesHalfWay)
{
    GlideEffect effect;
    effect.setParameterValue (E::interSpeedIndex, interSpeedFor (1.0f));
    effect.setParameterValue (E::mixIndex, 1.0f);
    effect.setParameterValue (E::switchIndex, 0.0f);

    // The sixteen presets are spread over 0 to 1 as i / 15, so 5 / 15 selects preset index 5.
    // Writing the parameter is itself a recall, but progress stays at 0 until a step is taken.
    effect.setParameterValue (E::presetIndex, 5.0f / 15.0f);
    EXPECT_TRUE (effect.hasPresetBeenLoaded());
    EXPECT_EQ (effect.targetPreset, 5);
    EXPECT_EQ (effect.getInterpolationProgress(), 0.0f);

    // Two ticks are not enough for a step.
    advanceClock (effect, 2);
    effect.agitationTick();
    EXPECT_EQ (effect.getInterpolationProgress(), 0.0f) << "at most one step per three ticks";

    const auto target = mixOf (5);
    int steps = 0, finishedSteps = 0;
    auto previous = 0.0f;

    // The limit of 100 lies well above the 20 steps expected. It ends the loop if the glide gets
    // stuck, so the test fails on its count and does not hang.
    while (effect.getInterpolationProgress() < 1.0f && steps < 100)
    {
        effect.step();
        ++steps;
        const auto e = effect.getInterpolationProgress();
        EXPECT_GT (e, previous);
        previous = e;

        EXPECT_NEAR (effect.getParameterValue (E::mixIndex), (1.0f - e) * 1.0f + e * target, 1e-5f) << "at " << e;
        EXPECT_EQ (effect.getParameterValue (E::switchIndex), e >= 0.5f ? 1.0f : 0.0f) << "switch-like values take the nearer end, at " << e;
    }

    for (int i = 0; i < 3; ++i)
        finishedSteps += effect.stepGlide() ? 1 : 0;

    EXPECT_NEAR (steps, 20, 1) << "one second is 60 ticks, a step every 3";
    EXPECT_EQ (finishedSteps, 0) << "nothing more to do after the end";
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), target);
    EXPECT_EQ (effect.getParameterValue (E::gainIndex), TestEffect::factoryPreset (5).values[E::gainIndex]);
}

TEST (PresetGlide, AnInterSpeedOfZeroCompletesAtTheNextStep)
{
    GlideEffect effect;
    effect.setParameterValue (E::interSpeedIndex, 0.0f);
    // The second argument is the mode, and 0 is a plain recall. A rate of 1 means that a single
    // step covers the whole glide.
    effect.savePreset (9, 0);
    EXPECT_EQ (effect.interpolationRate.load(), 1.0f);

    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), mixOf (9));
}

TEST (PresetGlide, EndsWithTheSuperSliderOnTheSlotOfTheLoadedPreset)
{
    GlideEffect effect;
    effect.setParameterValue (E::interSpeedIndex, 0.0f);
    // Slot i holds preset i at first, so preset 3 is put on slot 5 and slot 3 is emptied to leave
    // one match. The eight slots sit at k / 7, which puts the slider at 5 / 7.
    effect.setSuperPresetSlot (5, 3);
    effect.setSuperPresetSlot (3, -1);

    effect.savePreset (3, 0);
    // Counts the writes to Mix over the final step. One is the glide's own; a second would mean
    // that moving the slider to its slot had also mixed presets.
    const auto mixWrites = effect.setterCalls[E::mixIndex].load();
    effect.step();

    EXPECT_FLOAT_EQ (effect.getParameterValue (E::superSliderIndex), 5.0f / 7.0f);
    EXPECT_EQ (effect.setterCalls[E::mixIndex].load(), mixWrites + 1) << "the jump mixes no presets";
    EXPECT_TRUE (effect.superSliderActive.load()) << "the next move of the slider mixes again";
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), mixOf (3));

    // Of two slots holding the preset the last wins, and neither jump mixes.
    effect.setSuperPresetSlot (2, 4);
    effect.setSuperPresetSlot (6, 4);
    effect.savePreset (4, 0);
    // The edit lands while the glide is still running, so the final step keeps 0.25. Had the jump
    // to 6 / 7 mixed, Mix would hold preset 4's value instead.
    effect.setParameterFromEditor (E::mixIndex, 0.25f);
    effect.step();

    EXPECT_FLOAT_EQ (effect.getParameterValue (E::superSliderIndex), 6.0f / 7.0f);
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), 0.25f) << "an edit during the glide is not mixed away";
    EXPECT_TRUE (effect.superSliderActive.load());
}

// A glide to a preset no slot holds leaves the slider disarmed: its first
// move after the glide is only stored, the next one mixes.
TEST (PresetGlide, AfterAGlideToAPresetNoSlotHoldsTheFirstSliderMoveOnlyArmsIt)
{
    GlideEffect effect;
    effect.setParameterValue (E::interSpeedIndex, 0.0f);
    effect.savePreset (9, 0);
    effect.step();
    ASSERT_EQ (effect.getInterpolationProgress(), 1.0f);

    // The same 0.5 is written twice. The first write arms the slider and the second mixes, so the
    // write counts and not a change of value. As 0.5 lies midway between 3 / 7 and 4 / 7, presets
    // 3 and 4 get half each.
    effect.setParameterValue (E::superSliderIndex, 0.5f);
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), mixOf (9)) << "the loaded preset stays";
    EXPECT_EQ (effect.getParameterValue (E::superSliderIndex), 0.5f);

    effect.setParameterValue (E::superSliderIndex, 0.5f);
    EXPECT_NEAR (effect.getParameterValue (E::mixIndex), 0.5f * mixOf (3) + 0.5f * mixOf (4), 1e-6f);
}

TEST (PresetGlide, AnEditDuringTheGlideWinsAndASuperSliderEditEndsIt)
{
    GlideEffect effect;
    effect.setParameterValue (E::interSpeedIndex, interSpeedFor (1.0f));
    effect.savePreset (12, 0);
    effect.step();

    effect.setParameterFromEditor (E::gainIndex, 0.1f);

    while (effect.getInterpolationProgress() < 1.0f)
        effect.step();

    EXPECT_EQ (effect.getParameterValue (E::gainIndex), 0.1f) << "the edited control keeps its value";
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), mixOf (12)) << "the others reach the preset";

    effect.savePreset (2, 0);
    EXPECT_FALSE (effect.interpolationEdited.load()) << "a new recall forgets the edits of the last glide";
    effect.step();
    effect.setParameterFromEditor (E::superSliderIndex, 0.5f);
    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f) << "moving the super-slider ends the glide";
}

TEST (PresetGlide, AnEditThatLandsWhileAStepAppliesItsRecordStands)
{
    // An edit from another thread lands after the step took the edited
    // control's value and before it applies its record.
    struct LateEditEffect : GlideEffect
    {
        void applyPresetValues (const uint8_t* record) override
        {
            // std::exchange clears the flag as it reads it, so a single step gets the late edit.
            // Joining the thread at once fixes the order: the edit is complete before the record
            // built earlier is applied.
            if (std::exchange (editNow, false))
                std::thread ([this]
                             { setParameterFromEditor (E::gainIndex, 0.3f); })
                    .join();

            GlideEffect::applyPresetValues (record);
        }

        bool editNow = false;
    };

    LateEditEffect effect;
    effect.setParameterValue (E::interSpeedIndex, interSpeedFor (1.0f));
    effect.savePreset (12, 0);
    effect.step();
    // The next step takes this 0.1 into its record, the thread then writes 0.3, and after that the
    // record is applied. Writing 0.1 back would lose the newer edit.
    effect.setParameterFromEditor (E::gainIndex, 0.1f);

    effect.editNow = true;
    effect.step();
    EXPECT_FALSE (effect.editNow);
    EXPECT_EQ (effect.getParameterValue (E::gainIndex), 0.3f) << "the later edit is not undone by the value taken before it";

    while (effect.getInterpolationProgress() < 1.0f)
        effect.step();

    EXPECT_EQ (effect.getParameterValue (E::gainIndex), 0.3f);
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), mixOf (12));
}

TEST (PresetGlide, LoadSpeedDecidesWhetherTheGlideTimeTravelsWithThePreset)
{
    struct Case
    {
        bool loadSpeed;
        int presetState;
        bool factoryHoldsInterSpeed; // the layout's factoryPresetsHoldInterSpeed
        float interSpeed; // expected after the recall
        int interSpeedBars;
    };

    // The live InterSpeed is 0.2 with a record of 3 bars; preset 6 holds 0.6
    // and a record of 7 bars.
    const Case cases[] = {
        { false, 1, false, 0.2f, 3 },
        { true, 1, false, 0.6f, 7 },
        { true, 2, false, 0.2f, 7 }, // a factory preset carries no glide time of its own
        { true, 2, true, 0.6f, 7 }, // unless the layout gives factory presets one
        { false, 2, true, 0.2f, 3 },
    };

    // In the third row LoadSpeed is on but the factory preset brings no value, so InterSpeed stays
    // at 0.2 while its sync record still goes from 3 to 7 bars. With LoadSpeed off both stay as
    // they were, whatever the preset and the layout hold.
    for (const auto& c : cases)
    {
        GlideEffect effect;
        auto layout = TestEffect::makePresetLayout();
        layout.factoryPresetsHoldInterSpeed = c.factoryHoldsInterSpeed;
        effect.setPresetLayout (layout);
        effect.setParameterValue (E::loadSpeedIndex, c.loadSpeed ? 1.0f : 0.0f);
        effect.setParameterValue (E::interSpeedIndex, 0.2f);
        effect.syncRecords[E::interSpeedIndex].bars = 3;

        auto& preset = effect.livePresets[6];
        // State 1 marks a stored preset and 2 a factory one. Writing the fields directly lets the
        // record hold the same numbers in either state.
        preset.state = c.presetState;
        preset.values[E::interSpeedIndex] = 0.6f;
        preset.sync[E::interSpeedIndex].bars = 7;
        preset.sync[E::delayIndex] = { 1, 1, {}, 2, 0 };

        effect.savePreset (6, 0);

        EXPECT_FLOAT_EQ (effect.getParameterValue (E::interSpeedIndex), c.interSpeed) << c.loadSpeed << " " << c.presetState;
        EXPECT_EQ (effect.syncRecords[E::interSpeedIndex].bars, c.loadSpeed ? 7 : 3);
        EXPECT_TRUE (effect.isSyncOn (E::delayIndex)) << "the other sync records come with the preset";
        // The start record is raw bytes: 4 for the state, then a 4-byte float per parameter in
        // index order. The fallback of -1 turns an empty record into a failed comparison, where
        // reading it would run off the buffer.
        EXPECT_FLOAT_EQ (effect.glideFrom.empty() ? -1.0f : readAt<float> (effect.glideFrom.data(), 4 + 4 * E::interSpeedIndex), 0.2f)
            << "the start of the glide holds the current InterSpeed";
    }
}

TEST (PresetGlide, AStepNeverReadsGlideRecordsThatARecallIsWriting)
{
    // A target that is written in two halves, with a pause in between.
    struct SlowTargetEffect : GlideEffect
    {
        // Follows the base version until slow is set, so that the first recall starts an ordinary
        // glide. After that, halfWritten tells the main thread that the target holds just its
        // first half.
        void makeGlideTarget (int preset, const uint8_t* from, uint8_t* to) override
        {
            if (! slow)
            {
                GlideEffect::makeGlideTarget (preset, from, to);
                return;
            }

            const auto half = (size_t) getPresetDataSize() / 2;
            std::memcpy (to, getLivePresetData (preset), half);
            halfWritten = true;

            // The wait ends by itself after 400 rounds of a millisecond, so a step that blocked on
            // the recall would be let go in the end and not lock up the test.
            for (int i = 0; i < 400 && ! release; ++i)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));

            std::memcpy (to + half, getLivePresetData (preset) + half, (size_t) getPresetDataSize() - half);
        }

        std::atomic<bool> slow { false }, halfWritten { false }, release { false };
    };

    SlowTargetEffect effect;
    effect.setParameterValue (E::interSpeedIndex, interSpeedFor (10.0f));
    effect.savePreset (1, 0);
    advanceClock (effect, 30); // a step is due

    effect.slow = true;
    std::thread recall ([&]
                        { effect.recallPreset (14, false); });

    while (! effect.halfWritten)
        std::this_thread::yield();

    const auto mix = effect.getParameterValue (E::mixIndex);
    // The step has to return false at once and leave Mix as it was, not wait for the recall. The
    // step after the join shows that the refusal does not stop the new glide.
    EXPECT_FALSE (effect.stepGlide());
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), mix) << "nothing applied from a half-written target";

    effect.release = true;
    recall.join();
    effect.step();
    EXPECT_GT (effect.getInterpolationProgress(), 0.0f);
}

//==============================================================================
TEST (PresetMixing, ContinuousFieldsAreLinearAndEverythingElseComesFromTheNearerRecord)
{
    const auto layout = TestEffect::makePresetLayout();
    auto from = TestEffect::factoryPreset (0);
    auto to = TestEffect::factoryPreset (15);
    from.sync[E::delayIndex].bars = 4;
    to.sync[E::delayIndex].bars = 9;
    TestEffect::Preset out;

    // 0.4999 and 0.5 stand on either side of the switch, and at exactly 0.5 the second record
    // already counts as the nearer one. The bars have to come out as 4 or 9, not as a blend
    // between them.
    for (auto e : { 0.0f, 0.25f, 0.4999f, 0.5f, 0.8f, 1.0f })
    {
        mixPresetRecords (layout, (int) sizeof (out), reinterpret_cast<const uint8_t*> (&from), reinterpret_cast<const uint8_t*> (&to), e, reinterpret_cast<uint8_t*> (&out));

        const auto& nearer = e >= 0.5f ? to : from;
        EXPECT_FLOAT_EQ (out.values[E::mixIndex], (1.0f - e) * from.values[E::mixIndex] + e * to.values[E::mixIndex]) << e;
        EXPECT_EQ (out.values[E::switchIndex], nearer.values[E::switchIndex]) << e;
        EXPECT_EQ (out.sync[E::delayIndex].bars, nearer.sync[E::delayIndex].bars) << e;
        EXPECT_EQ (out.state, nearer.state) << e;
    }
}

TEST (PresetMixing, ALinkLikeFieldGoesAtOnceAndComesOnlyAtTheEnd)
{
    struct Case
    {
        float from, to, e, mixed;
    };

    // With the first record on, the field holds at 0.009 and is off from 0.01. With the second on,
    // it is still off at 0.98 and on from 0.99. In the last row neither side reaches 1, so the
    // linear mix applies: 0.5 * 0.2 + 0.5 * 0.4 = 0.3.
    const Case cases[] = {
        { 1.0f, 0.0f, 0.0f, 1.0f },
        { 1.0f, 0.0f, 0.009f, 1.0f },
        { 1.0f, 0.0f, 0.01f, 0.0f },
        { 0.0f, 1.0f, 0.98f, 0.0f },
        { 0.0f, 1.0f, 0.99f, 1.0f },
        { 0.0f, 1.0f, 1.0f, 1.0f },
        { 1.0f, 1.0f, 0.3f, 1.0f },
        { 0.2f, 0.4f, 0.5f, 0.3f }, // both off: linear
    };

    auto layout = TestEffect::makePresetLayout();
    layout.presetFields[E::switchIndex].linkLike = true;

    for (const auto& c : cases)
    {
        auto from = TestEffect::factoryPreset (0), to = TestEffect::factoryPreset (15);
        from.values[E::switchIndex] = c.from;
        to.values[E::switchIndex] = c.to;
        TestEffect::Preset out;
        mixPresetRecords (layout, (int) sizeof (out), reinterpret_cast<const uint8_t*> (&from), reinterpret_cast<const uint8_t*> (&to), c.e, reinterpret_cast<uint8_t*> (&out));
        EXPECT_FLOAT_EQ (out.values[E::switchIndex], c.mixed) << c.from << " to " << c.to << " at " << c.e;
    }

    // A link held as a byte with zero padding: the same rule, the words taken whole.
    struct ByteCase
    {
        uint32_t from, to;
        float e;
        uint32_t mixed;
    };

    for (const auto& c : { ByteCase { 1, 0, 0.009f, 1 }, ByteCase { 1, 0, 0.01f, 0 }, ByteCase { 0, 1, 0.98f, 0 }, ByteCase { 0, 1, 0.99f, 1 }, ByteCase { 1, 1, 0.5f, 1 } })
    {
        auto from = TestEffect::factoryPreset (0), to = TestEffect::factoryPreset (15);
        // Copies the integer's bits into the place of the float. The word 1 read as a float is a
        // tiny denormal number and not 1.0, so a rule that looked for 1.0 would take this link for
        // off.
        std::memcpy (&from.values[E::switchIndex], &c.from, 4);
        std::memcpy (&to.values[E::switchIndex], &c.to, 4);
        TestEffect::Preset out;
        mixPresetRecords (layout, (int) sizeof (out), reinterpret_cast<const uint8_t*> (&from), reinterpret_cast<const uint8_t*> (&to), c.e, reinterpret_cast<uint8_t*> (&out));
        uint32_t mixed = 0;
        std::memcpy (&mixed, &out.values[E::switchIndex], 4);
        EXPECT_EQ (mixed, c.mixed) << c.from << " to " << c.to << " at " << c.e;
    }
}

TEST (PresetMixing, GlidesAndTheSuperSliderTreatALinkLikeFieldAlike)
{
    // Switch on for odd presets; here it is a link.
    struct LinkEffect : ClockedEffect
    {
        LinkEffect()
        {
            auto layout = makePresetLayout();
            layout.presetFields[E::switchIndex].linkLike = true;
            setPresetLayout (layout);
        }
    };

    // A glide from on to off switches off at the first step; from off to on
    // it comes only with the last.
    LinkEffect effect;
    effect.setParameterValue (E::interSpeedIndex, interSpeedFor (1.0f));

    for (const auto& [preset, before, atEnd] : { std::tuple { 1, 0.0f, 1.0f }, std::tuple { 2, 1.0f, 0.0f } })
    {
        effect.setParameterValue (E::switchIndex, before);
        effect.savePreset (preset, 0);
        effect.step();
        // One step of a one-second glide covers about 1 / 20, which is past 0.01 and short of
        // 0.99, so the link is off whichever end has it on. A faster glide could already be at its
        // end, and the next check would mean nothing.
        ASSERT_LT (effect.getInterpolationProgress(), 0.99f);
        EXPECT_EQ (effect.getParameterValue (E::switchIndex), 0.0f) << "off during the glide, towards preset " << preset;

        while (effect.getInterpolationProgress() < 1.0f)
            effect.step();

        EXPECT_EQ (effect.getParameterValue (E::switchIndex), atEnd) << "towards preset " << preset;
    }

    // Between slot 1 (preset 1, on) and slot 2 (preset 2, off) the link holds
    // only within the last hundredth before slot 1.
    struct Position
    {
        float fractionPastSlot1, link;
    };

    for (const auto& p : { Position { 0.0f, 1.0f }, Position { 0.005f, 1.0f }, Position { 0.05f, 0.0f }, Position { 0.5f, 0.0f }, Position { 1.0f, 0.0f } })
    {
        // Slot 1 lies at 1 / 7 and slot 2 at 2 / 7, so a fraction of 0.005 becomes 1.005 / 7. The
        // glides above ended on presets that slots hold, which leaves the slider armed, so the
        // first move already mixes.
        effect.setParameterValue (E::superSliderIndex, (1.0f + p.fractionPastSlot1) / 7.0f);
        EXPECT_EQ (effect.getParameterValue (E::switchIndex), p.link) << p.fractionPastSlot1;
    }
}

TEST (SuperSlider, MixesTheTwoNearestFilledSlots)
{
    struct Case
    {
        std::array<int, 8> slots;
        float x;
        int lower, upper; // presets
        float lowerWeight;
    };

    const std::array<int, 8> ends { 0, -1, -1, -1, -1, -1, -1, 5 };
    const std::array<int, 8> all { 0, 1, 2, 3, 4, 5, 6, 7 };

    // The lower weight is 1 - (x - lower) / (upper - lower), taken over slot positions. With ends,
    // the empty slots are skipped and x = 0.4 gives 0.6; with all, 6.5 / 7 is midway between slots
    // 6 and 7 and gives 0.5. A position right on a slot, such as 3 / 7, uses that slot alone.
    const Case cases[] = {
        { ends, 0.5f, 0, 5, 0.5f },
        { ends, 0.4f, 0, 5, 0.6f },
        { ends, 0.6f, 0, 5, 0.4f },
        { ends, 0.0f, 0, 5, 1.0f },
        { ends, 1.0f, 0, 5, 0.0f }, // the top end takes the upper slot
        { ends, 0.995f, 0, 5, 0.0f }, // a weight of 0.005 is taken as 0
        { all, 3.0f / 7.0f, 3, 3, 1.0f },
        { all, 0.5f, 3, 4, 0.5f },
        { all, 6.5f / 7.0f, 6, 7, 0.5f },
    };

    for (const auto& c : cases)
    {
        TestEffect effect;
        effect.livePresets[5].sync[E::delayIndex] = { 1, 1, {}, 2, 0 };

        for (int k = 0; k < 8; ++k)
            effect.setSuperPresetSlot (k, c.slots[(size_t) k]);

        effect.setParameterValue (E::superSliderIndex, c.x);

        const auto c0 = c.lowerWeight;
        // At equal weights the lower slot supplies the fields that are not blended, unlike a
        // glide, where progress 0.5 already takes the target.
        const auto& nearer = c0 >= 0.5f ? effect.livePresets[(size_t) c.lower] : effect.livePresets[(size_t) c.upper];
        EXPECT_NEAR (effect.getParameterValue (E::mixIndex), c0 * mixOf (c.lower) + (1.0f - c0) * mixOf (c.upper), 1e-6f) << "x " << c.x;
        EXPECT_EQ (effect.getParameterValue (E::switchIndex), nearer.values[E::switchIndex]) << "x " << c.x;
        EXPECT_EQ (effect.isSyncOn (E::delayIndex), nearer.sync[E::delayIndex].syncOn != 0) << "x " << c.x;
    }
}

TEST (SuperSlider, ADisarmedSliderMovesWithoutMixingOnce)
{
    TestEffect effect;
    // A new effect starts with the slider armed, so it has to be disarmed by hand here.
    effect.superSliderActive = false;
    const auto mix = effect.getParameterValue (E::mixIndex);

    effect.setParameterValue (E::superSliderIndex, 0.5f);
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), mix);
    EXPECT_TRUE (effect.superSliderActive.load());

    effect.setParameterValue (E::superSliderIndex, 0.5f);
    EXPECT_NE (effect.getParameterValue (E::mixIndex), mix);
}

TEST (SuperSlider, TextIsTheFractionalPresetNumber)
{
    struct Case
    {
        std::array<int, 8> slots;
        float x;
        const char* text;
    };

    // The text is the weighted preset index plus 1, padded to five characters. Presets 0 and 4 at
    // the middle give 2 + 1 = 3.00; with preset 15 at both ends the position makes no difference.
    const Case cases[] = {
        { { 0, -1, -1, -1, -1, -1, -1, 4 }, 0.5f, " 3.00" },
        { { 0, 1, 2, 3, 4, 5, 6, 7 }, 0.0f, " 1.00" },
        { { 0, 1, 2, 3, 4, 5, 6, 7 }, 1.0f, " 8.00" },
        { { 0, 1, 2, 3, 4, 5, 6, 7 }, 0.5f, " 4.50" },
        { { 15, -1, -1, -1, -1, -1, -1, 15 }, 0.3f, "16.00" },
    };

    for (const auto& c : cases)
    {
        TestEffect effect;

        for (int k = 0; k < 8; ++k)
            effect.superPresetSlots[k] = c.slots[(size_t) k];

        char text[16];
        effect.getSuperSliderText (c.x, text, sizeof (text));
        EXPECT_STREQ (text, c.text) << c.x;
    }
}

TEST (SuperSlider, SearchesNeverLeaveTheSlotsAndEndSlotsStayFilled)
{
    const float positions[8] = { 0.0f, 1 / 7.0f, 2 / 7.0f, 3 / 7.0f, 4 / 7.0f, 5 / 7.0f, 6 / 7.0f, 1.0f };
    const int32_t noTop[8] = { 2, -1, -1, -1, -1, -1, -1, -1 };
    const int32_t none[8] = { -1, -1, -1, -1, -1, -1, -1, -1 };

    // The results are slot numbers and not presets: slot 0 holds preset 2, yet 0 is expected. No
    // filled slot lies above 0.9, so the upper side falls back to slot 0 as well. With no slot
    // filled the result is -1, which must not be used as an index.
    const auto p = findSuperSliderPosition (noTop, positions, 0.9f);
    EXPECT_EQ (p.upper, 0);
    EXPECT_EQ (p.lower, 0);
    EXPECT_EQ (findSuperSliderPosition (none, positions, 0.5f).upper, -1);
    EXPECT_EQ (findSuperSliderPosition (noTop, positions, std::nanf ("")).lower, 0);

    TestEffect effect;
    // With both end slots filled, a slider position within the range has a filled slot to either
    // side. That is why emptying slot 7 puts preset index 0 there, while a middle slot may stay at
    // -1.
    effect.setSuperPresetSlot (7, -1);
    effect.setSuperPresetSlot (3, -1);
    effect.setSuperPresetSlot (4, 16);
    EXPECT_EQ (effect.getSuperPresetSlot (7), 0) << "an emptied end slot holds preset 1";
    EXPECT_EQ (effect.getSuperPresetSlot (3), -1);
    EXPECT_EQ (effect.getSuperPresetSlot (4), 4) << "no such preset";
    EXPECT_EQ (effect.getSuperPresetSlot (8), -1);
}

//==============================================================================
TEST (PresetCommands, StoreResetAndMark)
{
    GlideEffect effect;
    effect.setParameterValue (E::mixIndex, 0.42f);
    effect.setParameterValue (E::interSpeedIndex, 0.3f);

    // Mode 1 stores the current values with state 1, mode 2 brings back the factory preset with
    // state 2, and mode 3 recalls the preset and marks it with state 3. Storing writes both the
    // live preset and the bank's copy, which have to match byte for byte.
    effect.savePreset (7, 1);
    EXPECT_EQ (effect.livePresets[7].state, 1);
    EXPECT_EQ (effect.livePresets[7].values[E::mixIndex], 0.42f);
    EXPECT_EQ (effect.livePresets[7].values[E::interSpeedIndex], 0.3f) << "a stored preset keeps the glide time";
    EXPECT_EQ (std::memcmp (&effect.livePresets[7], &effect.banks[0].presets[7], sizeof (TestEffect::Preset)), 0);

    effect.savePreset (7, 2);
    EXPECT_EQ (effect.livePresets[7].state, 2);
    EXPECT_EQ (effect.livePresets[7].values[E::mixIndex], mixOf (7));
    EXPECT_EQ (effect.banks[0].presets[7].values[E::mixIndex], mixOf (7));

    effect.savePreset (8, 3);
    EXPECT_EQ (effect.livePresets[8].state, 3);
    EXPECT_EQ (effect.targetPreset, 8);

    int states[16];
    effect.getPresetStates (states);
    EXPECT_EQ (states[8], 3);
    EXPECT_EQ (states[7], 2);

    for (auto bad : { -1, 16 })
        effect.savePreset (bad, 0);

    effect.savePreset (3, 4);
    EXPECT_EQ (effect.targetPreset, 8) << "ignored";
    EXPECT_FALSE (effect.presetBusy.isHeld());

    // The recall of preset 8 has not taken a step yet, so progress 1 shows that this call also
    // ends a pending glide.
    effect.initialiseAllPresets();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (effect.livePresets[8].state, 2);
}

TEST (PresetCommands, AProgramChangeKeepsTheSlotsOfTheBankItLeaves)
{
    TestEffect effect;
    effect.setSuperPresetSlot (2, 9);
    effect.banks[1].current[E::mixIndex] = 0.3f;
    effect.banks[1].slots[4] = 12;
    effect.banks[1].presets[3].values[E::gainIndex] = 0.55f;

    // The 9 is in the live slots, and the switch has to write it to bank 0 before it loads the
    // slots of bank 1. In the other order it would be lost.
    effect.setCurrentProgram (1);
    EXPECT_EQ (effect.getCurrentProgram(), 1);
    EXPECT_EQ (effect.banks[0].slots[2], 9);
    EXPECT_EQ (effect.getSuperPresetSlot (4), 12);
    EXPECT_EQ (effect.getSuperPresetSlot (2), 2);
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), 0.3f);
    EXPECT_EQ (effect.livePresets[3].values[E::gainIndex], 0.55f);
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);

    effect.setCurrentProgram (0);
    EXPECT_EQ (effect.getSuperPresetSlot (2), 9);
    effect.setCurrentProgram (9); // ignored
    EXPECT_EQ (effect.getCurrentProgram(), 0);

    // Selecting the current program again reloads its slots from the bank.
    effect.setSuperPresetSlot (6, 13);
    // No bank is left here, so the live slots are not written back, and the 13 gives way to the
    // bank's 6.
    effect.setCurrentProgram (0);
    EXPECT_EQ (effect.getSuperPresetSlot (6), 6);
    EXPECT_EQ (effect.banks[0].slots[6], 6);
}

namespace
{
/** A test effect whose presets 14 and 15 are random presets; a random
    recall's target carries the number of draws so far in Mix. */
struct RandomPresetsEffect : ClockedEffect
{
    explicit RandomPresetsEffect (bool randomPresets = true)
    {
        auto layout = makePresetLayout();
        layout.randomPresets = randomPresets;
        setPresetLayout (layout);
        setParameterValue (E::interSpeedIndex, 0.0f); // a glide ends at its next step
    }

    void makeGlideTarget (int preset, const uint8_t* from, uint8_t* to) override
    {
        // The base version runs first because it writes the target record and could overwrite the
        // mark. Draw 1 leaves 0.01 in Mix and draw 2 leaves 0.02, so a test can tell which target
        // was reached.
        MyEffect::makeGlideTarget (preset, from, to);

        if (isRandomPresetRecall (preset))
            writeAt<float> (to, (int) (offsetof (Preset, values) + sizeof (float) * E::mixIndex), (float) ++draws / 100.0f);
    }

    int draws = 0;
};
} // namespace

TEST (RandomPresets, ARunningOneGlidesOnToNewTargetsUntilAFinishStopsIt)
{
    for (const auto preset : { 14, 15 })
    {
        SCOPED_TRACE (preset);
        RandomPresetsEffect effect;

        effect.savePreset (preset, 3);
        EXPECT_EQ (effect.livePresets[(size_t) preset].state, 3);
        EXPECT_EQ (effect.draws, 1);

        // Each step ends one glide and starts the next, so progress reads 0 again. With glide = 2
        // the step reaches the first target, Mix = 0.01, and makes draw 2; the loop ends with draw
        // 4.
        for (int glide = 2; glide <= 4; ++glide)
        {
            effect.step();
            EXPECT_EQ (effect.draws, glide) << "each glide's end recalls it again";
            EXPECT_EQ (effect.getInterpolationProgress(), 0.0f);
            EXPECT_EQ (effect.getParameterValue (E::mixIndex), (float) (glide - 1) / 100.0f) << "the previous target was reached";
        }

        effect.finishInterpolation();
        EXPECT_EQ (effect.livePresets[(size_t) preset].state, 0) << "stopped";
        effect.step();
        EXPECT_EQ (effect.draws, 4);

        // Recalled once (mode 0), it glides once.
        effect.savePreset (preset, 0);
        effect.step();
        effect.step();
        EXPECT_EQ (effect.draws, 5);
        EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    }
}

TEST (RandomPresets, EveryRecallStopsARunningOne)
{
    // Preset 15 runs; a recall of 3 stops it, so that a later plain recall
    // of 15 glides once.
    RandomPresetsEffect effect;
    effect.savePreset (15, 3);
    effect.step();
    ASSERT_EQ (effect.draws, 2);

    // Two draws have been made, and a recall of preset 3 adds none. The plain recall of 15 further
    // down makes the third, and the four steps after it add no more because state 3 is gone.
    effect.savePreset (3, 0);
    EXPECT_EQ (effect.livePresets[15].state, 0) << "stopped by the recall";
    effect.step();

    effect.savePreset (15, 0);
    EXPECT_EQ (effect.livePresets[15].state, 0);

    for (int i = 0; i < 4; ++i)
        effect.step();

    EXPECT_EQ (effect.draws, 3) << "one glide";
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);

    // A mode-3 recall of 14 stops 15 and starts 14.
    effect.savePreset (15, 3);
    effect.savePreset (14, 3);
    EXPECT_EQ (effect.livePresets[15].state, 0);
    EXPECT_EQ (effect.livePresets[14].state, 3);
    effect.step();
    EXPECT_EQ (effect.targetPreset, 14) << "14 runs on";
    EXPECT_EQ (effect.getInterpolationProgress(), 0.0f);
}

TEST (RandomPresets, OnlyUnstoredPresets14And15OfALayoutWithThemAreRandom)
{
    struct Case
    {
        bool randomPresets;
        int preset;
        bool stored;
        bool random;
    };

    const Case cases[] = {
        { true, 14, false, true },
        { true, 15, false, true },
        { true, 15, true, false },
        { true, 13, false, false },
        { false, 15, false, false },
    };

    for (const auto& cs : cases)
    {
        SCOPED_TRACE (testing::Message() << "preset " << cs.preset << (cs.stored ? ", stored" : "") << (cs.randomPresets ? "" : ", no random presets"));
        RandomPresetsEffect effect (cs.randomPresets);

        // Storing gives the preset contents of its own, so from then on it is recalled like an
        // ordinary one although its number is 15.
        if (cs.stored)
            effect.savePreset (cs.preset, 1);

        EXPECT_EQ (effect.isRandomPresetRecall (cs.preset), cs.random);
        effect.savePreset (cs.preset, 3);
        EXPECT_EQ (effect.draws, cs.random ? 1 : 0);
    }

    // Elsewhere a mode-3 recall only marks the preset: one glide, and the mark stays.
    for (const auto& [randomPresets, preset] : { std::pair { false, 15 }, std::pair { true, 13 } })
    {
        RandomPresetsEffect effect (randomPresets);
        effect.savePreset (preset, 3);
        effect.step();
        EXPECT_EQ (effect.getInterpolationProgress(), 1.0f) << preset;
        // Here finishing leaves state 3 in place, whereas the same call puts a running random
        // preset back to 0.
        effect.finishInterpolation();
        EXPECT_EQ (effect.livePresets[(size_t) preset].state, 3) << preset;
    }
}

//==============================================================================
TEST (PresetText, CopiesAndPastesThroughTheClipboardText)
{
    GlideEffect effect;
    effect.setParameterValue (E::interSpeedIndex, 0.0f);
    const auto text = effect.presetToText (0);
    const auto size = effect.getPresetDataSize();

    EXPECT_TRUE (text.startsWith ("Tester 1 "));
    // The heading takes 9 characters. Two hexadecimal digits per byte follow, with a space between
    // bytes but none after the last, hence 3 * size - 1: a record of 4 bytes would take 11.
    EXPECT_EQ (text.length(), 9 + 3 * size - 1);
    EXPECT_TRUE (effect.isPresetText (text));
    EXPECT_EQ (effect.presetTextTitle (text), "preset 1");

    // Each text breaks one rule: another name in front, the last byte missing, a number of thirty
    // digits that is too long for a 64-bit integer, and no space between name and number.
    const juce::String notOurs[] = {
        "Tessils 1 " + text.fromFirstOccurrenceOf ("Tester 1 ", false, false),
        text.dropLastCharacters (3),
        "Tester " + juce::String::repeatedString ("1", 30) + " " + text.fromFirstOccurrenceOf ("Tester 1 ", false, false),
        "Tester1" + text.fromFirstOccurrenceOf ("Tester 1", false, false),
    };

    for (const auto& t : notOurs)
        EXPECT_FALSE (effect.isPresetText (t)) << t.substring (0, 40);

    effect.pastePresetFromText (4, text);
    // The first 4 bytes are the state and are left out, since a pasted preset counts as stored and
    // gets state 1. The remaining bytes have to arrive unchanged.
    EXPECT_EQ (std::memcmp (reinterpret_cast<const char*> (&effect.livePresets[4]) + 4, reinterpret_cast<const char*> (&effect.livePresets[0]) + 4, (size_t) size - 4), 0);
    EXPECT_EQ (effect.livePresets[4].state, 1);
    EXPECT_FLOAT_EQ (effect.getParameterValue (E::presetIndex), 4.0f / 15.0f) << "the pasted preset is selected";
    EXPECT_EQ (effect.targetPreset, 4);
}

TEST (PresetText, APastedPresetIsCheckedLikeAChunk)
{
    TestEffect effect;
    auto hostile = effect.livePresets[0];
    hostile.values[E::mixIndex] = std::numeric_limits<float>::quiet_NaN();
    hostile.values[E::gainIndex] = 7.0f;
    hostile.sync[E::delayIndex].division = 400;
    hostile.state = 99;
    // Written straight into the live preset, the bad values bypass the setters and end up in the
    // text. Pasting then has to correct them: NaN becomes 0, 7 becomes 1 and the division of 400
    // becomes 5.
    effect.livePresets[1] = hostile;
    const auto text = effect.presetToText (1);

    effect.pastePresetFromText (5, text);
    EXPECT_EQ (effect.livePresets[5].values[E::mixIndex], 0.0f);
    EXPECT_EQ (effect.livePresets[5].values[E::gainIndex], 1.0f);
    EXPECT_EQ (effect.livePresets[5].sync[E::delayIndex].division, 5);
    EXPECT_EQ (effect.banks[0].presets[5].values[E::gainIndex], 1.0f);

    const auto before = effect.livePresets[6];
    // Two characters replace two, so the length still fits and the content alone gives the text
    // away. With 3 characters per byte after the 9 of the heading, position 20 is the space after
    // the fourth byte, and 21 the first digit of the fifth.
    effect.pastePresetFromText (6, text.replaceSection (20, 2, "zz"));
    EXPECT_EQ (std::memcmp (&before, &effect.livePresets[6], sizeof (before)), 0) << "not hexadecimal: nothing changes";
}
