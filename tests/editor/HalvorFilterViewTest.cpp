// The filter bank's two views on their own, in a window: the spectrum view
// with its band ranges and the band placement view.

#include <cstdio>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "GuiHarness.h"
#include "HalvorFilter.h"
#include "HalvorFilterHalvorControl.h"
#include "HalvorFilterView.h"
#include "MessagePump.h"
#include "layouts/LayoutStore.h"
#include "values/ValueHelpers.h"

namespace
{
using Messages = std::vector<std::string>;

// Messages stay in arrival order until take() empties the list, so a test compares just what its
// latest step sent.
struct MessageLog : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.push_back (message.toStdString()); }

    /** The messages that arrived since the last take. */
    Messages take()
    {
        // JUCE posts action messages through the message queue, so the loop has to run before the
        // list is complete. Without the pump a test would read the log too early and find it
        // empty.
        pumpMessages (5);
        auto taken = messages;
        messages.clear();
        return taken;
    }

    Messages messages;
};

// Builds the expected range text by dividing pixel edges by the view's width. Band 0 from 45 to 90
// of 450 gives 0.100000 and 0.200000. The division is done in float and widened afterwards, so the
// printed digits carry float rounding, and the band number is padded to two places.
std::string selection (int band, int low, int high, int width)
{
    // The longest text for these proportions has 42 characters, so it fits with its terminator and
    // snprintf cuts nothing off.
    char text[64];
    std::snprintf (text, sizeof (text), "HalvorFilterSelection %2d %8.6f %8.6f", band, (double) ((float) low / (float) width), (double) ((float) high / (float) width));
    return text;
}

/** The spectrum view, 450 pixels wide, bands at the given proportions, in a window. */
struct SpectrumFixture
{
    static constexpr int width = 450;

    SpectrumFixture()
    {
        window.addAndMakeVisible (view);
        view.setDisplayBounds (10, 10, width, 115);
        // The second and third arguments are centre and width as proportions: 0.15 with 0.1
        // reaches from 0.1 to 0.2 of 450 pixels. Edges that fall between pixels are rounded, as
        // band 2's 310.5 and 319.5 show, and a band of zero width still takes one pixel.
        view.setBand (0, 0.15f, 0.1f, true); // 45 to 90
        view.setBand (1, 0.5f, 0.2f, true); // 180 to 270
        view.setBand (2, 0.7f, 0.02f, true); // 311 to 320
        view.setBand (3, 0.9f, 0.0f, false); // one pixel at 405
        view.setCurrentBand (0);
        // The log joins after the bands are placed, so whatever the setup sends does not appear in
        // a test's first take.
        view.addActionListener (&log);
        pumpMessages (5);
    }

    // The log is declared after the view and is therefore destroyed before it. Unregistering here
    // keeps the view from holding a pointer to a dead listener.
    ~SpectrumFixture() { view.removeActionListener (&log); }

    // The height is fixed inside the 115 pixel view, so x alone decides which band or edge is hit.
    juce::Point<float> at (int x) const { return { (float) x, 50.0f }; }

    // Declared ahead of the view and the mouse, so it is destroyed after both of them.
    TestWindow window { 500, 200 };
    HalvorFilterView view;
    ScriptedMouse mouse { window };
    HeldKeys keys;
    MessageLog log;
};
} // namespace

// The axis is logarithmic: the right edge is 1 and the left edge nine halvings lower, 1/512. At
// 450 pixels one octave is therefore 50 pixels wide.
TEST (HalvorFilterView, ShowsNineOctavesWithoutTheAxisSwitchAndLabelsEdgesInHertz)
{
    SpectrumFixture f;
    EXPECT_TRUE (f.view.isLogAxis());
    EXPECT_NEAR (f.view.positionToFrequency ((float) f.width), 1.0f, 1.0e-6f);
    EXPECT_NEAR (f.view.positionToFrequency (0.0f), 1.0f / 512.0f, 1.0e-7f);

    f.mouse.click (f.view, { 5.0f, 110.0f });
    EXPECT_TRUE (f.view.isLogAxis()) << "the corner switches nothing";

    struct Edge
    {
        int pixel;
        float nyquist;
        int hertz;
    };

    // Pixel 400 is one octave below the top, so 22050 halves to 11025. Pixel 350 is two octaves
    // down, so 24000 becomes 6000. Pixel 0 is a special case: it reads 0 Hz and not 22050 / 512,
    // about 43.
    for (const auto& e : { Edge { 450, 22050.0f, 22050 }, Edge { 400, 22050.0f, 11025 }, Edge { 350, 24000.0f, 6000 }, Edge { 0, 22050.0f, 0 } })
    {
        f.view.nyquistHz = e.nyquist;
        EXPECT_EQ (f.view.edgeToHz (e.pixel), e.hertz) << e.pixel;
    }
}

