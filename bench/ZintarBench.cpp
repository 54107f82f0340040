// The comb bank's processBlock at 48 kHz, stereo in and out, 512-frame
// blocks, every comb resonant; and the construction of a first instance,
// which plans its analyser.

#include "BenchSupport.h"
#include "FirstInstance.h"
#include "Zintar.h"
#include "ZintarParams.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    Zintar effect;
    effect.stopTimer();
    effect.prepareToPlay (sampleRate, blockSize);

    // Five combs from 100 Hz to 10.3 kHz at the factor 1, each at 99 %.
    const char* frequencies[] = { "100", "195", "480", "2005", "10300" };
    effect.setParameterValue (Zintar::masterFrequencyIndex, ZintarParams::textToMasterFrequency ("1"));

    for (int k = 0; k < Zintar::numCombs; ++k)
    {
        effect.setParameterValue (Zintar::frequency1Index + k, ZintarParams::textToFrequency (frequencies[k]));
        effect.setParameterValue (Zintar::resonance1Index + k, ZintarParams::textToResonance ("99"));
        effect.setParameterValue (Zintar::lowPass1Index + k, ZintarParams::textToLowPass ("15000"));
    }

    // A second for the delays to settle and the loops to fill.
    measureRealTime (state, effect, sampleRate, blockSize, 1.0);
}
} // namespace

BENCHMARK (processBlock)->Unit (benchmark::kMicrosecond);
BENCHMARK (measureFirstInstance<Zintar>)->Name ("firstInstance")->Unit (benchmark::kMillisecond)->Iterations (10);

TREVANT_BENCHMARK_MAIN()
