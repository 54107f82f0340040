// The sound-holding effect's part of the state chunk: the captured sound
// with its write position, hold flag and voice positions after the MIDI
// bindings, the plug-in codes it reads, the headerless format of the first
// releases and the comparison of a program chunk with the current bank.
//
// A chunk comes from outside: every sound block is taken by its size (hold
// flag 1 byte, write index 4, samples 4 × a capture length, voice positions
// 1024), and the sound is built whole on the reading thread before the
// audio thread may take it.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "Glaskor.h"
#include "dsp/InputBound.h"
#include "state/ChunkCursor.h"
#include "state/ChunkHeader.h"

namespace
{
constexpr int positionsBlockSize = 8 * GlaskorCapture::numVoices;

// Takes the records of rows 0 to 14; the later rows start reset.
void takeLegacySyncRecords (SyncRecord* records, const SyncRecord* legacy)
{
    for (int i = 0; i < Glaskor::numParameters; ++i)
        records[i] = i < 15 ? legacy[i] : SyncRecord::reset();
}

bool isUnit (float v)
{
    return v >= 0.0f && v <= 1.0f;
}

double readDouble (const uint8_t* bytes, bool reversed)
{
    uint64_t word;
    std::memcpy (&word, bytes, sizeof (word));

    if (reversed)
        word = (uint64_t) juce::ByteOrder::swap ((juce::uint64) word);

    double v;
    std::memcpy (&v, &word, sizeof (v));
    return v;
}

// The sound blocks of one capture channel.
struct ChannelBlocks
{
    const uint8_t* flag = nullptr;
    const uint8_t* writeIndex = nullptr;
    const uint8_t* samples = nullptr;
    int length = 0;
};

// The next block when it has the given size; the cursor moves only then.
const uint8_t* takeBlockOfSize (ChunkCursor& cursor, int size)
{
    auto look = cursor;
    const auto* block = look.nextBlock();

    if (block == nullptr || look.blockSize != size)
        return nullptr;

    cursor = look;
    return block;
}

// A hold flag, a write index and a sample block. False when the three are
// not all there; a hold flag with a write index or samples that do not fit
// refuses the chunk (malformed).
bool takeChannelBlocks (ChunkCursor& cursor, ChannelBlocks& blocks, bool& malformed)
{
    blocks.flag = takeBlockOfSize (cursor, 1);

    if (blocks.flag == nullptr)
        return false;

    blocks.writeIndex = takeBlockOfSize (cursor, 4);
    blocks.samples = cursor.getBytesLeft() >= 4 ? cursor.nextBlock() : nullptr;

    if (blocks.writeIndex == nullptr || blocks.samples == nullptr || cursor.blockSize % 4 != 0)
    {
        malformed = true;
        return false;
    }

    blocks.length = cursor.blockSize / 4;
    return true;
}

void readSamples (GlaskorCapture& sound, int channel, const uint8_t* bytes, const ChunkCursor& cursor)
{
    for (int i = 0; i < sound.getLength(); ++i)
    {
        float v;
        std::memcpy (&v, bytes + 4 * (size_t) i, sizeof (v));
        v = cursor.floatFromChunkOrder (v);
        sound.setSample (i, channel, boundedInputSample (v)); // as a captured input would be
    }
}
} // namespace

//==============================================================================
bool Glaskor::acceptsPluginCode (int32_t code)
{
    // The older codes come from earlier versions of the effect.
    return code == fourCharCode ("TGls") || code == fourCharCode ("TrGl") || code == fourCharCode ("Gkor");
}

int64_t Glaskor::programChunkSize (int length, int channels)
{
    // Header, one bank and the bindings, then per capture channel its three
    // blocks, and the voice positions; each block with its 4-byte count.
    const auto head = 4 + (int64_t) sizeof (ChunkHeader) + 4 + (int64_t) sizeof (GlaskorPresetBank) + 4 + numParameters * (int64_t) sizeof (MidiBinding);

    if (length <= 0)
        return head;

    return head + channels * (5 + 8 + 4 + 4 * (int64_t) length) + 4 + positionsBlockSize;
}

int Glaskor::getProgramChunkSize()
{
    return (int) programChunkSize (engine.getCaptureLength(), usesStereoInput() ? 2 : 1);
}

int64_t Glaskor::getMaxProgramChunkSize()
{
    // A two-channel sound of the longest capture any instance writes (above
    // 96 kHz, with the marker file): a mono instance reads it too, keeping
    // the left channel, and one of another length reads its banks.
    return programChunkSize (4 * bigCaptureLength, 2);
}

