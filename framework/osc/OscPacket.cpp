/*
 * Turns the bytes of one datagram into a juce::OSCMessage or juce::OSCBundle, or into an empty
 * result when they break the format. decodeOscPacket hands the bytes to readElement, which picks
 * readMessage or readBundle by the first byte; readBundle calls readElement again for its
 * contents, one level deeper. An ElementReader, made for each element, holds the read position and
 * its limit. A failed read drops the whole packet, which is why the readers need not restore the
 * position.
 */
#include "OscPacket.h"

#include <cstdint>
#include <cstring>

namespace
{
// Depth counts from 0 at the outermost element: one at depth 8 is still read, one at depth 9
// refuses the whole packet. This bounds the recursion between readElement and readBundle.
constexpr int maxBundleDepth = 8;

/** Reads the big-endian, four-byte-aligned fields of one OSC element,
        never past its end. */
class ElementReader
{
public:
    ElementReader (const uint8_t* elementData, size_t elementSize) noexcept
        : data (elementData), size (elementSize)
    {
    }

    bool atEnd() const noexcept { return position == size; }
    // Cannot wrap below zero as long as position stays within size: the readers check a length
    // before they advance, and whoever calls skip has to do the same.
    size_t remaining() const noexcept { return size - position; }
    const uint8_t* current() const noexcept { return data + position; }
    void skip (size_t numBytes) noexcept { position += numBytes; }

    bool readUInt32 (uint32_t& value) noexcept
    {
        if (remaining() < 4)
            return false;

        const auto* p = current();
        // Each byte is widened before the shift, since a byte promoted to a signed int could
        // overflow at 24 bits. The bytes 00 00 01 02 give 258 on a host of either byte order.
        value = (uint32_t) p[0] << 24 | (uint32_t) p[1] << 16 | (uint32_t) p[2] << 8 | (uint32_t) p[3];
        position += 4;
        return true;
    }

    bool readInt32 (int32_t& value) noexcept
    {
        uint32_t bits = 0;

        if (! readUInt32 (bits))
            return false;

        value = (int32_t) bits;
        return true;
    }

    bool readFloat32 (float& value) noexcept
    {
        uint32_t bits = 0;

        if (! readUInt32 (bits))
            return false;

        // Copies the bit pattern instead of converting the number: 3F 80 00 00 becomes 1.0. NaN
        // and infinity come through too, so whoever uses the value has to test for them.
        std::memcpy (&value, &bits, sizeof (value));
        return true;
    }

    bool readUInt64 (uint64_t& value) noexcept
    {
        uint32_t high = 0, low = 0;

        if (! readUInt32 (high) || ! readUInt32 (low))
            return false;

        value = (uint64_t) high << 32 | low;
        return true;
    }

    /** A zero-terminated string, padded with zeros to four bytes. */
    bool readString (const char*& text, size_t& length) noexcept
    {
        // The text is not copied: the pointer refers to the packet and is good only as long as its
        // bytes are. The search for the zero stops at the end of the element.
        const auto* start = current();
        const auto* terminator = static_cast<const uint8_t*> (std::memchr (start, 0, remaining()));

        if (terminator == nullptr)
            return false;

        length = (size_t) (terminator - start);
        text = reinterpret_cast<const char*> (start);
        // The terminator counts as content: "abc" takes 4 bytes, "abcd" takes 8.
        return skipPadded (length + 1);
    }

