#include "SoundFileLength.h"

#include <algorithm>
#include <memory>

namespace
{
/** A memory-mapped reader of the file in the reader's format, for the two
    formats that have one; null for the others. */
std::unique_ptr<juce::MemoryMappedAudioFormatReader> mappedReaderFor (const juce::File& file, const juce::AudioFormatReader& reader)
{
    const auto format = reader.getFormatName();

    if (format == "WAV file")
        return std::unique_ptr<juce::MemoryMappedAudioFormatReader> (juce::WavAudioFormat().createMemoryMappedReader (file));

    if (format == "AIFF file")
        return std::unique_ptr<juce::MemoryMappedAudioFormatReader> (juce::AiffAudioFormat().createMemoryMappedReader (file));

    return {};
}
} // namespace

int64_t countFramesHeld (const juce::File& file, const juce::AudioFormatReader& reader)
{
    const auto claimed = std::max<int64_t> (0, reader.lengthInSamples);
    const auto mapped = mappedReaderFor (file, reader);

    // The mapped reader follows the file's chunks with the reader's own
    // code (a file may hold several data chunks, of which it plays the
    // last); one that reads another header saw the file change meanwhile.
    if (mapped == nullptr || mapped->lengthInSamples != reader.lengthInSamples || mapped->numChannels != reader.numChannels
        || mapped->bitsPerSample != reader.bitsPerSample || mapped->sampleRate != reader.sampleRate)
        return claimed;

    // The section mapped ends with the last whole frame in the file.
    if (mapped->mapEntireFile())
        return std::clamp<int64_t> (mapped->getMappedSection().getEnd(), 0, claimed);

    // Nothing of the samples lies within a file that maps: they begin at
    // its end or beyond it.
    const juce::MemoryMappedFile whole (file, juce::MemoryMappedFile::readOnly);
    return whole.getData() != nullptr ? 0 : claimed;
}
