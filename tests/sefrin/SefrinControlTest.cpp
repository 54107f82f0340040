// The band-gain curve editor on its own, in a window, with the mouse and
// the modifier keys in the test's hands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "SefrinControl.h"
#include "SefrinCurves.h"

namespace
{
using Codes = std::vector<std::pair<int, bool>>; // code, sent inside the mouse event

// 403 is 31 × 13, so each band's column is exactly 13 pixels wide and the pixel positions in the
// tests come out whole.
constexpr int width = 403, height = 151;

// Puts one curve editor in a window and listens to it as its owner would, keeping each code
// together with whether it came during a mouse event.
struct ControlFixture : juce::ChangeListener
{
    ControlFixture()
    {
        window.addAndMakeVisible (control);
        SefrinCurves::dress (control);
        // This is the control's first layout, and it fixes the sizes that later layouts keep: a
        // band width of 13 and a knob of 9.
        control.setBoundsAndLayout (10, 10, width, height);

        for (int i = 0; i < SefrinControl::numBands; ++i)
            control.gains[(size_t) i] = 0.5f;

        // Differs from the 0.5 of the bands, so a reset can't be mistaken for a curve left alone.
        control.resetGain = 0.7f;
        control.addChangeListener (this);
        // Messages left by the set-up are delivered here and not in the middle of a test's first
        // gesture.
        pumpMessages (5);
    }

    ~ControlFixture() override
    {
        // Lets go of keys a test still holds, so that they don't reach the next fixture. Several
        // tests rely on this and end without releasing them.
        keys.releaseAll();
        // The codes are destroyed before the control, since members go in reverse order, so the
        // control must stop calling back first.
        control.removeChangeListener (this);
    }

    // changedBand is read when the callback runs. A code delivered only after the mouse event
    // would be noted with false.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.emplace_back (control.changedBand, ScriptedMouse::isDelivering()); }

    // The pointer's y of a gain, and the centre of a band's column.
    float yOf (float gain) const { return (float) (control.getKnobSize() / 2) + (1.0f - gain) * (float) control.getUsableHeight(); }
    float xOf (int band) const { return (float) control.getBandColumn (band).getCentreX(); }

    void press (float x, float y) { mouse.press (control, { x, y }); }
    void drag (float x, float y) { mouse.drag (control, { x, y }); }
    void release (float x, float y)
    {
        mouse.release (control, { x, y });
        // Gives late messages time to arrive, so a code sent from the queue would show up in the
        // list and fail an exact comparison.
        pumpMessages (5);
    }

    void click (float x, float y)
    {
        press (x, y);
        release (x, y);
    }

    // Declared first and so destroyed last: the control is its child and the scripted mouse refers
    // to it.
    TestWindow window { 440, 200 };
    SefrinControl control;
    ScriptedMouse mouse { window };
    HeldKeys keys;
    Codes codes;
};
} // namespace

