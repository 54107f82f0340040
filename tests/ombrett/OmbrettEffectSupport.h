#pragma once

#include "EffectTestSupport.h"
#include "OmbrettStereo.h"
#include "values/ValueHelpers.h"

/*  Helpers for the tests of the drift effect's processor, presets and state. */

using QuietOmbrett = QuietEffect<OmbrettStereo>;
using ClockedOmbrett = ClockedEffect<OmbrettStereo>;
using O = OmbrettStereo;

/** The tests run at the process-wide rate of 44.1 kHz. */
struct OmbrettAt44100
{
    OmbrettAt44100() { setGlobalSampleRate (44100); }
    ~OmbrettAt44100() { setGlobalSampleRate (44100); }
};

/** The effect prepared for one or two channels at a rate and a block size. */
inline void prepareOmbrett (OmbrettStereo& effect, int channels, double rate, int blockSize)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    effect.setBusesLayout (layout);
    effect.setRateAndBufferSizeDetails (rate, blockSize);
    effect.prepareToPlay (rate, blockSize);
}

/** The signal through the effect's processBlock in blocks of blockSize;
    every channel gets the same input. Returns the first channel's output. */
inline std::vector<float> processThrough (OmbrettStereo& effect, const std::vector<float>& input, int blockSize, bool bypassed = false)
{
    const auto channels = effect.getTotalNumInputChannels();
    std::vector<float> output (input.size(), 0.0f);
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (size_t at = 0; at < input.size(); at += (size_t) blockSize)
    {
        const auto n = (int) std::min ((size_t) blockSize, input.size() - at);
        buffer.setSize (channels, n, false, false, true);

        for (int c = 0; c < channels; ++c)
            std::copy (input.begin() + (long) at, input.begin() + (long) at + n, buffer.getWritePointer (c));

        if (bypassed)
            effect.processBlockBypassed (buffer, midi);
        else
            effect.processBlock (buffer, midi);

        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, output.begin() + (long) at);
    }

    return output;
}
