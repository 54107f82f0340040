/*
 * Forwards each prompt to one presenter: the JUCE one built on first use, or a replacement set
 * through setPresenter. The presenter is looked up at every call, so a swap affects only later
 * prompts. chooseFileFor wraps its callback and then goes through chooseFile, so a replacement
 * sees those requests too. The two remaining helpers only build a request or complete a file name
 * and touch no shared state.
 */
#include "EditorPrompts.h"

namespace
{
class SystemPrompts final : public EditorPrompts::Presenter
{
public:
    void notify (const juce::String& title, const juce::String& text) override
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, text, "OK", nullptr, nullptr);
    }

    void ask (const juce::String& title, const juce::String& text, const juce::String& confirmButton, const juce::String& cancelButton, bool warning, std::function<void (bool)> answer) override
    {
        juce::AlertWindow::showOkCancelBox (warning ? juce::MessageBoxIconType::WarningIcon : juce::MessageBoxIconType::NoIcon,
                                            title,
                                            text,
                                            confirmButton,
                                            cancelButton,
                                            nullptr,
                                            juce::ModalCallbackFunction::create ([answer = std::move (answer)] (int result)
                                                                                 {
                                                // Calling an empty std::function throws, so a caller
                                                // may pass none. Closing the box without a button
                                                // gives result 0, the same as the cancel button.
                                                if (answer)
                                                    answer (result != 0); }));
    }

    void chooseFile (const EditorPrompts::FileRequest& request, EditorPrompts::FileCallback onChosen) override
    {
        // The chooser must live until it has called back; one is open at a time.
        chooser = std::make_unique<juce::FileChooser> (request.title, request.startFolder, request.patterns, true);
        const auto flags = juce::FileBrowserComponent::canSelectFiles
                           | (request.saving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                                             : juce::FileBrowserComponent::openMode);

        chooser->launchAsync (flags, [onChosen = std::move (onChosen)] (const juce::FileChooser& finished)
                              {
            const auto file = finished.getResult();

            // A cancelled chooser yields a default File, which is filtered out here, so the caller
            // hears nothing at all.
            if (file != juce::File() && onChosen)
                onChosen (file); });
    }

private:
    std::unique_ptr<juce::FileChooser> chooser;
};

// Not owned: a replacement must outlive its installation, and setPresenter (nullptr) has to come
// before it is destroyed.
EditorPrompts::Presenter* presenterOverride = nullptr;

EditorPrompts::Presenter& presenter()
{
    static SystemPrompts system;
    return presenterOverride != nullptr ? *presenterOverride : system;
}
} // namespace

void EditorPrompts::notify (const juce::String& title, const juce::String& text)
{
    presenter().notify (title, text);
}

void EditorPrompts::ask (const juce::String& title, const juce::String& text, const juce::String& confirmButton, const juce::String& cancelButton, bool warning, std::function<void (bool)> answer)
{
    presenter().ask (title, text, confirmButton, cancelButton, warning, std::move (answer));
}

void EditorPrompts::chooseFile (const FileRequest& request, FileCallback onChosen)
{
    presenter().chooseFile (request, std::move (onChosen));
}

EditorPrompts::FileRequest EditorPrompts::startingAt (const juce::File& lastFile, const juce::String& title, const juce::String& patterns, bool saving)
{
    FileRequest request;
    request.title = title;
    request.patterns = patterns;
    // A last file of /rigs/a.lay makes the chooser start in /rigs.
    request.startFolder = lastFile == juce::File() ? juce::File() : lastFile.getParentDirectory();
    request.saving = saving;
    return request;
}

void EditorPrompts::chooseFileFor (juce::Component& panel, const FileRequest& request, FileCallback onChosen)
{
    // The SafePointer turns null when the panel is deleted, so a file chosen after that is dropped
    // without touching anything the callback captured.
    chooseFile (request, [guard = juce::Component::SafePointer<juce::Component> (&panel), onChosen = std::move (onChosen)] (const juce::File& file)
                {
        if (guard != nullptr && onChosen)
            onChosen (file); });
}

juce::File EditorPrompts::withExtension (const juce::File& file, const char* extension)
{
    // The extension must bring its own dot: "room" with ".lay" becomes "room.lay". Whatever
    // follows the last dot of the name counts as an extension, so "mix.v2" is returned unchanged.
    return file.getFileExtension().isEmpty() ? juce::File (file.getFullPathName() + extension) : file;
}

void EditorPrompts::setPresenter (Presenter* replacement)
{
    presenterOverride = replacement;
}
