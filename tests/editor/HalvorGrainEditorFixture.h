#pragma once

#include <cmath>

#include "EditorFixture.h"
#include "EffectTestSupport.h"
#include "HalvorGrain.h"
#include "HalvorGrainEditor.h"
#include "SpatialiserBlocks.h"

/** The granulator as the editor tests drive it: stereo in, 6 out, so the
    layout is "5 Channels". */
template <typename Effect>
void prepareStereoToSix (Effect& effect)
{
    prepareWithBuses (effect, 2, 6, 44100.0);
}

/** Until the manager thread has started the pairs asked for (it counts every 50 ms). */
inline bool waitForGrainPairs (HalvorGrain& effect)
{
    auto& manager = effect.getGrainManager();

    for (int i = 0; i < 400 && manager.getCurrentPairs() < manager.getTargetPairs(); ++i)
        juce::Thread::sleep (5);

    return manager.getCurrentPairs() == manager.getTargetPairs();
}

/** Blocks of a stereo sine through the effect. */
inline void playSine (HalvorGrain& effect, int blocks)
{
    juce::AudioBuffer<float> buffer (6, 512);
    juce::MidiBuffer midi;
    int64_t t = 0;

    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();

        for (int s = 0; s < 512; ++s, ++t)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, s, 0.5f * (float) std::sin (0.05 * (double) t + c));

        effect.processBlock (buffer, midi);
    }
}

/** A cloud of grains sounding the same on every run. The manager's
    generator is seeded: its first pair (asked for at construction) is
    drawn by the time the thread's second pass has run; every other pair
    is drawn in one pass from the settings made here, the audio thread's
    generator is seeded too, and the blocks follow once all have started. */
inline void soundGrains (HalvorGrain& effect)
{
    juce::Thread::sleep (150);
    prepareStereoToSix (effect);
    effect.getRandom().setSeed (1234);
    effect.setParameterValue (HalvorGrain::randomPositionIndex, 0.8f);
    effect.setParameterValue (HalvorGrain::durationIndex, 0.35f);
    effect.setParameterValue (HalvorGrain::delayIndex, 0.05f);
    effect.setParameterValue (HalvorGrain::numberOfGrainsIndex, 0.3f);
    waitForGrainPairs (effect);
    playSine (effect, 60);
}

/** The granulator's editor in a window, on stereo in and 6 out. */
template <typename Effect = RecordingEffect<QuietEffect<HalvorGrain>>>
struct HalvorGrainFixture : EditorFixture<Effect, HalvorGrainEditor>
{
    HalvorGrainFixture() : EditorFixture<Effect, HalvorGrainEditor> (800, 700) {}

    HalvorGrainComponent& main() { return this->editor->getMainComponent(); }
    HalvorGrainHalvorControl& window() { return *main().halvorControl; }
};
