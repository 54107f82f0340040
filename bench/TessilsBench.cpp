// The multi-tap delay's processBlock at 48 kHz, stereo in and out, 512-frame
// blocks. The counter realTimeFactor is seconds of audio per second of CPU.

#include "BenchSupport.h"
#include "Tessils.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    const auto taps = (int) state.range (0);
    const auto retapping = state.range (1) != 0;

    Tessils effect;
    effect.prepareToPlay (sampleRate, blockSize);
    effect.setParameterValue (Tessils::tapCountIndex, (float) (taps - 2) / 126.0f);

    // Random Delays of a second re-tap a tap every 41 samples.
    if (retapping)
    {
        effect.setParameterValue (Tessils::randomDelaysIndex, 1.0f);
        effect.setParameterValue (Tessils::variationRateIndex, 0.0f);
    }

    // Two seconds for every tap to reach its delay.
    measureRealTime (state, effect, sampleRate, blockSize, 2.0);
}
} // namespace

BENCHMARK (processBlock)->ArgsProduct ({ { 14, 128 }, { 0, 1 } })->ArgNames ({ "taps", "retapping" })->Unit (benchmark::kMicrosecond);

TREVANT_BENCHMARK_MAIN()