int64_t Glaskor::oldFormatSoundSize() const
{
    return (usesStereoInput() ? 2 : 1) * (5 + 4 * (int64_t) engine.getCaptureLength());
}

bool Glaskor::isOldFormatChunk (int sizeInBytes, int count)
{
    return (int64_t) count * (int64_t) sizeof (GlaskorLegacyBank) + oldFormatSoundSize() == sizeInBytes;
}

bool Glaskor::readOldFormatRest (const uint8_t*, int)
{
    // The sound data of the first format is not read: the held sound stays.
    restoredSound.reset();
    return true;
}

void Glaskor::bankFromChunkOrder (uint8_t* bank, const ChunkCursor& cursor)
{
    MyEffect::bankFromChunkOrder (bank, cursor);

    // The two selectors that came last read as off unless they are values.
    for (auto selector : { centerSelector, widthSelector })
    {
        const auto offset = offsetof (GlaskorPresetBank, selectors) + 4 * (size_t) selector;
        float v;
        std::memcpy (&v, bank + offset, sizeof (v));

        if (! isUnit (v))
        {
            v = 0.0f;
            std::memcpy (bank + offset, &v, sizeof (v));
        }
    }
}

bool Glaskor::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    GlaskorLegacyBank old;
    std::memcpy (&old, oldBytes, sizeof (old));

    // A freshly made bank, so that what the old format lacks (the name,
    // agitation, the later sync records) holds no other bank's data. The
    // old format kept positions and the loop count at a quarter of today's
    // scale.
    GlaskorPresetBank bank;
    initialiseBank (bank);

    bank.begin = old.begin * 0.25f;
    bank.end = old.end * 0.25f;
    bank.center = old.center * 0.25f;
    bank.duration = old.duration * 0.25f;
    bank.pitch = old.pitch;
    bank.pitchOffset = old.pitchOffset;
    bank.randomPitch = old.randomPitch;
    bank.randomDur = old.randomDur;
    bank.loops = old.loops * 0.25f;
    bank.stereo = old.stereo;
    bank.gain = old.gain;
    bank.superSlider = old.superSlider;
    bank.interSpeed = old.interSpeed;
    bank.loadSpeed = old.loadSpeed >= 0.5f ? 1 : 0;
    bank.mix = old.mix;
    std::memcpy (bank.superPresetSlots, old.superPresetSlots, sizeof (bank.superPresetSlots));
    takeLegacySyncRecords (bank.syncRecords, old.syncRecords);

    for (int k = 0; k < 16; ++k)
    {
        const auto& from = old.presets[k];
        auto& to = bank.presets[k];
        to = GlaskorPreset();
        to.state = from.state;
        to.begin = from.begin;
        to.end = from.end;
        to.pitch = from.pitch;
        to.pitchOffset = from.pitchOffset;
        to.randomPitch = from.randomPitch;
        to.randomDur = from.randomDur;
        to.loops = from.loops;
        to.stereo = from.stereo;
        to.gain = from.gain;
        to.mix = from.mix;
        to.interSpeed = from.interSpeed;
        takeLegacySyncRecords (to.syncRecords, from.syncRecords);
    }

    std::memcpy (bytes, &bank, sizeof (bank));
    return true;
}

//==============================================================================
void Glaskor::writeExtraBlocks (ChunkCursor& cursor)
{
    const auto channels = usesStereoInput() ? 2 : 1;

    auto write = [&] (const GlaskorCapture& sound, int writeIndex, bool holding, const double* positions)
    {
        std::vector<float> samples ((size_t) sound.getLength());
        const uint8_t flag = holding ? 1 : 0;
        const auto index = cursor.intToChunkOrder (writeIndex);

        for (int channel = 0; channel < channels; ++channel)
        {
            for (int i = 0; i < sound.getLength(); ++i)
                samples[(size_t) i] = cursor.floatToChunkOrder (sound.getSample (i, channel));

            cursor.writeBlock (&flag, 1);
            cursor.writeBlock (&index, 4);
            cursor.writeBlock (samples.data(), 4 * sound.getLength());
        }

        cursor.writeBlock (positions, positionsBlockSize);
    };

    // A parked sound is the one the state last brought; it waits for its rate.
    const juce::ScopedLock sl (engine.captureLock);

    if (parkedSound != nullptr)
        write (*parkedSound, parkedSound->writeIndex, parkedSound->holding, parkedSound->positions.data());
    else
        engine.readLatestCapture (write);
}

bool Glaskor::soundFits (int length) const
{
    if (prepared)
        return length == engine.getCaptureLength();

    return length == captureBase || length == 2 * captureBase || length == 4 * captureBase;
}

