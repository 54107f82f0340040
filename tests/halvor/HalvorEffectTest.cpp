/*
 * Plays blocks through the effect and checks both the sound and the state it reports: dry signal,
 * rotation, trajectories, delay lines, routing and speaker layouts. The usual order is to set
 * parameters as values from 0 to 1, run blocks until glides have settled, and then read. The later
 * tests change parameters or hand over whole stores while a second thread plays blocks; there the
 * test's own thread acts as the message thread, and it has to stop and join the player before the
 * effect goes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "AutomationAllocations.h"
#include "HalvorTestSupport.h"
#include "SpatialiserLayouts.h"
#include "SpatialiserRouting.h"
#include "effect/AudioCallbackLock.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

namespace
{
using H = Halvor;

/** 2 in, 6 out on the built-in "5 Channels" layout. */
std::unique_ptr<H> makeFiveChannels (double rate = 44100.0)
{
    auto effect = makeHalvor (2, 6, rate);
    const auto slot = effect->getLayouts().findBestLayout (5);
    EXPECT_EQ (effect->getLayouts().getLayoutName (slot), "5 Channels");
    // The parameter holds the slot as one of 32 steps. Five speakers on six outputs leave the last
    // output without one, which lets the tests see that it stays silent.
    effect->setParameterValue (H::speakersLayoutIndex, stepIndexToValue (slot, 32));
    EXPECT_EQ (effect->getLayouts().currentLayout.getCount(), 5);
    return effect;
}

/** The angle of the line from source 0 to source 1 of the last block. */
float sourceLineAngle (H& effect)
{
    const auto frame = effect.getEngine().getSources();
    return std::atan2 (frame.points[1].y - frame.points[0].y, frame.points[1].x - frame.points[0].x);
}

// Brings an angle or a difference into -pi … pi. Going from 3.1 to -3.1 is -6.2 by subtraction,
// but a turn of 0.083 once wrapped.
float wrapped (float a)
{
    return std::remainder (a, juce::MathConstants<float>::twoPi);
}
/** Plays blocks of 6 channels on a thread of its own until done, each
    output finite. */
std::thread playOnAudioThread (H& effect, const std::atomic<bool>& done, int frames)
{
    // The thread holds effect and done by reference, so both must outlive it, and the caller has
    // to set done and join before leaving the scope.
    return std::thread ([&effect, &done, frames]
                        {
                            juce::AudioBuffer<float> buffer (6, frames);
                            juce::MidiBuffer midi;

                            while (! done)
                            {
                                // The effect writes its output into the same buffer, so the input
                                // has to be filled in again for each block.
                                for (int c = 0; c < 6; ++c)
                                    juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, frames);

                                effect.processBlock (buffer, midi);

                                for (int c = 0; c < 6; ++c)
                                    ASSERT_TRUE (std::isfinite (buffer.getMagnitude (c, 0, frames)));
                            } });
}
} // namespace

// With the mix at 0, or bypassed, after the glide: outputs below both
// counts and the layout's speakers carry their input, the rest silence.
TEST (HalvorEffect, DryWhenMixedOutOrBypassed)
{
    for (const auto bypass : { false, true })
    {
        auto effect = makeFiveChannels();

        if (! bypass)
            effect->setParameterValue (H::mixIndex, 0.0f);

        // 40 blocks of 512 frames are 20480 samples, about 0.46 s at 44100 Hz, which gives the
        // glide to dry time to finish. Only the last sample is checked.
        juce::AudioBuffer<float> buffer (6, 512);
        juce::MidiBuffer midi;

        for (int b = 0; b < 40; ++b)
        {
            buffer.clear();
            buffer.applyGain (0.0f);

            // The two inputs carry 0.5 and 0.75. Channels 2 to 5 are outputs only and arrive
            // holding 3.0, a level that would show at once if the effect passed on what the host
            // left there.
            for (int c = 0; c < 6; ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), c < 2 ? 0.5f + 0.25f * (float) c : 3.0f, 512);

            if (bypass)
                effect->processBlockBypassed (buffer, midi);
            else
                effect->processBlock (buffer, midi);
        }

        for (int c = 0; c < 6; ++c)
            EXPECT_NEAR (buffer.getSample (c, 511), c == 0 ? 0.5f : (c == 1 ? 0.75f : 0.0f), 1.0e-4f) << c << (bypass ? " bypassed" : " mix 0");
    }
}

