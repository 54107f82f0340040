#pragma once

#include <juce_core/juce_core.h>

/** Whether an OSC address pattern matches an address, by the OSC 1.0 rules:
    ? any character, * any run of characters, [a-z] and [!a-z] character
    sets, {one,two} string sets, none of them crossing a '/'.

    The matching takes time in proportion to the lengths of the pattern and
    the address whatever the wildcards, so a hostile pattern cannot stall the
    caller. A pattern with an unterminated set matches nothing.
*/
bool oscPatternMatches (const juce::String& pattern, const juce::String& address);
