#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The bar under the waveform view that chooses which part of the file the
    view shows: drag the middle sideways to move the range and up or down to
    widen or narrow it, drag an edge to move that edge, double-click for the
    whole file. Tells its owner with change messages. */
class ZoomControl : public juce::Component,
                    public juce::ChangeBroadcaster
{
public:
    ZoomControl();

    void getZoomRange (float& start, float& end) const noexcept
    {
        start = zoomStart;
        end = zoomEnd;
    }

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    enum DragMode
    {
        middle = 0,
        leftEdge = 1,
        rightEdge = 2
    };

    float zoomStart = 0.0f, zoomEnd = 1.0f;
    juce::Colour rangeColour { 0xff006400 };
    juce::Colour outsideColour { 0xff8b0000 };

    /** The play position as a fraction of the file's length; written by the player. */
    double cursorPosition = 0.0;

    int dragMode = middle;
    int lastX = 0, lastY = 0;
    int rangeStartX = 0, rangeWidth = 0;
    int anchor = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomControl)
};