TEST (HalvorEffect, RotationStaysWithinPiAndShowsAsOrientation)
{
    auto effect = makeHalvor (2, 2);
    effect->setParameterValue (H::sourceRotationIndex, 1.0f);
    // One block first, so that previous is an angle the running rotation has reached.
    runBlocks (*effect, 1);
    auto previous = effect->getRotationAngle();

    for (int b = 0; b < 20; ++b)
    {
        runBlocks (*effect, 1);
        const auto angle = effect->getRotationAngle();
        EXPECT_LE (std::abs (angle), juce::MathConstants<float>::pi);
        // The speed is in radians per millisecond, and a block of 512 frames lasts 512 / 44.1 =
        // 11.6 ms. Both sides are wrapped, since the angle jumps by a full turn when it passes pi.
        EXPECT_NEAR (wrapped (angle - previous), wrapped (unitToRotationSpeed (1.0f) * 512.0f / 44.1f), 0.01f);
        EXPECT_FLOAT_EQ (effect->getParameterValue (H::sourceOrientationIndex), angleToUnit (angle));
        previous = angle;
    }
}

// The trajectory's direction turns the set only with Abs/Rel above 0.5 and
// Edit Mode below.
TEST (HalvorEffect, TheTangentTurnsTheSetOnlyInAbsoluteTrajectoryPlay)
{
    const struct
    {
        float absRel, editMode;
        // The last row sits exactly on 0.5 and does not turn: the value must be above the
        // threshold.
        bool turned;
    } cases[] = { { 1.0f, 0.0f, true }, { 0.0f, 0.0f, false }, { 1.0f, 1.0f, false }, { 0.5f, 0.0f, false } };

    for (const auto& c : cases)
    {
        auto effect = makeHalvor (2, 2);
        effect->setParameterValue (H::editModeIndex, c.editMode);
        effect->setParameterValue (H::speedIndex, 0.5f); // standing
        effect->setParameterValue (H::positionIndex, 0.3f);
        runBlocks (*effect, 1);
        // The position stands still at 0.3, so this block and the next see the same point of the
        // trajectory. Any difference between the two angles is then due to Abs/Rel.
        const auto plain = sourceLineAngle (*effect);

        effect->setParameterValue (H::absRelPositionIndex, c.absRel);
        runBlocks (*effect, 1);
        const auto tangent = effect->getTrajectories().updateTangentAngle();
        // A tangent close to 0 would make the turned and the unturned result look alike, so the
        // case requires a clear angle first.
        ASSERT_GT (std::abs (wrapped (tangent)), 0.1f);
        EXPECT_NEAR (wrapped (sourceLineAngle (*effect) - plain), c.turned ? wrapped (tangent) : 0.0f, 1.0e-3f) << c.absRel << " " << c.editMode;
    }
}

TEST (HalvorEffect, StartRestartsThePlayerAndReadsZero)
{
    auto effect = makeHalvor (2, 2);
    effect->setParameterValue (H::editModeIndex, 0.0f);
    effect->setParameterValue (H::trajectoriesModeIndex, stepIndexToValue (2, 4)); // one trajectory
    effect->setParameterValue (H::speedIndex, 0.9f);
    runBlocks (*effect, 20);
    const auto moved = effect->getParameterValue (H::positionIndex);
    // The position has to have moved well away from 0, or the restart below could not be told from
    // a player that went on.
    ASSERT_GT (moved, 0.05f);

    effect->setParameterValue (H::startIndex, 1.0f);
    // The parameter keeps its 1 until a block has taken the start, and that block sets it back to
    // 0.
    EXPECT_EQ (effect->getParameterValue (H::startIndex), 1.0f);
    runBlocks (*effect, 1);
    EXPECT_EQ (effect->getParameterValue (H::startIndex), 0.0f);
    EXPECT_LT (effect->getParameterValue (H::positionIndex), moved);
}

