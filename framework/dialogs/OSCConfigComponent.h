#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "../gui/MyJucePopup.h"
#include "../gui/MyJuceSimpleTextButton.h"
#include "../osc/CodecOSC.h"

class MyEditor;

/** The panel in which the user sets up the OSC endpoint of an effect
    instance: the local address and port it listens on, the controller's
    address and port, and whether OSC is on.

    The effect's main component creates it hidden and shows it at the bottom
    centre of the editor. Showing it saves the endpoint's settings and fills
    the panel. Every edit goes to the endpoint at once; OK hides the panel
    and announces the instance to the controller, Cancel hides it and puts
    the saved settings back. The remote address typed here is the one whose
    requests alone the endpoint serves; empty serves any sender.

    Message thread only.
*/
class OSCConfigComponent : public juce::Component,
                           public juce::ActionBroadcaster,
                           public juce::ChangeListener,
                           public juce::Label::Listener,
                           public juce::Button::Listener
{
public:
    explicit OSCConfigComponent (MyEditor* editor);
    ~OSCConfigComponent() override;

    /** Fills the fields, the menu and the on/off button from the endpoint. */
    void updateDisplay();

    MyEditor* getEditor() const noexcept { return editor; }

    /** Saves the endpoint's settings for Cancel; showing the panel does it. */
    void saveSettings();

    //==============================================================================
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

    //==============================================================================
    juce::Label localCaption { "local caption", "Local" };
    MyJucePopup localAddressMenu { "local address", {} };
    juce::Label localAddressCaption { "local address caption", "IP :" };
    juce::Label localPortCaption { "local port caption", "Port :" };
    juce::Label localPortField { "local port", {} };
    juce::Label remoteCaption { "remote caption", "Remote" };
    juce::Label remoteAddressField { "remote address", {} };
    juce::Label remoteAddressCaption { "remote address caption", "IP :" };
    juce::Label remotePortCaption { "remote port caption", "Port :" };
    juce::Label remotePortField { "remote port", {} };
    MyJuceSimpleTextButton okButton { "ok" };
    MyJuceSimpleTextButton cancelButton { "cancel" };
    MyJuceSimpleTextButton onOffButton { "on off" };

    /** The dialog's copy of the on/off state. */
    bool enabled = false;

private:
    void setFieldsEnabled (bool on);
    void confirm();
    void cancel();

    MyEditor* editor;
    CodecOSC& endpoint;
    juce::StringArray addresses;
    CodecOSC::Snapshot saved;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCConfigComponent)
};
