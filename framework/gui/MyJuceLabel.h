#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "WidgetColours.h"

/** The value label of the effect editors: shows a parameter's value text.

    A vertical drag steps the value (one step per dragStep pixels, one step
    per event), typing enters a number, and on a toggleable label a
    Shift-click switches the on state (shown by the text colour). The label
    reports to its owner with change messages; the owner reads gestureCode:
    2 press, +1 / -1 one step up / down, -2 release, 0 after a Shift-click
    toggle. The messages are delivered at once, in order, so that no code
    is lost when several events arrive before the message loop runs again.
*/
class MyJuceLabel : public juce::Label,
                    public juce::ChangeBroadcaster
{
public:
    MyJuceLabel (const juce::String& componentName, const juce::String& initialText);
    ~MyJuceLabel() override;

    /** Applies the constructor's colours, border, focus setting and numericOnly again. */
    void resetLook();

    /** Marks the label in host highlight colour 0 … 3, or clears the mark. */
    void setHighlight (bool on, int index);
    void getHighlight (bool& on, int& index) const { highlightColour.get (on, index); }

    /** Sets the on state only: no repaint, no message; the next paint shows it. */
    void setToggleState (bool on) noexcept { onState = on; }
    bool getToggleState() const noexcept { return onState; }

    /** Lets a Shift-click toggle the on state. */
    void setToggleable (bool shouldToggle) noexcept { toggleable = shouldToggle; }

    /** Sets the text only when it differs from the current one. */
    void setTextIfChanged (const juce::String& newText, juce::NotificationType notification);

    float gestureCode = 0.0f;
    float dragStep = 5.0f;
    bool numericOnly = true;
    bool toggleable = false;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    float lastDragY = 0.0f;
    HighlightColour highlightColour;
    bool onState = false;
    juce::LookAndFeel_V2 editorLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyJuceLabel)
};
