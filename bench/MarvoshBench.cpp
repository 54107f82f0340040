// The fragment scrambler's processBlock at 48 kHz, stereo in and out with a
// stereo side chain, 512-frame blocks: fragments of 1 ms (a hand-over every
// 36 samples in each pair), random pitch, half the fragments from the side
// chain, feedback on.

#include "BenchSupport.h"
#include "Marvosh.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    Marvosh effect;
    effect.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    effect.prepareToPlay (sampleRate, blockSize);

    const std::pair<int, float> settings[] = {
        { Marvosh::fragmentIndex, 0.0f },
        { Marvosh::envelopeIndex, 0.5f },
        { Marvosh::delayIndex, 0.3f },
        { Marvosh::randomPitchIndex, 0.5f },
        { Marvosh::densityIndex, 0.5f },
        { Marvosh::feedbackIndex, 0.7f },
        { Marvosh::stereoIndex, 0.5f },
    };

    for (const auto& [index, value] : settings)
        effect.setParameterValue (index, value);

    // A second for the gains and the limiter to settle.
    const auto channels = effect.getTotalNumInputChannels();
    measureRealTime (state, effect, sampleRate, blockSize, 1.0, channels, channels);
}
} // namespace

BENCHMARK (processBlock)->Unit (benchmark::kMicrosecond);

TREVANT_BENCHMARK_MAIN()
