#pragma once

#include <functional>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "TestEffect.h"
#include "gui/MyEditor.h"

/** An editor that holds nothing but the panel under test. */
class PanelEditor : public MyEditor
{
public:
    explicit PanelEditor (MyEffect& effect) : MyEditor (effect) { setSize (400, 200); }

    void processorChanged (juce::ChangeBroadcaster*) override
    {
        if (onChange)
            onChange();
    }

    std::function<void()> onChange;
};

/** A panel as an effect's main component holds it: created hidden inside the
    editor, in a window on the display. */
template <typename Panel>
struct PanelFixture
{
    PanelFixture()
    {
        window.addAndMakeVisible (editor);
        editor.setBounds (0, 0, 400, 200);
        editor.addChildComponent (panel);
        panel.setTopLeftPosition (63, 148);
    }

    /** Clicks a widget of the panel in its middle. */
    void click (juce::Component& widget)
    {
        mouse.click (widget, widget.getLocalBounds().getCentre().toFloat());
        pumpMessages (5);
    }

    /** Edits a label as the user does: a click opens its editor, the text
        replaces what it held and Return ends the edit. The editor is filled
        before the message loop runs again: other test programs' windows on
        the same display may take the focus, which ends an open edit. */
    void type (juce::Label& field, const juce::String& text)
    {
        mouse.click (field, field.getLocalBounds().getCentre().toFloat());
        auto* textEditor = field.getCurrentTextEditor();
        ASSERT_NE (textEditor, nullptr) << "a click opens the field's editor";
        textEditor->setText (text, true);
        textEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages (5);
        ASSERT_FALSE (field.isBeingEdited());
    }

    TestEffect effect;
    TestWindow window { 400, 200 };
    PanelEditor editor { effect };
    Panel panel { &editor };
    ScriptedMouse mouse { window };
    RecordingMenuPresenter menus;
};
