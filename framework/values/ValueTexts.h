#pragma once

#include <juce_core/juce_core.h>

/*  The value texts of the effects' parameter tables as juce::String, for the
    host, the editor and OSC. They allocate: never on the audio thread.
*/

/** The text that a value writer of ValueHelpers.h gives for x (at most 63 bytes). */
juce::String valueTextOf (void (*writer) (float, char*, size_t), float x);

/** formatFloat of v with a format that takes one floating-point value. */
juce::String formattedValueText (const char* format, float v);

/** A switch's text read back: "on" is 1 and "off" is 0, in any case and with
    blanks around; any other text leaves the value as it is. */
float switchValueFromText (const juce::String& text, float current);
