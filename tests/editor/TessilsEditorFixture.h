#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "Tessils.h"
#include "TessilsEditor.h"

/** A multi-tap delay that records what reaches it from the message thread:
    "begin i" and "end i" for gestures, "set i" for every setter call,
    "lengthen i" and "shorten i" for tempo-sync steps. Calls from other
    threads (agitation, glides) are left out. */
class RecordingTessils : public Tessils
{
public:
    void beginParameterGesture (int index) override
    {
        record ("begin", index);
        Tessils::beginParameterGesture (index);
    }

    void endParameterGesture (int index) override
    {
        record ("end", index);
        Tessils::endParameterGesture (index);
    }

    void setParameterValue (int index, float value) override
    {
        record ("set", index);
        Tessils::setParameterValue (index, value);
    }

    void lengthenSync (int index) override
    {
        record ("lengthen", index);
        Tessils::lengthenSync (index);
    }

    void shortenSync (int index) override
    {
        record ("shorten", index);
        Tessils::shortenSync (index);
    }

    /** The recorded calls that concern one of the indices, in order. */
    std::vector<std::string> callsFor (std::initializer_list<int> indices) const
    {
        std::vector<std::string> result;

        for (const auto& call : calls)
            for (auto index : indices)
                if (call.substr (call.find (' ') + 1) == std::to_string (index))
                    result.push_back (call);

        return result;
    }

    std::vector<std::string> calls;

private:
    void record (const char* what, int index)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            calls.push_back (std::string (what) + " " + std::to_string (index));
    }
};

/** Deletes an editor as a host does: the effect is told first. */
struct EditorCloser
{
    void operator() (TessilsEditor* editor) const
    {
        editor->processor.editorBeingDeleted (editor);
        delete editor;
    }
};

using EditorPtr = std::unique_ptr<TessilsEditor, EditorCloser>;

inline EditorPtr openEditor (Tessils& effect)
{
    return EditorPtr (dynamic_cast<TessilsEditor*> (effect.createEditorIfNeeded()));
}

/** An editor of a recording effect in a window on the display, with the
    mouse, the modifier keys and the menus in the test's hands. */
struct EditorFixture
{
    EditorFixture()
    {
        window.addAndMakeVisible (*editor);
        pumpMessages (20);
        refresh();
        effect.calls.clear();
    }

    ~EditorFixture()
    {
        editor.reset();
    }

    TessilComponent& main() { return editor->getMainComponent(); }

    /** Lets the effect's timer deliver pending change messages to the editor. */
    void refresh() { pumpMessages (120); }

    /** A press at one point, a drag to another and a release there. */
    void drag (juce::Component& widget, juce::Point<float> from, juce::Point<float> to)
    {
        mouse.press (widget, from);
        mouse.drag (widget, (from + to) / 2.0f);
        mouse.drag (widget, to);
        mouse.release (widget, to);
        pumpMessages (5);
    }

    void click (juce::Component& widget, juce::Point<float> at)
    {
        mouse.click (widget, at);
        pumpMessages (5);
    }

    void click (juce::Component& widget) { click (widget, widget.getLocalBounds().toFloat().getCentre()); }

    RecordingTessils effect;
    EditorPtr editor = openEditor (effect);
    TestWindow window { 720, 520 };
    ScriptedMouse mouse { window };
    HeldKeys keys;
    RecordingMenuPresenter menus;
};
