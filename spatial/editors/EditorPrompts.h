#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

/*  The message boxes and file choosers of the spatial editors. None waits
    (the suite runs no modal loops): each is shown and the caller goes on; an
    answer or a chosen file arrives later on the message thread. A caller
    whose panel may be gone by then guards its callback itself. Tests install
    a presenter of their own to read the boxes and answer them without a
    window.

    Message thread only.
*/
class EditorPrompts
{
public:
    /** A file to ask for: the chooser's title, its patterns ("*.lay", or
        several separated by ";"), where it starts, and whether it saves (then
        it warns before a file is overwritten). */
    struct FileRequest
    {
        juce::String title, patterns;
        juce::File startFolder;
        bool saving = false;
    };

    /** The file chosen; called only when the user chose one. */
    using FileCallback = std::function<void (const juce::File&)>;

    class Presenter
    {
    public:
        virtual ~Presenter() = default;
        virtual void notify (const juce::String& title, const juce::String& text) = 0;
        virtual void ask (const juce::String& title, const juce::String& text, const juce::String& confirmButton, const juce::String& cancelButton, bool warning, std::function<void (bool)> answer) = 0;
        virtual void chooseFile (const FileRequest& request, FileCallback onChosen) = 0;
    };

    /** A box without icon and with an OK button. */
    static void notify (const juce::String& title, const juce::String& text);

    /** A box with two buttons (a warning icon when asked); answer (true) for
        the first. A box closed otherwise answers false. */
    static void ask (const juce::String& title, const juce::String& text, const juce::String& confirmButton, const juce::String& cancelButton, bool warning, std::function<void (bool)> answer);

    /** The system's file chooser; nothing happens when the user cancels. */
    static void chooseFile (const FileRequest& request, FileCallback onChosen);

    /** A request whose chooser starts in the folder of the file chosen last
        (where the system likes while there is none). */
    static FileRequest startingAt (const juce::File& lastFile, const juce::String& title, const juce::String& patterns, bool saving);

    /** chooseFile whose callback runs only while the panel lives. */
    static void chooseFileFor (juce::Component& panel, const FileRequest& request, FileCallback onChosen);

    /** The file, with the extension appended to its path when it has none. */
    static juce::File withExtension (const juce::File& file, const char* extension);

    /** Installs a presenter for tests; nullptr restores JUCE's boxes and choosers. */
    static void setPresenter (Presenter* replacement);
};
