#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

/*  The dialog window in which a spatial editor panel is shown: modal without
    a modal loop. runModal enters the modal state and returns at once; when
    the state ends, the window hides and the completion gets the result (1
    OK, 0 Cancel). Escape, and a close request from the window system, do
    what onCancel says, which is the panel's Cancel.

    A completion runs only while the window lives. Message thread only.
*/
class PanelDialog : public juce::DialogWindow
{
public:
    PanelDialog (const juce::String& title, juce::Colour background);

    /** Escape and the close request; without it, the modal state ends with 0. */
    std::function<void()> onCancel;

    /** Shows the window and enters the modal state. */
    void runModal (std::function<void (int result)> onResult);

    /** The window stays above other windows unless the process is an
        application of its own (a plug-in's dialog would hide behind its host). */
    void keepAboveHostWindows();

    bool escapeKeyPressed() override;
    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelDialog)
};