// No setBand call is made here, so the edges come from the view's construction values and the
// width of 445. The last band keeps its one-pixel minimum by having its low edge at 444, since its
// high edge may not pass 445.
TEST (HalvorFilterView, ClampsTheConstructionsFourthBandToTheWidth)
{
    HalvorFilterView view;
    view.setDisplayBounds (0, 0, 445, 115);
    EXPECT_EQ (view.bandLowPx[3], 444);
    EXPECT_EQ (view.bandHighPx[3], 445);
    EXPECT_EQ (view.bandLowPx[0], 0);
    EXPECT_EQ (view.bandHighPx[0], 148);
}

TEST (HalvorFilterView, EdgesAndMovesKeepTheBandWithinTheView)
{
    SpectrumFixture f;
    const auto w = f.width;

    // The low edge, dragged past the high one, stops a pixel short of it.
    f.mouse.move (f.view, f.at (45));
    // The move alone has chosen the drag mode, because x 45 is exactly band 0's low edge. The
    // press then acts on that mode, so every gesture in this test starts with a move.
    ASSERT_EQ (f.view.dragMode, HalvorFilterView::lowEdge);
    f.mouse.press (f.view, f.at (45));
    f.mouse.drag (f.view, f.at (200));
    f.mouse.release (f.view, f.at (200));
    EXPECT_EQ (f.view.bandLowPx[0], 89);
    EXPECT_EQ (f.view.bandHighPx[0], 90);
    // The press selects the band, opens the gesture and sends the unchanged range. The drag sends
    // 89 to 90, and the release sends that range once more before it closes the gesture.
    EXPECT_EQ (f.log.take(), (Messages { "SelectedSelection 0", "HalvorFilterSelection Begin 0", selection (0, 45, 90, w), selection (0, 89, 90, w), selection (0, 89, 90, w), "HalvorFilterSelection End 0" }));

    // A band moved against the left edge narrows.
    f.view.setCurrentBand (1);
    f.mouse.move (f.view, f.at (220));
    f.mouse.press (f.view, f.at (220));
    f.mouse.drag (f.view, f.at (20));
    f.mouse.release (f.view, f.at (20));
    // The press at 220 and the drag to 20 shift the band by -200, which would put 180 to 270 at
    // -20 to 70. The low edge is held at 0 while the high edge still moves the full way, so 90
    // pixels become 70.
    EXPECT_EQ (f.view.bandLowPx[1], 0);
    EXPECT_EQ (f.view.bandHighPx[1], 70);
    EXPECT_EQ (f.log.take().back(), "HalvorFilterSelection End 1");

    // Ctrl moves the low edge half the width below the press, then resizes
    // about the mouse: upward widens by two pixels a pixel.
    f.view.setBand (1, 0.5f, 0.2f, true);
    f.view.setCurrentBand (1);
    f.keys.hold (true, false, false);
    f.mouse.move (f.view, f.at (200));
    f.mouse.press (f.view, f.at (200));
    f.mouse.drag (f.view, { 200.0f, 40.0f });
    f.mouse.release (f.view, { 200.0f, 40.0f });
    f.keys.releaseAll();
    // Half of the 90 pixel width puts the low edge at 200 - 45 = 155 while the high edge stays at
    // 270, which makes 115. Dragging up from y 50 to 40 adds 20, giving 135. Its integer half is
    // 67, so the edges end at 133 and 268.
    EXPECT_EQ (f.view.bandLowPx[1], 200 - 135 / 2) << "115 wide at the press, 20 more at the drag";
    EXPECT_EQ (f.view.bandHighPx[1], 200 + 135 - 135 / 2);
}

