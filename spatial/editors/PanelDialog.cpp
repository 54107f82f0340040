#include "PanelDialog.h"

#include <juce_opengl/juce_opengl.h>

#include <vector>

PanelDialog::PanelDialog (const juce::String& title, juce::Colour background)
    : juce::DialogWindow (title, background, true, true)
{
}

static void collectOpenGLViews (juce::Component& component, std::vector<std::pair<juce::OpenGLContext*, juce::Component*>>& views)
{
    if (auto* context = juce::OpenGLContext::getContextAttachedTo (component))
        views.emplace_back (context, &component);

    for (auto* child : component.getChildren())
        collectOpenGLViews (*child, views);
}

std::unique_ptr<PanelDialog> PanelDialog::forPanel (const juce::String& title, juce::Component& panel, juce::Component* parent)
{
    auto window = std::make_unique<PanelDialog> (title, juce::Colour (0xffd3d3d3));
    window->setUsingNativeTitleBar (true);
    window->setTitleBarButtonsRequired (0, false);
    window->setTitleBarHeight (20);
    // Linux's OpenGL context leaves the window it registered with when its
    // component's current window says so, and a view carried into another
    // window with its context attached leaves the first window calling a
    // listener that is gone at its next expose. The panel's views let go of
    // their contexts while still in their window and take them again here.
    std::vector<std::pair<juce::OpenGLContext*, juce::Component*>> views;
    collectOpenGLViews (panel, views);

    for (auto& [context, view] : views)
        context->detach();

    window->setContentNonOwned (&panel, true);

    for (auto& [context, view] : views)
        context->attachTo (*view);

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
