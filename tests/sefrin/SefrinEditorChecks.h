#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "SefrinControl.h"

/*  What the tests of the equalisers' editors (two channels or one) do alike
    with their curve editors. Message thread. */

/** The band of a 1 kHz tone. */
constexpr int toneBand = 17;

/** A second of a 1 kHz sine on the first channel, silence on the others. */
inline void playToneOnTheFirstChannel (juce::AudioProcessor& effect, int channels)
{
    constexpr int block = 512;
    effect.setPlayConfigDetails (channels, channels, 44100.0, block);
    effect.prepareToPlay (44100.0, block);
    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;

    for (int at = 0; at < 44100; at += block)
    {
        buffer.clear();

        for (int i = 0; i < block; ++i)
            buffer.setSample (0, i, 0.5f * (float) std::sin (2.0 * M_PI * 1000.0 * (double) (at + i) / 44100.0));

        effect.processBlock (buffer, midi);
    }
}

/** The pointer over a band of a curve editor, at a gain's height. */
inline juce::Point<float> pointerAt (const SefrinControl& control, int band, float gain)
{
    return { (float) control.getBandColumn (band).getCentreX(), (float) (control.getKnobSize() / 2) + (1.0f - gain) * (float) control.getUsableHeight() };
}

/** The recorded calls (RecordingEffect) on the 31 bands from firstBand on. */
inline std::vector<std::string> bandCallsOf (const std::vector<std::string>& calls, int firstBand)
{
    std::vector<std::string> bandCalls;

    for (const auto& call : calls)
    {
        const auto index = std::stoi (call.substr (call.find (' ') + 1));

        if (index >= firstBand && index < firstBand + SefrinControl::numBands)
            bandCalls.push_back (call);
    }

    return bandCalls;
}

/** Whether a snapshot of the editor shows a band's level line: half-way
    down the line its pixel differs from a silent band's at the same height. */
inline bool showsLevelLine (const juce::Image& snapshot, const SefrinControl& control, int band, int silentBand)
{
    const auto bw = (float) control.getWidth() / 31.0f;
    const auto centre = [&] (int b)
    { return control.getX() + (int) ((float) (int) ((float) b * bw) + bw / 2.0f + 0.5f); };
    const auto y = control.getY() + (int) ((control.getLevelPosition (band) + (float) control.getHeight()) / 2.0f);
    return snapshot.getPixelAt (centre (band), y) != snapshot.getPixelAt (centre (silentBand), y);
}

/** The pixel of a band's thumb in a picture of the curve editor alone. */
inline juce::Colour thumbPixel (const juce::Image& picture, const SefrinControl& control, int band)
{
    const auto x = control.getBandColumn (band).getCentreX();
    return picture.getPixelAt (x, (int) ((1.0f - control.gains[(size_t) band]) * (float) control.getUsableHeight()) + 6);
}
