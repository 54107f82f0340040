// The band-pass filter's processBlock at 48 kHz in 512-frame blocks, after
// a second for its edges and gains to settle: the two-channel effect in
// reject mode, stereo in and out, and the one-channel effect of the AAX
// plug-in in the same mode, mono in and out.

#include "BenchSupport.h"
#include "Lorimet.h"
#include "LorimetMono.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void prepare (MyEffect& effect, const juce::AudioChannelSet& channels)
{
    effect.setBusesLayout ({ { channels }, { channels } });
    effect.setRateAndBufferSizeDetails (sampleRate, blockSize);
    effect.prepareToPlay (sampleRate, blockSize);
}

void stereoReject (benchmark::State& state)
{
    Lorimet effect;
    effect.setParameterValue (Lorimet::lPassRejectIndex, 1.0f);
    effect.setParameterValue (Lorimet::rPassRejectIndex, 1.0f);
    prepare (effect, juce::AudioChannelSet::stereo());
    measureRealTime (state, effect, sampleRate, blockSize, 1.0);
}

void monoReject (benchmark::State& state)
{
    LorimetMono effect;
    effect.setParameterValue (LorimetMono::passRejectIndex, 1.0f);
    prepare (effect, juce::AudioChannelSet::mono());
    measureRealTime (state, effect, sampleRate, blockSize, 1.0);
}
} // namespace

BENCHMARK (stereoReject)->Unit (benchmark::kMicrosecond);
BENCHMARK (monoReject)->Unit (benchmark::kMicrosecond);

TREVANT_BENCHMARK_MAIN()
