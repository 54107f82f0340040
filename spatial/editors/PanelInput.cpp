/*
 * Turns text into numbers for the editor panels: one function parses a message's second token, the
 * other reads, steps and rewrites a label.
 */
#include "PanelInput.h"

#include "platform/KeyState.h"

bool PanelInput::readNumberAfterWord (const juce::String& message, int& number)
{
    const auto tokens = juce::StringArray::fromTokens (message, " ", "");

    // containsOnly holds for an empty string, so the empty token that a double space makes needs
    // its own test.
    if (tokens.size() < 2 || tokens[1].isEmpty() || ! tokens[1].containsOnly ("-0123456789"))
        return false;

    number = tokens[1].getIntValue();
    return true;
}

void PanelInput::stepField (MyJuceLabel& field)
{
    const auto step = KeyState::current().isCtrlDown() ? 0.01f : 0.1f;
    auto v = field.getText().getFloatValue();

    if (field.gestureCode == 1.0f)
        v += step;
    else if (field.gestureCode == -1.0f)
        v -= step;

    // The limit comes after the step: 0.95 stepped up by 0.1 shows 1.00.
    field.setText (juce::String (juce::jlimit (-1.0f, 1.0f, v), 2), juce::dontSendNotification);
}
