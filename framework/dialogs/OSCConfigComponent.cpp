/*
 * Edits the settings of an OSC endpoint in a small panel. Showing the panel takes a snapshot and
 * loads the endpoint's state into the fields; from then on each edit goes to the endpoint at once.
 * OK applies the fields once more and announces the endpoint, while Cancel puts the snapshot back.
 * Hiding the panel alone does neither, as visibilityChanged acts only on showing.
 */
#include "OSCConfigComponent.h"

#include "../effect/MyEffect.h"
#include "../gui/MyEditor.h"
#include "DialogStyle.h"

OSCConfigComponent::OSCConfigComponent (MyEditor* ownerEditor)
    : editor (ownerEditor),
      endpoint (ownerEditor->getEffect())
{
    for (auto* label : { &localCaption, &localAddressCaption, &localPortCaption, &remoteCaption, &remoteAddressCaption, &remotePortCaption })
    {
        DialogStyle::styleLabel (*label, 12.0f);
        addAndMakeVisible (*label);
    }

    DialogStyle::styleLabel (localAddressMenu, 12.0f);
    DialogStyle::styleField (localAddressMenu);
    localAddressMenu.addChangeListener (this);
    addAndMakeVisible (localAddressMenu);

    for (auto* field : { &localPortField, &remoteAddressField, &remotePortField })
    {
        DialogStyle::styleLabel (*field, 12.0f);
        DialogStyle::styleField (*field);
        // Must follow styleLabel, which switches editing off. The last false means that a field
        // losing the focus keeps its new text instead of discarding it.
        field->setEditable (true, true, false);
        field->addListener (this);
        addAndMakeVisible (*field);
    }

    DialogStyle::setUpButton (okButton, "OK", "OK", false);
    DialogStyle::setUpButton (cancelButton, "Cancel", "Cancel", false);
    DialogStyle::setUpButton (onOffButton, "Off", "On", true);

    for (auto* button : { &okButton, &cancelButton, &onOffButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    setSize (274, 50);
}

OSCConfigComponent::~OSCConfigComponent()
{
    localAddressMenu.removeChangeListener (this);
}

//==============================================================================
void OSCConfigComponent::saveSettings()
{
    saved = endpoint.takeSnapshot();
}

void OSCConfigComponent::visibilityChanged()
{
    if (! isVisible())
        return;

    // Taken before anything can be edited, as this is the state that Cancel returns to.
    saveSettings();

    endpoint.refreshLocalAddresses();
    addresses = endpoint.getLocalAddresses();
    localAddressMenu.clearItems();
    // The same list fills the menu and is searched in updateDisplay, so an index in one is valid
    // in the other. It must be filled before updateDisplay selects an entry.
    localAddressMenu.setItems (addresses);
    updateDisplay();
}

void OSCConfigComponent::updateDisplay()
{
    // Filling the fields sends no notification; otherwise labelTextChanged would write the values
    // straight back and reopen the port.
    localPortField.setText (juce::String (endpoint.getLocalPort()), juce::dontSendNotification);
    remotePortField.setText (juce::String (endpoint.getRemotePort()), juce::dontSendNotification);
    remoteAddressField.setText (endpoint.getRemoteAddress(), juce::dontSendNotification);

    // An address missing from the list gives the index -1.
    localAddressMenu.setValue ((float) addresses.indexOf (endpoint.getLocalAddress()), true);

    enabled = endpoint.isEnabled();
    setFieldsEnabled (enabled);
    onOffButton.setToggleState (enabled, juce::dontSendNotification);
}

void OSCConfigComponent::setFieldsEnabled (bool on)
{
    // The three buttons are left out, so the endpoint can be switched on again and the panel
    // closed while the fields are disabled.
    for (juce::Component* c : { (juce::Component*) &localPortField, (juce::Component*) &remotePortField, (juce::Component*) &remoteAddressField, (juce::Component*) &localAddressMenu })
        c->setEnabled (on);
}

//==============================================================================
void OSCConfigComponent::labelTextChanged (juce::Label* label)
{
    if (label == &localPortField)
    {
        // getIntValue reads the leading digits: "9000x" gives 9000, and text without any gives 0.
        endpoint.openLocalPort (localPortField.getText().getIntValue());

        // The port may have been taken: show the one found instead.
        localPortField.setText (juce::String (endpoint.getLocalPort()), juce::dontSendNotification);
    }
    else if (label == &remoteAddressField)
    {
        endpoint.setRemoteAddress (remoteAddressField.getText());
    }
    else if (label == &remotePortField)
    {
        endpoint.setRemotePort (remotePortField.getText().getIntValue());
    }
}

void OSCConfigComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A disabled menu reports a click too; it chooses nothing.
    if (source == &localAddressMenu && localAddressMenu.isEnabled())
        endpoint.setLocalAddress (localAddressMenu.getSelectedText());
}

void OSCConfigComponent::buttonClicked (juce::Button* button)
{
    if (button == &onOffButton)
    {
        // Reads the button's state instead of flipping the flag, so a second call for the same
        // click yields the same value.
        enabled = onOffButton.getToggleState();
        setFieldsEnabled (enabled);
        endpoint.setEnabled (enabled);
        // Shows what the endpoint reports after the switch, so the button falls back to "Off" if
        // it did not turn on.
        updateDisplay();
    }
    else if (button == &okButton && DialogStyle::isPress (*button))
    {
        confirm();
    }
    else if (button == &cancelButton && DialogStyle::isPress (*button))
    {
        cancel();
    }
}

void OSCConfigComponent::confirm()
{
    // Hiding takes no new snapshot and reloads no field, so the texts read below are still the
    // user's.
    setVisible (false);

    // Has to come before openLocalPort below, which binds with this address.
    endpoint.setLocalAddress (localAddressMenu.getSelectedText());

    // Unchanged fields leave the replies where a controller asked for them.
    if (remoteAddressField.getText().trim() != endpoint.getRemoteAddress())
        endpoint.setRemoteAddress (remoteAddressField.getText());

    if (remotePortField.getText().getIntValue() != endpoint.getRemotePort())
        endpoint.setRemotePort (remotePortField.getText().getIntValue());

    if (enabled)
    {
        // The on/off button has switched the endpoint already, unless
        // something else switched it since.
        if (! endpoint.isEnabled())
            endpoint.setEnabled (true);

        // Binds anew, so that a newly chosen local address takes effect.
        endpoint.openLocalPort (localPortField.getText().getIntValue());
    }
    else
    {
        endpoint.setEnabled (false);
    }

    // Comes last, when addresses, ports and the on/off state are settled; it is called in both
    // cases.
    endpoint.sendAlive();
}

void OSCConfigComponent::cancel()
{
    setVisible (false);
    // The snapshot still holds the state from when the panel was shown, so edits already passed to
    // the endpoint are undone too.
    endpoint.restoreSnapshot (saved);
}

//==============================================================================
void OSCConfigComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (DialogStyle::panelFill));
}

void OSCConfigComponent::resized()
{
    localCaption.setBounds (0, 5, 40, 8);
    localAddressMenu.setBounds (64, 3, 94, 12);
    localAddressCaption.setBounds (40, 5, 24, 8);
    localPortCaption.setBounds (168, 5, 40, 8);
    localPortField.setBounds (208, 3, 56, 12);
    remoteCaption.setBounds (0, 21, 46, 8);
    remoteAddressField.setBounds (64, 19, 94, 12);
    remoteAddressCaption.setBounds (40, 21, 24, 8);
    remotePortCaption.setBounds (168, 21, 40, 8);
    remotePortField.setBounds (208, 19, 56, 12);
    // The bottom row ends at y = 49, one pixel above the panel's lower edge, so a taller row needs
    // a larger setSize in the constructor.
    okButton.setBounds (64, 36, 94, 13);
    cancelButton.setBounds (171, 36, 94, 13);
    onOffButton.setBounds (7, 36, 48, 13);
}
