#include "PanelDialog.h"

PanelDialog::PanelDialog (const juce::String& title, juce::Colour background)
    : juce::DialogWindow (title, background, true, true)
{
}

void PanelDialog::runModal (std::function<void (int)> onResult)
{
    juce::Component::SafePointer<PanelDialog> window (this);
    setVisible (true);
    enterModalState (true, juce::ModalCallbackFunction::create ([window, onResult = std::move (onResult)] (int result)
                                                                {
                         if (window == nullptr)
                             return;

                         window->setVisible (false);

                         if (onResult)
                             onResult (result); }),
                     false);
}

void PanelDialog::keepAboveHostWindows()
{
    if (juce::JUCEApplicationBase::getInstance() == nullptr)
        setAlwaysOnTop (true);
}

bool PanelDialog::escapeKeyPressed()
{
    if (onCancel)
        onCancel();
    else
        exitModalState (0);

    return true;
}

void PanelDialog::closeButtonPressed()
{
    escapeKeyPressed();
}
