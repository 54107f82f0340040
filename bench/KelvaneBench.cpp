// The resonant filter bank's processBlock at 48 kHz, stereo in, 512-frame
// blocks, into two or eight outputs, with each kernel the machine runs. The
// counter realTimeFactor is seconds of audio per second of CPU.

#include "BenchSupport.h"
#include "Kelvane.h"
#include "KelvaneParams.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    const auto filters = (int) state.range (0);
    const auto outputs = (int) state.range (1);
    const auto kernel = (KelvaneKernels::Level) state.range (2);

    if (kernel > KelvaneEngine::widestKernel())
    {
        state.SkipWithError ("this processor does not run that kernel");
        return;
    }

    Kelvane effect;
    effect.setBusesLayout ({ { juce::AudioChannelSet::stereo() }, { outputs == 8 ? juce::AudioChannelSet::create7point1() : juce::AudioChannelSet::stereo() } });
    effect.prepareToPlay (sampleRate, blockSize);
    effect.getEngine().limitKernel (kernel);
    effect.setParameterValue (Kelvane::filtersIndex, KelvaneParams::textToFilterCount (std::to_string (filters).c_str()));
    effect.setParameterValue (Kelvane::stereoIndex, 1.0f);

    // Two seconds for the dampings, gains and pans to settle.
    measureRealTime (state, effect, sampleRate, blockSize, 2.0, outputs);
}
} // namespace

// Kernels: 0 baseline, 1 AVX2 with FMA, 2 AVX-512.
BENCHMARK (processBlock)->ArgsProduct ({ { 64, 20 }, { 8, 2 }, { 2, 1, 0 } })->ArgNames ({ "filters", "outputs", "kernel" })->Unit (benchmark::kMicrosecond);

TREVANT_BENCHMARK_MAIN()
