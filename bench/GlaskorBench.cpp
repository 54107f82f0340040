// The sound-holding effect's processBlock at 48 kHz, stereo in, eight
// outputs, 512-frame blocks, with 128 voices playing the held sound. The
// counter realTimeFactor is seconds of audio per second of CPU.

#include "BenchSupport.h"
#include "Glaskor.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numOutputs = 8;

void processBlock (benchmark::State& state)
{
    const auto voices = (int) state.range (0);
    const auto randomPitch = state.range (1) != 0;

    Glaskor effect;
    effect.stopTimer();
    effect.setPlayConfigDetails (2, numOutputs, sampleRate, blockSize);
    effect.prepareToPlay (sampleRate, blockSize);
    effect.setParameterValue (Glaskor::loopsIndex, (float) (voices - 2) / 126.0f);

    // Random Pitch of 100 % gives every voice a speed of its own; without
    // it every voice reads one frame per sample.
    if (randomPitch)
        effect.setParameterValue (Glaskor::randomPitchIndex, 1.0f);

    // A whole capture of noise, then the hold; two seconds of voices.
    Random15 random (1);
    juce::AudioBuffer<float> buffer (numOutputs, blockSize);
    juce::MidiBuffer midi;

    for (int b = 0; b < effect.getCaptureLength() / blockSize; ++b)
    {
        buffer.clear();

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, 2.0f * randomUnit (random) - 1.0f);

        effect.processBlock (buffer, midi);
    }

    effect.setParameterValue (Glaskor::freezeIndex, 1.0f);
    measureRealTime (state, effect, sampleRate, blockSize, 2.0, numOutputs);
}
} // namespace

BENCHMARK (processBlock)->ArgsProduct ({ { 128, 6 }, { 0, 1 } })->ArgNames ({ "voices", "randomPitch" })->Unit (benchmark::kMicrosecond);

TREVANT_BENCHMARK_MAIN()
