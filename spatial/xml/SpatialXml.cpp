#include "SpatialXml.h"

#include <cmath>

#include "xml/PlainXml.h"

namespace
{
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
    return PlainXml::parse (text, maxBytes, maxDepth);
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
