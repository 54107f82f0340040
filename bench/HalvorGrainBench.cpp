// The spatial granulator's signal path at 48 kHz in 512-frame blocks, stereo
// in, 6 outputs on a circle of 6 speakers: 50 pairs (up to 100 voices) with
// random pitch (chromatic off) and motion, each grain panned by 2-D DBAP
// and mixed with the dry input. The manager's pass runs before every block
// in the benchmark's thread, in place of its own thread. processBlock
// reports realTimeFactor (seconds of audio per second of CPU).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "GrainSignalPath.h"
#include "layouts/LayoutStore.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    GrainManager manager (GrainManager::WithoutThread {});
    auto& s = manager.settings;
    s.sampleRate = sampleRate;
    s.durationSeconds = 0.2;
    s.randomDuration = 0.5f;
    s.delaySeconds = 0.5f;
    s.randomDelay = 0.5f;
    s.randomPitch = 1.0f;
    s.motion = 1.0f;
    s.randomPosition = 0.5f;
    s.envelopeShape = 0.8f;
    manager.setNumGrains (GrainManager::numPairs);

    GrainSignalPath path (manager);
    path.prepare (sampleRate, 2);

    LayoutStore store;
    store.makeDefaultLayout (0, 6);
    const auto layout = store.getLayout (0);

    GrainSignalPath::Block block;
    block.layout = &layout;
    block.numInputs = 2;
    block.numOutputs = 6;
    block.numSources = 2;
    block.mix = 0.7f;

    Random15 random (17);
    std::array<float*, 6> pointers {};

    const auto play = [&] (juce::AudioBuffer<float>& buffer)
    {
        manager.managePairs();

        for (int c = 0; c < 6; ++c)
            pointers[(size_t) c] = buffer.getWritePointer (c);

        path.process (pointers.data(), pointers.data(), buffer.getNumSamples(), block, random);
    };

    measureBlocksAgainstRealTime (state, play, sampleRate, blockSize, 1.0, 6, 2);

    auto sounding = 0;

    for (int v = 0; v < GrainManager::numVoices; ++v)
        sounding += manager.getVoice (v).state < GrainVoice::ended ? 1 : 0;

    state.SetLabel ("50 pairs, " + std::to_string (sounding) + " voices sounding at the end");
}
} // namespace

BENCHMARK (processBlock)->Unit (benchmark::kMicrosecond);

TREVANT_BENCHMARK_MAIN()