TEST (HalvorEffect, LinesFollowTheRate)
{
    // The length doubles with the higher rates to hold a similar time: 16384 samples are 0.37 s at
    // 44100 Hz, and 32768 at 96000 Hz and 65536 at 192000 Hz are both 0.34 s.
    const std::pair<double, int> cases[] = { { 44100.0, 16384 }, { 96000.0, 32768 }, { 192000.0, 65536 } };

    for (const auto& [rate, length] : cases)
    {
        auto effect = makeHalvor (2, 2, rate);
        runBlocks (*effect, 1);
        EXPECT_EQ (effect->getEngine().getLineLength(), length) << rate;

        // 22000 Hz or less keeps them.
        effect->prepareToPlay (22000.0, 512);
        runBlocks (*effect, 1);
        EXPECT_EQ (effect->getEngine().getLineLength(), length) << rate;
    }
}

// Routing entries outside the counts are dropped: those hosts' channels
// carry, in order, the speakers no entry names.
TEST (HalvorEffect, RoutingEntriesOutsideTheCountsAreDropped)
{
    auto effect = makeFiveChannels();
    auto& routing = effect->getRouting();
    effect->setParameterValue (H::mixIndex, 0.0f);

    // The maps are edited in place, and publish makes the edit known to the effect once all the
    // entries are written.
    routing.inputMap[0] = 1; // the two inputs exchanged
    routing.inputMap[1] = 0;
    routing.outputMap[0] = 40; // beyond the outputs
    routing.outputMap[1] = -3;
    routing.outputMap[2] = 1000000;
    routing.publish();

    juce::AudioBuffer<float> buffer (6, 512);
    juce::MidiBuffer midi;

    for (int b = 0; b < 40; ++b)
    {
        for (int c = 0; c < 6; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), c < 2 ? 0.5f + 0.25f * (float) c : 0.0f, 512);

        effect->processBlock (buffer, midi);
    }

    // Dry: source k lands on speaker k, so host input 0 (source 1) is speaker 1.
    EXPECT_NEAR (buffer.getSample (0, 511), 0.75f, 1.0e-4f);
    // Output 0 carries 0.75, the level of host input 1, and output 1 carries 0.5. Both outputs had
    // their entries dropped, so they play speakers 0 and 1 in order.
    EXPECT_NEAR (buffer.getSample (1, 511), 0.5f, 1.0e-4f);

    // Speakers 1 and 2 fall to outputs 1 and 2, whose own entries were dropped, and speakers 3 and
    // 4 keep their outputs. Speakers 40 and 7 are beyond the layout's five and answer 0.
    const struct
    {
        int speaker, output;
    } rows[] = { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 40, 0 }, { 7, 0 } };

    for (const auto& r : rows)
        EXPECT_EQ (effect->findHostOutputForSpeaker (r.speaker), r.output) << r.speaker;
}

TEST (HalvorEffect, ARoutingOfOtherCountsFitsTheOutputs)
{
    // The shared check builds effects of several channel counts through this factory, so the
    // lambda must pass both counts on unchanged.
    SpatialiserRouting::expectRoutingsOfOtherCountsFit<H> ([] (int inputs, int outputs)
                                                           { return makeHalvor (inputs, outputs); },
                                                           H::speakersLayoutIndex);
}

TEST (HalvorEffect, ReadOutsArePerBlockAndPerSpeaker)
{
    auto effect = makeFiveChannels();
    runBlocks (*effect, 40);
    const auto levels = effect->takeOutputLevels();
    const auto gains = effect->computeDisplayGains();
    auto sounding = 0;

    for (int s = 0; s < 32; ++s)
    {
        // The arrays have room for 32 speakers whatever the layout. Entries past its five must be
        // exactly 0, not merely small.
        if (s >= 5)
        {
            EXPECT_EQ (levels[(size_t) s], 0.0f) << s;
            EXPECT_EQ (gains[(size_t) s], 0.0f) << s;
        }

        // Which speakers sound depends on where the sources stand, so the test asks only for at
        // least one above 0.01.
        sounding += levels[(size_t) s] > 0.01f ? 1 : 0;
    }

    EXPECT_GT (sounding, 0);

    // A read takes what the last block left; silence leaves nothing.
    EXPECT_EQ (effect->takeOutputLevels(), levels);
    // 40 blocks are 20480 frames, more than the 16384 a delay line holds at 44100 Hz, so sound
    // from the earlier blocks has passed through by the end.
    runBlocks (*effect, 40, 512, 0.0f);
    EXPECT_LT (*std::max_element (effect->takeOutputLevels().begin(), effect->takeOutputLevels().end()), 1.0e-6f);
}

