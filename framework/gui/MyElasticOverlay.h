#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A transparent layer that an editor lays over its whole main component,
    so that the elastic line of a slider's fine drag can be drawn across the
    neighbouring components. It takes no mouse clicks and paints the line
    only while shown. */
class MyElasticOverlay : public juce::Component
{
public:
    MyElasticOverlay();

    /** Stores the flag and repaints, unless the overlay is hidden and stays
        hidden. Showing an overlay that is shown repaints it again, which is
        how a moving line is redrawn. */
    void setShown (bool shouldBeShown);

    /** Takes the line's end points in screen coordinates and keeps them
        relative to the overlay's current screen position. No repaint. */
    void setCorners (float startX, float startY, float endX, float endY);

    bool isShown() const noexcept { return shown; }
    juce::Line<float> getLine() const noexcept { return { x1, y1, x2, y2 }; }

    void paint (juce::Graphics& g) override;

private:
    bool shown = false;
    float x1 = 10.0f, y1 = 10.0f, x2 = 500.0f, y2 = 100.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyElasticOverlay)
};
