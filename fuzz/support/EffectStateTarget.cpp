#include "EffectStateTarget.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/Random15.h"

namespace
{
/** Every value but "Preset" and "SuperSlider" (which recall rather than
    hold one) moved to a value of its own, with a stored preset, super-preset
    slots, a bank name, a synchronised parameter and a MIDI binding. */
void moveEverything (MyEffect& effect, uint32_t seed)
{
    Random15 random (seed);
    const auto count = effect.getParameterCount();

    for (int i = MyEffect::interSpeedParameter; i < count; ++i)
        effect.setParameterValue (i, Random15::unitOf (random.next()));

    for (int i = MyEffect::interSpeedParameter; i < count; ++i)
    {
        if (effect.isSyncable (i))
        {
            effect.setParameterSyncOn (i, true);
            break;
        }
    }

    effect.finishInterpolation();
    effect.savePreset (3, 1);
    effect.setSuperPresetSlot (2, -1);
    effect.setSuperPresetSlot (5, 14);
    effect.changeProgramName (effect.getCurrentProgram(), "Moved");

    if (auto* binding = effect.getMidiBinding (count - 1))
        *binding = { MidiBinding::controlChange, 3, 74, 60, 0 };
}

/** The chunk as a writer of the other byte order would give it: the count
    of every block and every whole 32-bit word inside it reversed. */
juce::MemoryBlock reversedWords (const juce::MemoryBlock& chunk)
{
    juce::MemoryBlock reversed (chunk);
    auto* bytes = static_cast<uint8_t*> (reversed.getData());
    const auto size = reversed.getSize();
    size_t position = 0;

    auto reverseAt = [bytes] (size_t offset)
    { std::reverse (bytes + offset, bytes + offset + 4); };

    while (position + 4 <= size)
    {
        int32_t count;
        std::memcpy (&count, bytes + position, 4);

        if (count < 0 || (size_t) count > size - position - 4)
            break;

        reverseAt (position);

        for (size_t word = position + 4; word + 4 <= position + 4 + (size_t) count; word += 4)
            reverseAt (word);

        position += 4 + (size_t) count;
    }

    return reversed;
}

/** The chunk up to the end of its first blocks (header, banks, bindings):
    a reader takes a chunk that ends after its banks or its bindings. */
juce::MemoryBlock firstBlocks (const juce::MemoryBlock& chunk, int count)
{
    const auto* bytes = static_cast<const uint8_t*> (chunk.getData());
    size_t end = 0;

    for (int block = 0; block < count && end + 4 <= chunk.getSize(); ++block)
    {
        int32_t size;
        std::memcpy (&size, bytes + end, 4);
        end = juce::jmin (chunk.getSize(), end + 4 + (size_t) juce::jmax (0, size));
    }

    return { bytes, end };
}

juce::MemoryBlock programFileOf (MyEffect& effect)
{
    juce::MemoryOutputStream file;
    effect.writeProgramToStream (file);
    return file.getMemoryBlock();
}

/** The file with its size word replaced. */
juce::MemoryBlock withSizeWord (juce::MemoryBlock file, int32_t size)
{
    if (file.getSize() >= 8)
        std::memcpy (static_cast<uint8_t*> (file.getData()) + 4, &size, 4);

    return file;
}

/** The smallest size from count old banks up that the effect reads as its
    old headerless format (what it kept after the banks makes it larger);
    0 when it has none. */
int oldFormatSize (MyEffect& effect, int count)
{
    const auto bankSize = (int64_t) effect.getOldFormatBankSize();
    constexpr int64_t largestRest = 16 * 1024 * 1024;

    if (bankSize <= 0)
        return 0;

    for (auto size = count * bankSize; size <= count * bankSize + largestRest; ++size)
        if (effect.isOldFormatChunk ((int) size, count))
            return (int) size;

    return 0;
}

/** Old-format bytes: every word a value in 0..1, or noise. */
juce::MemoryBlock oldFormatChunk (int size, bool unitWords, uint32_t seed)
{
    juce::MemoryBlock chunk ((size_t) size, true);
    auto* bytes = static_cast<uint8_t*> (chunk.getData());
    Random15 random (seed);

    for (size_t i = 0; i + 4 <= (size_t) size && unitWords; i += 4)
    {
        const auto v = Random15::unitOf (random.next());
        std::memcpy (bytes + i, &v, 4);
    }

    for (size_t i = 0; i < (size_t) size && ! unitWords; ++i)
        bytes[i] = (uint8_t) random.next();

    return chunk;
}
} // namespace

