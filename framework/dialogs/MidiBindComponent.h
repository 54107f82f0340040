#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "../gui/MyJuceSimpleTextButton.h"
#include "MidiView.h"

class MyEditor;
class MyEffect;

/** The MIDI binding panel: a strip at the bottom centre of an effect's
    editor that shows the parameter last touched and its binding while MIDI
    learn is on, with the buttons Close, UnBind, Reset All and View.

    Showing the panel switches MIDI learn on, so that the next parameter
    touched and the next MIDI message make a binding; hiding it (Close, View,
    or the main component) and deleting it switch learn off. View opens the
    binding table window; a window or question box still open when the panel
    goes is closed with it.

    The main component calls refresh on every change message of the effect
    while the panel is visible. Message thread only.
*/
class MidiBindComponent : public juce::Component,
                          public juce::ChangeListener,
                          public juce::Label::Listener,
                          public juce::Button::Listener
{
public:
    explicit MidiBindComponent (MyEditor* editor);
    ~MidiBindComponent() override;

    /** While learn is on: the learn parameter's name and its binding text. */
    void refresh();

    MyEditor* getEditor() const noexcept { return editor; }

    /** The binding table window opened by View, while it is open. */
    MidiView* getOpenView() const noexcept { return view.getComponent(); }

    /** The Reset All question, while it is asked. */
    juce::AlertWindow* getOpenQuestion() const noexcept { return question.getComponent(); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void labelTextChanged (juce::Label*) override {}

    //==============================================================================
    juce::Label parameterCaption { "parameter caption", "Parameter :" };
    juce::Label messageCaption { "message caption", "Message :" };
    juce::Label parameterName { "parameter name", {} };
    juce::Label bindingText { "binding text", "Gain" };
    MyJuceSimpleTextButton closeButton { "close" };
    MyJuceSimpleTextButton unbindButton { "unbind" };
    MyJuceSimpleTextButton resetAllButton { "reset all" };
    MyJuceSimpleTextButton viewButton { "view" };

private:
    void askToResetAll();
    void openView();

    MyEditor* editor;
    MyEffect& effect;
    juce::Component::SafePointer<MidiView> view;
    juce::Component::SafePointer<juce::AlertWindow> question;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiBindComponent)
};
