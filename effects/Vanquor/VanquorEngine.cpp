/*
 * Transposes sound frame by frame inside a pipeline that does the framing. Setters leave their
 * values in atomics; process notes the block's bypass and reset state and then runs the pipeline,
 * which calls back into processFrame with each frame's spectra. phaseResetPending ties the steps
 * together: process or a restart of the streams raises it, and the next frame uses it and lowers
 * it.
 */
#include "VanquorEngine.h"

#include <juce_core/juce_core.h>

namespace
{
// Four frames overlap, and the squares of their Hann windows sum to 1.5:
// the synthesis window divides by it, so that the dry path is the input.
constexpr double overlapSum = 1.5;
} // namespace

//==============================================================================
FramePipeline::Layout VanquorEngine::makeLayout()
{
    FramePipeline::Layout layout;
    layout.smallestOrder = smallestOrder;
    layout.largestOrder = largestOrder;
    layout.overlaps = { overlap };
    layout.initial = { 11, overlap };
    layout.analysisWindow = FramePipeline::hannWindow;
    layout.synthesisWindow = [] (int n, int size)
    { return FramePipeline::hannWindow (n, size) / overlapSum; };
    layout.channels = maxChannels;
    layout.spectrumCapacity = maxBins;
    return layout;
}

VanquorEngine::VanquorEngine() = default;

//==============================================================================
void VanquorEngine::setTransposition (float ratio, float hertz) noexcept
{
    scaleRatio = ratio;
    shiftHz = hertz;
}

void VanquorEngine::prepare (double rate, int channels, int blockSize)
{
    pipeline.prepare (rate, juce::jlimit (1, maxChannels, channels), blockSize);
}

//==============================================================================
void VanquorEngine::process (const float* const* inputs, float* const* outputs, int channels, int numSamples, bool bypassed) noexcept
{
    if (numSamples <= 0 || juce::jmin (channels, getNumChannels()) <= 0)
        return;

    // While identity is set, the || stops before the exchange, so a reset request stays raised for
    // a later block. The pending flag is only ever raised here, so it outlasts blocks that
    // complete no frame.
    if (identityTransposition.load() || phaseResetRequested.exchange (false))
        phaseResetPending = true;

    bypassedBlock = bypassed;
    pipeline.process (inputs, outputs, channels, numSamples);
}

void VanquorEngine::streamsRestarted (const FramePipeline::Frame& frame) noexcept
{
    for (auto& channel : channelSpectra)
        channel.clear (frame.geometry.bins());

    phaseResetPending = true;
}

void VanquorEngine::processFrame (FramePipeline::Frame& frame) noexcept
{
    const auto bins = frame.geometry.bins();

    PhaseVocoderChannel::Settings settings;
    // At 44.1 kHz and 2048 samples a bin is 44100 / 2048, about 21.5 Hz, wide.
    settings.binWidth = (float) (frame.sampleRate / frame.geometry.size());
    settings.ratio = scaleRatio.load();
    settings.shiftHz = shiftHz.load();
    settings.wet = bypassedBlock ? 0.0f : juce::jlimit (0.0f, 1.0f, wetShare.load());
    settings.dry = 1.0f - settings.wet;
    settings.resetPhases = phaseResetPending;

    for (int c = 0; c < frame.channels; ++c)
        channelSpectra[(size_t) c].process (frame.spectra[c], frame.output[c], bins, settings, spectralWork, frame.spectrum);

    // Lowered after the loop, so that the channels of one frame reset their phases together.
    phaseResetPending = false;
    frame.spectrumSize = bins;
}
