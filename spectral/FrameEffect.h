#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "effect/MyEffect.h"

/*  What the effects whose signal path runs on the frame pipeline do alike
    around their engine: an engine that processes mono to mono or stereo to
    stereo (process, as TindralEngine and VanquorEngine have it). Their
    latency reaches the host through MyEffect::takeLatencyChange.
*/
namespace FrameEffect
{
/** processEffectBlock: mono to mono or stereo to stereo through the
    engine, bypassed as the effect is; other layouts, and a block while
    silent (the effect is being built), give silence, and channels beyond
    the layout's are cleared. Audio thread. */
template <typename Engine>
void processMatchingChannels (MyEffect& effect, Engine& engine, juce::AudioBuffer<float>& buffer, bool silent)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (numSamples <= 0)
        return;

    const auto channels = effect.isStereoToStereo() ? 2 : (effect.isMonoToMono() ? 1 : 0);

    if (silent || channels == 0 || numChannels < channels)
    {
        buffer.clear();
        return;
    }

    engine.process (buffer.getArrayOfReadPointers(), buffer.getArrayOfWritePointers(), channels, numSamples, effect.bypassed);

    // Channels beyond the layout's outputs would keep what the host left there.
    for (int c = channels; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);
}
} // namespace FrameEffect
