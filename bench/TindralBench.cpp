// The frequency remapper's engine at 48 kHz, stereo, 512-frame blocks,
// along an eight-point spline on the "log B" axis with Smooth at 20 %, for
// every frame size at both overlaps; and the table rebuild that the
// effect's tick runs after a curve edit.

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TindralEngine.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

TindralCurve eightPointSpline()
{
    const float points[8][2] = { { 0.0f, 0.0f }, { 0.1f, 0.2f }, { 0.25f, 0.22f }, { 0.4f, 0.5f }, { 0.55f, 0.45f }, { 0.7f, 0.8f }, { 0.85f, 0.75f }, { 1.0f, 1.0f } };
    TindralCurve curve;
    curve.count = 8;
    curve.spline = true;
    curve.scale = TindralParams::logBScale;

    // The rows list the coordinate that rises from 0 to 1 first, and the curve's point takes it
    // second: row 1, { 0.1, 0.2 }, is stored as { 0.2, 0.1, 0 }.
    for (int i = 0; i < 8; ++i)
        curve.points[(size_t) i] = { points[i][1], points[i][0], 0 };

    return curve;
}

void processBlock (benchmark::State& state)
{
    const auto order = (int) state.range (0), overlap = (int) state.range (1);
    TindralEngine engine;
    engine.requestFrameOrder (order);
    engine.requestOverlap (overlap);
    engine.setSmoothing (0.2f);
    engine.rebuildTables (eightPointSpline());
    engine.prepare (sampleRate, 2, blockSize);
    // The frame size is read back from the engine once it is prepared, so the label shows what
    // runs.
    state.SetLabel ("N " + std::to_string (engine.getFrameSize()) + (overlap == 2 ? ", low res" : ", hi res"));

    Random15 random (1);
    std::vector<float> input ((size_t) blockSize), left ((size_t) blockSize), right ((size_t) blockSize);

    for (auto& v : input)
        v = randomCentred (random);

    // Both channels read the same noise, but each writes its own output.
    const float* ins[] = { input.data(), input.data() };
    float* outs[] = { left.data(), right.data() };

    // Half a second of warm-up in whole blocks: 24000 / 512 gives 46 blocks, or 23552 samples.
    for (int b = 0; b < (int) (0.5 * sampleRate) / blockSize; ++b)
        engine.process (ins, outs, 2, blockSize, false);

    for (auto _ : state)
    {
        engine.process (ins, outs, 2, blockSize, false);
        // These two keep the compiler from dropping output that nothing reads.
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    // Each iteration counts as 512 / 48000 s, about 10.67 ms of audio; at 0.1 ms of CPU a block
    // the rate is about 107.
    state.counters["realTimeFactor"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
}

void rebuildTables (benchmark::State& state)
{
    TindralEngine engine;
    engine.requestFrameOrder ((int) state.range (0));
    const auto curve = eightPointSpline();

    for (auto _ : state)
        engine.rebuildTables (curve);

    state.SetLabel ("N " + std::to_string (1 << state.range (0)));
}
} // namespace

// Six orders times two overlaps make twelve cases.
BENCHMARK (processBlock)->ArgsProduct ({ benchmark::CreateDenseRange (8, 13, 1), { 2, 8 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (rebuildTables)->Arg (8)->Arg (13)->Unit (benchmark::kMicrosecond);

TREVANT_BENCHMARK_MAIN()
