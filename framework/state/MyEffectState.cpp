// The state chunk and program files of MyEffect.
//
// A chunk comes from a host project or a settings file: it is outside input.
// Every block is checked against the bytes left before it is read, the banks
// are read into scratch copies, converted, upgraded and checked there, and
// only a chunk that passes as a whole replaces the instance's state. The
// byte order of the chunk being read lives in its ChunkCursor.

#include <cmath>
#include <cstring>
#include <limits>

#include "../effect/MyEffect.h"
#include "../gui/MyEditor.h"
#include "../presets/PresetMixing.h"
#include "ChunkCursor.h"
#include "ChunkHeader.h"

namespace
{
// The newest format version any writer of the suite has written.
constexpr int32_t newestVersion = 103;
constexpr int headerSize = (int) sizeof (ChunkHeader);
constexpr int bindingSize = (int) sizeof (MidiBinding);

// The last block of a whole state: which bank was current. Readers that do
// not know it stop before it.
constexpr int32_t currentBankTag = fourCharCode ("Prog");
constexpr int currentBankBlockSize = 8;

/** Whether a stored binding reads as one: a kind and a channel in range. */
bool readsAsBinding (const uint8_t* record) noexcept
{
    MidiBinding b;
    std::memcpy (&b, record, sizeof (b));
    return b.kind >= MidiBinding::none && b.kind <= MidiBinding::programChange && b.channel >= 1 && b.channel <= 16;
}
} // namespace

//==============================================================================
void MyEffect::getStateInformation (juce::MemoryBlock& destination)
{
    writeChunk (destination, true);
}

void MyEffect::getCurrentProgramStateInformation (juce::MemoryBlock& destination)
{
    writeChunk (destination, false);
}

void MyEffect::setStateInformation (const void* data, int sizeInBytes)
{
    readStateChunk (data, sizeInBytes);
}

void MyEffect::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    readProgramChunk (data, sizeInBytes);
}

bool MyEffect::readStateChunk (const void* data, int sizeInBytes)
{
    return readChunk (data, sizeInBytes, true);
}

bool MyEffect::readProgramChunk (const void* data, int sizeInBytes)
{
    return readChunk (data, sizeInBytes, false);
}

//==============================================================================
void MyEffect::writeChunk (juce::MemoryBlock& destination, bool wholeState)
{
    destination.reset();
    ChunkCursor cursor (destination);

    ChunkHeader header;
    header.plugin = getPluginCode();
    header.version = getChunkVersion();
    header.toChunkOrder (false);
    cursor.writeBlock (&header, headerSize);

    const auto bankSize = getPresetBankSize();
    auto* current = getPresetBankData (currentBank);

    if (numPresetBanks <= 0 || bankSize < 32 || current == nullptr)
        return;

    // Values that are not being agitated at this moment.
    const HoldCount::ScopedHold suspend (agitationSuspended);

    storeLiveStateInBank (currentBank);
    writeAt<int32_t> (current, bankSize - 8, editorWidth);
    writeAt<int32_t> (current, bankSize - 4, editorHeight);

    const auto count = wholeState ? numPresetBanks : 1;
    std::vector<uint8_t> banks ((size_t) count * (size_t) bankSize);

    for (int i = 0; i < count; ++i)
    {
        auto* bank = banks.data() + (size_t) i * (size_t) bankSize;

        if (const auto* source = getPresetBankData (wholeState ? i : currentBank))
            std::memcpy (bank, source, (size_t) bankSize);

        bankToChunkOrder (bank, cursor);
    }

    cursor.writeBlock (banks.data(), (int) banks.size());
    cursor.writeBlock (midiBindings.data(), (int) midiBindings.size() * bindingSize);
    writeExtraBlocks (cursor);

    if (wholeState)
    {
        const int32_t current[2] = { cursor.intToChunkOrder (currentBankTag), cursor.intToChunkOrder (currentBank) };
        cursor.writeBlock (current, currentBankBlockSize);
    }
}

