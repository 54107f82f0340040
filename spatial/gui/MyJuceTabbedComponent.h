#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A tabbed component that tells its change listeners about every tab
    change the user makes, at once, while its owner can switch tabs without
    being told. Message thread only.
*/
class MyJuceTabbedComponent : public juce::TabbedComponent,
                              public juce::ChangeBroadcaster
{
public:
    /** Also sets the tab texts, grey and the front one black, in the look and
        feel of the tab bar: every component sharing that look takes them. */
    explicit MyJuceTabbedComponent (juce::TabbedButtonBar::Orientation orientation);

    /** Shows the tab, telling the listeners only when broadcast is set; the
        tab already shown changes nothing. */
    void setCurrentTab (int index, bool broadcast);

    /** The front tab's text white, the others grey. */
    void setWhiteFrontText();

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

    /** Whether the next tab change is told; true except between a quiet
        setCurrentTab and the change it makes. */
    bool broadcastNextChange = true;

private:
    void setTabTextColours (juce::Colour frontText);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyJuceTabbedComponent)
};
