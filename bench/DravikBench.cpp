// The moving-source effect's processBlock at 48 kHz, stereo in and out,
// 512-frame blocks, both sources turning on circles at 100 Hz with the full
// Dravik Variation. The counter realTimeFactor is seconds of audio per
// second of CPU.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Dravik.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    Dravik effect;
    effect.prepareToPlay (sampleRate, blockSize);
    effect.setParameterValue (Dravik::circleFrequencyIndex, 1.0f);
    effect.setParameterValue (Dravik::circleAmplitudeIndex, 0.5f);
    effect.setParameterValue (Dravik::dravikVariationIndex, 1.0f);
    effect.setParameterValue (Dravik::amplitudeVariationIndex, 0.5f);

    // A second for the smoothers to bring the sources to their circles.
    measureRealTime (state, effect, sampleRate, blockSize, 1.0);
}
} // namespace

BENCHMARK (processBlock)->Unit (benchmark::kMicrosecond);

TREVANT_BENCHMARK_MAIN()