bool MyEffect::readChunk (const void* data, int sizeInBytes, bool wholeState)
{
    const auto bankSize = getPresetBankSize();

    if (data == nullptr || sizeInBytes <= 0 || numPresetBanks <= 0 || bankSize < 32 || getBankPresetsOffset() < 0)
        return false;

    const auto* bytes = static_cast<const uint8_t*> (data);
    const auto count = wholeState ? numPresetBanks : 1;
    std::vector<uint8_t> banks ((size_t) count * (size_t) bankSize);
    std::vector<uint8_t> bindings;
    int restoredBank = currentBank; // a whole state without the current bank's block
    auto bankAt = [&] (int i)
    { return banks.data() + (size_t) i * (size_t) bankSize; };

    if (const auto oldSize = getOldFormatBankSize(); oldSize > 0 && isOldFormatChunk (sizeInBytes, count))
    {
        // The headerless format of the first releases: the old banks, then
        // whatever the effect kept after them.
        const auto banksSize = (int64_t) count * oldSize;

        if (banksSize > sizeInBytes)
            return false;

        for (int i = 0; i < count; ++i)
        {
            if (! convertOldFormatBank (bytes + (size_t) i * (size_t) oldSize, bankAt (i)))
                return false;

            // The old format kept no editor size: an open editor gives its own.
            if (auto* editor = dynamic_cast<MyEditor*> (getActiveEditor()))
            {
                writeAt<int32_t> (bankAt (i), bankSize - 8, editor->getContentWidth());
                writeAt<int32_t> (bankAt (i), bankSize - 4, editor->getContentHeight());
            }

            if (! checkBank (bankAt (i)))
                return false;
        }

        if (! readOldFormatRest (bytes + banksSize, (int) (sizeInBytes - banksSize)))
            return false;
    }
    else
    {
        ChunkCursor cursor;
        cursor.startReading (data, sizeInBytes);

        // The header's block count is 12; read reversed, the chunk's block
        // counts come from a writer of the other byte order.
        uint32_t firstCount = 0;

        if (sizeInBytes < 4)
            return false;

        std::memcpy (&firstCount, bytes, sizeof (firstCount));

        if (firstCount != (uint32_t) headerSize)
        {
            if (juce::ByteOrder::swap (firstCount) != (uint32_t) headerSize)
                return false;

            cursor.setBlockSizesReversed (true);
        }

        const auto* headerBlock = cursor.nextBlock();

        if (headerBlock == nullptr || cursor.blockSize != headerSize)
            return false;

        ChunkHeader header;
        std::memcpy (&header, headerBlock, sizeof (header));
        // A version that reads reversed as one this effect reads comes from
        // a writer of the other byte order.
        const auto reversedVersion = (int32_t) juce::ByteOrder::swap ((uint32_t) header.version);
        cursor.chunkByteSwapFlag = reversedVersion >= getOldestChunkVersion (wholeState) && reversedVersion <= newestVersion;
        header.fromChunkOrder (cursor.chunkByteSwapFlag);

        if (! acceptsChunkHeader (header, wholeState))
            return false;

        // Banks of another size are another layout (another effect, or the
        // other channel count of the same one): never read them shifted.
        const auto* bankBlock = cursor.nextBlock();

        if (bankBlock == nullptr || (int64_t) cursor.blockSize != (int64_t) banks.size())
            return false;

        std::memcpy (banks.data(), bankBlock, banks.size());

        for (int i = 0; i < count; ++i)
        {
            bankFromChunkOrder (bankAt (i), cursor);

            if (header.version < getChunkVersion())
                upgradeBank (bankAt (i), header.version);

            if (! checkBank (bankAt (i)))
                return false;
        }

        // A chunk may end after the banks; a binding block that is there
        // must fit.
        if (cursor.getBytesLeft() >= 4)
        {
            const auto* bindingBlock = cursor.nextBlock();

            if (bindingBlock == nullptr)
                return false;

            const auto numRecords = juce::jmin (cursor.blockSize / bindingSize, (int) midiBindings.size());
            bindings.assign (bindingBlock, bindingBlock + (size_t) numRecords * (size_t) bindingSize);

            // Records of the other byte order are turned where they then read
            // as bindings; setMidiBindings repairs the rest.
            if (cursor.chunkByteSwapFlag)
            {
                for (int i = 0; i < numRecords; ++i)
                {
                    auto* record = bindings.data() + (size_t) i * (size_t) bindingSize;

                    if (readsAsBinding (record))
                        continue;

                    uint8_t turned[bindingSize];
                    std::memcpy (turned, record, sizeof (turned));

                    for (int w = 0; w < bindingSize; w += 4)
                        ChunkCursor::reverseWord (turned + w);

                    if (readsAsBinding (turned))
                        std::memcpy (record, turned, sizeof (turned));
                }
            }
        }

        if (! readExtraBlocks (cursor))
            return false;

        // The current bank's block follows the effect's, as the MIDI block
        // does the banks: a block that is there must fit.
        if (wholeState && cursor.getBytesLeft() >= 4)
        {
            const auto* block = cursor.nextBlock();

            if (block == nullptr)
                return false;

            int32_t current[2] = {};

            if (cursor.blockSize == currentBankBlockSize)
                std::memcpy (current, block, sizeof (current));

            const auto bank = cursor.intFromChunkOrder (current[1]);

            if (cursor.intFromChunkOrder (current[0]) == currentBankTag && bank >= 0 && bank < numPresetBanks)
                restoredBank = bank;
        }
    }

    // The chunk is good as a whole: commit it. A glide step under way ends
    // first, and neither a glide step nor agitation runs until the restored
    // bank is applied, so that none of them overwrites it. Blocks never wait
    // here: they only try the step lock.
    {
        const HoldCount::ScopedHold suspend (agitationSuspended);
        const AudioCallbackLock::ScopedLock noGlideStep (glideStepLock);
        audioRequests.dropRecall();
        finishInterpolation();

        for (int i = 0; i < count; ++i)
            if (auto* bank = getPresetBankData (wholeState ? i : currentBank))
                std::memcpy (bank, bankAt (i), (size_t) bankSize);

        loadMidiBindings (bindings.data(), (int) (bindings.size() / (size_t) bindingSize));
        commitExtraBlocks();

        // A whole state applies the bank that was current when it was saved;
        // one that does not say which applies the current bank.
        if (wholeState)
            currentBank = restoredBank;

        if (const auto* current = getPresetBankData (currentBank))
        {
            // The live slots and sync table are the restored bank's from now
            // on, so that nothing stores stale ones over them.
            if (presetLayout.bankSlotsOffset >= 0)
                for (int k = 0; k < 8; ++k)
                    superPresetSlots[k] = readAt<int32_t> (current, presetLayout.bankSlotsOffset + 4 * k);

            if (presetLayout.bankSyncOffset >= 0)
                setSyncRecords (reinterpret_cast<const SyncRecord*> (current + presetLayout.bankSyncOffset));

            editorWidth = readAt<int32_t> (current, bankSize - 8);
            editorHeight = readAt<int32_t> (current, bankSize - 4);
        }

        // The host does not select a program after restoring state, so the
        // restored bank is applied here, at once: a host reads the values
        // back right after handing the state over, often from a thread of its
        // own, as it selects programs. Only the editor waits for the message
        // thread.
        applyRestoredBank();
        commitAfterRestoredBank (bankAt (wholeState ? currentBank : 0));
    }

    if (juce::MessageManager::existsAndIsCurrentThread())
        applyRestoredEditorSize();
    else
        restoredSizeApplier.triggerAsyncUpdate();

    return true;
}