TEST (HalvorFilterView, AnAltClickResetsTheQuartersAsFourCompleteGestures)
{
    SpectrumFixture f;
    f.view.setCurrentBand (2);
    f.keys.hold (false, true, false);
    f.mouse.click (f.view, f.at (100));
    f.keys.releaseAll();

    Messages expected;

    for (int b = 0; b < 4; ++b)
    {
        // Adding 0.5 before the cast rounds to the nearest pixel, so the edges are 0, 113, 225,
        // 338 and 450. Each band's high edge equals the next one's low edge, leaving neither gap
        // nor overlap.
        const auto low = (int) (450.0f * 0.25f * (float) b + 0.5f), high = (int) (450.0f * (0.25f * (float) b + 0.25f) + 0.5f);
        expected.push_back ("SelectedSelection " + std::to_string (b));
        expected.push_back ("HalvorFilterSelection Begin " + std::to_string (b));
        expected.push_back (selection (b, low, high, 450));
        expected.push_back ("HalvorFilterSelection End " + std::to_string (b));
    }

    // The reset selects each band in turn, so the band that was current before the click has to be
    // selected again at the end.
    expected.push_back ("SelectedSelection 2");
    EXPECT_EQ (f.log.take(), expected);

    // With no band current, no band -1 goes back to the owner.
    f.view.setCurrentBand (-1);
    f.keys.hold (false, true, false);
    f.mouse.click (f.view, f.at (100));
    f.keys.releaseAll();
    // The bands already rest on the quarters, yet the four gestures are sent in full again. Just
    // the closing selection drops out.
    expected.pop_back();
    EXPECT_EQ (f.log.take(), expected);
}

TEST (HalvorFilterView, APressOffEveryBandOnlyClosesAnOpenWheelGesture)
{
    SpectrumFixture f;
    // A wheel has no release that could end its gesture, so the gesture stays open after this
    // step.
    f.mouse.wheel (f.view, f.at (60), 0.0f, 0.1f);
    const auto opened = f.log.take();
    ASSERT_EQ (opened.front(), "HalvorFilterSelection Begin 0");

    // x 150 lies in the gap between band 0, which ends near 90, and band 1, which starts at 180.
    // The press closes the wheel gesture and clears the current band without sending a selection
    // message.
    f.mouse.click (f.view, f.at (150));
    EXPECT_EQ (f.log.take(), (Messages { "HalvorFilterSelection End 0" }));
    EXPECT_EQ (f.view.currentBand, -1);

    // With no band current the wheel moves nothing.
    const auto before = f.view.bandLow;
    // The mouse is over band 0 here, yet nothing moves: the wheel acts on the current band, not on
    // the one under the pointer.
    f.mouse.wheel (f.view, f.at (60), 0.0f, 0.5f);
    EXPECT_TRUE (f.log.take().empty());
    EXPECT_EQ (f.view.bandLow, before);
}

TEST (HalvorFilterView, TheWheelNarrowsABandOnlyWhileItIsWiderThanAPixel)
{
    SpectrumFixture f;
    f.view.setCurrentBand (3);
    ASSERT_EQ (f.view.bandHighPx[3] - f.view.bandLowPx[3], 1);

    f.mouse.wheel (f.view, f.at (405), 0.0f, -0.2f);
    EXPECT_EQ (f.view.bandHighPx[3] - f.view.bandLowPx[3], 1) << "not narrowed";

    f.mouse.wheel (f.view, f.at (405), 0.0f, 0.2f);
    // 0.01 of 450 is 4.5 pixels on each side, so 405 spreads to 400.5 and 409.5, which appear as
    // the pixels 400 and 410.
    EXPECT_EQ (f.view.bandLowPx[3], 400) << "0.01 of the width lower";
    EXPECT_EQ (f.view.bandHighPx[3], 410) << "and higher";

    // The gesture ends 500 ms after the last step.
    f.log.take();
    // The time is passed in, so the test reaches both sides of the limit without waiting. The take
    // before it removes the wheel's own messages, so an empty log here means the gesture is still
    // open.
    f.view.closeIdleWheelGesture (f.view.wheelTimeMs + 400);
    EXPECT_TRUE (f.log.take().empty());
    f.view.closeIdleWheelGesture (f.view.wheelTimeMs + 501);
    EXPECT_EQ (f.log.take(), (Messages { "HalvorFilterSelection End 3" }));
}

