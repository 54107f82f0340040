#include "SpatialXml.h"

#include <cmath>
#include <cstring>

namespace
{
/** The deepest nesting of elements in the text, counted without parsing:
    comments, CDATA, declarations and processing instructions are skipped,
    quoted attribute values inside a tag are passed over. Stops counting once
    the limit is passed. */
int nestingDepth (const char* text, size_t length, int limit)
{
    auto skipPast = [&] (size_t from, const char* end)
    {
        const auto endLength = std::strlen (end);

        for (auto i = from; i + endLength <= length; ++i)
            if (std::memcmp (text + i, end, endLength) == 0)
                return i + endLength;

        return length;
    };

    auto startsWith = [&] (size_t i, const char* prefix)
    {
        const auto n = std::strlen (prefix);
        return i + n <= length && std::memcmp (text + i, prefix, n) == 0;
    };

    int depth = 0, deepest = 0;
    size_t i = 0;

    while (i < length)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (startsWith (i, "<!--"))
            i = skipPast (i + 4, "-->");
        else if (startsWith (i, "<![CDATA["))
            i = skipPast (i + 9, "]]>");
        else if (startsWith (i, "<?"))
            i = skipPast (i + 2, "?>");
        else if (startsWith (i, "<!"))
            i = skipPast (i + 2, ">");
        else if (startsWith (i, "</"))
        {
            depth = std::max (0, depth - 1);
            i = skipPast (i + 2, ">");
        }
        else
        {
            deepest = std::max (deepest, ++depth);

            if (deepest > limit)
                return deepest;

            // The rest of the start tag, its quoted values passed over.
            char quote = 0;
            auto selfClosing = false;

            for (++i; i < length; ++i)
            {
                const auto c = text[i];

                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                {
                    selfClosing = text[i - 1] == '/';
                    ++i;
                    break;
                }
            }

            if (selfClosing)
                --depth;
        }
    }

    return deepest;
}
} // namespace

namespace SpatialXml
{
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, size_t maxBytes)
{
    const auto bytes = text.getNumBytesAsUTF8();

    if (bytes > maxBytes || text.containsIgnoreCase ("<!DOCTYPE"))
        return nullptr;

    if (nestingDepth (text.toRawUTF8(), bytes, maxDepth) > maxDepth)
        return nullptr;

    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, size_t maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > (juce::int64) maxBytes)
        return nullptr;

    juce::FileInputStream input (file);

    if (! input.openedOk())
        return nullptr;

    // Read no more than one byte past the cap, whatever the file has grown to.
    juce::MemoryBlock bytes;
    input.readIntoMemoryBlock (bytes, (ssize_t) maxBytes + 1);

    if (bytes.getSize() > maxBytes)
        return nullptr;

    juce::MemoryInputStream text (bytes, false);
    return parse (text.readEntireStreamAsString(), maxBytes);
}

double readNumber (const juce::XmlElement& element, const char* name, double fallback)
{
    if (! element.hasAttribute (name))
        return fallback;

    const auto value = element.getDoubleAttribute (name, fallback);
    return std::isfinite (value) ? value : fallback;
}

float readCoordinate (const juce::XmlElement& element, const char* name)
{
    const auto v = (float) ((readNumber (element, name, 0.0) + 1.0) * 0.5);
    return std::isfinite (v) ? v : 0.5f;
}

void writeCoordinate (juce::XmlElement& element, const char* name, float v)
{
    element.setAttribute (name, 2.0 * (double) v - 1.0);
}
} // namespace SpatialXml
