/*
 * Tests the overlay that draws a line above other widgets, then a rule the widgets share: they
 * take no keyboard focus and let keys travel on to the parent. The overlay tests count real paints
 * in a window, read single pixels from a rendered image and click through the overlay onto a
 * slider. The focus test puts each widget in turn into a window of its own, clicks it and sends a
 * key.
 */
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "gui/MyElasticOverlay.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSlider2D.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyJuceTextButton.h"
#include "gui/MyJuceVuMeter.h"
#include "gui/MySelectAgitButton.h"

TEST (MyElasticOverlay, RepaintsOnlyWhenShownOrHidden)
{
    TestWindow window { 300, 200 };
    PaintCounting<MyElasticOverlay> overlay;
    window.addAndMakeVisible (overlay);
    overlay.setBounds (0, 0, 300, 200);
    // Being added and sized causes paints of its own; they must be over before counting starts, or
    // they would pass for the effect of setShown.
    settlePaints (overlay.paints);

    struct Case
    {
        bool shown;
        bool repaints;
        bool shownAfter;
    };

    // The rows run in order on one overlay, each starting from the state the last one left.
    // Showing it again while shown does repaint; hiding it while hidden does not.
    for (auto c : { Case { false, false, false }, Case { true, true, true }, Case { true, true, true }, Case { false, true, false }, Case { false, false, false } })
    {
        overlay.setShown (c.shown);
        EXPECT_EQ (paintArrives (overlay.paints, c.repaints ? 3000 : 300), c.repaints) << "setShown (" << c.shown << ")";
        EXPECT_EQ (overlay.isShown(), c.shownAfter);
        settlePaints (overlay.paints);
    }
}

TEST (MyElasticOverlay, CornersAreKeptRelativeToTheOverlayAndTheLineIsDrawn)
{
    TestWindow window { 300, 200 };
    MyElasticOverlay overlay;
    window.addAndMakeVisible (overlay);
    overlay.setBounds (20, 30, 200, 100);

    const auto origin = overlay.getScreenPosition().toFloat();
    // Corners are given in screen coordinates, and the overlay subtracts its own screen position
    // during the call. Its origin therefore becomes 0, 0, and origin plus (10, 50) becomes (10,
    // 50). After a move the owner has to call setCorners again if the line should stay at the same
    // place on the screen.
    overlay.setCorners (origin.x, origin.y, origin.x, origin.y);
    EXPECT_EQ (overlay.getLine(), juce::Line<float> (0, 0, 0, 0));

    overlay.setCorners (origin.x + 10, origin.y + 50, origin.x + 150, origin.y + 50);
    overlay.setTopLeftPosition (40, 40);
    EXPECT_EQ (overlay.getLine(), juce::Line<float> (10, 50, 150, 50)) << "a later move does not change them";
    EXPECT_FALSE (overlay.isShown());

    EXPECT_EQ (paintToImage (overlay).getPixelAt (80, 50).getAlpha(), 0) << "nothing while hidden";
    overlay.setShown (true);
    const auto image = paintToImage (overlay);
    // The limits are loose because y = 50 is the border between two pixel rows, so smoothing can
    // spread the line over both.
    EXPECT_GT (image.getPixelAt (80, 50).getBrightness(), 0.4f) << "the white line";
    EXPECT_LT (image.getPixelAt (80, 51).getBrightness(), 0.6f) << "its black shadow below";
    // An empty pixel has brightness 0 too and would pass the check above, so only the alpha proves
    // that a shadow was drawn.
    EXPECT_GT (image.getPixelAt (80, 51).getAlpha(), 0);
}

TEST (MyElasticOverlay, ClicksGoThroughToTheWidgetsBelow)
{
    TestWindow window { 300, 200 };
    ScriptedMouse mouse { window };
    MyJuceSlider slider ("slider");
    MyElasticOverlay overlay;
    window.addAndMakeVisible (slider);
    window.addAndMakeVisible (overlay);
    slider.setBounds (10, 10, 200, 20);
    overlay.setBounds (window.getLocalBounds());

    // The overlay covers the whole window and lies on top, so the slider gets the click only if
    // the overlay lets it pass. 110 in the window is 100 in the slider, half of its width of 200.
    mouse.click (window, { 110, 20 });
    EXPECT_NEAR (slider.getValue(), 0.5, 1e-6);
}

//==============================================================================
TEST (Widgets, TakeNoFocusAndPassKeysToTheParent)
{
    std::vector<std::unique_ptr<juce::Component>> widgets;
    widgets.push_back (std::make_unique<MyJuceSlider> ("slider"));
    widgets.push_back (std::make_unique<MyJuceSlider2D> ("pad"));
    widgets.push_back (std::make_unique<MyJuceLabel> ("label", "0.5"));
    widgets.push_back (std::make_unique<MyJucePopup> ("popup", "a"));
    widgets.push_back (std::make_unique<MyJuceSimpleTextButton> ("simple button"));
    widgets.push_back (std::make_unique<MyJuceTextButton> ("image button"));
    widgets.push_back (std::make_unique<MySelectAgitButton> ("agitation selector"));
    widgets.push_back (std::make_unique<MyJuceVuMeter> ("meter"));
    widgets.push_back (std::make_unique<MyJucePresets> ("preset grid"));
    widgets.push_back (std::make_unique<MyJuceSuperPreset> ("super-preset slots"));

    RecordingMenuPresenter menus;

    for (auto& widget : widgets)
    {
        SCOPED_TRACE (widget->getName());
        TestWindow window { 200, 200 };
        ScriptedMouse mouse { window };
        window.addAndMakeVisible (*widget);
        widget->setBounds (10, 10, 100, 100);

        if (auto* grid = dynamic_cast<MyJucePresets*> (widget.get()))
            grid->setBoundsAndLayout (10, 10, 100, 100);

        mouse.click (*widget, { 50, 30 });
        pumpMessages (5);
        // The click opens a menu on the popup widget; id 0 dismisses it before the focus checks.
        menus.choose (0);

        EXPECT_FALSE (widget->getWantsKeyboardFocus());
        EXPECT_FALSE (widget->hasKeyboardFocus (true));
        // Returning false marks the key as unused, which is what makes JUCE offer it to the
        // parent.
        EXPECT_FALSE (widget->keyPressed (juce::KeyPress ('a')));

        mouse.key (juce::KeyPress ('z', 0, 'z'));
        // The 'a' went straight to the widget's keyPressed and never reached the window, so 'z'
        // must be the only key there.
        ASSERT_EQ (window.keys.size(), 1u);
        EXPECT_EQ (window.keys[0].getKeyCode(), 'z');
        // The window ends with this pass while the widget lives on in the vector, so the two are
        // separated first.
        window.removeChildComponent (widget.get());
    }
}