//==============================================================================
namespace
{
/** A stereo or mono filter bank on "5 Channels" whose bands rest at their
    defaults, its placement view in a window. */
template <int Inputs>
struct PlacementFixture
{
    PlacementFixture()
    {
        effect.setParameterValue (HalvorFilter::speakersLayoutIndex, stepIndexToValue (3, 32));
        effect.setParameterValue (HalvorFilter::stereoSizeIndex, 0.5f); // satellites a quarter from their band
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (Inputs));
        // The 5.1 set has six channels, matching the six outputs the effect is built with and the
        // buffer's channel count.
        buses.outputBuses.add (juce::AudioChannelSet::create5point1());
        effect.setBusesLayout (buses);
        effect.prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> buffer (6, 512);
        juce::MidiBuffer midi;
        buffer.clear();
        // One silent block runs after the parameters, buses and sample rate are set, so the view
        // is attached to an effect that has already processed with them.
        effect.processBlock (buffer, midi);

        window.addAndMakeVisible (view);
        view.setBounds (10, 10, 400, 300);
        view.setLayoutStore (&effect.getLayouts());
        view.setEffect (&effect);
        view.refresh();
        view.addActionListener (&log);
        pumpMessages (5);
    }

    ~PlacementFixture() { view.removeActionListener (&log); }

    // Band points are proportions of the view with y pointing up, while pixels count down from the
    // top, hence 1 - y. A point at 0.25, 0.75 lies at pixel 100, 75.
    juce::Point<float> bandPixel (int band) const
    {
        const auto p = view.bandPoints[(size_t) band];
        return { 400.0f * p.x, 300.0f * (1.0f - p.y) };
    }

    juce::Point<float> speakerPixel (int speaker)
    {
        // Read from the effect's layout and not from the view, so a hit in the view confirms that
        // it places speakers by the same conversion.
        const auto& s = effect.getLayouts().currentLayout.speakers[speaker];
        return { 400.0f * s.x, 300.0f * (1.0f - s.y) };
    }

    // Declared first because the view is given its address and that of its layouts, so it has to
    // be destroyed after the view.
    QuietEffect<HalvorFilter> effect { Inputs, 6 };
    TestWindow window { 500, 400 };
    HalvorFilterHalvorControl view;
    ScriptedMouse mouse { window };
    HeldKeys keys;
    MessageLog log;
};

using StereoPlacement = PlacementFixture<2>;

/** The placement message's two coordinates. */
juce::Point<float> placementOf (const std::string& message)
{
    int band = 0;
    float x = 0.0f, y = 0.0f;
    // EXPECT is used because gtest's ASSERT macros need a function that returns void. A message
    // that does not parse fails the test, and the coordinates that were not read stay 0.
    EXPECT_EQ (std::sscanf (message.c_str(), "HalvorFilterHalvor %d %f %f", &band, &x, &y), 3) << message;
    return { x, y };
}
} // namespace

TEST (HalvorFilterHalvorControl, APressOffEveryBandSendsNothingAndADragBeyondTheViewStaysWithin)
{
    StereoPlacement f;
    f.mouse.click (f.view, { 3.0f, 3.0f });
    EXPECT_TRUE (f.log.take().empty());

    const auto band = f.bandPixel (1);
    f.mouse.press (f.view, band);
    f.mouse.drag (f.view, { -300.0f, 900.0f });
    f.mouse.drag (f.view, { 800.0f, -500.0f });
    f.mouse.release (f.view, { 800.0f, -500.0f });
    const auto messages = f.log.take();
    // One placement comes from the press and one from each drag, between the begin and the end.
    // The release adds none.
    ASSERT_EQ (messages.size(), 5u);
    EXPECT_EQ (messages.front(), "beginChange 1");
    EXPECT_EQ (messages.back(), "endChange 1");
    // Placements are measured from the view's centre with y pointing up, so each axis runs from
    // -0.5 to 0.5. A point far left and below is held at the lower limit on both axes, and one far
    // right and above at the upper.
    EXPECT_EQ (placementOf (messages[2]), juce::Point<float> (-0.5f, -0.5f));
    EXPECT_EQ (placementOf (messages[3]), juce::Point<float> (0.5f, 0.5f));
}

