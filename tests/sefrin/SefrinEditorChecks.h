#pragma once

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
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

/** A group move, then a rotation of the whole curve, each pressed, dragged
    and released with no message delivered in between, as a window system
    that hands over the motion and the release in one batch does: what the
    curve editor shows at the release is what the effect holds. The bands
    of the editor are the parameters from firstBand on; the fixture is an
    EditorFixture. */
template <typename Fixture>
void expectAGestureReleasedAtOnceToReachTheEffect (Fixture& f, SefrinControl& control, int firstBand)
{
    const auto expectEffectHoldsTheCurve = [&] (const char* what)
    {
        for (int k = 0; k < SefrinControl::numBands; ++k)
            EXPECT_FLOAT_EQ (f.effect.getParameterValue (firstBand + k), control.gains[(size_t) k]) << what << ", band " << k;
    };

    // Bands 3 and 4 as a group, moved together to 0.3.
    f.keys.hold (false, false, true);
    f.mouse.click (control, pointerAt (control, 3, 0.5f));
    f.mouse.click (control, pointerAt (control, 4, 0.5f));
    f.keys.releaseAll();
    f.mouse.press (control, pointerAt (control, 4, 0.5f));
    f.mouse.drag (control, pointerAt (control, 4, 0.3f));
    f.mouse.release (control, pointerAt (control, 4, 0.3f));
    EXPECT_NEAR (control.gains[4], 0.3f, 0.01f);
    expectEffectHoldsTheCurve ("group move");

    // A rotation steps only once 20 ms have passed since the press; the
    // clock is waited for without delivering any message.
    const auto before = control.gains;
    const auto from = pointerAt (control, 2, 0.5f);
    f.keys.hold (true, false, true);
    f.mouse.press (control, from);
    const auto pressed = juce::Time::getMillisecondCounter();

    while (juce::Time::getMillisecondCounter() - pressed < 40)
        std::this_thread::yield();

    f.mouse.drag (control, from + juce::Point<float> (350.0f, 0.0f));
    f.keys.releaseAll();
    f.mouse.release (control, from + juce::Point<float> (350.0f, 0.0f));
    EXPECT_NE (control.gains, before) << "the curve turned";
    expectEffectHoldsTheCurve ("rotation");

    // And the refresh that follows shows the same curve.
    f.refresh();
    expectEffectHoldsTheCurve ("after the refresh");
}
