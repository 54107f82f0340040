// The spectral drift engine at 48 kHz, stereo, 512-frame blocks, frames
// inline: periodic targets every 3 s, Purity and Grain 50 %, +7 semitones
// and +100 Hz, at N 1024, 16384 and 131072; and the construction of a first
// engine, which makes the windows, tables and plans of all ten frame sizes.

#include <benchmark/benchmark.h>

#include <vector>

#include "FirstInstance.h"
#include "OmbrettEngine.h"
#include "OmbrettParams.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    const auto order = (int) state.range (0);
    OmbrettEngine engine;
    engine.requestFrameOrder (order);
    engine.setMode ((int) OmbrettEngine::Mode::periodic);
    engine.setSpeed (0.3257219f); // 3 s
    engine.setPurity (0.5f);
    engine.setGrain (0.5f);
    engine.setScaleRatio (OmbrettParams::valueToFreqScale (0.5f + 7.0f / 48.0f, true));
    engine.setOffsetHz (100.0f);
    engine.setDriftOn (true);
    engine.prepare (sampleRate, 2, blockSize);
    state.SetLabel ("N " + std::to_string (engine.getFrameSize()));

    Random15 random (1);
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize), outLeft ((size_t) blockSize), outRight ((size_t) blockSize);

    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = randomCentred (random);
        right[i] = randomCentred (random);
    }

    const float* in[] = { left.data(), right.data() };
    float* out[] = { outLeft.data(), outRight.data() };

    // Several frames of the largest size before the timing starts.
    for (int b = 0; b < (int) (4.0 * sampleRate) / blockSize; ++b)
        engine.process (in, out, 2, blockSize, false, true);

    for (auto _ : state)
    {
        engine.process (in, out, 2, blockSize, false, true);
        benchmark::DoNotOptimize (outLeft.data());
        benchmark::ClobberMemory();
    }

    state.counters["realTimeFactor"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (processBlock)->Arg (10)->Arg (14)->Arg (17)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (measureFirstInstance<OmbrettEngine>)->Name ("firstInstance")->Unit (benchmark::kMillisecond)->Iterations (10);

BENCHMARK_MAIN();