    bool readBlob (juce::MemoryBlock& blob)
    {
        int32_t length = 0;

        // The sign is tested before the cast, which would turn a negative length into a huge one.
        // Zero is allowed and gives an empty blob.
        if (! readInt32 (length) || length < 0 || (size_t) length > remaining())
            return false;

        const auto* start = current();

        if (! skipPadded ((size_t) length))
            return false;

        blob = juce::MemoryBlock (start, (size_t) length);
        return true;
    }

private:
    // Moves past numBytes of content and the zeros that pad it to four bytes.
    bool skipPadded (size_t numBytes) noexcept
    {
        const auto padded = (numBytes + 3) & ~(size_t) 3;

        if (padded > remaining())
            return false;

        for (auto i = numBytes; i < padded; ++i)
            if (data[position + i] != 0)
                return false;

        position += padded;
        return true;
    }

    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

bool isValidAddressPattern (const char* text, size_t length) noexcept
{
    if (length == 0 || text[0] != '/')
        return false;

    // Besides blanks and control characters this shuts out '#', which marks a bundle, and bytes of
    // 128 and above, whether char is signed or not.
    for (size_t i = 0; i < length; ++i)
        if (text[i] <= ' ' || text[i] > '~' || text[i] == '#')
            return false;

    return true;
}

std::optional<juce::OSCBundle::Element> readElement (const uint8_t* data, size_t size, int depth);

std::optional<juce::OSCMessage> readMessage (ElementReader& in)
{
    const char* address = nullptr;
    size_t addressLength = 0;

    if (! in.readString (address, addressLength) || ! isValidAddressPattern (address, addressLength))
        return {};

    juce::OSCMessage message { juce::OSCAddressPattern (juce::String (address, addressLength)) };

    // Senders older than OSC 1.0 may leave out the type tags of a message without arguments.
    if (in.atEnd())
        return message;

    const char* tags = nullptr;
    size_t numTags = 0;

    if (! in.readString (tags, numTags) || numTags == 0 || tags[0] != ',')
        return {};

    // Starts after the comma. The tags are walked in step with the arguments, which take their
    // bytes from the same reader, so a tag of unknown size cannot be skipped and ends the
    // decoding.
    for (size_t i = 1; i < numTags; ++i)
    {
        switch (tags[i])
        {
            case 'i':
            {
                int32_t value = 0;

                if (! in.readInt32 (value))
                    return {};

                message.addInt32 (value);
                break;
            }

            case 'f':
            {
                float value = 0.0f;

                if (! in.readFloat32 (value))
                    return {};

                message.addFloat32 (value);
                break;
            }

            case 's':
            {
                const char* text = nullptr;
                size_t length = 0;

                if (! in.readString (text, length) || ! juce::CharPointer_UTF8::isValidString (text, (int) length))
                    return {};

                message.addString (juce::String::fromUTF8 (text, (int) length));
                break;
            }

            case 'b':
            {
                juce::MemoryBlock blob;

                if (! in.readBlob (blob))
                    return {};

                message.addBlob (std::move (blob));
                break;
            }

            case 'r':
            {
                uint32_t value = 0;

                if (! in.readUInt32 (value))
                    return {};

                message.addColour (juce::OSCColour::fromInt32 (value));
                break;
            }

            default:
                return {};
        }
    }

    if (! in.atEnd())
        return {};

    return message;
}

std::optional<juce::OSCBundle> readBundle (ElementReader& in, int depth)
{
    const char* tag = nullptr;
    size_t tagLength = 0;
    uint64_t timeTag = 0;

    if (! in.readString (tag, tagLength) || std::strcmp (tag, "#bundle") != 0 || ! in.readUInt64 (timeTag))
        return {};

    juce::OSCBundle bundle { juce::OSCTimeTag (timeTag) };

    while (! in.atEnd())
    {
        int32_t elementSize = 0;

        if (! in.readInt32 (elementSize) || elementSize <= 0 || (size_t) elementSize > in.remaining())
            return {};

        // The element gets a reader of its own over exactly elementSize bytes, so this reader has
        // to step over them afterwards.
        auto element = readElement (in.current(), (size_t) elementSize, depth + 1);

        if (! element.has_value())
            return {};

        bundle.addElement (*element);
        in.skip ((size_t) elementSize);
    }

    return bundle;
}

std::optional<juce::OSCBundle::Element> readElement (const uint8_t* data, size_t size, int depth)
{
    // Comes first because data[0] is read below, which needs at least one byte.
    if (size == 0 || size % 4 != 0 || depth > maxBundleDepth)
        return {};

    ElementReader in (data, size);

    if (data[0] == '/')
    {
        if (auto message = readMessage (in))
            return juce::OSCBundle::Element (*message);
    }
    else if (data[0] == '#')
    {
        if (auto bundle = readBundle (in, depth))
            return juce::OSCBundle::Element (*bundle);
    }

    return {};
}
} // namespace

std::optional<juce::OSCBundle::Element> decodeOscPacket (const void* data, size_t size)
{
    if (data == nullptr)
        return {};

    // juce::OSCAddressPattern throws this error for text it does not accept; the caller gets an
    // empty result as for the other refusals.
    try
    {
        return readElement (static_cast<const uint8_t*> (data), size, 0);
    }
    catch (const juce::OSCFormatError&)
    {
        return {};
    }
}
