/*
 * Drives one effect through reads, edits and playing, and ends the process through fuzzRequire at
 * the first property that fails, so none of the checks returns a result. restore leaves a prepared
 * effect and a snapshot of its state and values, which requireUnchanged later compares against.
 * The touched flag links the two paths: playBlock and requireReadsBack set it before they use the
 * effect, and restore then rebuilds the effect, takes a new snapshot and clears the flag. Playing
 * goes through the shared input and block buffers, which the constructor sizes once for both block
 * sizes.
 */
#include "FuzzedEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FuzzTarget.h"

namespace
{
bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    // The sizes are compared first, so that memcmp never reads past the shorter block.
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

FuzzedEffect::FuzzedEffect (const Factory& make, int inputs, int outputs)
    : factory (make), numInputs (inputs), numOutputs (outputs)
{
    // Needed here for its channel counts. As touched starts out true, the restore below replaces
    // this instance and takes the first snapshot.
    effect = makeAnother();

    // The effect works in place, so one buffer must hold whichever is larger, its inputs or its
    // outputs. With blocks of 256 and 441 frames the buffers get 441, and playBlock never has to
    // allocate.
    const auto channels = juce::jmax (effect->getTotalNumInputChannels(), effect->getTotalNumOutputChannels());
    const auto frames = juce::jmax (hostBlockSize, otherBlockSize);
    input.setSize (channels, frames);
    block.setSize (channels, frames);

    // A tone and a little noise on every input, the same for every input.
    juce::Random noise (15);

    // Channel c runs 7c samples ahead in the tone, so that the channels differ. The sum stays
    // within 0.5 + 0.05 = 0.55.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            input.setSample (c, i, 0.5f * std::sin (0.05f * (float) (i + 7 * c)) + 0.1f * (noise.nextFloat() - 0.5f));

    // The first state must itself be sound, or every finding would be this one.
    restore();
    // This sets touched again, so the first restore after construction makes a new effect.
    requireSound();
}

FuzzedEffect::~FuzzedEffect() = default;

std::unique_ptr<MyEffect> FuzzedEffect::makeAnother (double sampleRate, int blockSize) const
{
    auto another = factory();
    another->stopTimer();
    prepare (*another, numInputs, numOutputs, sampleRate, blockSize);
    return another;
}

void FuzzedEffect::prepare (MyEffect& effect, int inputs, int outputs, double sampleRate, int blockSize)
{
    // Bus 0 is replaced in each direction and other buses keep their layout. The check for empty
    // lists must come first, since getReference (0) needs an element. The layout is set before
    // prepareToPlay, and the rate given here is the one that play reads back through
    // getSampleRate.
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
    // Afresh: a program change, a recall, a glide or agitation under way,
    // and what the blocks left in the signal path, are no state chunk's.
    // The mirror only ever reads whole chunks.
    if (touched)
    {
        // The old instance is destroyed before its successor is made, so the two never exist
        // together.
        effect.reset();
        effect = makeAnother();
    }

    if (mirror == nullptr)
        mirror = makeAnother();

    // Done after a refused input too, so that each input starts from the same random sequence.
    effect->getRandom().setSeed (1);

    if (! touched)
        return;

    touched = false;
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

// Leaves touched alone although the effect itself reads a chunk at the end; requireReadsBack sets
// the flag before it calls this. The mirror is not made afresh between checks, so it reads each
// chunk over whatever the previous one left.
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

void FuzzedEffect::play (MyEffect& instance, double seconds, int blockSize)
{
    // Rounded up to whole blocks: one second at 44100 Hz in blocks of 256 is 172.27, so 173
    // blocks; a quarter second at 96000 Hz in blocks of 441 is 54.4, so 55.
    const auto blocks = (int) std::ceil (seconds * instance.getSampleRate() / blockSize);

    for (int b = 0; b < blocks; ++b)
        playBlock (instance, blockSize, midi);
}

void FuzzedEffect::playBlock (juce::MidiBuffer& midiOfBlock)
{
    touched = true;
    playBlock (*effect, hostBlockSize, midiOfBlock);
}

void FuzzedEffect::playBlock (MyEffect& instance, int blockSize, juce::MidiBuffer& midiOfBlock)
{
    // The view borrows the channels of block but reports blockSize samples, so the effect sees a
    // block of just that length even where the buffer is longer.
    juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), block.getNumChannels(), blockSize);

