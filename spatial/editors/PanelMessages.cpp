/*
 * Splits a message at its spaces and reads the second token as an integer, leaving number
 * untouched on failure.
 */
#include "PanelMessages.h"

bool PanelMessages::readNumberAfterWord (const juce::String& message, int& number)
{
    const auto tokens = juce::StringArray::fromTokens (message, " ", "");

    if (tokens.size() < 2 || tokens[1].isEmpty() || ! tokens[1].containsOnly ("-0123456789"))
        return false;

    number = tokens[1].getIntValue();
    return true;
}
