#pragma once

#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "SpatialiserBlocks.h"
#include "values/ValueHelpers.h"

/*  What every spatialiser does with its speaker layout as the channel
    counts come and go: the layout in play is the best for the outputs from
    construction on and after every change of the count, whatever the
    application or host says about it, and the speaker row names it.
*/
namespace SpatialiserLayouts
{
/** The speaker row names the layout in play, the best for the outputs. */
template <typename Effect>
void expectBestSpeakersPlay (Effect& effect, int speakersRow, int outputs)
{
    SCOPED_TRACE (testing::Message() << outputs << " outputs");
    auto& layouts = effect.getLayouts();
    const auto best = layouts.findBestLayout (outputs);
    EXPECT_EQ (layouts.getCurrentIndex(), best) << "in play";
    EXPECT_EQ (valueToStepIndex (effect.getParameterValue (speakersRow), 32), best) << "the value";
    EXPECT_EQ (effect.getParameterValueText (speakersRow), layouts.getLayoutName (best)) << "the text";
    EXPECT_EQ (effect.getRouting().getUsedOutputs(), layouts.getSpeakerCount (best)) << "the routing";
}

/** makeSixOutputs gives an instance made for 2 inputs and 6 outputs, not
    prepared; speakersRow is its speaker layout row. refusedValueStays: the
    value of a layout too large for the outputs is kept (the 3-D
    spatialiser's rule) rather than naming the layout in play. */
template <typename Effect>
void expectLayoutsFollowTheOutputs (const std::function<std::unique_ptr<Effect>()>& makeSixOutputs, int speakersRow, bool refusedValueStays = false)
{
    auto effect = makeSixOutputs();
    expectBestSpeakersPlay (*effect, speakersRow, 6);

    // As an application's shell may prepare it: first at 2 outputs, then
    // at 6, without telling it that the configuration changed.
    prepareWithBuses (*effect, 2, 2, 44100.0);
    expectBestSpeakersPlay (*effect, speakersRow, 2);
    prepareWithBuses (*effect, 2, 6, 44100.0);
    expectBestSpeakersPlay (*effect, speakersRow, 6);

    // "Octophonic" does not fit six outputs: the layout in play stays.
    auto& layouts = effect->getLayouts();
    const auto playing = layouts.getCurrentIndex();
    const auto octophonic = stepIndexToValue (4, 32);
    effect->setParameterValue (speakersRow, octophonic);
    EXPECT_EQ (layouts.getCurrentIndex(), playing);
    EXPECT_EQ (effect->getParameterValue (speakersRow), refusedValueStays ? octophonic : stepIndexToValue (playing, 32));

    // A selection made while a hand-over holds the stores is left, not
    // lost: the next tick makes it.
    const auto quadraphonic = stepIndexToValue (2, 32);
    effect->getStoreWork().getHandover().whileNoReader ([&]
                                                        { std::thread ([&]
                                                                       { effect->setParameterValue (speakersRow, quadraphonic); })
                                                              .join(); });
    EXPECT_EQ (layouts.getCurrentIndex(), playing);
    effect->agitationTick();
    EXPECT_EQ (layouts.getCurrentIndex(), 2);
    EXPECT_EQ (effect->getParameterValue (speakersRow), quadraphonic);
    EXPECT_EQ (effect->getRouting().getUsedOutputs(), 4);
}
} // namespace SpatialiserLayouts
