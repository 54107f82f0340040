#include "MyBoundsConstrainer.h"

#include "../platform/KeyState.h"

void MyBoundsConstrainer::measureDifferences()
{
    widthDifference = container->getWidth() - content->getWidth();
    heightDifference = container->getHeight() - content->getHeight();
}

void MyBoundsConstrainer::setComponents (juce::Component* contentComponent, juce::Component* containerComponent)
{
    content = contentComponent;
    container = containerComponent;

    if (content != nullptr && container != nullptr)
        measureDifferences();
}

void MyBoundsConstrainer::setContainer (juce::Component* containerComponent)
{
    container = containerComponent;

    if (content != nullptr && container != nullptr)
        measureDifferences();
}

void MyBoundsConstrainer::resizeStart()
{
    if (content == nullptr || container == nullptr)
        return;

    measureDifferences();

    // A content of no height has no proportions to keep: the last ratio stays.
    if (content->getHeight() > 0)
        contentRatio = (float) content->getWidth() / (float) content->getHeight();
}

void MyBoundsConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    const auto keepProportions = (proportionLock || KeyState::current().isShiftDown())
                                 && isStretchingBottom && isStretchingRight
                                 && content != nullptr && container != nullptr;
    double ratio = 0.0;

    if (keepProportions)
    {
        widthDifference = container->getWidth() - content->getWidth();
        heightDifference = container->getHeight() - content->getHeight() + extraHeight;

        if (bounds.getWidth() < getMinimumWidth())
        {
            bounds.setWidth (getMinimumWidth());
            bounds.setHeight (previousBounds.getHeight());
        }

        if (bounds.getHeight() < getMinimumHeight())
        {
            bounds.setWidth (previousBounds.getWidth());
            bounds.setHeight (getMinimumHeight());
        }

        // The ratio of a window whose content, at contentRatio, is surrounded
        // by the two fixed differences. The base class keeps the height and
        // adjusts the width when the drag made the window relatively
        // narrower, and the other way round otherwise: the ratio is worked
        // out for the dimension that it keeps.
        const auto width = (double) bounds.getWidth();
        const auto height = (double) bounds.getHeight();
        const auto previousRatio = previousBounds.getHeight() > 0 ? previousBounds.getWidth() / (double) previousBounds.getHeight() : 0.0;
        const auto keepsHeight = height > 0 && previousRatio > width / height;

        if (keepsHeight)
        {
            ratio = (widthDifference - contentRatio * heightDifference) / height + contentRatio;
        }
        else if (contentRatio > 0)
        {
            const auto keptHeight = (width - widthDifference) / contentRatio + heightDifference;

            if (keptHeight > 0)
                ratio = width / keptHeight;
        }
    }

    setFixedAspectRatio (ratio);
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft, isStretchingBottom, isStretchingRight);
}
