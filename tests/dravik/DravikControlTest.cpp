// The position pad: where it draws the sources' markers, its repaint hold
// after a layout change, and the base's gestures through such changes.

#include <gtest/gtest.h>

#include "DravikControl.h"
#include "GuiHarness.h"
#include "MessagePump.h"

namespace
{
using Calls = std::vector<std::string>;

// The pad at the editor's smallest size, 249 x 208.
struct PadFixture
{
    PadFixture()
    {
        window.addAndMakeVisible (pad);
        pad.setBoundsAndLayout (5, 52, 249, 208);
        pad.addListener (&calls);
        pumpMessages (DravikControl::holdMs + 100);
        settlePaints (pad.paints);
    }

    TestWindow window { 400, 400 };
    ScriptedMouse mouse { window };
    PaintCounting<DravikControl> pad;
    SliderCalls calls;
};
} // namespace

TEST (DravikControl, MarkersLieOnTheThumbsSpanAndAreNotClipped)
{
    PadFixture f;
    EXPECT_EQ (f.pad.markerSize, 8) << "the thumb's radius";

    struct Case
    {
        float x, y;
        juce::Point<float> corner; // of marker 1's square
    };

    // Span 233 x 192 from 8 pixels in; the marker's half (4) before its centre.
    const Case cases[] = {
        { 0.0f, 0.0f, { 4.0f, 4.0f } },
        { 1.0f, 1.0f, { 237.0f, 196.0f } },
        { 0.5f, 0.25f, { 120.5f, 52.0f } },
        { -0.5f, 1.5f, { -112.5f, 292.0f } },
    };

    for (const auto& c : cases)
    {
        f.pad.setSourcePositions (c.x, c.y, 1.0f - c.x, c.y);
        EXPECT_EQ (f.pad.source1Position, c.corner) << c.x << ", " << c.y;
        EXPECT_EQ (f.pad.source2Position.y, c.corner.y);
    }

    // A marker sits under the thumb when its y fraction is 1 - the thumb's y.
    f.pad.setXValue (0.3f);
    f.pad.setYValue (0.8f);
    f.pad.setSourcePositions (0.3f, 0.2f, 0.3f, 0.2f);
    const auto thumb = f.pad.getPadLookAndFeel().thumbCentreOf (0.3, 0.8);
    EXPECT_NEAR (f.pad.source1Position.x + 4.0f, thumb.x, 0.5f);
    EXPECT_NEAR (f.pad.source1Position.y + 4.0f, thumb.y, 0.5f);

    // Without the second source, its marker stays where it was.
    f.pad.setSecondSourceShown (false);
    const auto kept = f.pad.source2Position;
    f.pad.setSourcePositions (0.1f, 0.1f, 0.9f, 0.9f);
    EXPECT_EQ (f.pad.source2Position, kept);
}

TEST (DravikControl, ALayoutChangeHoldsTheMarkersRepaintFor200Ms)
{
    PadFixture f;

    // A layout change starts the hold; it ends 200 ms later.
    f.pad.setBoundsAndLayout (5, 52, 300, 250);
    EXPECT_TRUE (f.pad.repaintSuppressed);
    pumpMessages (DravikControl::holdMs + 150);
    EXPECT_FALSE (f.pad.repaintSuppressed);

    // Outside a hold, a position update repaints.
    settlePaints (f.pad.paints);
    f.pad.setSourcePositions (0.2f, 0.2f, 0.8f, 0.8f);
    EXPECT_TRUE (paintArrives (f.pad.paints));

    // Within one, it is stored but not painted.
    settlePaints (f.pad.paints);
    f.pad.repaintSuppressed = true;
    f.pad.setSourcePositions (0.4f, 0.4f, 0.6f, 0.6f);
    EXPECT_FLOAT_EQ (f.pad.source1Position.x, 0.4f * 284.0f + 4.0f);
    EXPECT_FALSE (paintArrives (f.pad.paints, 150));

    f.pad.repaintSuppressed = false;
    f.pad.setSourcePositions (0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE (paintArrives (f.pad.paints)) << "the first update after the hold paints";
}

TEST (DravikControl, AWheelGestureEndsWhileLayoutChangesGoOn)
{
    // A window being resized lays the pad out again and again; the wheel's
    // gesture must still end 500 ms after its last step.
    PadFixture f;
    f.mouse.wheel (f.pad, { 100.0f, 100.0f }, 0.0f, 1.0f);
    pumpMessages (5);
    EXPECT_TRUE (f.pad.isGestureOpen());

    for (int i = 0; i < 10; ++i)
    {
        f.pad.setBoundsAndLayout (5, 52, 249 + i, 208 + i);
        pumpMessages (100);
    }

    EXPECT_FALSE (f.pad.isGestureOpen());
    ASSERT_FALSE (f.calls.names.empty());
    EXPECT_EQ (f.calls.names.front(), "started");
    EXPECT_EQ (f.calls.names.back(), "ended");
}

TEST (DravikControl, KeysAreLeftToTheParent)
{
    DravikControl pad;
    EXPECT_FALSE (pad.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
}
