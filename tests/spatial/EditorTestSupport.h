#pragma once

#include <functional>
#include <vector>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "SpatialTestSupport.h"
#include "editors/EditorPrompts.h"
#include "editors/LayoutEditorPanel.h"
#include "routing/RoutingMatrix.h"

/** Stands in for the editors' boxes and file choosers: records what was
    shown, keeps the open question and the open file request, and answers
    them when the test says so. */
class RecordingPrompts : public EditorPrompts::Presenter
{
public:
    RecordingPrompts() { EditorPrompts::setPresenter (this); }
    ~RecordingPrompts() override { EditorPrompts::setPresenter (nullptr); }

    struct Shown
    {
        juce::String title, text;
    };

    void notify (const juce::String& title, const juce::String& text) override { notices.push_back ({ title, text }); }

    void ask (const juce::String& title, const juce::String& text, const juce::String&, const juce::String&, bool, std::function<void (bool)> answer) override
    {
        questions.push_back ({ title, text });
        pendingAnswer = std::move (answer);
    }

    void chooseFile (const EditorPrompts::FileRequest& request, EditorPrompts::FileCallback onChosen) override
    {
        requests.push_back (request);
        pendingFile = std::move (onChosen);
    }

    /** Answers the open question. */
    void answer (bool yes)
    {
        auto callback = std::move (pendingAnswer);
        pendingAnswer = nullptr;

        if (callback)
            callback (yes);
    }

    /** Chooses a file in the open chooser. */
    void choose (const juce::File& file)
    {
        auto callback = std::move (pendingFile);
        pendingFile = nullptr;

        if (callback)
            callback (file);
    }

    std::vector<Shown> notices, questions;
    std::vector<EditorPrompts::FileRequest> requests;

private:
    std::function<void (bool)> pendingAnswer;
    EditorPrompts::FileCallback pendingFile;
};

/** Records the action messages of a broadcaster as they are delivered. */
class ActionRecorder : public juce::ActionListener
{
public:
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }

    /** The messages delivered once the message loop has run briefly. */
    juce::StringArray take()
    {
        pumpMessages (20);
        auto taken = messages;
        messages.clear();
        return taken;
    }

    juce::StringArray messages;
};

/** The mouse of a test on a panel shown in a window: presses, releases and
    clicks at the centres of its widgets, and right clicks on the rows of
    its slot list (14 pixels high), which open the clipboard menu. */
class PanelMouse : public ScriptedMouse
{
public:
    using ScriptedMouse::ScriptedMouse;

    void pressCentre (juce::Component& widget) { press (widget, widget.getLocalBounds().getCentre().toFloat()); }
    void releaseCentre (juce::Component& widget) { release (widget, widget.getLocalBounds().getCentre().toFloat()); }

    void clickCentre (juce::Component& widget)
    {
        pressCentre (widget);
        releaseCentre (widget);
        pumpMessages (10);
    }

    void rightClickRow (juce::Component& list, int row)
    {
        click (list, { 48.0f, 14.0f * (float) row + 7.0f }, true);
        pumpMessages (10);
    }
};

/** The records of a layout's speakers in use, to compare two layouts. */
inline std::vector<char> speakerBytes (const SpeakerLayout& layout)
{
    const auto* first = reinterpret_cast<const char*> (&layout);
    return { first, first + 4 + sizeof (Speaker) * (size_t) layout.getCount() };
}

/** A VST3 routing matrix for that many host channels, all of them used: identity maps. */
inline RoutingMatrix matrixOf (int inputs, int outputs)
{
    RoutingMatrix matrix (juce::AudioProcessor::wrapperType_VST3);
    matrix.setInputConfig (inputs, inputs);
    matrix.setOutputConfig (outputs, outputs);
    return matrix;
}

/** A layout panel's pads: a start sets the pad's cursor and an end the
    normal one, and neither moves any slot. */
inline void expectPadStartsAndEndsMoveNothing (LayoutEditorPanel& panel)
{
    const Slots before (panel.getLayouts());

    for (auto* pad : { &panel.sizePad, &panel.rotatePad, &panel.translatePad })
    {
        panel.actionListenerCallback (pad->getName() + " StartDragXYControler");
        EXPECT_EQ (pad->getMouseCursor(), juce::MouseCursor (pad == &panel.sizePad ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::UpDownLeftRightResizeCursor));
        panel.actionListenerCallback (pad->getName() + " EndDragXYControler");
        EXPECT_EQ (pad->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    }

    EXPECT_TRUE (Slots (panel.getLayouts()) == before) << "no start or end message moves the layout";
}

/** A layout panel's name fields: the speaker's name reaches the slot cut to
    31 characters, the layout's name as typed. */
inline void expectNamesReachTheSlot (LayoutEditorPanel& panel, int slot)
{
    const juce::String longName ("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    ASSERT_EQ (longName.length(), 40);
    panel.speakerNameField.setText (longName, juce::sendNotificationSync);
    EXPECT_EQ (panel.getLayouts().getLayout (slot).speakers[panel.getSelectedSpeaker()].getName(), longName.substring (0, 31));

    panel.nameField.setText ("Renamed", juce::sendNotificationSync);
    EXPECT_EQ (panel.getLayouts().getLayoutName (slot), "Renamed");
}

/** A layout panel opened on the effect's slot 5 (its layout parameter's
    value 5/31): the slot is edited, active and current, its row selected,
    and its count, which the box shows, cannot be changed. */
inline void expectOpenedOnActiveSlotFive (LayoutEditorPanel& panel, RecordingPrompts& prompts, const juce::String& name, int count)
{
    panel.selectLayout (5.0f / 31.0f);
    EXPECT_EQ (panel.getEditedSlot(), 5);
    EXPECT_EQ (panel.getActiveSlot(), 5);
    EXPECT_EQ (panel.getLayouts().getCurrentIndex(), 5);
    EXPECT_EQ (panel.layoutList.currentRow, 5);
    EXPECT_TRUE (panel.layoutList.listBox.isRowSelected (5));
    EXPECT_EQ (panel.nameField.getText(), name);
    EXPECT_EQ (panel.channelCountBox.getValue(), (double) count);

    panel.channelCountBox.setValue (count == 4 ? 3.0 : 4.0, juce::sendNotificationSync);
    ASSERT_EQ (prompts.notices.size(), 1u);
    EXPECT_EQ (prompts.notices[0].title, "Edit Layout");
    EXPECT_EQ (prompts.notices[0].text, "You cannot change the number of channels of the active layout");
    EXPECT_EQ (panel.channelCountBox.getValue(), (double) count) << "the box shows the active slot's count again";
    EXPECT_EQ (panel.getLayouts().getLayout (5).count, count);
}
