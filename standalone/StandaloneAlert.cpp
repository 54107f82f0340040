/*
 * Passes each message box to the installed presenter or, without one, to JUCE's asynchronous alert
 * window.
 */
#include "StandaloneAlert.h"

namespace
{
StandaloneAlert::Presenter* presenterOverride = nullptr;
}

void StandaloneAlert::show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, std::function<void()> onDismissed)
{
    if (presenterOverride != nullptr)
    {
        presenterOverride->show (icon, title, text, std::move (onDismissed));
        return;
    }

    juce::ModalComponentManager::Callback* callback = nullptr;

    // Without a follow-up the callback stays null, since calling an empty std::function throws.
    // JUCE deletes the callback after use.
    if (onDismissed)
        callback = juce::ModalCallbackFunction::create ([f = std::move (onDismissed)] (int)
                                                        { f(); });

    juce::AlertWindow::showMessageBoxAsync (icon, title, text, {}, nullptr, callback);
}

void StandaloneAlert::setPresenter (Presenter* replacement)
{
    presenterOverride = replacement;
}