// A host may automate any row from its audio thread: nothing allocates.
TEST (HalvorEffect, HostAutomationAllocatesNothing)
{
    // Without the counter the test would pass whatever the effect did, so it is skipped rather
    // than left to succeed.
    if (! ScopedAllocationCounter::isCounting)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    auto effect = makeHalvor (2, 2, 48000.0);
    expectAutomationAllocatesNothing (*effect, H::agitationIndex, 512);
}

// Layouts, source sets and rates change while blocks run: every block reads
// whole copies and lines that live (the sanitised twin watches).
TEST (HalvorEffect, ChangesWhileBlocksRun)
{
    auto effect = makeHalvor (2, 6);
    std::atomic<bool> done { false };

    auto audio = playOnAudioThread (*effect, done, 512);

    const double rates[] = { 44100.0, 96000.0, 192000.0, 48000.0 };

    // Multiplying by 3 visits all eight source sets in another order than the layouts, so the two
    // change against each other. 40 rounds also bring each of the eight layouts together with each
    // of the five apertures, 0 to 1 in steps of 0.25.
    for (int round = 0; round < 40; ++round)
    {
        effect->setParameterValue (H::speakersLayoutIndex, stepIndexToValue (round % 8, 32));
        effect->setParameterValue (H::sourcesLayoutIndex, stepIndexToValue ((round * 3) % 8, 32));
        effect->setParameterValue (H::sourceApertureIndex, (float) (round % 5) / 4.0f);
        effect->setParameterValue (H::sourceSizeIndex, (float) (round % 3) / 2.0f);
        // Called while the other thread may be inside a block. The rates need different line
        // lengths, so the lines are replaced under a running player.
        effect->prepareToPlay (rates[round % 4], 512);
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    // No fatal assertion may come between the start of the thread and this join: it would leave
    // the function with the thread still joinable, and destroying such a thread ends the program.
    done = true;
    audio.join();
}

// What the dialogs edited reaches the effect through the hand-over, and what
// was built from it is built again: the current layout from its slot, the
// source set from its layout, curves A and B from their records; a drawn
// trajectory becomes slot 0 and trajectory B.
TEST (HalvorEffect, EditedStoresAreTakenAndAppliedAgain)
{
    auto effect = makeFiveChannels();
    const auto speakerSlot = effect->getLayouts().getCurrentIndex();

    LayoutStore layouts;
    layouts.copyFrom (effect->getLayouts());
    auto layout = layouts.getLayout (speakerSlot);
    layout.speakers[0].x = 0.125f;
    layouts.setLayoutData (speakerSlot, &layout, false);
    // The order is trajectories, layouts, routing, and a null pointer leaves that part of the
    // effect as it is.
    effect->takeEditedStores ({ nullptr, &layouts, nullptr });
    EXPECT_FLOAT_EQ (effect->getLayouts().currentLayout.speakers[0].x, 0.125f);
    EXPECT_NE (layouts.getLayout (speakerSlot).speakers[0].x, 0.125f); // the copy holds the old slots

    TrajectoryStore trajectories;
    trajectories.copyFrom (effect->getTrajectories());
    const auto slotA = effect->getTrajectories().getTrajectoryA();
    auto record = trajectories.getTrajectoryRecord (slotA);
    record.count = 2;
    record.closed = 0;
    record.points[0] = { 0.1f, 0.1f, 0.5f, 0.0f };
    record.points[1] = { 0.3f, 0.1f, 0.5f, 0.0f };
    trajectories.setTrajectoryRecord (slotA, record);
    // Reading the flag also clears it, so the true expected after the hand-over must come from the
    // hand-over itself.
    effect->takeTrajectoryChanged();
    effect->takeEditedStores ({ &trajectories, nullptr, nullptr });
    // Curve A is derived from the record in its slot. Reading the new start at x 0.1 shows that
    // the curve was built again, not just that the record was stored.
    EXPECT_NEAR (effect->getTrajectories().getCurveA()[0].x, 0.1f, 1e-4f);
    EXPECT_TRUE (effect->takeTrajectoryChanged());

    RoutingMatrix routing;
    routing.inputMap = effect->getRouting().inputMap;
    routing.outputMap = effect->getRouting().outputMap;
    std::swap (routing.outputMap[0], routing.outputMap[1]);
    // The routing is compared with the caller's copy afterwards, so that copy has to keep its
    // edited maps. The layout store above is different: it comes back with the old slots.
    effect->takeEditedStores ({ nullptr, nullptr, &routing });
    EXPECT_EQ (effect->getRouting().outputMap, routing.outputMap);

    const TrajectoryPoint drawn[] = { { 0.6f, 0.2f, 0.5f, 0.0f }, { 0.6f, 0.8f, 0.5f, 1.0f } };
    effect->storeDrawnTrajectory (drawn, 2, false);
    EXPECT_EQ (effect->getTrajectories().getTrajectoryRecord (0).count, 2);
    EXPECT_EQ (effect->getTrajectories().getTrajectoryB(), 0);
    EXPECT_NEAR (effect->getTrajectories().getCurveB()[0].y, 0.2f, 1e-4f);
    // A drawing without points is ignored, so slot 0 keeps the two points stored just before.
    effect->storeDrawnTrajectory (drawn, 0, true);
    EXPECT_EQ (effect->getTrajectories().getTrajectoryRecord (0).count, 2);
}

// Hand-overs while blocks run: every block plays whole stores or none, and
// no block waits on the message thread (the sanitised twin watches).
TEST (HalvorEffect, HandOversWhileBlocksRun)
{
    auto effect = makeFiveChannels();
    std::atomic<bool> done { false };
    // The count is shared by all effects, so the test compares it with its value at the start
    // instead of with 0.
    const auto waitsBefore = AudioCallbackLock::getWaitsInAudioCallback();

    auto audio = playOnAudioThread (*effect, done, 256);

    const TrajectoryPoint drawn[] = { { 0.2f, 0.2f, 0.5f, 0.0f }, { 0.8f, 0.8f, 0.5f, 1.0f } };

    for (int round = 0; round < 30; ++round)
    {
        // Fresh copies are made in every round, because a store comes back from the hand-over with
        // other contents. Whatever is left in them is freed here at the end of the round, and not
        // on the audio thread.
        auto trajectories = std::make_unique<TrajectoryStore>();
        auto layouts = std::make_unique<LayoutStore>();
        trajectories->copyFrom (effect->getTrajectories());
        layouts->copyFrom (effect->getLayouts());
        RoutingMatrix routing;
        routing.inputMap = effect->getRouting().inputMap;
        routing.outputMap = effect->getRouting().outputMap;
        effect->takeEditedStores ({ trajectories.get(), layouts.get(), &routing });
        effect->storeDrawnTrajectory (drawn, 2, round % 2 == 0);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    done = true;
    audio.join();
    // Read after the join, when no block can add to the count any more. An unchanged count means
    // that no callback had to wait while stores were being exchanged.
    EXPECT_EQ (AudioCallbackLock::getWaitsInAudioCallback(), waitsBefore);
}

TEST (HalvorEffect, TheBestLayoutForTheOutputsPlaysAndIsNamed)
{
    // The shared check makes its own effects through this factory, default-constructed and without
    // the channel counts that makeHalvor sets.
    SpatialiserLayouts::expectLayoutsFollowTheOutputs<H> ([]
                                                          { return std::make_unique<H>(); },
                                                          H::speakersLayoutIndex);
}
