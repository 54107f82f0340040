#include "FuzzedEffect.h"

#include <cmath>
#include <cstring>

#include "FuzzTarget.h"

namespace
{
bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && std::memcmp (a.getData(), b.getData(), a.getSize()) == 0;
}

std::vector<float> valuesOf (MyEffect& effect)
{
    std::vector<float> values ((size_t) effect.getParameterCount());

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = effect.getParameterValue ((int) i);

    return values;
}

bool sameValues (const std::vector<float>& a, const std::vector<float>& b)
{
    // Bit for bit, so that a NaN left as it was compares equal.
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
} // namespace

FuzzedEffect::FuzzedEffect (const Factory& make, int inputs, int outputs, int blocksToPlay)
    : factory (make), numInputs (inputs), numOutputs (outputs), numBlocks (juce::jmax (1, blocksToPlay))
{
    effect = makeAnother();
    mirror = makeAnother();
    firstState = stateOf (*effect);

    const auto channels = juce::jmax (effect->getTotalNumInputChannels(), effect->getTotalNumOutputChannels());
    input.setSize (channels, blockSize);
    block.setSize (channels, blockSize);

    // A tone and a little noise on every input, the same for every input.
    juce::Random noise (15);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (c, i, 0.5f * std::sin (0.05f * (float) (i + 7 * c)) + 0.1f * (noise.nextFloat() - 0.5f));

    // The first state must itself be sound, or every finding would be this one.
    restore();
    requireSound();
}

FuzzedEffect::~FuzzedEffect() = default;

std::unique_ptr<MyEffect> FuzzedEffect::makeAnother (double sampleRate) const
{
    auto another = factory();
    another->stopTimer();
    prepare (*another, numInputs, numOutputs, sampleRate);
    return another;
}

void FuzzedEffect::prepare (MyEffect& effect, int inputs, int outputs, double sampleRate)
{
    auto layout = effect.getBusesLayout();
    fuzzRequire (! layout.inputBuses.isEmpty() && ! layout.outputBuses.isEmpty(), "the effect has main buses");
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (inputs);
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (outputs);
    fuzzRequire (effect.setBusesLayout (layout), "the effect takes the layout");
    effect.setRateAndBufferSizeDetails (sampleRate, blockSize);
    effect.prepareToPlay (sampleRate, blockSize);
}

void FuzzedEffect::restore()
{
    effect->getRandom().setSeed (1);

    if (! touched)
        return;

    fuzzRequire (effect->readStateChunk (firstState.getData(), (int) firstState.getSize()), "the first state reads back");

    // Preparing clears the signal path, which only a block has touched.
    if (played)
        effect->prepareToPlay (44100.0, blockSize);

    played = touched = false;

    // Taken again each time: an effect may keep what a block changed (a
    // restart delay, say) in its state without reading it from the chunk.
    restored = { stateOf (*effect), valuesOf (*effect) };
}

void FuzzedEffect::requireUnchanged (const char* property)
{
    fuzzRequire (sameBytes (stateOf (*effect), restored.state) && sameValues (valuesOf (*effect), restored.values), property);
}

void FuzzedEffect::requireValuesInRange()
{
    for (const auto v : valuesOf (*effect))
        fuzzRequire (std::isfinite (v) && v >= 0.0f && v <= 1.0f, "every value lies in 0..1");
}

void FuzzedEffect::requireRoundTrip()
{
    const auto written = stateOf (*effect);
    fuzzRequire (mirror->readStateChunk (written.getData(), (int) written.getSize()), "a written state reads back");
    fuzzRequire (sameBytes (stateOf (*mirror), written), "a written state reads back as it was");

    const auto program = programOf (*effect);
    fuzzRequire (mirror->readProgramChunk (program.getData(), (int) program.getSize()), "a written program reads back");
    fuzzRequire (sameBytes (programOf (*mirror), program), "a written program reads back as it was");
    fuzzRequire (effect->readBankChunk (program.getData(), (int) program.getSize()), "the current program matches its own bank");
}

void FuzzedEffect::requirePlaysFinite()
{
    played = true;

    for (int b = 0; b < numBlocks; ++b)
    {
        block.makeCopyOf (input, true);
        effect->processBlock (block, midi);

        for (int c = 0; c < block.getNumChannels(); ++c)
            for (int i = 0; i < block.getNumSamples(); ++i)
                fuzzRequire (std::isfinite (block.getSample (c, i)), "the blocks after a read play finite");
    }
}

void FuzzedEffect::requireSound()
{
    touched = true;
    requireValuesInRange();
    requireRoundTrip();
    requirePlaysFinite();
    requireValuesInRange();
}

juce::MemoryBlock FuzzedEffect::stateOf (MyEffect& e)
{
    juce::MemoryBlock block;
    e.getStateInformation (block);
    return block;
}

juce::MemoryBlock FuzzedEffect::programOf (MyEffect& e)
{
    juce::MemoryBlock block;
    e.getCurrentProgramStateInformation (block);
    return block;
}
