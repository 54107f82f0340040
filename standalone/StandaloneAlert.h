#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

/** The message boxes of the application shell. They never wait: the box is
    shown and the caller goes on; what must follow the box (another dialog)
    goes into onDismissed, which runs once the box is closed. Tests install a
    presenter of their own to read the boxes without a window.
*/
class StandaloneAlert
{
public:
    class Presenter
    {
    public:
        virtual ~Presenter() = default;
        virtual void show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, std::function<void()> onDismissed) = 0;
    };

    static void show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, std::function<void()> onDismissed = {});

    /** Installs a presenter for tests; nullptr restores JUCE's message boxes. */
    static void setPresenter (Presenter* replacement);
};
