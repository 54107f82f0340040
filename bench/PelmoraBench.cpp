// The pitch shifter's processBlock at 48 kHz, stereo in and out, 512-frame
// blocks, with everything on: both voices transposed and delayed, periodic
// and random modulation, feedback, the pitch detector and the stereo cross
// mix.

#include "BenchSupport.h"
#include "Pelmora.h"
#include "PelmoraParams.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    Pelmora effect;
    effect.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    effect.prepareToPlay (sampleRate, blockSize);

    const std::pair<int, float> settings[] = {
        { Pelmora::transpose1Index, PelmoraParams::textToTranspose ("7") },
        { Pelmora::transpose2Index, PelmoraParams::textToTranspose ("-5") },
        { Pelmora::delay1Index, 0.02f },
        { Pelmora::delay2Index, 0.05f },
        { Pelmora::periodicFrequencyIndex, 0.4f },
        { Pelmora::periodicAmplitudeIndex, 0.3f },
        { Pelmora::randomFrequencyIndex, 0.5f },
        { Pelmora::randomAmplitudeIndex, 0.3f },
        { Pelmora::feedbackIndex, 0.7f },
        { Pelmora::stereoIndex, 0.5f },
        { Pelmora::pitchDetectorIndex, 1.0f },
        { Pelmora::waveformIndex, 0.5f },
    };

    for (const auto& [index, value] : settings)
        effect.setParameterValue (index, value);

    // A second for the gains, the limiter and the detector to settle.
    measureRealTime (state, effect, sampleRate, blockSize, 1.0);
}
} // namespace

BENCHMARK (processBlock)->Unit (benchmark::kMicrosecond);

TREVANT_BENCHMARK_MAIN()
