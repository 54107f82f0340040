#pragma once

#include "EditorFixture.h"
#include "EffectTestSupport.h"
#include "HalvorFilter.h"
#include "HalvorFilterEditor.h"
#include "values/ValueHelpers.h"

#include <cmath>

/** The filter bank as the editor tests hold it: stereo in, six outputs,
    playing the "5 Channels" layout; InputChannels 1 gives the mono form. */
template <int InputChannels = 2>
struct FilterOnFiveChannels : HalvorFilter
{
    FilterOnFiveChannels() : HalvorFilter (InputChannels, 6)
    {
        setParameterValue (speakersLayoutIndex, stepIndexToValue (3, 32));
    }
};

/** Two seconds of a chord in both inputs, with bands 2 and 4 turning. */
inline void playTurningBands (MyEffect& effect)
{
    effect.setParameterValue (HalvorFilter::rotationIndex + 1, 0.8f);
    effect.setParameterValue (HalvorFilter::rotationIndex + 3, 0.25f);
    effect.setParameterValue (HalvorFilter::stereoSizeIndex + 2, 0.6f);
    effect.setPlayConfigDetails (2, 6, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (6, 512);
    juce::MidiBuffer midi;
    double phase = 0.0;

    for (int block = 0; block < 170; ++block)
    {
        buffer.clear();

        for (int i = 0; i < 512; ++i, phase += 1.0 / 44100.0)
        {
            const auto v = (float) (0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * phase) + 0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * 1800.0 * phase)
                                    + 0.05 * std::sin (2.0 * juce::MathConstants<double>::pi * 7000.0 * phase));
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, 0.7f * v);
        }

        effect.processBlock (buffer, midi);
    }
}

/** The filter bank's editor in a window, over an effect that records its calls. */
template <int InputChannels = 2>
struct HalvorFilterEditorFixtureOf : EditorFixture<RecordingEffect<FilterOnFiveChannels<InputChannels>>, HalvorFilterEditor>
{
    HalvorFilterComponent& main() { return this->editor->getMainComponent(); }
};

using HalvorFilterEditorFixture = HalvorFilterEditorFixtureOf<2>;