void MyEffect::applyRestoredBank()
{
    if (currentBank < 0 || currentBank >= numPresetBanks)
        return;

    {
        // Synchronised values come back as they were saved: snapping them
        // again could move them to another division.
        const HoldCount::ScopedHold asSaved (resyncing);
        selectBank (currentBank); // the step lock is held
    }

    // The slider shows where it stood when the state was saved; the values
    // it mixed are already the bank's, so it moves there without mixing.
    if (const auto* bank = getPresetBankData (currentBank); bank != nullptr && presetLayout.bankSuperSliderOffset >= 0)
    {
        const auto position = readAt<float> (bank, presetLayout.bankSuperSliderOffset);
        superSliderActive = false;
        setParameterValue (superSliderParameter, std::isfinite (position) ? juce::jlimit (0.0f, 1.0f, position) : 0.0f);
        superSliderActive = true;
    }

    finishInterpolation();
}

void MyEffect::applyRestoredEditorSize()
{
    restoredSizeApplier.cancelPendingUpdate();

    if (auto* editor = dynamic_cast<MyEditor*> (getActiveEditor()); editor != nullptr && editorWidth > 0 && editorHeight > 0)
        editor->setEditorSize (editorWidth, editorHeight);
}

bool MyEffect::acceptsManufacturerCode (int32_t code)
{
    return code == ChunkHeader::manufacturerCode;
}

