#pragma once

#include <memory>

#include "Halvor.h"
#include "SpatialiserBlocks.h"
#include "layouts/LayoutStore.h"

/** A prepared effect of the given counts (at most 2 in, 6 out). */
inline std::unique_ptr<Halvor> makeHalvor (int inputs, int outputs, double rate = 44100.0)
{
    auto effect = std::make_unique<Halvor>();
    prepareWithBuses (*effect, inputs, outputs, rate);
    return effect;
}

/** Runs blocks of constant input on every input channel. */
inline juce::AudioBuffer<float> runBlocks (Halvor& effect, int blocks, int frames = 512, float input = 1.0f)
{
    return runConstantBlocks (effect, blocks, frames, input);
}

/** The built-in layout of n speakers on a circle of radius 0.4. */
inline SpeakerLayout circleOf (int n)
{
    LayoutStore store;
    store.makeDefaultLayout (0, n);
    return store.getLayout (0);
}
