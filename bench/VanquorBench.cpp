// The spectral transposer's processBlock at 48 kHz, stereo in and out,
// 512-frame blocks, ratio 1.5 and +100 Hz, for every frame size; and the
// construction of a first instance, which plans every frame size.

#include "BenchSupport.h"
#include "FirstInstance.h"
#include "Vanquor.h"
#include "VanquorParams.h"
#include "values/SpectralValues.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    const auto step = (int) state.range (0);
    Vanquor effect;
    effect.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    effect.setParameterValue (Vanquor::bandsIndex, (float) step / 5.0f);
    effect.setParameterValue (Vanquor::freqScaleIndex, VanquorParams::ratioTextToScale ("1.5"));
    effect.setParameterValue (Vanquor::freqShiftIndex, offsetHzToValue (100.0));
    effect.prepareToPlay (sampleRate, blockSize);
    state.SetLabel ("N " + std::to_string (effect.getEngine().getFrameSize()));

    measureRealTime (state, effect, sampleRate, blockSize, 0.5);
}
} // namespace

BENCHMARK (processBlock)->DenseRange (0, 5)->Unit (benchmark::kMicrosecond);
BENCHMARK (measureFirstInstance<Vanquor>)->Name ("firstInstance")->Unit (benchmark::kMillisecond)->Iterations (10);

TREVANT_BENCHMARK_MAIN()