bool MyEffect::acceptsChunkHeader (const ChunkHeader& header, bool wholeState)
{
    return acceptsManufacturerCode (header.manufacturer) && acceptsPluginCode (header.plugin, wholeState) && header.version >= getOldestChunkVersion (wholeState);
}

//==============================================================================
bool MyEffect::isBankInNativeOrder (const uint8_t* bank)
{
    return (uint32_t) readAt<int32_t> (bank, getPresetBankSize() - 8) - 1u < 9999u;
}

void MyEffect::bankFromChunkOrder (uint8_t* bank, const ChunkCursor& cursor)
{
    if (! cursor.chunkByteSwapFlag || isBankInNativeOrder (bank))
        return;

    const auto bankSize = getPresetBankSize();
    const auto presetSize = getPresetDataSize();
    const auto presetsOffset = getBankPresetsOffset();

    for (auto offset : bankWordOffsets)
        cursor.wordFromChunkOrder (bank + offset);

    if (presetLayout.bankSlotsOffset >= 0)
        cursor.superPresetSlotsFromChunkOrder (bank + presetLayout.bankSlotsOffset);

    if (presetLayout.bankSyncOffset >= 0)
        cursor.syncRecordsFromChunkOrder (bank + presetLayout.bankSyncOffset, numParameters);

    cursor.wordFromChunkOrder (bank + bankSize - 8);
    cursor.wordFromChunkOrder (bank + bankSize - 4);

    for (int k = 0; k < 16 && presetsOffset >= 0; ++k)
    {
        auto* preset = bank + presetsOffset + k * presetSize;

        for (auto offset : presetWordOffsets)
            cursor.wordFromChunkOrder (preset + offset);

        if (presetLayout.presetSyncOffset >= 0)
            cursor.syncRecordsFromChunkOrder (preset + presetLayout.presetSyncOffset, numParameters);
    }
}

//==============================================================================
void MyEffect::writeProgramToStream (juce::OutputStream& stream)
{
    juce::MemoryBlock chunk;
    getCurrentProgramStateInformation (chunk);

    const auto start = stream.getPosition();
    const int32_t tag = getProgramFileTag();
    const int32_t unknownSize = 0;
    stream.write (&tag, sizeof (tag));
    stream.write (&unknownSize, sizeof (unknownSize));
    stream.write (chunk.getData(), chunk.getSize());

    // The size goes in afterwards where the stream can go back; a reader
    // takes a size of 0 as "the rest of the file".
    const auto end = stream.getPosition();
    const auto size = (int32_t) chunk.getSize();

    if (stream.setPosition (start + 4))
    {
        stream.write (&size, sizeof (size));
        stream.setPosition (end);
    }
}

bool MyEffect::readProgramFromStream (juce::InputStream& stream)
{
    int32_t tag = 0, size = 0;

    if (stream.read (&tag, sizeof (tag)) != (int) sizeof (tag) || stream.read (&size, sizeof (size)) != (int) sizeof (size))
        return false;

    // Nothing larger than the effect's largest program is read.
    const auto largest = juce::jlimit ((int64_t) 0, (int64_t) std::numeric_limits<int>::max(), getMaxProgramChunkSize());
    const auto total = stream.getTotalLength();
    const auto available = total >= 0 ? juce::jmin (largest, (int64_t) (total - stream.getPosition())) : largest;

    int64_t count = size;

    // A file of the other byte order gives itself away by an impossible size.
    if (count < 0 || count > available)
        count = (int32_t) juce::ByteOrder::swap ((uint32_t) size);

    if (count < 0 || count > available)
        return false;

    juce::MemoryBlock chunk;

    if (count == 0)
    {
        // The rest of the stream, which must fit as well.
        stream.readIntoMemoryBlock (chunk, (juce::pointer_sized_int) (largest + 1));

        if ((int64_t) chunk.getSize() > largest)
            return false;
    }
    else if (stream.readIntoMemoryBlock (chunk, (juce::pointer_sized_int) count) != (size_t) count)
    {
        return false;
    }

    return readProgramChunk (chunk.getData(), (int) chunk.getSize());
}
