// The 3-D spatialiser at 48 kHz in 512-frame blocks: sources on a circle,
// speakers on the built-in circle of as many, each source delayed by its own
// distance (independent doppler, Dravik Variation 0.5) while the set turns.
// processBlock reports realTimeFactor (seconds of audio per second of CPU)
// for sources × speakers, with the renderer's widest kernels the processor
// runs (baseline:1, those of the x86-64 baseline); amplitudePass times one
// pass of the amplitude thread (distance gains and the panner's gains of
// every source on every speaker), which runs every 30 ms.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Halvor3D.h"
#include "values/ValueHelpers.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

std::unique_ptr<Halvor3D> makeTurningSet (int sources, int speakers)
{
    auto effect = std::make_unique<Halvor3D> (sources, speakers);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (sources));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (speakers));
    effect->setBusesLayout (layout);
    effect->setPlayConfigDetails (sources, speakers, sampleRate, blockSize);
    effect->prepareToPlay (sampleRate, blockSize);

    auto& layouts = effect->getLayouts();
    layouts.makeDefaultLayout (7, speakers);
    layouts.makeDefaultLayout (8, sources);
    effect->setParameterValue (Halvor3D::speakersSetIndex, stepIndexToValue (7, 32));
    effect->setParameterValue (Halvor3D::sourcesSetIndex, stepIndexToValue (8, 32));
    effect->setParameterValue (Halvor3D::sourceSizeIndex, 1.0f);
    effect->setParameterValue (Halvor3D::dopplerModeIndex, 1.0f);
    effect->setParameterValue (Halvor3D::dravikVariationIndex, 0.5f);
    effect->setParameterValue (Halvor3D::rotationZIndex, 0.6f);
    return effect;
}

void processBlock (benchmark::State& state)
{
    const auto sources = (int) state.range (0), speakers = (int) state.range (1);
    auto effect = makeTurningSet (sources, speakers);
    const auto level = state.range (2) != 0 ? RenderKernels::Level::baseline : RenderKernels::widestAvailable();
    effect->getEngine().useKernels (level);
    state.SetLabel (std::to_string (sources) + " sources x " + std::to_string (speakers) + " speakers, " + RenderKernels::get (level).name);

    // Half a second for the amplitude thread's tables and the smoothing.
    measureRealTime (state, *effect, sampleRate, blockSize, 0.5, juce::jmax (sources, speakers), sources);
}

void amplitudePass (benchmark::State& state)
{
    auto effect = makeTurningSet (64, 64);
    juce::AudioBuffer<float> buffer (64, blockSize);
    juce::MidiBuffer midi;

    for (int b = 0; b < 16; ++b)
    {
        buffer.clear();
        effect->processBlock (buffer, midi);
    }

    auto& engine = effect->getEngine();
    const auto frame = engine.getSources();
    const auto layout = engine.getLayout();
    auto tables = std::make_unique<Halvor3DEngine::AmplitudeTables>();

    for (auto _ : state)
    {
        Halvor3DEngine::computeAmplitudes (*tables, frame.points.data(), frame.count, layout, effect->getPanner(), 0.75f, 0.25f, 0.0f);
        benchmark::DoNotOptimize (tables->targets[63][63]);
        benchmark::ClobberMemory();
    }

    state.SetLabel (std::to_string (frame.count) + " sources x " + std::to_string (layout.getCount()) + " speakers");
}
} // namespace

BENCHMARK (processBlock)->ArgNames ({ "", "", "baseline" })->Args ({ 2, 2, 0 })->Args ({ 8, 8, 0 })->Args ({ 16, 16, 0 })->Args ({ 32, 32, 0 })->Args ({ 64, 64, 0 })->Args ({ 2, 64, 0 })->Args ({ 64, 2, 0 })->Args ({ 32, 32, 1 })->Args ({ 64, 64, 1 })->Unit (benchmark::kMicrosecond);
BENCHMARK (amplitudePass)->Unit (benchmark::kMicrosecond);

TREVANT_BENCHMARK_MAIN()
