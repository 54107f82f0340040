/*
 * Passes tab changes on to change listeners unless the switch was asked for quietly, using a flag
 * that setCurrentTab sets and currentTabChanged reads.
 */
#include "MyJuceTabbedComponent.h"

MyJuceTabbedComponent::MyJuceTabbedComponent (juce::TabbedButtonBar::Orientation orientation)
    : juce::TabbedComponent (orientation)
{
    setTabTextColours (juce::Colour (0xff000000));
}

void MyJuceTabbedComponent::setTabTextColours (juce::Colour frontText)
{
    auto& look = getTabbedButtonBar().getLookAndFeel();
    look.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xff888888));
    look.setColour (juce::TabbedButtonBar::frontTextColourId, frontText);
}

void MyJuceTabbedComponent::setWhiteFrontText()
{
    setTabTextColours (juce::Colour (0xffffffff));
}

void MyJuceTabbedComponent::setCurrentTab (int index, bool broadcast)
{
    // JUCE reports no change for the tab already shown, so a quiet call would leave the flag false
    // and silence the user's next change.
    if (index == getCurrentTabIndex())
        return;

    broadcastNextChange = broadcast;
    setCurrentTabIndex (index, broadcast);
}

void MyJuceTabbedComponent::currentTabChanged (int, const juce::String&)
{
    if (broadcastNextChange)
        sendSynchronousChangeMessage();

    broadcastNextChange = true;
}
