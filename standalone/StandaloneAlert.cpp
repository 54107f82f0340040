#include "StandaloneAlert.h"

namespace
{
StandaloneAlert::Presenter* presenterOverride = nullptr;
}

void StandaloneAlert::show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text)
{
    if (presenterOverride != nullptr)
    {
        presenterOverride->show (icon, title, text);
        return;
    }

    juce::AlertWindow::showMessageBoxAsync (icon, title, text);
}

void StandaloneAlert::setPresenter (Presenter* replacement)
{
    presenterOverride = replacement;
}