TEST (SefrinControl, SendsEveryCodeInsideTheMouseEvent)
{
    ControlFixture f;

    // One band: begin, the band, end; each inside the mouse event.
    f.press (f.xOf (5), f.yOf (0.8f));
    // Without a modifier each band the pointer reaches takes the gain at the pointer's height, so
    // one drag can edit several bands.
    f.drag (f.xOf (6), f.yOf (0.2f));
    f.release (f.xOf (6), f.yOf (0.2f));
    // −3 opens the gesture and −4 closes it. A code from 0 up names the one band just changed, and
    // the press itself already reports band 5.
    EXPECT_EQ (f.codes, (Codes { { -3, true }, { 5, true }, { 6, true }, { -4, true } }));
    // The usable height is 140 pixels, so one pixel is about 0.007 of gain. The tolerance of 0.01
    // leaves room for a rounding of one pixel.
    EXPECT_NEAR (f.control.gains[5], 0.8f, 0.01f);
    EXPECT_NEAR (f.control.gains[6], 0.2f, 0.01f);

    // A group: each Shift press only begins and ends; its move comes before
    // a release that follows at once.
    f.codes.clear();
    f.keys.hold (false, false, true);
    f.click (f.xOf (2), f.yOf (0.5f));
    f.click (f.xOf (3), f.yOf (0.5f));
    f.keys.releaseAll();
    f.press (f.xOf (3), f.yOf (0.5f));
    f.drag (f.xOf (3), f.yOf (0.6f));
    f.release (f.xOf (3), f.yOf (0.6f));
    // Two empty pairs come from the two Shift clicks. In the third gesture −1 stands for a change
    // to several bands at once.
    EXPECT_EQ (f.codes, (Codes { { -3, true }, { -4, true }, { -3, true }, { -4, true }, { -3, true }, { -1, true }, { -4, true } }));

    // Curve drawing reports inside the event.
    f.codes.clear();
    f.keys.hold (true, false, false);
    f.press (f.xOf (20), f.yOf (0.5f));
    f.drag (f.xOf (20), f.yOf (0.9f));
    // Ctrl goes up before the button, yet the drawing must still end with −4.
    f.keys.releaseAll();
    f.release (f.xOf (20), f.yOf (0.9f));
    // Asserted first because the range below leaves out the first and the last element, which
    // needs at least two of them.
    ASSERT_GE (f.codes.size(), 3u);
    EXPECT_EQ (f.codes.front(), std::make_pair (-3, true));
    EXPECT_EQ (f.codes.back(), std::make_pair (-4, true));
    // How many steps are reported depends on the time that passes, and some may come outside a
    // mouse event, so only the code is compared here. The next check wants at least one inside.
    EXPECT_TRUE (std::all_of (f.codes.begin() + 1, f.codes.end() - 1, [] (auto c)
                              { return c.first == -1; }));
    EXPECT_TRUE (std::find (f.codes.begin(), f.codes.end(), std::make_pair (-1, true)) != f.codes.end());
}

TEST (SefrinControl, APointerBeyondTheBandsHitsTheFirstOrTheLastBand)
{
    ControlFixture f;

    EXPECT_EQ (f.control.bandAt (-40), 0);
    EXPECT_EQ (f.control.bandAt (0), 0);
    // Band 0 takes x up to and including 13, and band 1 begins at 14.
    EXPECT_EQ (f.control.bandAt (13), 0) << "a column ends at its right edge";
    EXPECT_EQ (f.control.bandAt (14), 1);
    EXPECT_EQ (f.control.bandAt (width + 40), 30);

    // A drag that leaves the control sets the band at that edge.
    f.press (f.xOf (10), f.yOf (0.5f));
    f.drag (-20.0f, f.yOf (0.9f));
    // changedBand still holds the code sent last, so it names the edge band without a look at the
    // recorded list.
    EXPECT_EQ (f.control.changedBand, 0);
    EXPECT_NEAR (f.control.gains[0], 0.9f, 0.01f);
    f.drag ((float) width + 30.0f, f.yOf (0.1f));
    EXPECT_EQ (f.control.changedBand, 30);
    EXPECT_NEAR (f.control.gains[30], 0.1f, 0.01f);
    f.release ((float) width + 30.0f, f.yOf (0.1f));

    // Bands the pointer skipped stay as they were.
    for (int band = 1; band < 30; ++band)
        EXPECT_EQ (f.control.gains[(size_t) band], band == 10 ? f.control.gains[10] : 0.5f) << "band " << band;
}

TEST (SefrinControl, ThumbsKeepTheSizeOfTheFirstLayoutAndGrowSlowly)
{
    ControlFixture f;
    EXPECT_EQ (f.control.getBandWidthAtFirstLayout(), 13);
    EXPECT_EQ (f.control.getKnobSize(), 9);
    // 151 − 9 − 2 = 140 pixels stand for the gains from 0 to 1.
    EXPECT_EQ (f.control.getUsableHeight(), height - 9 - 2);

    // Four times as wide: trunc (4^0.15 × 9) = 11, not 36.
    f.control.setBoundsAndLayout (0, 0, 4 * width, height);
    // Each new size is painted before the thumb is measured, so the size read belongs to a picture
    // of the new layout.
    paintToImage (f.control);
    EXPECT_EQ (f.control.getBandWidthAtFirstLayout(), 13);
    // The knob's size enters the conversion between gain and pointer height, so a wider window
    // must not change it.
    EXPECT_EQ (f.control.getKnobSize(), 9);
    EXPECT_EQ (f.control.getThumbSize(), 11);

    // Narrower than at first: the knob's size.
    f.control.setBoundsAndLayout (0, 0, 310, height);
    paintToImage (f.control);
    // The same formula would give trunc ((310 / 403)^0.15 × 9) = 8, so the 9 shows the lower limit
    // at work.
    EXPECT_EQ (f.control.getThumbSize(), 9);
}

