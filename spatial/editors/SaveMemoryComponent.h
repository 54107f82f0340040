#pragma once

#include "XmlChoicePanel.h"

/*  "Save current Trajectory" (kind 0) or "Save current Speaker Layout"
    (kind 1): the choice of a name and of the slot to store the current
    trajectory or layout in. The message shows once the name is not empty
    and a slot is chosen; a name emptied later leaves it and OK as they were.

    Message thread only.
*/
class SaveMemoryComponent : public XmlChoicePanel,
                            public juce::Label::Listener
{
public:
    explicit SaveMemoryComponent (int kind);

    /** The name entered; empty until one is. */
    juce::String getEnteredName() const { return name; }

    juce::Label nameLabel { "name label", "Name" };
    juce::Label nameEntry { "name entry", "Click and enter name" };

    void resized() override;
    void labelTextChanged (juce::Label* label) override;

protected:
    void slotChosen() override;

private:
    void composeMessage();

    juce::String name;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveMemoryComponent)
};
