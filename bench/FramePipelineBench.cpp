// The frame pipeline alone, in the geometries of the spectral effects: the
// construction of a first one (every window, FFT table and plan, FIFO and
// frame), with the memory it takes, and its blocks at 48 kHz, stereo,
// 512-frame blocks, around a step that leaves every frame as it is.

#include <benchmark/benchmark.h>

#include <fftw3.h>
#include <malloc.h>

#include <memory>

#include "FramePipeline.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Unchanged : FramePipeline::Step
{
    void processFrame (FramePipeline::Frame& frame) noexcept override
    {
        for (int c = 0; c < frame.channels; ++c)
            std::copy_n (frame.spectra[c], frame.geometry.size(), frame.output[c]);
    }
};

enum Effect
{
    driftEffect, // frames of 256 to 131072, hop N/4, the Hann window, a display spectrum
    equaliser, // 4096 at hop 2048, the sine window, 62 band maxima
    remapper // 256 to 8192 at overlap 2 or 8, the sine window, two display spectra
};

FramePipeline::Layout layoutOf (Effect effect)
{
    FramePipeline::Layout layout;
    layout.channels = 2;

    switch (effect)
    {
        case driftEffect:
            layout.smallestOrder = 8;
            layout.largestOrder = 17;
            layout.overlaps = { 4 };
            layout.initial = { 14, 4 };
            layout.analysisWindow = FramePipeline::hannWindow;
            layout.spectrumCapacity = 65536;
            break;

        case equaliser:
            layout.smallestOrder = layout.largestOrder = 12;
            layout.overlaps = { 2 };
            layout.initial = { 12, 2 };
            layout.analysisWindow = FramePipeline::sineWindow;
            layout.spectrumCapacity = 62;
            break;

        case remapper:
            layout.smallestOrder = 8;
            layout.largestOrder = 13;
            layout.overlaps = { 2, 8 };
            layout.initial = { 11, 8 };
            layout.analysisWindow = FramePipeline::sineWindow;
            layout.spectrumCapacity = 2 * 4096;
            break;
    }

    return layout;
}

size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A first pipeline of the process each time: the last one's end released
// the tables and plans, and FFTW's planning is forgotten as in a new process.
void construct (benchmark::State& state)
{
    const auto layout = layoutOf ((Effect) state.range (0));
    Unchanged step;
    size_t bytes = 0;

    for (auto _ : state)
    {
        const auto before = heapInUse();
        auto pipeline = std::make_unique<FramePipeline> (layout, step);
        benchmark::DoNotOptimize (pipeline.get());

        state.PauseTiming();
        bytes = heapInUse() - before;
        pipeline.reset();
        fftwf_forget_wisdom();
        state.ResumeTiming();
    }

    state.counters["MB"] = (double) bytes / (1024.0 * 1024.0);
}

void processBlock (benchmark::State& state)
{
    const auto effect = (Effect) state.range (0);
    const FramePipeline::Geometry geometry { (int) state.range (1), (int) state.range (2) };
    Unchanged step;
    FramePipeline pipeline (layoutOf (effect), step);
    pipeline.requestGeometry (geometry);
    pipeline.prepare (sampleRate, 2, blockSize);
    state.SetLabel ("N " + std::to_string (geometry.size()) + ", overlap " + std::to_string (geometry.overlap));

    Random15 random (1);
    std::vector<float> input ((size_t) blockSize), left ((size_t) blockSize), right ((size_t) blockSize);

    for (auto& v : input)
        v = randomCentred (random);

    const float* in[] = { input.data(), input.data() };
    float* out[] = { left.data(), right.data() };

    for (int b = 0; b < (int) sampleRate / blockSize; ++b)
        pipeline.process (in, out, 2, blockSize);

    for (auto _ : state)
    {
        pipeline.process (in, out, 2, blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    state.counters["realTimeFactor"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (construct)->DenseRange (driftEffect, remapper)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (processBlock)
    ->Args ({ driftEffect, 10, 4 })
    ->Args ({ driftEffect, 14, 4 })
    ->Args ({ driftEffect, 17, 4 })
    ->Args ({ equaliser, 12, 2 })
    ->Args ({ remapper, 11, 2 })
    ->Args ({ remapper, 11, 8 })
    ->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