TEST (SefrinControl, AnAltPressResetsEveryBandAndItsDragAndReleaseDoNothing)
{
    ControlFixture f;
    f.keys.hold (false, true, false);
    f.press (f.xOf (4), f.yOf (0.1f));
    // Alt goes up on purpose before the drag. A plain drag would set band 9, so it is the press
    // alone that decides that this one does nothing.
    f.keys.releaseAll();
    f.drag (f.xOf (9), f.yOf (0.9f));
    f.release (f.xOf (9), f.yOf (0.9f));

    // The reset is a single code without −3 and −4, so the listener has to open and close the
    // gesture for it.
    EXPECT_EQ (f.codes, (Codes { { -2, true } })) << "no begin, no drag, no end";

    for (auto gain : f.control.gains)
        EXPECT_EQ (gain, 0.7f);
}

TEST (SefrinControl, ACtrlAltPressIsIgnoredWhereTheHostTakesItAndIsAResetElsewhere)
{
    for (const auto ignores : { true, false })
    {
        SCOPED_TRACE (ignores ? "AAX" : "standalone");
        ControlFixture f;
        f.control.ignoresCtrlAltPress = ignores;
        f.keys.hold (true, true, false);
        f.press (f.xOf (4), f.yOf (0.1f));
        f.drag (f.xOf (9), f.yOf (0.9f));
        f.release (f.xOf (9), f.yOf (0.9f));
        f.keys.releaseAll();

        // In round brackets the 1 is a count: a list of one element, the pair −2 and true.
        EXPECT_EQ (f.codes, ignores ? Codes() : Codes (1, { -2, true }));
        // The pointer was at 0.1 over band 4 and at 0.9 over band 9. Neither value may appear in
        // either case.
        EXPECT_EQ (f.control.gains[4], ignores ? 0.5f : 0.7f);
        EXPECT_EQ (f.control.gains[9], ignores ? 0.5f : 0.7f);
    }
}

TEST (SefrinControl, AGroupMovesTogetherClampedPerBandFromWhereItsLastMoveLeftIt)
{
    ControlFixture f;
    // The two members start at different gains so that one reaches the limit and the other
    // doesn't.
    f.control.gains[3] = 0.9f;
    f.control.gains[4] = 0.5f;

    f.keys.hold (false, false, true);
    // Shift picks the band by its column alone: the click is at 0.5 while band 3 stands at 0.9.
    f.click (f.xOf (3), f.yOf (0.5f));
    f.click (f.xOf (4), f.yOf (0.5f));
    f.keys.releaseAll();
    EXPECT_TRUE (f.control.isBandSelected (3) && f.control.isBandSelected (4));
    EXPECT_EQ (f.control.gains[4], 0.5f) << "a Shift press changes no gain";

    // Up by 0.3: band 3 stops at the top, band 4 goes on.
    f.press (f.xOf (4), f.yOf (0.5f));
    f.drag (f.xOf (4), f.yOf (0.8f));
    f.release (f.xOf (4), f.yOf (0.8f));
    // 0.9 + 0.3 would be 1.2 and is cut to exactly 1, so no tolerance is needed. Band 4 goes from
    // 0.5 to about 0.8.
    EXPECT_EQ (f.control.gains[3], 1.0f);
    EXPECT_NEAR (f.control.gains[4], 0.8f, 0.01f);
    EXPECT_EQ (f.control.gains[5], 0.5f);

    // The next move starts from there.
    f.press (f.xOf (4), f.yOf (0.8f));
    f.drag (f.xOf (4), f.yOf (0.6f));
    f.release (f.xOf (4), f.yOf (0.6f));
    // The pointer goes down by 0.2, so band 3 goes from 1.0 to 0.8. Had the uncut 1.2 been kept,
    // it would stand at 1.0 now.
    EXPECT_NEAR (f.control.gains[3], 0.8f, 0.01f);
    EXPECT_NEAR (f.control.gains[4], 0.6f, 0.01f);

    // Shift on a selected band deselects it; the next drag edits single bands.
    f.keys.hold (false, false, true);
    f.click (f.xOf (4), f.yOf (0.5f));
    f.keys.releaseAll();
    EXPECT_FALSE (f.control.isBandSelected (4));
    // The mode goes back to single bands although band 3 is still selected at this point.
    EXPECT_EQ (f.control.dragMode, SefrinControl::singleBand);

    f.press (f.xOf (4), f.yOf (0.3f));
    f.release (f.xOf (4), f.yOf (0.3f));
    EXPECT_NEAR (f.control.gains[4], 0.3f, 0.01f);
    EXPECT_FALSE (f.control.isBandSelected (3)) << "a plain press off the group clears it";
}

