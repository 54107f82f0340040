#pragma once

#include <functional>
#include <vector>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "SpatialTestSupport.h"
#include "editors/EditorPrompts.h"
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
