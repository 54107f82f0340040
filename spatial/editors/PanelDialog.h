#pragma once

#include <functional>
#include <memory>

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

    /** The window of a panel: the title, a light grey ground, the system's
        title bar 20 pixels high without buttons, the panel as its content
        (not owned) at the panel's own size, centred on the parent. The
        system's title bar lies outside the window's bounds here. The
        panel moves out of the window it was in, its OpenGL views with it. */
    static std::unique_ptr<PanelDialog> forPanel (const juce::String& title, juce::Component& panel, juce::Component* parent);

    /** Escape and the close request; without it, the modal state ends with 0. */
    std::function<void()> onCancel;

    /** Shows the window and enters the modal state. */
    void runModal (std::function<void (int result)> onResult);

    /** runModal whose completion gets true for a result other than 0 (OK),
        while the panel lives. */
    void runModalFor (juce::Component& panel, std::function<void (bool ok)> onClosed);

    /** The window stays above other windows unless the process is an
        application of its own (a plug-in's dialog would hide behind its host). */
    void keepAboveHostWindows();

    bool escapeKeyPressed() override;
    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelDialog)
};
