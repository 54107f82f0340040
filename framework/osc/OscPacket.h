#pragma once

#include <cstddef>
#include <optional>

#include <juce_osc/juce_osc.h>

/** Decodes one OSC 1.0 packet, a message or a bundle, from the bytes of a
    datagram.

    Reads nothing outside the given bytes. Refuses, with an empty result, a
    packet that is cut short, not padded to four bytes with zeros, longer than
    its content, carries an argument type other than i, f, s, b or r, holds a
    string that is not UTF-8 or an address pattern that is not printable
    ASCII, or nests bundles more than eight deep.
*/
std::optional<juce::OSCBundle::Element> decodeOscPacket (const void* data, size_t size);
