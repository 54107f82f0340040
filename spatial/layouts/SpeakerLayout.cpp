/*
 * Reads and writes the fixed name field of a raw speaker record, bounded by the field's size both
 * ways.
 */
#include "SpeakerLayout.h"

#include <cstring>

juce::String Speaker::getName() const
{
    size_t length = 0;

    while (length < (size_t) nameBytes && name[length] != 0)
        ++length;

    return juce::String::fromUTF8 (name, (int) length);
}

void Speaker::setName (const juce::String& newName, int maxBytes)
{
    std::memset (name, 0, sizeof (name));

    const auto* text = newName.toRawUTF8();
    // At most 31 bytes are copied, so the last zero from the memset stays as the terminator.
    auto length = std::min (std::strlen (text), (size_t) juce::jlimit (0, nameBytes - 1, maxBytes));

    // Back off over continuation bytes so that no character is cut in two.
    if (length < std::strlen (text))
        while (length > 0 && (((unsigned char) text[length]) & 0xc0) == 0x80)
            --length;

    std::memcpy (name, text, length);
}
