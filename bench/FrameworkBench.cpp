// The framework's own part of a block (MIDI hand-over, held edits, host time,
// clocks, agitation tick, sub-block split, output roles) for an effect that
// passes its input through, with no events: the time per iteration is the
// fixed cost that every effect pays on every block.

#include "BenchSupport.h"
#include "TestEffect.h"

namespace
{
class PassThroughEffect : public TestEffect
{
public:
    void processEffectBlock (juce::AudioBuffer<float>& buffer) override { assignOutputChannels (buffer); }
};

void passThroughBlock (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    PassThroughEffect effect;
    effect.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        effect.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (passThroughBlock)->ArgName ("frames")->Arg (64)->Unit (benchmark::kNanosecond);

TREVANT_BENCHMARK_MAIN()
