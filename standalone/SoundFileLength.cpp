#include "SoundFileLength.h"

#include <algorithm>

namespace
{
uint32_t readLittle32 (const uint8_t* p) noexcept { return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24); }
uint32_t readBig32 (const uint8_t* p) noexcept { return ((uint32_t) p[0] << 24) | ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | (uint32_t) p[3]; }

/** Where the sample data starts, or −1: the chunks are walked from the
    first one after the 12-byte form header. */
int64_t findDataStart (juce::InputStream& in, bool riff)
{
    uint8_t header[12];

    if (in.read (header, 12) != 12)
        return -1;

    const auto form = juce::String::fromUTF8 ((const char*) header, 4);
    const auto type = juce::String::fromUTF8 ((const char*) header + 8, 4);

    if (riff ? ((form != "RIFF" && form != "RF64") || type != "WAVE") : (form != "FORM" || (type != "AIFF" && type != "AIFC")))
        return -1;

    for (int chunks = 0; chunks < 1000; ++chunks)
    {
        const auto position = in.getPosition();
        uint8_t chunk[16];

        if (in.read (chunk, 8) != 8)
            return -1;

        const auto id = juce::String::fromUTF8 ((const char*) chunk, 4);
        const auto size = riff ? readLittle32 (chunk + 4) : readBig32 (chunk + 4);

        if (riff && id == "data")
            return position + 8;

        if (! riff && id == "SSND")
        {
            // An offset and a block size come before the samples.
            if (in.read (chunk + 8, 8) != 8)
                return -1;

            return position + 16 + readBig32 (chunk + 8);
        }

        // Chunks keep an even length.
        if (! in.setPosition (position + 8 + (int64_t) size + (size & 1)))
            return -1;
    }

    return -1;
}
} // namespace

int64_t countFramesHeld (const juce::File& file, const juce::AudioFormatReader& reader)
{
    const auto claimed = reader.lengthInSamples;
    const auto format = reader.getFormatName();
    const bool riff = format == "WAV file";

    if ((! riff && format != "AIFF file") || reader.bitsPerSample % 8 != 0)
        return claimed;

    const auto bytesPerFrame = (int64_t) reader.numChannels * (int64_t) (reader.bitsPerSample / 8);
    juce::FileInputStream in (file);

    if (bytesPerFrame <= 0 || ! in.openedOk())
        return claimed;

    const auto start = findDataStart (in, riff);

    if (start < 0)
        return claimed;

    return std::clamp<int64_t> ((file.getSize() - start) / bytesPerFrame, 0, claimed);
}