TEST (SefrinControl, DrawingOverABandsCentreMovesThatBandAloneAndFarOffPullsTheOthers)
{
    {
        ControlFixture f;
        f.keys.hold (true, false, false);
        f.press (f.xOf (10), f.yOf (0.5f));
        f.drag (f.xOf (10), f.yOf (0.9f));
        // At 9 / 200 = 0.045 pixels a millisecond, 600 ms move the thumb about 27 of the 140
        // pixels, or 0.19 of gain. From 0.5 that ends near 0.69, short of the 0.9 pointed at but
        // above the 0.6 checked.
        pumpMessages (600); // the thumb eases after the pointer
        f.release (f.xOf (10), f.yOf (0.9f));

        EXPECT_GT (f.control.gains[10], 0.6f) << "about knob / 200 pixels a millisecond";

        for (int band = 0; band < SefrinControl::numBands; ++band)
        {
            if (band == 10)
                continue;

            // Equality is exact: with the pointer over the band's own centre the neighbours aren't
            // even moved slightly.
            EXPECT_EQ (f.control.gains[(size_t) band], 0.5f) << "band " << band;
        }

        EXPECT_EQ (f.control.dragMode, SefrinControl::singleBand) << "a release ends the drawing";
    }

    {
        // The block above has ended, so its fixture has let go of Ctrl and this one starts with a
        // flat curve again.
        ControlFixture f;
        f.keys.hold (true, false, false);
        f.press (f.xOf (10), f.yOf (0.5f));
        // The height is the same as before; only the 300 pixels sideways differ, so the pull on
        // the other bands comes from that distance.
        f.drag (f.xOf (10) + 300.0f, f.yOf (0.9f));
        pumpMessages (600);
        f.release (f.xOf (10) + 300.0f, f.yOf (0.9f));

        const auto drawn = f.control.gains[10];
        EXPECT_GT (drawn, 0.6f);
        EXPECT_GT (f.control.gains[9], 0.5f);
        EXPECT_GT (f.control.gains[11], 0.5f);
        EXPECT_GT (f.control.gains[9], f.control.gains[5]) << "the pull fades with the distance";
        EXPECT_LT (f.control.gains[0], drawn);
    }
}

TEST (SefrinControl, RotationTurnsTheCurveTowardsThePointerAtAnEighthOfItsOffsetABandASecond)
{
    ControlFixture f;
    // Each band gets its own value, so a turned curve matches one rotation only. With a flat curve
    // every rotation would look the same.
    std::array<float, SefrinControl::numBands> ramp {};

    for (int i = 0; i < SefrinControl::numBands; ++i)
        ramp[(size_t) i] = f.control.gains[(size_t) i] = (float) i / 30.0f;

    f.keys.hold (true, false, true);
    f.press (100.0f, 50.0f);
    // The offset is 40 pixels, an eighth of it is 5 bands a second, and the second waited below
    // should turn the curve by about 5.
    f.drag (140.0f, 50.0f);
    pumpMessages (1000);
    f.release (140.0f, 50.0f);
    f.keys.releaseAll();

    // Turned right by k: gains[k] is the old gains[0].
    auto turned = -1;

    for (int k = 0; k < SefrinControl::numBands; ++k)
    {
        auto expected = ramp;
        // Rotating through reverse iterators shifts to the right: with k = 1 the last gain moves
        // to the front and the first to place 1.
        std::rotate (expected.rbegin(), expected.rbegin() + k, expected.rend());

        // Exact comparison works because a rotation only moves values. If any gain had changed,
        // turned would stay at −1 and fail below.
        if (expected == f.control.gains)
            turned = k;
    }

    // One band either way allows for timing that isn't exact.
    EXPECT_GE (turned, 4);
    EXPECT_LE (turned, 6);
}

