#pragma once

#include <juce_core/juce_core.h>

/*  The action messages that the editor panels get from their views and
    lists: a first word naming the sender's news, then numbers ("Selected 3",
    "Drag 7"). Message thread. */
namespace PanelMessages
{
/** The whole number after the first word; false when there is none. */
bool readNumberAfterWord (const juce::String& message, int& number);
} // namespace PanelMessages
