#pragma once

#include <memory>

#include "Halvor3D.h"
#include "SpatialiserBlocks.h"

/** A prepared effect of the given counts, its amplitude tables computed once. */
inline std::unique_ptr<Halvor3D> makeHalvor3D (int inputs, int outputs, double rate = 44100.0)
{
    auto effect = std::make_unique<Halvor3D> (inputs, outputs);
    prepareWithBuses (*effect, inputs, outputs, rate);
    return effect;
}

/** Runs blocks of constant input 1 on every channel. */
inline juce::AudioBuffer<float> runBlocks (Halvor3D& effect, int blocks, int frames = 512, float input = 1.0f)
{
    return runConstantBlocks (effect, blocks, frames, input);
}
