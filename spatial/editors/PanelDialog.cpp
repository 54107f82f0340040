#include "PanelDialog.h"

PanelDialog::PanelDialog (const juce::String& title, juce::Colour background)
    : juce::DialogWindow (title, background, true, true)
{
}

std::unique_ptr<PanelDialog> PanelDialog::forPanel (const juce::String& title, juce::Component& panel, juce::Component* parent)
{
    auto window = std::make_unique<PanelDialog> (title, juce::Colour (0xffd3d3d3));
    window->setUsingNativeTitleBar (true);
    window->setTitleBarButtonsRequired (0, false);
    window->setTitleBarHeight (20);
    window->setContentNonOwned (&panel, true);
    window->centreAroundComponent (parent, window->getWidth(), window->getHeight());
    return window;
}

void PanelDialog::runModalFor (juce::Component& panel, std::function<void (bool)> onClosed)
{
    runModal ([guard = juce::Component::SafePointer<juce::Component> (&panel), onClosed = std::move (onClosed)] (int result)
              {
        if (guard != nullptr && onClosed)
            onClosed (result != 0); });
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
