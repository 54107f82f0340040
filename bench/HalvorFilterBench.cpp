// The spatial filter bank at 48 kHz in 512-frame blocks: stereo in (eight
// band channels) to six outputs, every band delayed with feedback, every
// band source and satellite pair turning, each band a quarter of the
// spectrum. processBlock reports realTimeFactor (seconds of audio per second
// of CPU) through the effect's processBlock.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "HalvorFilter.h"
#include "SpatialiserBlocks.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    using H = HalvorFilter;
    H effect (2, 6);
    prepareWithBuses (effect, 2, 6, sampleRate);
    effect.setRateAndBufferSizeDetails (sampleRate, blockSize);
    effect.prepareToPlay (sampleRate, blockSize);

    for (int b = 0; b < 4; ++b)
    {
        effect.setParameterValue (H::delayIndex + b, 0.3f + 0.1f * (float) b);
        effect.setParameterValue (H::feedbackIndex + b, 0.5f);
        effect.setParameterValue (H::rotationIndex + b, 0.8f);
        effect.setParameterValue (H::stereoRotationIndex + b, 0.7f);
    }

    state.SetLabel ("stereo (8 band channels) to 6 outputs");
    measureRealTime (state, effect, sampleRate, blockSize, 1.0, 6, 2);
}
} // namespace

BENCHMARK (processBlock)->Unit (benchmark::kMicrosecond);

TREVANT_BENCHMARK_MAIN()
