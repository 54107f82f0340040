// The 2-D spatialiser's engine at 48 kHz in 512-frame blocks: sources on a
// circle that turns every block (as the source set turns), speakers on a
// circle of as many, each source delayed by its own distance (independent
// doppler, Dravik Variation 0.5). processBlock reports realTimeFactor
// (seconds of audio per second of CPU) for sources × speakers, with the
// renderer's widest kernels the processor runs (baseline:1, those of the
// x86-64 baseline); each block computes its distance levels and DBAP gains,
// as the effect's block does.

#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchSupport.h"
#include "HalvorEngine.h"
#include "HalvorTestSupport.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    const auto sources = (int) state.range (0), speakers = (int) state.range (1);
    HalvorEngine engine;
    engine.prepare (sampleRate);
    engine.publishLayout (circleOf (speakers));
    const auto level = state.range (2) != 0 ? RenderKernels::Level::baseline : RenderKernels::widestAvailable();
    engine.getRenderer().useKernels (level);
    state.SetLabel (std::to_string (sources) + " sources x " + std::to_string (speakers) + " speakers, " + RenderKernels::get (level).name);

    std::array<SourcePoint, HalvorEngine::maxChannels> points {};
    std::array<float*, HalvorEngine::maxChannels> pointers {};
    HalvorEngine::Block block;
    block.points = points.data();
    block.numSources = sources;
    block.distance = 0.75f;
    block.dopplerVariation = 0.5f;
    block.independentDoppler = true;
    auto angle = 0.0;

    const auto play = [&] (juce::AudioBuffer<float>& buffer)
    {
        angle += 0.01;

        for (int j = 0; j < sources; ++j)
        {
            const auto a = angle + juce::MathConstants<double>::twoPi * j / sources;
            points[(size_t) j].x = (float) (0.5 + 0.35 * std::cos (a));
            points[(size_t) j].y = (float) (0.5 + 0.35 * std::sin (a));
        }

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            pointers[(size_t) c] = buffer.getWritePointer (c);

        engine.process (pointers.data(), pointers.data(), sources, speakers, buffer.getNumSamples(), block);
    };

    measureBlocksAgainstRealTime (state, play, sampleRate, blockSize, 0.5, juce::jmax (sources, speakers), sources);
}
} // namespace

BENCHMARK (processBlock)->ArgNames ({ "", "", "baseline" })->Args ({ 2, 2, 0 })->Args ({ 8, 8, 0 })->Args ({ 16, 16, 0 })->Args ({ 32, 32, 0 })->Args ({ 2, 32, 0 })->Args ({ 32, 2, 0 })->Args ({ 32, 32, 1 })->Unit (benchmark::kMicrosecond);

TREVANT_BENCHMARK_MAIN()
