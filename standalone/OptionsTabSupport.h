#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Adds a child of an options tab at its place, with its component name and tooltip. */
inline void addOption (juce::Component& tab, juce::Component& child, const juce::String& name, juce::Rectangle<int> bounds, const juce::String& tooltip = {})
{
    child.setName (name);
    child.setBounds (bounds);

    if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&child))
        client->setTooltip (tooltip);

    tab.addAndMakeVisible (child);
}

/** Puts toggles in one radio group, the first one on. */
inline void makeRadioGroup (int groupId, std::initializer_list<juce::ToggleButton*> toggles)
{
    for (auto* toggle : toggles)
        toggle->setRadioGroupId (groupId, juce::dontSendNotification);

    (*toggles.begin())->setToggleState (true, juce::dontSendNotification);
}