    // Copied again for each block because processBlock overwrites its input. Each block therefore
    // starts at the same point of the tone.
    for (int c = 0; c < view.getNumChannels(); ++c)
        view.copyFrom (c, 0, input, c, 0, blockSize);

    instance.processBlock (view, midiOfBlock);
    instance.agitationTick();

    for (int c = 0; c < view.getNumChannels(); ++c)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto x = view.getSample (c, i);
            // Asked before the bound, so that an infinite sample is reported as not finite rather
            // than as too loud.
            fuzzRequire (std::isfinite (x), "the blocks after a read play finite");
            fuzzRequire (std::abs (x) <= outputBound, "the blocks after a read play bounded");
        }
    }
}

void FuzzedEffect::hostMovesOn (uint32_t variant)
{
    // Another program, then a preset of it recalled, then the super-slider
    // moved, as a host's automation or a user would.
    const auto programs = effect->getNumPrograms();

    // The remainder lies in 0..programs - 2, so adding 1 always leaves the current program. With 8
    // programs, program 6 and variant 9: 9 % 7 = 2, and (6 + 1 + 2) % 8 = 1. A single program is
    // skipped, as the remainder would divide by zero.
    if (programs > 1)
        effect->setCurrentProgram ((effect->getCurrentProgram() + 1 + (int) (variant % (uint32_t) (programs - 1))) % programs);

    // Bits 8 to 11 choose one of 16 preset positions and bits 12 to 21 one of 1024 slider
    // positions, both ends included. A variant of 0x5A00 gives 10 / 15 and 5 / 1023.
    effect->setParameterValue (MyEffect::presetParameter, (float) ((variant >> 8) % 16) / 15.0f);
    effect->setParameterValue (MyEffect::superSliderParameter, (float) ((variant >> 12) % 1024) / 1023.0f);
}

void FuzzedEffect::requireReadsBack()
{
    touched = true;
    requireValuesInRange();
    requireRoundTrip();
}

void FuzzedEffect::requireSound (uint32_t variant)
{
    // Checked before any block plays, so that a fault in what the input left is found before
    // playing can change it.
    requireReadsBack();

    play (*effect, 1.0, hostBlockSize);
    hostMovesOn (variant);
    play (*effect, 0.25, hostBlockSize);
    requireValuesInRange();
    requireRoundTrip();

    // At another rate and block size, as another host's session would read it.
    const auto written = stateOf (*effect);
    // A local instance, so playing at the other rate changes neither the effect nor the mirror.
    auto other = makeAnother (otherRate, otherBlockSize);
    fuzzRequire (other->readStateChunk (written.getData(), (int) written.getSize()), "a written state reads back at another rate");
    other->setCurrentProgram (other->getCurrentProgram());
    play (*other, 0.25, otherBlockSize);

    for (const auto v : valuesOf (*other))
        fuzzRequire (std::isfinite (v) && v >= 0.0f && v <= 1.0f, "every value lies in 0..1 at another rate");
}

// An empty input never reads data: the loop does not run and the starting constant comes back. The
// multiplication wraps around in 32 bits, as unsigned arithmetic does.
uint32_t FuzzedEffect::variantOf (const uint8_t* data, size_t size) noexcept
{
    // FNV-1a over the size and the first bytes: inputs alike in their
    // start still differ by their size.
    auto hash = (uint32_t) 2166136261u ^ (uint32_t) size;

    for (size_t i = 0; i < std::min<size_t> (size, 64); ++i)
        hash = (hash ^ data[i]) * 16777619u;

    return hash;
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
