#pragma once

#include "gui/MyJuceLabel.h"

/*  What the editor panels read from their children: the numbers in the
    action messages of their views and lists ("Selected 3", "Drag 7"), and
    the steps of their coordinate fields' drag gestures. Message thread. */
namespace PanelInput
{
/** The whole number after the first word; false when there is none. */
bool readNumberAfterWord (const juce::String& message, int& number);

/** A coordinate field's drag gesture: its value in −1..1 steps up for the
    gesture code +1 and down for −1, by 0.01 with Ctrl held and 0.1
    without; any other code leaves it. The field shows the value held to
    −1..1 with two decimals, without notification. */
void stepField (MyJuceLabel& field);
} // namespace PanelInput
