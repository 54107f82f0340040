#pragma once

#include <memory>

#include <juce_core/juce_core.h>

/*  The reading and writing shared by the layout and trajectory documents.
    Documents come from outside (files, the clipboard, a host's session), so
    each is read through the framework's guarded reading (PlainXml): refused
    unread when it is longer than its cap, is not whole UTF-8, holds a
    DOCTYPE, or leaves the plain form that our writers give, in which no
    element nests deeper than any of ours does. Files and text share the
    room coordinates' form 2v − 1. Message thread; nothing here is for the
    audio thread.
*/
namespace SpatialXml
{
/** The cap of one layout or trajectory document. */
constexpr size_t maxDocumentBytes = 1 << 20;

/** Deeper nesting than this is refused before parsing. */
constexpr int maxDepth = 16;

/** The document element of the text; null when the text is longer than
    maxBytes (in UTF-8), is not whole UTF-8, holds a DOCTYPE, is not in the
    plain form (its tags, attributes, references and instructions as our
    writers give them, nested at most maxDepth deep) or does not parse. */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, size_t maxBytes = maxDocumentBytes);

/** parse of a file's text, the file refused unread when it is longer than maxBytes. */
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, size_t maxBytes = maxDocumentBytes);

/** The attribute as a number; fallback when it is missing, not finite, or
    of an exponent beyond any double's (more than five digits). */
double readNumber (const juce::XmlElement& element, const char* name, double fallback);

/** A room coordinate from its file form a: (a + 1)·0.5; 0.5 when the
    attribute is missing or the result is not a finite float. */
float readCoordinate (const juce::XmlElement& element, const char* name);

/** Writes a room coordinate v in its file form 2v − 1. */
void writeCoordinate (juce::XmlElement& element, const char* name, float v);
} // namespace SpatialXml
