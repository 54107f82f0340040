/*
 * Runs the buffer-based value writers on a local array and returns the result as a string, and
 * reads switch texts back.
 */
#include "ValueTexts.h"

#include "ValueHelpers.h"

namespace
{
constexpr size_t textSize = 64;
}

juce::String valueTextOf (void (*writer) (float, char*, size_t), float x)
{
    char text[textSize];
    writer (x, text, sizeof (text));
    return text;
}

juce::String formattedValueText (const char* format, float v)
{
    char text[textSize];
    formatFloat (text, sizeof (text), format, v);
    return text;
}

float switchValueFromText (const juce::String& text, float current)
{
    // Trimming makes " On " match; an empty or unknown word falls through to current.
    const auto word = text.trim();

    if (word.equalsIgnoreCase ("on"))
        return 1.0f;

    if (word.equalsIgnoreCase ("off"))
        return 0.0f;

    return current;
}
