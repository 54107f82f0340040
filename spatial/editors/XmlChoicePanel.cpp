/*
 * Builds the widgets of a slot-choosing panel and runs it in a modal window that it owns. A menu
 * change stores slot and slotText and calls slotChosen; the derived class composes its text and
 * hands it to setMessage, which reveals OK once the choice is complete. OK or Cancel ends the
 * modal state, and the result reaches the function given to showDialog. The file panel adds a
 * chooser whose result goes through fileChosen, where the derived class can adjust or refuse it.
 */
#include "XmlChoicePanel.h"

#include "EditorPrompts.h"
#include "dialogs/DialogStyle.h"
#include "gui/SharedFont.h"

XmlChoicePanel::XmlChoicePanel (const juce::String& titleForKind, int initialSlot)
    : slot (initialSlot),
      title (titleForKind)
{
    slotMenu.setTooltip ("type of interpolation curve");
    slotMenu.setFont (SharedFont::makeFont (12.0f, true));
    slotMenu.setJustificationType (juce::Justification::centredBottom);
    slotMenu.setTextColour (juce::Colour (0xffffd79d));
    slotMenu.addChangeListener (this);

    styleLabel (slotLabel);
    styleLabel (messageLabel);
    messageLabel.setFont (SharedFont::makeFont (14.0f, false));
    messageLabel.setJustificationType (juce::Justification::centred);

    setUpButton (okButton, "OK");
    setUpButton (cancelButton, "Cancel");
    setSize (panelWidth, panelHeight);
}

XmlChoicePanel::~XmlChoicePanel()
{
    // The window has this panel as content it doesn't own, so it goes first, while the panel's
    // widgets still exist.
    dialogWindow.reset();
}

void XmlChoicePanel::styleLabel (juce::Label& label)
{
    DialogStyle::styleLabel (label, 12.0f);
}

void XmlChoicePanel::setUpButton (MyJuceSimpleTextButton& button, const juce::String& text)
{
    DialogStyle::setUpButton (button, text, text, false);
    button.setTooltip ("interpolation time memory recall");
    button.addListener (this);
}

void XmlChoicePanel::setSlotNames (const juce::StringArray& names)
{
    juce::StringArray items;

    for (int i = 0; i < names.size(); ++i)
        items.add (juce::String (i + 1) + " - " + names[i]);

    slotMenu.setItems (items);
    // Only the menu's display moves to the last item. slot and slotText are set by
    // changeListenerCallback, so the item shown here does not count as picked.
    slotMenu.setValue ((float) (items.size() - 1), true);

    // disabledSlots takes effect here, on the items just set, so it must have its value before
    // setSlotNames is called.
    for (int i = 0; i < disabledSlots; ++i)
        slotMenu.setItemEnabled (i, false);
}

void XmlChoicePanel::setMessage (const juce::String& composed, bool complete)
{
    // Kept even when incomplete, so it can differ from the label: with slot 2 picked and the name
    // emptied, it reads Save "" in slot #3 while the label keeps the earlier text.
    message = composed;

    if (! complete)
        return;

    messageLabel.setText (message, juce::dontSendNotification);
    okButton.setVisible (true);
}

void XmlChoicePanel::showDialog (juce::Component* centreOn, std::function<void (bool)> onClosed)
{
    // The old window must let go of the panel before the new one takes it. The assignment alone
    // would build the new window first and destroy the old one afterwards.
    dialogWindow.reset();
    dialogWindow = PanelDialog::forPanel (title, *this, centreOn);
    dialogWindow->runModalFor (*this, std::move (onClosed));
}

void XmlChoicePanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &slotMenu)
        return;

    // Both fields are set before slotChosen, because the overrides compose their message from
    // them.
    slot = slotMenu.getSelectedIndex();
    slotText = slotMenu.getSelectedText();
    slotChosen();
}

void XmlChoicePanel::buttonClicked (juce::Button* button)
{
    const auto press = DialogStyle::isPress (*button);

    if (button == &okButton || button == &cancelButton)
    {
        // The results 1 and 0 become true and false in runModalFor. In a panel shown without
        // showDialog there is no window, and the click does nothing.
        if (! press && dialogWindow != nullptr)
            dialogWindow->exitModalState (button == &okButton ? 1 : 0);
    }
    else if (press)
    {
        buttonPressed (*button);
    }
}

void XmlChoicePanel::addChildren (std::initializer_list<juce::Component*> children)
{
    for (auto* child : children)
        addAndMakeVisible (child);

    // The loop makes each child visible, OK included, so the hiding has to follow it.
    okButton.setVisible (false);
}

juce::String textForKind (int kind, const char* trajectoryText, const char* layoutText)
{
    return kind == XmlChoicePanel::trajectoryKind ? trajectoryText : (kind == XmlChoicePanel::layoutKind ? layoutText : "");
}

//==============================================================================
XmlFilePanel::XmlFilePanel (const juce::String& titleForKind, const juce::String& chooserPrompt, bool saving, bool fileRowFirst)
    : XmlChoicePanel (titleForKind, 0),
      prompt (chooserPrompt),
      savesFile (saving),
      fileFirst (fileRowFirst)
{
    styleLabel (fileLabel);
    setUpButton (browseButton, "Browse Files");
    addChildren ({ &slotMenu, &fileLabel, &slotLabel, &messageLabel, &browseButton, &okButton, &cancelButton });
    // The layout depends on fileFirst, which was not yet initialised when the base constructor set
    // the size.
    resized();
}

void XmlFilePanel::resized()
{
    // The row on top takes the menu of the export panel a little higher and taller.
    const auto fileY = fileFirst ? 10 : 30;
    fileLabel.setBounds (15, fileY, 63, 14);
    browseButton.setBounds (80, fileY, 150, 14);
    slotLabel.setBounds (15, fileFirst ? 30 : 10, 63, 14);
    // Below the slot row, the file row starts at 30, which clears the taller menu's span from 9 to
    // 25.
    slotMenu.setBounds (fileFirst ? juce::Rectangle<int> (80, 30, 150, 14) : juce::Rectangle<int> (80, 9, 150, 16));
    messageLabel.setBounds (0, 50, getWidth(), 14);
    cancelButton.setBounds (20, 70, 70, 14);
    okButton.setBounds (160, 70, 70, 14);
}

void XmlFilePanel::buttonPressed (juce::Button& button)
{
    if (&button != &browseButton)
        return;

    EditorPrompts::chooseFileFor (*this, EditorPrompts::startingAt (file, prompt, "*.xml", savesFile), [this] (const juce::File& chosen)
                                  {
        // A refused file leaves the button with its earlier text.
        if (! fileChosen (chosen))
            return;

        // The name comes from file, not chosen, because fileChosen may have changed it: the export
        // panel turns "ring" into "ring.xml". An override that returns true must therefore have
        // set file.
        const auto name = file.getFileName();
        browseButton.setup (name, name, false, true);
        browseButton.repaint(); });
}