EffectStateTarget::EffectStateTarget (const FuzzedEffect::Factory& make, int inputs, int outputs)
    : fuzzed (make, inputs, outputs)
{
}

void EffectStateTarget::writeSeeds (FuzzSeeds& seeds)
{
    auto add = [&seeds] (const juce::String& name, Reader reader, const juce::MemoryBlock& bytes)
    {
        juce::MemoryBlock input (&reader, 1);
        input.append (bytes.getData(), bytes.getSize());
        seeds.add (name, input);
    };

    auto fresh = fuzzed.makeAnother();
    auto moved = fuzzed.makeAnother();
    moveEverything (*moved, 7);

    auto otherBank = fuzzed.makeAnother();
    otherBank->setCurrentProgram (otherBank->getNumPrograms() - 1);
    moveEverything (*otherBank, 11);

    auto otherRate = fuzzed.makeAnother (96000.0);
    moveEverything (*otherRate, 13);

    const std::pair<const char*, MyEffect*> sources[] = { { "fresh", fresh.get() }, { "moved", moved.get() }, { "other-bank", otherBank.get() }, { "96k", otherRate.get() } };

    for (const auto& [name, effect] : sources)
    {
        const juce::String suffix (name);
        add ("state-" + suffix, wholeState, FuzzedEffect::stateOf (*effect));
        add ("program-" + suffix, program, FuzzedEffect::programOf (*effect));
        add ("file-" + suffix, programFile, programFileOf (*effect));
        add ("compare-" + suffix, bankComparison, FuzzedEffect::programOf (*effect));
    }

    // Without what follows the banks, or the bindings: the states of the
    // sound-holding effect are small only so.
    add ("state-banks", wholeState, firstBlocks (FuzzedEffect::stateOf (*moved), 2));
    add ("state-bindings", wholeState, firstBlocks (FuzzedEffect::stateOf (*moved), 3));
    add ("program-bindings", program, firstBlocks (FuzzedEffect::programOf (*moved), 3));

    add ("state-reversed", wholeState, reversedWords (FuzzedEffect::stateOf (*moved)));
    add ("program-reversed", program, reversedWords (FuzzedEffect::programOf (*moved)));

    const auto file = programFileOf (*moved);
    int32_t size = 0;
    std::memcpy (&size, static_cast<const uint8_t*> (file.getData()) + 4, 4);
    add ("file-size-reversed", programFile, withSizeWord (file, (int32_t) juce::ByteOrder::swap ((uint32_t) size)));
    add ("file-size-0", programFile, withSizeWord (file, 0));

    const std::pair<int, Reader> oldFormats[] = { { fresh->getNumPrograms(), wholeState }, { 1, program } };

    for (const auto& [banks, reader] : oldFormats)
    {
        if (const auto oldSize = oldFormatSize (*fresh, banks); oldSize > 0)
        {
            const juce::String kind (reader == wholeState ? "state" : "program");
            add ("old-" + kind + "-values", reader, oldFormatChunk (oldSize, true, 17));
            add ("old-" + kind + "-noise", reader, oldFormatChunk (oldSize, false, 19));
        }
    }
}

void EffectStateTarget::run (const uint8_t* data, size_t size)
{
    if (size == 0 || size - 1 > (size_t) std::numeric_limits<int>::max())
        return;

    const auto reader = (Reader) (data[0] % numReaders);
    const auto* chunk = data + 1;
    const auto chunkSize = (int) (size - 1);
    fuzzed.restore();
    auto& effect = fuzzed.get();
    auto taken = false;

    switch (reader)
    {
        case wholeState:
            taken = effect.readStateChunk (chunk, chunkSize);
            break;

        case program:
            taken = effect.readProgramChunk (chunk, chunkSize);
            break;

        case programFile:
        {
            juce::MemoryInputStream file (chunk, (size_t) chunkSize, false);
            taken = effect.readProgramFromStream (file);
            break;
        }

        case bankComparison:
        case numReaders:
            effect.readBankChunk (chunk, chunkSize);
            fuzzed.requireUnchanged ("a bank comparison changes nothing");
            return;
    }

    if (! taken)
    {
        fuzzed.requireUnchanged ("a refused input changes nothing");
        return;
    }

    fuzzed.requireSound (FuzzedEffect::variantOf (data, size));
}
