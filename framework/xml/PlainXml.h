#pragma once

#include <memory>

#include <juce_core/juce_core.h>

/*  The reading of XML documents that come from outside (files, the
    clipboard, a host's session, a settings file). JUCE's parser goes on past
    a fault in its own way: meeting text after a processing instruction
    inside an element it reads it again for ever, it recurses once per level
    of nesting, and a DOCTYPE's entities could expand without bound. So it
    is given only a document in the plain form that JUCE's writer gives:
    anything else is refused unread. Message thread; nothing here is for the
    audio thread.
*/
namespace PlainXml
{
/** Whether the parser may be given the text: at most maxBytes in UTF-8,
    whole UTF-8, without a DOCTYPE, its tags, attributes, references and
    instructions as the writer gives them, and nested at most maxDepth deep. */
bool isReadable (const juce::String& text, size_t maxBytes, int maxDepth);

/** The document element of a readable text; null for any other, or when it
    does not parse. */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, size_t maxBytes, int maxDepth);
} // namespace PlainXml
