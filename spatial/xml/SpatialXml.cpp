#include "SpatialXml.h"

#include <cmath>
#include <cstring>

namespace
{
/** The deepest nesting of elements in the text, counted without parsing:
    comments, CDATA, declarations and processing instructions are skipped,
    quoted attribute values inside a tag are passed over. Stops counting once
    the limit is passed. A processing instruction inside an element counts
    as beyond the limit: the parser, meeting text after one, reads it again
    for ever. */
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
        {
            if (depth > 0)
                return limit + 1;

            i = skipPast (i + 2, "?>");
        }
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

/** What a reference may name: any Unicode scalar value but NUL (the writer
    itself refers to control characters). */
bool isReferableCharacter (uint32_t c) noexcept
{
    return c >= 1 && c <= 0x10ffff && ! (c >= 0xd800 && c <= 0xdfff);
}

bool characterReferencesAreCharacters (const char* text, size_t length)
{
    for (size_t i = 0; i + 1 < length; ++i)
    {
        if (text[i] != '&' || text[i + 1] != '#')
            continue;

        auto j = i + 2;
        const auto hex = j < length && (text[j] == 'x' || text[j] == 'X');
        j += hex ? 1 : 0;

        uint32_t value = 0;
        size_t digits = 0;

        for (; j < length && text[j] != ';'; ++j, ++digits)
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[j])
                                   : (text[j] >= '0' && text[j] <= '9' ? text[j] - '0' : -1);

            if (digit < 0 || digits == 7)
                return false;

            value = value * (hex ? 16u : 10u) + (uint32_t) digit;
        }

        if (j == length || digits == 0 || ! isReferableCharacter (value))
            return false;

        i = j;
    }

    return true;
}
/** False for a number whose exponent has more than five digits (leading
    zeros aside): no double holds it, and the parser's count of its digits
    overflows. */
bool hasReadableExponent (const juce::String& number)
{
    auto t = number.getCharPointer().findEndOfWhitespace();

    if (*t == '-' || *t == '+')
        ++t;

    while (t.isDigit() || *t == '.')
        ++t;

    if (*t != 'e' && *t != 'E')
        return true;

    ++t;

    if (*t == '-' || *t == '+')
        ++t;

    while (*t == '0')
        ++t;

    int digits = 0;

    while (t.isDigit() && digits <= 5)
    {
        ++t;
        ++digits;
    }

    return digits <= 5;
}
} // namespace

namespace SpatialXml
{
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, size_t maxBytes)
{
    // The bytes held, not the count of a re-encoding: a file's text is taken
    // as it is, UTF-8 or not.
    const auto* raw = text.toRawUTF8();
    const auto bytes = std::strlen (raw);

    if (bytes > maxBytes || text.containsIgnoreCase ("<!DOCTYPE"))
        return nullptr;

    // What is no UTF-8, or no character, would reach names that then write
    // as other text.
    if (! juce::CharPointer_UTF8::isValidString (raw, (int) bytes) || ! characterReferencesAreCharacters (raw, bytes))
        return nullptr;

    if (nestingDepth (raw, bytes, maxDepth) > maxDepth)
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
    if (! element.hasAttribute (name) || ! hasReadableExponent (element.getStringAttribute (name)))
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