TEST (HalvorFilterHalvorControl, ShiftLocksTheDragToTheLeadingAxisUntilTheNextPress)
{
    StereoPlacement f;
    const auto band = f.bandPixel (0);
    f.keys.hold (false, false, true);
    f.mouse.press (f.view, band);
    f.mouse.drag (f.view, band + juce::Point<float> (10.0f, 1.0f));
    // The first drag went 10 across and 1 down, which settled on the horizontal axis. This one
    // goes much further down, yet the lock holds and y keeps its value from the press.
    f.mouse.drag (f.view, band + juce::Point<float> (12.0f, 40.0f));
    f.mouse.release (f.view, band + juce::Point<float> (12.0f, 40.0f));
    f.keys.releaseAll();

    const auto messages = f.log.take();
    ASSERT_EQ (messages.size(), 5u);
    const auto start = placementOf (messages[1]);
    EXPECT_FLOAT_EQ (placementOf (messages[3]).y, start.y) << "horizontal only";
    // A full view width counts as 1, so 12 of 400 pixels are 0.03.
    EXPECT_NEAR (placementOf (messages[3]).x, start.x + 12.0f / 400.0f, 1.0e-5f);
}

TEST (HalvorFilterHalvorControl, AWheelGestureEndsBeforeAPressOnAnotherBandBegins)
{
    StereoPlacement f;
    f.view.selectBand (2);
    // The pointer is in a corner, away from the selected band, and the wheel moves that band all
    // the same.
    f.mouse.wheel (f.view, { 5.0f, 5.0f }, 0.0f, 1.0f);
    f.mouse.wheel (f.view, { 5.0f, 5.0f }, -1.0f, 0.0f);
    const auto wheel = f.log.take();
    ASSERT_EQ (wheel.size(), 3u);
    EXPECT_EQ (wheel[0], "beginChange 2");
    // The second message follows the vertical step and the third the horizontal one, so their
    // difference is the horizontal step alone. A delta of -1 moves the band 0.05 to the right.
    const auto moved = placementOf (wheel[2]) - placementOf (wheel[1]);
    EXPECT_NEAR (moved.x, 0.05f, 1.0e-5f);

    f.mouse.press (f.view, f.bandPixel (0));
    const auto press = f.log.take();
    ASSERT_GE (press.size(), 2u);
    // The open wheel gesture must end first, otherwise the gestures of two bands would overlap.
    EXPECT_EQ (press[0], "endChange 2");
    EXPECT_EQ (press[1], "beginChange 0");
    f.mouse.release (f.view, f.bandPixel (0));
}

TEST (HalvorFilterHalvorControl, RendersASpeakersGainMapOnlyOnANewHover)
{
    StereoPlacement f;
    const auto speaker = f.speakerPixel (4);
    f.mouse.move (f.view, speaker);
    EXPECT_EQ (f.view.hoveredSpeaker, 4);
    EXPECT_EQ (f.view.getGainMapRenders(), 1);

    // One pixel further is still the same speaker. Neither this move nor a refresh adds to the
    // render count.
    f.mouse.move (f.view, speaker + juce::Point<float> (1.0f, 1.0f));
    f.view.refresh();
    EXPECT_EQ (f.view.getGainMapRenders(), 1) << "the same speaker again";

    f.mouse.move (f.view, { 3.0f, 290.0f });
    // Leaving the speaker drops the map's owner, which is why coming back renders again although
    // it is the same speaker as before.
    EXPECT_EQ (f.view.gainMapSpeaker, -1);
    f.mouse.move (f.view, speaker);
    EXPECT_EQ (f.view.getGainMapRenders(), 2) << "left and came back";
}

