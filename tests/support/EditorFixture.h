#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "effect/MyEffect.h"

/*  An effect's editor in-process, in a window on the display, with the mouse,
    the modifier keys and the menus in the test's hands. For GUI tests
    (trevant_add_test ... GUI, linking trevant_gui_test_support).

        using Fixture = EditorFixture<RecordingEffect<Kelvane>, KelvaneEditor>;
        Fixture f;
        f.drag (*f.editor->getMainComponent().gainSlider, { 5, 5 }, { 60, 5 });
        EXPECT_EQ (f.effect.callsFor ({ 4 }), (std::vector<std::string> { "begin 4", "set 4", "set 4", "end 4" }));

    Without a window: auto editor = openEditor<KelvaneEditor> (effect); and
    snapshotComponent (*editor, 580, 380, "kelvane-editor-580x380.png") (Snapshots.h).
*/

/** An effect that records what reaches it from the message thread: "begin i"
    and "end i" for gestures, "set i" for every setter call, "lengthen i" and
    "shorten i" for tempo-sync steps. Calls from other threads (agitation,
    glides) are left out. */
template <typename Effect>
class RecordingEffect : public Effect
{
public:
    using Effect::Effect;

    void beginParameterGesture (int index) override
    {
        record ("begin", index);
        Effect::beginParameterGesture (index);
    }

    void endParameterGesture (int index) override
    {
        record ("end", index);
        Effect::endParameterGesture (index);
    }

    void setParameterValue (int index, float value) override
    {
        record ("set", index);
        Effect::setParameterValue (index, value);
    }

    void lengthenSync (int index) override
    {
        record ("lengthen", index);
        Effect::lengthenSync (index);
    }

    void shortenSync (int index) override
    {
        record ("shorten", index);
        Effect::shortenSync (index);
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

/** Whether recorded calls make one gesture on the parameter: a begin
    first, an end last and at least one set between. */
inline bool startsAndEndsWithGesturesOf (const std::vector<std::string>& calls, int index)
{
    const auto i = std::to_string (index);
    return calls.size() >= 3 && calls.front() == "begin " + i && calls.back() == "end " + i
           && std::find (calls.begin(), calls.end(), "set " + i) != calls.end();
}

/** Deletes an editor as a host does: the effect is told first. */
struct EditorCloser
{
    void operator() (juce::AudioProcessorEditor* editor) const
    {
        editor->processor.editorBeingDeleted (editor);
        delete editor;
    }
};

template <typename Editor>
using EditorPtr = std::unique_ptr<Editor, EditorCloser>;

/** The effect's editor as a host asks for it; null when it is not an Editor. */
template <typename Editor>
EditorPtr<Editor> openEditor (juce::AudioProcessor& effect)
{
    auto* editor = effect.createEditorIfNeeded();
    auto* typed = dynamic_cast<Editor*> (editor);

    if (typed == nullptr && editor != nullptr)
        EditorCloser() (editor);

    return EditorPtr<Editor> (typed);
}

// Whether an effect records its calls (a RecordingEffect).
template <typename E, typename = void>
struct recordsCalls : std::false_type
{
};

template <typename E>
struct recordsCalls<E, std::void_t<decltype (std::declval<E&>().calls.clear())>> : std::true_type
{
};

/** An editor of an effect of the fixture's own in a window on the display;
    a RecordingEffect's calls made while the editor opened are cleared. */
template <typename Effect, typename Editor>
struct EditorFixture
{
    explicit EditorFixture (int windowWidth = 720, int windowHeight = 520) : window (windowWidth, windowHeight)
    {
        window.addAndMakeVisible (*editor);
        pumpMessages (20);
        refresh();

        if constexpr (recordsCalls<Effect>::value)
            effect.calls.clear();
    }

    ~EditorFixture() { editor.reset(); }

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

    /** One drag step up on a value label (more than its 5 pixels). */
    void stepUp (juce::Component& label)
    {
        const auto middle = label.getLocalBounds().toFloat().getCentre();
        drag (label, middle, middle - juce::Point<float> (0.0f, 6.0f));
    }

    /** Chooses a menu item of the main component's agitation generator popup
        (1 … 4), then lets the refresh show the generator. */
    void selectGenerator (int itemId)
    {
        click (*editor->getMainComponent().generatorSelector);
        ASSERT_TRUE (menus.isOpen());
        menus.choose (itemId);
        pumpMessages (5);
        refresh();
    }

    Effect effect;
    EditorPtr<Editor> editor = openEditor<Editor> (effect);
    TestWindow window;
    ScriptedMouse mouse { window };
    HeldKeys keys;
    RecordingMenuPresenter menus;
};
