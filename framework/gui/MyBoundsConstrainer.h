#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editors' resize constrainer. The design size is the minimum size;
    while the resize corner is dragged with Shift held (or always, with the
    proportion lock set) it keeps the proportions of a content component
    inside a container whose size is the window's.

    Content and container may be the same component: the window then keeps
    its own proportions as they were when the drag started.
*/
class MyBoundsConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    MyBoundsConstrainer() = default;

    /** Stores both components and the differences of their sizes. */
    void setComponents (juce::Component* contentComponent, juce::Component* containerComponent);

    /** Stores the container; with a content component set, the differences are measured again. */
    void setContainer (juce::Component* containerComponent);

    /** Keeps the proportions without Shift. */
    void setProportionLock (bool shouldLock) noexcept { proportionLock = shouldLock; }

    void resizeStart() override;
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight) override;

    juce::Component* content = nullptr;
    juce::Component* container = nullptr;
    double contentRatio = 2.0;
    double widthDifference = 0.0;
    double heightDifference = 0.0;

    /** Added to the height difference when the ratio is worked out. */
    int extraHeight = 0;

    bool proportionLock = false;

private:
    void measureDifferences();
};
