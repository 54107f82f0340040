/*
 * Renders a block of source inputs to speaker outputs. process() copies the inputs into its own
 * buffer, computes the amplitudes from the layout it holds for the block, lays down the dry signal
 * and has the renderer work on those outputs. Layouts arrive through publishLayout(), and source
 * points go out again after rendering.
 */
#include "HalvorEngine.h"

#include <algorithm>

HalvorEngine::HalvorEngine()
    : work ((size_t) maxChannels * (size_t) maxFrames, 0.0f)
{
    // The pointers stay valid only while work is never resized.
    for (int k = 0; k < maxChannels; ++k)
        workPointers[(size_t) k] = work.data() + (size_t) k * maxFrames;
}

void HalvorEngine::publishLayout (const SpeakerLayout& layout) noexcept
{
    auto held = layout;
    held.count = std::min (layout.getCount(), maxChannels);
    renderer.publishLayout (held);
}

void HalvorEngine::process (const float* const* inputs, float* const* outputs, int numInputs, int numOutputs, int numFrames, const Block& block) noexcept
{
    numInputs = std::clamp (numInputs, 0, maxChannels);
    numOutputs = std::clamp (numOutputs, 0, maxChannels);
    numFrames = std::clamp (numFrames, 0, maxFrames);

    const auto layout = renderer.holdLayout();
    const auto speakers = std::min (layout->getCount(), maxChannels);
    // Without points there are no sources, yet the dry copy still runs; 4 sources with 2 inputs
    // give 2.
    const auto sources = block.points != nullptr ? std::clamp (std::min (block.numSources, numInputs), 0, maxChannels) : 0;
    const auto dry = std::min (numInputs, numOutputs);

    // The panner normalises over the layout's speakers, whatever the host's outputs.
    panner.setNumSpeakers (speakers);

    // The inputs first: the outputs may be the same channels.
    for (int k = 0; k < numInputs; ++k)
        std::copy_n (inputs[k], numFrames, workPointers[(size_t) k]);

    SpatialRenderer::computeAmplitudes (tables, block.points, sources, *layout, panner, block.distance, block.spread, 1.0f);

    // With 2 inputs and 6 outputs, channels 0 and 1 get the input and 2 to 5 are zeroed.
    for (int c = 0; c < numOutputs; ++c)
    {
        if (c < dry)
            std::copy_n (workPointers[(size_t) c], numFrames, outputs[c]);
        else
            std::fill_n (outputs[c], numFrames, 0.0f);
    }

    SpatialRenderer::BlockSettings settings;
    settings.numSources = sources;
    // For 8 speakers and 2 outputs, 2 are rendered though the panner was set to 8.
    settings.numSpeakers = std::min (speakers, numOutputs);
    settings.numDry = dry;
    settings.linearGain = block.linearGain;
    settings.mix = block.mix;
    settings.dopplerVariation = block.dopplerVariation;
    settings.independentDoppler = block.independentDoppler;
    settings.globalDistance = block.globalDistance;
    settings.peaksAfterMix = true;
    renderer.process (workPointers.data(), outputs, numOutputs, numFrames, settings, tables);

    // This count isn't limited by numInputs, so points without an input are published too.
    if (block.points != nullptr)
        renderer.publishSources (block.points, std::clamp (block.numSources, 0, maxChannels));
}