TEST (SefrinControl, LevelLinesStartLowerForQuieterBandsAndVanishAtTheFloor)
{
    ControlFixture f;
    f.control.gains.fill (0.0f); // thumbs out of the way, at the bottom
    std::array<float, SefrinControl::numBands> levels {};
    levels.fill (0.0f);
    // This level is high enough to pass the lower limit: 1.70625 × 0.7 × 151 is about 180, beyond
    // the control's height.
    levels[5] = 1.40625f;
    levels[6] = -5.0f;
    levels[7] = 0.5f;
    f.control.setLevels (levels.data());

    EXPECT_EQ (f.control.getLevelPosition (0), 31.0f) << "trunc (0.3 × 0.7 × 151)";
    // 9 / 4 is an integer division, so the limit is 151 − 2 = 149.
    EXPECT_EQ (f.control.getLevelPosition (5), (float) (height - 9 / 4)) << "the end of the line";
    EXPECT_EQ (f.control.getLevelPosition (6), 30.0f) << "never above trunc (0.2 × 151)";
    EXPECT_EQ (f.control.getLevelPosition (7), 84.0f) << "trunc (0.8 × 0.7 × 151)";

    // Drawn with the gradient from there down; the floor draws nothing.
    const auto image = paintToImage (f.control);
    const auto lineX = [&f] (int band)
    { return (int) ((float) f.control.getBandColumn (band).getX() + 13.0f / 2.0f + 0.5f); };
    // The row is y = 75. Band 0's line starts at 31 and crosses it, while those of band 7, from
    // 84, and band 5, at 149, begin below it.
    const auto ground = f.control.getLocalBounds().getCentreY();
    EXPECT_NE (image.getPixelAt (lineX (0), ground), image.getPixelAt (lineX (5), ground));
    EXPECT_EQ (image.getPixelAt (lineX (5), ground), image.getPixelAt (lineX (7), ground)) << "no line at the floor, as none above a line's start";
}

TEST (SefrinControl, ALayoutHoldsLevelRepaintsForAWhileEvenWhenAGestureStartsInIt)
{
    ControlFixture f;
    // The fixture's own layout started a hold as well, so it has to run out before the test can
    // begin.
    pumpMessages (300);
    EXPECT_FALSE (f.control.areLevelRepaintsHeld());

    // A drawing press right after a layout, released: the hold still ends.
    f.control.setBoundsAndLayout (10, 10, width, height);
    // The bounds are the same as before, so the hold comes from the call and not from a change of
    // size.
    EXPECT_TRUE (f.control.areLevelRepaintsHeld());
    f.keys.hold (true, false, false);
    f.press (f.xOf (3), f.yOf (0.5f));
    f.release (f.xOf (3), f.yOf (0.5f));
    f.keys.releaseAll();
    // Waits for the state and not for a fixed time; the test fails only if the hold lasts longer
    // than a second.
    EXPECT_TRUE (pumpMessagesUntil ([&f]
                                    { return ! f.control.areLevelRepaintsHeld(); },
                                    1000));
}

TEST (SefrinControl, MapsTheHostsHighlightColoursToItsThumbs)
{
    // The last colour is none of the four known ones and falls back to index 0, the same as red.
    const std::pair<juce::uint32, int> cases[] = { { 0xffff0000, 0 }, { 0xff0000ff, 1 }, { 0xff008000, 2 }, { 0xffffff00, 3 }, { 0xff123456, 0 } };

    for (auto [argb, index] : cases)
        EXPECT_EQ (SefrinControl::highlightIndexForColour (juce::Colour (argb)), index) << std::hex << argb;
}
