#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "SpatialiserBlocks.h"
#include "routing/RoutingMatrix.h"
#include "values/ValueHelpers.h"

/*  What every spatialiser does with a routing made for other channel
    counts: a state brings it back as stored, and the blocks play it through
    an order that fits, so that at Mix 100 % no host output carries its own
    input and an output without a speaker is silent.
*/
namespace SpatialiserRouting
{
/** The output order of "5.1 Film " in the routing panel. */
inline const std::vector<int> filmOrder { 0, 4, 1, 2, 3, 5 };

/** Blocks of a sine of its own on every channel of the buffer (fast enough
    that the shortest delay of a source shows), at Mix 100 %:
    no output (of the effect's outputs) equals its input, and the outputs
    named in silent carry nothing. */
template <typename Effect>
void expectNoOutputCarriesItsInput (Effect& effect, int outputs, const std::vector<int>& silent)
{
    effect.setParameterValue (Effect::mixIndex, 1.0f);
    juce::AudioBuffer<float> buffer (juce::jmax (2, outputs), 512), input;
    juce::MidiBuffer midi;

    // Longer than a spectral frame, so that the wet signal has come.
    for (int b = 0; b < 24; ++b)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                buffer.setSample (c, n, 0.5f * (float) std::sin ((0.25 + 0.11 * c) * (b * buffer.getNumSamples() + n)));

        input.makeCopyOf (buffer);
        effect.processBlock (buffer, midi);
    }

    for (int h = 0; h < outputs; ++h)
    {
        auto difference = 0.0f;

        for (int n = 0; n < buffer.getNumSamples(); ++n)
            difference = juce::jmax (difference, std::abs (buffer.getSample (h, n) - input.getSample (h, n)));

        EXPECT_GT (difference, 0.05f) << "output " << h << " of " << outputs << " carries its input";

        if (std::find (silent.begin(), silent.end(), h) != silent.end())
        {
            EXPECT_EQ (buffer.getMagnitude (h, 0, buffer.getNumSamples()), 0.0f) << "output " << h << " carries no speaker";
        }
    }
}

/** The dialog's way of changing the routing: a copy, edited, taken on OK. */
template <typename Effect>
void takeOutputOrder (Effect& effect, RoutingMatrix edited, const std::vector<int>& order)
{
    std::copy (order.begin(), order.end(), edited.outputMap.begin());
    effect.takeEditedStores ({ nullptr, nullptr, &edited });
}

/** make (inputs, outputs) gives a prepared effect; speakersRow is its
    speaker layout row. A routing saved at 6 outputs with "5.1 Film " and
    "5 Channels" is read into 2, 3 and 5 outputs (where "Front Stereo",
    "Front Stereo" and "5 Channels" play), and written again from 3 it
    comes back whole at 6; the dialog's copy taken after the outputs
    changed under it plays as well. */
template <typename Effect>
void expectRoutingsOfOtherCountsFit (const std::function<std::unique_ptr<Effect> (int, int)>& make, int speakersRow)
{
    auto source = make (2, 6);
    source->setParameterValue (speakersRow, stepIndexToValue (3, 32));
    takeOutputOrder (*source, source->getRouting(), filmOrder);
    juce::MemoryBlock saved;
    source->getStateInformation (saved);

    const struct
    {
        int outputs;
        std::vector<int> silent; // host outputs whose fitted speaker the layout lacks
    } cases[] = { { 2, {} }, { 3, { 1 } }, { 5, {} } };

    juce::MemoryBlock fromThree;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "read into " << c.outputs << " outputs");
        auto target = make (2, c.outputs);
        target->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_TRUE (std::equal (filmOrder.begin(), filmOrder.end(), target->getRouting().outputMap.begin())) << "kept as stored";
        expectNoOutputCarriesItsInput (*target, c.outputs, c.silent);

        if (c.outputs == 3)
            target->getStateInformation (fromThree);
    }

    auto six = make (2, 6);
    six->setStateInformation (fromThree.getData(), (int) fromThree.getSize());
    EXPECT_TRUE (std::equal (filmOrder.begin(), filmOrder.end(), six->getRouting().outputMap.begin())) << "whole again at 6 outputs";
    expectNoOutputCarriesItsInput (*six, 6, {});

    // The dialog opened at 6 outputs, the host went to 3 while it was open.
    auto effect = make (2, 6);
    const RoutingMatrix opened (effect->getRouting());
    prepareWithBuses (*effect, 2, 3, 44100.0);
    takeOutputOrder (*effect, opened, filmOrder);
    expectNoOutputCarriesItsInput (*effect, 3, { 1 });
}
} // namespace SpatialiserRouting