TEST (HalvorFilterHalvorControl, TheMenuKeepsOnePictureAndOneGridAtATime)
{
    StereoPlacement f;
    auto& v = f.view;

    struct Step
    {
        int item;
        bool gains, levels, rectangular, polar;
    };

    // The steps run on one view, so each expectation builds on the state before it. Choosing item
    // 2 after 1 replaces the picture, choosing it again clears it, and items 5 and 6 treat the two
    // grids the same way.
    for (const auto& s : { Step { 1, true, false, false, false }, Step { 2, false, true, false, false }, Step { 2, false, false, false, false }, Step { 5, false, false, true, false }, Step { 6, false, false, false, true }, Step { 6, false, false, false, false } })
    {
        v.menuItemChosen (s.item);
        EXPECT_EQ (v.displayGains, s.gains) << s.item;
        EXPECT_EQ (v.displayLevels, s.levels) << s.item;
        EXPECT_EQ (v.rectangularGrid, s.rectangular) << s.item;
        EXPECT_EQ (v.polarGrid, s.polar) << s.item;
    }
}

TEST (HalvorFilterHalvorControl, DrawsOffSpeakersCrossedAndMutedBandsGrey)
{
    StereoPlacement f;
    auto& layout = f.effect.getLayouts().currentLayout;
    layout.speakers[1].off = 1.0f;
    f.view.displayInfos = true;
    f.view.displayLevels = false;
    f.view.bandOn[2] = false;
    f.view.refresh();

    const auto image = f.view.createComponentSnapshot (f.view.getLocalBounds());
    const auto s = f.speakerPixel (1).toInt();
    // Five pixels right and down of the centre lies on a diagonal of the cross. The test asks for
    // strong red with little green, not one exact colour, so smoothed line edges still pass.
    const auto cross = image.getPixelAt (s.x + 5, s.y + 5);
    EXPECT_TRUE (cross.getRed() > 200 && cross.getGreen() < 100) << "the cross";

    // An off speaker has no info text; an on one has.
    const auto textArea = [&image] (juce::Point<int> p)
    {
        // Counts pure white pixels in a box 50 wide and 26 high, starting 10 pixels to the right
        // of the speaker so that its own symbol stays out of the count.
        auto white = 0;

        for (int x = p.x + 10; x < p.x + 60; ++x)
            for (int y = p.y - 16; y < p.y + 10; ++y)
                if (image.getPixelAt (x, y) == juce::Colours::white)
                    ++white;

        return white;
    };

    EXPECT_EQ (textArea (s), 0);
    EXPECT_GT (textArea (f.speakerPixel (0).toInt()), 0);

    const auto band = f.bandPixel (2).toInt();
    // Sampled 4 pixels above the band's centre, so that anything drawn at the centre itself does
    // not decide the colour.
    EXPECT_EQ (image.getPixelAt (band.x, band.y - 4), juce::Colour (85, 85, 85)) << "a muted band";
}

TEST (HalvorFilterHalvorControl, AMonoInstanceDrawsNoSatellites)
{
    StereoPlacement stereo;
    PlacementFixture<1> mono;
    EXPECT_EQ (stereo.view.satellitesPerBand, 2);
    // A count of 1 stands for the band's own point, so a mono instance has no further points to
    // draw.
    EXPECT_EQ (mono.view.satellitesPerBand, 1);

    // Where the stereo instance draws a satellite of band 1, the mono one draws nothing.
    // Band 1 rests at the left, its satellites a quarter to either side: the right one shows.
    const auto sat = stereo.view.satellitePoints[0][1].x > 0.0f ? stereo.view.satellitePoints[0][1] : stereo.view.satellitePoints[0][0];
    // At least 20 of the 400 pixels in from the left edge, so the sampled point is certain to be
    // inside both pictures.
    ASSERT_GT (sat.x, 0.05f);
    // The mono view gets the same position, so a black pixel there shows that the point was
    // skipped and not that it was somewhere else.
    mono.view.satellitePoints[0][1] = sat;
    const auto at = juce::Point<int> ((int) (400.0f * sat.x), (int) (300.0f * (1.0f - sat.y)));
    stereo.view.displayLevels = mono.view.displayLevels = false;
    const auto stereoImage = stereo.view.createComponentSnapshot (stereo.view.getLocalBounds());
    const auto monoImage = mono.view.createComponentSnapshot (mono.view.getLocalBounds());
    EXPECT_EQ (stereoImage.getPixelAt (at.x, at.y), juce::Colour (255, 0, 0));
    EXPECT_EQ (monoImage.getPixelAt (at.x, at.y), juce::Colours::black);
}
