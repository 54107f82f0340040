#include "PlainXml.h"

#include <cstring>

namespace
{
/** What the parser may be given: a document in the plain form that the
    writers give, checked before parsing without building anything. The
    parser goes on past a fault, and from where it stopped reads what
    follows its own way (an attribute without its value can turn the rest
    into text), so a count of its nesting is sure only while the text keeps
    to the form; anything else is refused. The form:

    - before the document element, white space, comments and processing
      instructions (the declaration); after it, anything (not read);
    - tags of ASCII names, attributes name = 'value' or "value";
    - in text and values, references only to the five named entities and to
      characters (a NUL, a surrogate, a value beyond Unicode or digits cut
      short would become whatever the digits sum to);
    - comments and CDATA closed; no other declaration;
    - no processing instruction inside an element (the parser, meeting text
      after one, reads it again for ever);
    - elements nested at most maxDepth deep (the parser recurses once per
      level). */
class PlainDocument
{
public:
    PlainDocument (const char* textToCheck, size_t numBytes) : text (textToCheck), length (numBytes) {}

    bool check (int maxDepth)
    {
        int depth = 0;

        while (i < length)
        {
            if (depth == 0 && isSpace (text[i]))
            {
                ++i;
                continue;
            }

            if (text[i] == '&')
            {
                if (depth == 0 || ! skipReference())
                    return false;

                continue;
            }

            if (text[i] != '<')
            {
                if (depth == 0)
                    return false;

                ++i;
                continue;
            }

            if (startsWith ("<!--"))
            {
                if (! skipPast (4, "-->"))
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (depth == 0 || ! skipPast (9, "]]>"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                if (depth > 0 || ! skipPast (2, "?>"))
                    return false;
            }
            else if (startsWith ("</"))
            {
                if (depth == 0 || ! skipPast (2, ">"))
                    return false;

                // The document element closed: the parser reads no further.
                if (--depth == 0)
                    return true;
            }
            else
            {
                bool opens = false;

                if (! skipStartTag (opens))
                    return false;

                // An empty element is a level of its own too.
                if (depth + 1 > maxDepth)
                    return false;

                if (opens)
                    ++depth;
                else if (depth == 0)
                    return true;
            }
        }

        // The document element never closed.
        return false;
    }

private:
    static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';
    }

    static bool isReferable (uint32_t c) noexcept
    {
        return c >= 1 && c <= 0x10ffff && ! (c >= 0xd800 && c <= 0xdfff);
    }

    bool startsWith (const char* prefix) const noexcept
    {
        const auto n = std::strlen (prefix);
        return i + n <= length && std::memcmp (text + i, prefix, n) == 0;
    }

    bool startsWithIgnoringCase (const char* prefix) const noexcept
    {
        const auto n = std::strlen (prefix);

        if (i + n > length)
            return false;

        for (size_t k = 0; k < n; ++k)
            if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) text[i + k]) != (juce::juce_wchar) prefix[k])
                return false;

        return true;
    }

    /** Past the end mark that follows the opening of `from` bytes; false when there is none. */
    bool skipPast (size_t from, const char* end) noexcept
    {
        const auto endLength = std::strlen (end);

        for (auto j = i + from; j + endLength <= length; ++j)
        {
            if (std::memcmp (text + j, end, endLength) == 0)
            {
                i = j + endLength;
                return true;
            }
        }

        return false;
    }

    void skipSpace() noexcept
    {
        while (i < length && isSpace (text[i]))
            ++i;
    }

    bool skipName() noexcept
    {
        const auto start = i;

        while (i < length && isNameChar (text[i]))
            ++i;

        return i > start;
    }

    /** At '&': past a whole reference to a named entity or a character. */
    bool skipReference() noexcept
    {
        // The parser takes these in any case.
        for (const auto* named : { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" })
        {
            const auto n = std::strlen (named);

            if (startsWithIgnoringCase (named))
            {
                i += n;
                return true;
            }
        }

        if (! startsWith ("&#"))
            return false;

        i += 2;
        const auto hex = i < length && (text[i] == 'x' || text[i] == 'X');
        i += hex ? 1 : 0;

        uint32_t value = 0;
        int digits = 0;

        for (; i < length && text[i] != ';'; ++i, ++digits)
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[i])
                                   : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);

            if (digit < 0 || digits == 7)
                return false;

            value = value * (hex ? 16u : 10u) + (uint32_t) digit;
        }

        if (i == length || digits == 0 || ! isReferable (value))
            return false;

        ++i;
        return true;
    }

    /** At '<' of a start tag: past its '>' or "/>"; opens tells which. */
    bool skipStartTag (bool& opens) noexcept
    {
        ++i;

        if (! skipName())
            return false;

        for (;;)
        {
            skipSpace();

            if (startsWith ("/>"))
            {
                i += 2;
                opens = false;
                return true;
            }

            if (i < length && text[i] == '>')
            {
                ++i;
                opens = true;
                return true;
            }

            if (! skipName())
                return false;

            skipSpace();

            if (i == length || text[i] != '=')
                return false;

            ++i;
            skipSpace();

            if (i == length || (text[i] != '"' && text[i] != '\''))
                return false;

            const auto quote = text[i++];

            while (i < length && text[i] != quote)
            {
                if (text[i] == '&')
                {
                    if (! skipReference())
                        return false;
                }
                else
                {
                    ++i;
                }
            }

            if (i == length)
                return false;

            ++i;
        }
    }

    const char* text;
    size_t length;
    size_t i = 0;
};
} // namespace

namespace PlainXml
{
bool isReadable (const juce::String& text, size_t maxBytes, int maxDepth)
{
    // The bytes held, not the count of a re-encoding: a file's text is taken
    // as it is, UTF-8 or not.
    const auto* raw = text.toRawUTF8();
    const auto bytes = std::strlen (raw);

    if (bytes > maxBytes || text.containsIgnoreCase ("<!DOCTYPE"))
        return false;

    // What is no UTF-8 would reach names that then write as other text.
    return juce::CharPointer_UTF8::isValidString (raw, (int) bytes) && PlainDocument (raw, bytes).check (maxDepth);
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, size_t maxBytes, int maxDepth)
{
    if (! isReadable (text, maxBytes, maxDepth))
        return nullptr;

    juce::XmlDocument document (text);
    return document.getDocumentElement();
}
} // namespace PlainXml
