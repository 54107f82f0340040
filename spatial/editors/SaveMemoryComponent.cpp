/*
 * Joins a typed name and a slot picked in the base class's menu into one message. Both callbacks
 * end in composeMessage, so the two may come in either order.
 */
#include "SaveMemoryComponent.h"

// The initial slot of -1 keeps the choice incomplete until the menu reports a pick; a start at 0
// would let a name alone reveal OK.
SaveMemoryComponent::SaveMemoryComponent (int kind)
    : XmlChoicePanel (textForKind (kind, "Save current Trajectory", "Save current Speaker Layout"), -1)
{
    styleLabel (nameLabel);
    styleLabel (nameEntry);
    nameEntry.setJustificationType (juce::Justification::centred);
    nameEntry.setEditable (true, false, false);
    nameEntry.addListener (this);

    addChildren ({ &slotMenu, &nameLabel, &nameEntry, &slotLabel, &messageLabel, &okButton, &cancelButton });
    // The base constructor's setSize could not reach this class's override, so the first layout is
    // done here.
    resized();
}

void SaveMemoryComponent::resized()
{
    nameLabel.setBounds (15, 10, 63, 14);
    nameEntry.setBounds (80, 9, 150, 16);
    slotLabel.setBounds (15, 28, 63, 14);
    slotMenu.setBounds (80, 28, 150, 16);
    messageLabel.setBounds (0, 48, getWidth(), 14);
    cancelButton.setBounds (20, 70, 70, 14);
    okButton.setBounds (160, 70, 70, 14);
}

void SaveMemoryComponent::composeMessage()
{
    setMessage ("Save \"" + name + "\" in slot #" + juce::String (slot + 1), name.isNotEmpty() && slot >= 0);
}

void SaveMemoryComponent::labelTextChanged (juce::Label* label)
{
    if (label != &nameEntry)
        return;

    name = nameEntry.getText();
    composeMessage();
}

void SaveMemoryComponent::slotChosen()
{
    composeMessage();
}
