#pragma once

#include "gui/MyJuceSlider2D.h"

/** The position pad of the moving-source effect: the framework's 2-D pad for
    the centre of the sources' movement ("X pos" and "Y pos"), with a marker
    over the thumb for each source where the signal path has it now.

    The owner calls setSourcePositions every 50 ms with the sources' places
    as fractions of the pad's span (x from the left edge, y from the top),
    and places the pad with setBoundsAndLayout. For 200 ms after each layout
    change the markers are stored but not painted, so that a stream of
    layout changes while a window is being resized paints them only once it
    stands still.

    Message thread only.
*/
class DravikControl : public MyJuceSlider2D
{
public:
    DravikControl();
    ~DravikControl() override;

    /** Both sources' places: fractions of the usable span, x from the left
        edge, y from the top; not clipped, so a source beyond the plane is
        drawn (partly) outside the span. */
    virtual void setSourcePositions (float x1, float y1, float x2, float y2);

    /** Replaces both markers; the marker size becomes the first one's width. */
    virtual void setSourceImages (const juce::Image& first, const juce::Image& second);

    /** Whether the second marker is moved and drawn. */
    virtual void setSecondSourceShown (bool shown);

    /** The bounds and layout of the base, then the 200 ms repaint hold. */
    void setBoundsAndLayout (int x, int y, int width, int height);

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

    static constexpr int holdMs = 200;

    juce::Image sourceImage1, sourceImage2;

    /** Top-left corners, in pad pixels, of the squares the markers are drawn in. */
    juce::Point<float> source1Position, source2Position;

    int markerSize = 8;
    bool secondSourceShown = true;
    bool repaintSuppressed = false;

private:
    // The hold has a timer of its own: the base's timer ends its wheel
    // gestures and repeats its fine drag, which a layout change must not stop.
    struct HoldTimer : juce::Timer
    {
        explicit HoldTimer (DravikControl& c) : control (c) {}
        void timerCallback() override;
        DravikControl& control;
    };

    juce::Point<float> placeOf (float x, float y);

    HoldTimer holdTimer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikControl)
};