std::unique_ptr<GlaskorCapture> Glaskor::makeEmptySound() const
{
    if (! engine.hasCapture())
        return nullptr;

    try
    {
        return std::make_unique<GlaskorCapture> (engine.getCaptureLength());
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

bool Glaskor::readExtraBlocks (ChunkCursor& cursor)
{
    restoredSound.reset();
    releaseRestoredHold = false;

    // A chunk may end after the bindings: it holds no sound.
    if (cursor.getBytesLeft() < 4)
        return true;

    bool malformed = false;
    ChannelBlocks blocks[2];
    int channels = 0;

    while (channels < 2 && takeChannelBlocks (cursor, blocks[channels], malformed))
        ++channels;

    if (malformed)
        return false;

    if (channels == 0)
    {
        // The next block is not a sound block (the framework's own follows);
        // a sound block that does not fit refuses the chunk.
        auto look = cursor;
        return look.nextBlock() != nullptr;
    }

    // The voice positions, when their block follows.
    const auto* positions = takeBlockOfSize (cursor, positionsBlockSize);

    if (positions == nullptr && cursor.getBytesLeft() >= 4)
    {
        auto look = cursor;

        if (look.nextBlock() == nullptr)
            return false;
    }

    // A sound of another length than this instance captures (written with
    // the marker file where it is absent, or the other way round, or at a
    // rate of another capture length) does not come back, nor do the voice
    // positions in it; the banks and bindings do. The capture starts empty
    // and Freeze goes off.
    const auto length = blocks[0].length;

    if (! soundFits (length) || (channels == 2 && blocks[1].length != length))
    {
        restoredSound = makeEmptySound();
        releaseRestoredHold = true;
        return true;
    }

    std::unique_ptr<GlaskorCapture> sound;

    try
    {
        sound = std::make_unique<GlaskorCapture> (length);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }

    // A mono instance keeps the left channel; a stereo one hears a mono
    // sound on both.
    const auto stereoInstance = usesStereoInput();
    readSamples (*sound, 0, blocks[0].samples, cursor);

    if (channels == 2 && stereoInstance)
        readSamples (*sound, 1, blocks[1].samples, cursor);
    else
        sound->copyLeftToRight();

    int32_t index;
    std::memcpy (&index, blocks[0].writeIndex, sizeof (index));
    index = cursor.intFromChunkOrder (index);
    sound->writeIndex = index >= 0 && index < length ? index : 0;
    sound->holding = blocks[0].flag[0] != 0;

    // Positions outside the range a voice can reach restart at the newest sample.
    if (positions != nullptr)
    {
        sound->hasPositions = true;

        for (int v = 0; v < GlaskorCapture::numVoices; ++v)
        {
            const auto p = readDouble (positions + 8 * v, cursor.chunkByteSwapFlag);
            sound->positions[(size_t) v] = std::isfinite (p) && p >= 0.0 && p <= 2.0 * length ? p : 0.0;
        }
    }

    sound->computePeaks (stereoInstance);
    restoredSound = std::move (sound);
    return true;
}

void Glaskor::commitExtraBlocks()
{
    if (restoredSound == nullptr && ! releaseRestoredHold)
        return;

    auto sound = std::move (restoredSound);
    releaseRestoredHold = false;

    // Freeze first: the audio thread takes the sound's hold state with it.
    // A sound that did not come back leaves Freeze off.
    setParameterValue (freezeIndex, sound != nullptr && sound->holding ? 1.0f : 0.0f);

    if (sound != nullptr)
    {
        const juce::ScopedLock sl (engine.captureLock);
        parkedSound.reset();

        if (sound->getLength() != engine.getCaptureLength())
            parkedSound = std::move (sound);
        else if (! engine.offerCapture (std::move (sound)))
            setParameterValue (freezeIndex, 0.0f);
    }

    requestChangeNotification();
}

//==============================================================================
bool Glaskor::readBankChunk (const void* data, int size)
{
    GlaskorPresetBank read;

    if (! peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&read)))
        return false;

    // The sound words, compared as stored.
    const auto& current = getCurrentBankRecord();
    const float stored[] = { read.begin, read.end, read.pitch, read.pitchOffset, read.randomPitch, read.randomDur, read.loops, read.stereo, read.gain };
    const float live[] = { current.begin, current.end, current.pitch, current.pitchOffset, current.randomPitch, current.randomDur, current.loops, current.stereo, current.gain };
    return std::memcmp (stored, live, sizeof (stored)) == 0;
}
