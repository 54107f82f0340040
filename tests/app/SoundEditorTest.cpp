/*
 * Tests the waveform view and its zoom bar by pressing, dragging and releasing at known pixels and
 * comparing the resulting loop, cursor or range. Sizes are chosen to make the sums easy: 100
 * waveform pixels are one second, and 100 zoom bar pixels are a tenth of the file. Table tests set
 * the loop or range afresh for each row. The waveform refuses a loop from outside while the mouse
 * holds or rests on a marker, so a row must end with the mouse released and moved away.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "EngineTestSupport.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "SoundEditorComponent.h"
#include "ZoomControl.h"

namespace
{
// Builds an event with a click count of 2 for calling a double-click handler directly, without
// going through the scripted mouse.
juce::MouseEvent eventAt (juce::Component& component, juce::Point<float> position)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return { source, position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, position, now, 2, false };
}

struct Actions : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

/** A 10-second file shown 1000 pixels wide: 100 pixels per second. */
struct Waveform : ::testing::Test
{
    Waveform()
    {
        formatManager.registerBasicFormats();
        const auto file = writeWav (temp.file ("ten.wav"), 8000.0, 1, 80000, constant (0.5f), 16);
        // The thumbnail takes ownership of the source. The file's 80000 frames at 8000 Hz make the
        // 10 seconds.
        thumbnail.setSource (new juce::FileInputSource (file));
        view.setBounds (0, 0, 1000, 35);
        window.addAndMakeVisible (view);
        view.setThumbnail (&thumbnail);
        view.addActionListener (&actions);
    }

    // Detaches the view while the thumbnail and the view both still exist.
    ~Waveform() override { view.setThumbnail (nullptr); }

    void loopIs (double begin, double end)
    {
        double b = 0.0, e = 0.0;
        view.getLoop (b, e);
        EXPECT_NEAR (b, begin, 1.0e-9);
        EXPECT_NEAR (e, end, 1.0e-9);
    }

    // Members are destroyed in reverse order, so the thumbnail goes before the cache and format
    // manager it refers to, and the folder holding its file goes last.
    TempFolder temp;
    juce::AudioFormatManager formatManager;
    juce::AudioThumbnailCache cache { 1 };
    juce::AudioThumbnail thumbnail { 1024, formatManager, cache };
    TestWindow window { 1000, 60 };
    SoundEditorComponent view;
    ScriptedMouse mouse { window };
    HeldKeys keys;
    Actions actions;
};
} // namespace

TEST_F (Waveform, AClickInsideTheLoopPlacesTheCursorAndLeavesTheLoop)
{
    view.setLoop (2.0, 6.0);
    mouse.click (view, { 400.0f, 20.0f });
    pumpMessages (20);

    loopIs (2.0, 6.0);
    EXPECT_DOUBLE_EQ (view.cursorTime, 4.0);
    // Nothing was cleared after setLoop, so a count of one also shows that setting the loop sends
    // no message here.
    ASSERT_EQ (actions.messages.size(), 1);
    EXPECT_TRUE (actions.messages[0].startsWith ("Position "));
    // "Position " is nine characters long, so the number starts at index 9.
    EXPECT_DOUBLE_EQ (actions.messages[0].substring (9).getDoubleValue(), 4.0);
}

TEST_F (Waveform, AClickOutsideTheLoopExtendsItToTheFileEndsWithinTheView)
{
    struct Case
    {
        double viewFrom, viewTo, loopBegin, loopEnd;
        float x;
        double begin, end, cursor;
    };

    // The view range is given in fractions of the file. In the last row the view starts at 2 s and
    // spreads 8 s over 1000 pixels, so x = 125 is 2 + 1 = 3 s.
    const Case cases[] = {
        { 0.0, 1.0, 2.0, 6.0, 100.0f, 0.0, 6.0, 1.0 }, // left of it: from the file start
        { 0.0, 1.0, 2.0, 6.0, 800.0f, 2.0, 10.0, 8.0 }, // right of it: to the file end
        { 0.2, 1.0, 5.0, 6.0, 125.0f, 2.0, 8.0, 3.0 }, // zoomed: 0 … 6 shifted back to the view's start
    };

    for (const auto& c : cases)
    {
        view.setViewRange (c.viewFrom, c.viewTo);
        view.setLoop (c.loopBegin, c.loopEnd);
        actions.messages.clear();
        mouse.click (view, { c.x, 20.0f });
        pumpMessages (20);

        SCOPED_TRACE (c.x);
        loopIs (c.begin, c.end);
        EXPECT_NEAR (view.cursorTime, c.cursor, 1.0e-9);
        EXPECT_EQ (actions.messages.size(), 1);
    }
}

TEST_F (Waveform, DragsMoveTheMarkersAndTheLoopWithinTheirLimits)
{
    // Shift means different things by when it is held: at the press it starts a new loop, during
    // the drag it stops vertical movement from changing the width.
    enum Shift
    {
        noShift,
        shiftAtPress,
        shiftWhileDragging
    };

    struct Case
    {
        const char* what;
        double loopBegin, loopEnd;
        juce::Point<float> press;
        std::vector<juce::Point<float>> drags;
        Shift shift;
        double beginX, endX;
    };

    // Expected values are pixels. Moving 300 to 990 would put the 200-pixel loop at 890 … 1090, so
    // it stops at 800 … 1000. In the widening row one pixel sideways gives 201 … 401, then 10 up
    // adds 5 at each end: 196 … 406. With Shift the 15 pixels up are ignored and only the move by
    // 200 remains. The last row goes straight up with no sideways step, and so has no effect.
    const Case cases[] = {
        { "a new loop drawn leftwards keeps 2 pixels", 2.0, 6.0, { 100, 20 }, { { 80, 20 }, { 60, 20 } }, shiftAtPress, 100.0, 102.0 },
        { "the begin marker stops 2 pixels before the end", 2.0, 6.0, { 200, 20 }, { { 450, 20 }, { 700, 20 } }, noShift, 598.0, 600.0 },
        { "the end marker stops 2 pixels after the begin", 2.0, 6.0, { 600, 20 }, { { 325, 20 }, { 50, 20 } }, noShift, 200.0, 202.0 },
        { "a loop moved past the view's end stops there", 2.0, 4.0, { 300, 20 }, { { 645, 20 }, { 990, 20 } }, noShift, 800.0, 1000.0 },
        { "moving up by 10 pixels widens the loop by 10", 2.0, 4.0, { 300, 20 }, { { 301, 20 }, { 301, 10 } }, noShift, 196.0, 406.0 },
        { "with Shift the moved loop keeps its width", 2.0, 4.0, { 300, 20 }, { { 400, 20 }, { 500, 5 } }, shiftWhileDragging, 400.0, 600.0 },
        { "a press that does not move changes nothing", 2.0, 4.0, { 300, 20 }, { { 300, 10 } }, noShift, 200.0, 400.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        view.setLoop (c.loopBegin, c.loopEnd);
        keys.hold (false, false, c.shift == shiftAtPress);
        mouse.press (view, c.press);
        keys.hold (false, false, c.shift == shiftWhileDragging);

        for (auto point : c.drags)
            mouse.drag (view, point);

        mouse.release (view, c.drags.back());
        keys.releaseAll();
        // y = 50 lies below the 35-pixel view. Without leaving it, the mouse could rest on a
        // marker and block the next row's setLoop.
        mouse.move (view, { 500.0f, 50.0f });

        EXPECT_NEAR (view.loopBeginX, c.beginX, 1.0e-6);
        EXPECT_NEAR (view.loopEndX, c.endX, 1.0e-6);
        EXPECT_NEAR (view.loopBegin, c.beginX / 100.0, 1.0e-9);
        EXPECT_NEAR (view.loopEnd, c.endX / 100.0, 1.0e-9);
    }
}

TEST_F (Waveform, TheLoopIsSetFromOutsideOnlyWhileTheMouseLeavesItAlone)
{
    view.setLoop (2.0, 6.0);
    // x = 200 is the begin marker at 2 s, and while it is held the new loop is dropped, not kept
    // for later.
    mouse.press (view, { 200.0f, 20.0f });
    view.setLoop (1.0, 3.0);
    loopIs (2.0, 6.0);
    mouse.release (view, { 200.0f, 20.0f });

    // Resting on a marker blocks it too, but leaving the view ends that.
    mouse.move (view, { 601.0f, 20.0f });
    // The mouse is one pixel from the end marker at 600, near enough to count as resting on it.
    view.setLoop (1.0, 3.0);
    loopIs (2.0, 6.0);
    mouse.move (view, { 601.0f, 50.0f });
    view.setLoop (1.0, 3.0);
    loopIs (1.0, 3.0);

    view.mouseDoubleClick (eventAt (view, { 500.0f, 20.0f }));
    loopIs (0.0, 10.0);
}

TEST_F (Waveform, ALoopFromOutsideIsHeldWithinTheFileAndOneThatIsNoNumberIsRefused)
{
    // Each row is the loop given and the loop expected. Finite values are held to 0 … 10 s. The
    // two refused rows expect the loop that row two leaves behind, so mind the order when adding
    // rows.
    const std::pair<double, double> cases[][2] = {
        { { 2.0, 6.0 }, { 2.0, 6.0 } },
        { { -1.0e300, 1.0e300 }, { 0.0, 10.0 } },
        { { 3.0, std::nan ("") }, { 0.0, 10.0 } },
        { { std::numeric_limits<double>::infinity(), 4.0 }, { 0.0, 10.0 } },
    };

    for (const auto& [given, expected] : cases)
    {
        SCOPED_TRACE (juce::String (given.first) + " .. " + juce::String (given.second));
        view.setLoop (given.first, given.second);
        loopIs (expected.first, expected.second);
        EXPECT_EQ (view.loopBeginX, 100.0 * expected.first);
        EXPECT_EQ (view.loopEndX, 100.0 * expected.second);
    }

    // Converting NaN to an integer is undefined in C++, so timeToX has to catch it first.
    EXPECT_EQ (view.timeToX (std::nan ("")), 0);
}

TEST_F (Waveform, TimeLabelsAreWrittenInMinutesSecondsAndHundredths)
{
    // Minutes appear only from 60 s on, padded to three places: 75.5 s is 1 minute, 15 seconds and
    // 50 hundredths.
    const std::pair<double, const char*> cases[] = { { 75.5, "  1:15:50" }, { 5.25, "05:25" }, { 0.0, "00:00" }, { 600.0, " 10:00:00" } };

    for (const auto& [seconds, text] : cases)
        EXPECT_EQ (SoundEditorComponent::formatTime (seconds), text) << seconds;
}

TEST_F (Waveform, TheCursorLabelMovesLeftNearTheRightEdge)
{
    view.showTimeAtCursor = true;
    view.showTimeAtMouse = false;

    const juce::Colour boxColour (0xff555555);
    // Paints the view to an image and looks for the label's background near the bottom, at the
    // given x. The colour must match exactly, so the point has to miss the text.
    auto boxAt = [&] (double time, int x)
    {
        view.cursorTime = time;
        const auto image = paintToImage (view);
        return image.getPixelAt (x, 30) == boxColour;
    };

    EXPECT_TRUE (boxAt (5.0, 501));
    // At 9.75 s the cursor is at x = 975 and only 25 pixels remain, too few for the label, so it
    // is drawn to the left and found at 934.
    EXPECT_FALSE (boxAt (9.75, 976));
    EXPECT_TRUE (boxAt (9.75, 976 - 42));
}

TEST_F (Waveform, TheRightButtonMenuSwitchesTheTimeLabels)
{
    // Must exist before the press, so that it receives the menu the right button opens.
    RecordingMenuPresenter menus;
    mouse.press (view, { 300.0f, 20.0f }, true);
    mouse.release (view, { 300.0f, 20.0f });

    ASSERT_TRUE (menus.isOpen());
    ASSERT_EQ (menus.items().size(), 2u);
    EXPECT_EQ (menus.items()[0].text, "Time at cursor");
    EXPECT_FALSE (menus.items()[0].ticked);
    EXPECT_TRUE (menus.items()[1].ticked);

    // Choices count from 1 while items() counts from 0, so this is "Time at cursor". The loop
    // check after it shows that a right click does not edit the loop.
    menus.choose (1);
    EXPECT_TRUE (view.showTimeAtCursor);
    loopIs (0.0, 10.0);
}

//==============================================================================
namespace
{
struct Zoom : ::testing::Test
{
    Zoom()
    {
        bar.setBounds (0, 20, 1000, 5);
        window.addAndMakeVisible (bar);
        bar.addChangeListener (&changes);
    }

    TestWindow window { 1000, 60 };
    ZoomControl bar;
    ScriptedMouse mouse { window };
    ChangeRecorder changes;
};
} // namespace

TEST_F (Zoom, DragsMoveAndResizeTheRange)
{
    struct Case
    {
        const char* what;
        float start, end, pressX, dragX, dragDy;
        float expectedStart, expectedEnd;
    };

    // One pixel is 0.001 of the range. Ten pixels up widen 0.4 to 0.41, 0.005 on each side because
    // the grab is at the centre. Edges move by the distance dragged and do not jump to the mouse:
    // from 203 to 103 takes 0.2 to 0.1. A range that already fills the bar has no room to move.
    const Case cases[] = {
        { "the middle dragged up by 10 pixels widens around the grabbed point", 0.2f, 0.6f, 400.0f, 400.0f, -10.0f, 0.195f, 0.605f },
        { "the middle dragged sideways moves the range", 0.2f, 0.6f, 400.0f, 500.0f, 0.0f, 0.3f, 0.7f },
        { "the left edge moves alone", 0.2f, 0.6f, 203.0f, 103.0f, 0.0f, 0.1f, 0.6f },
        { "the right edge moves alone", 0.2f, 0.6f, 607.0f, 707.0f, 0.0f, 0.2f, 0.7f },
        { "a range covering the bar is grabbed by its middle near the right edge", 0.0f, 1.0f, 997.0f, 900.0f, 0.0f, 0.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        bar.zoomStart = c.start;
        bar.zoomEnd = c.end;
        mouse.press (bar, { c.pressX, 2.0f });
        mouse.drag (bar, { c.dragX, 2.0f + c.dragDy });
        mouse.release (bar, { c.dragX, 2.0f + c.dragDy });

        float start = 0.0f, end = 0.0f;
        bar.getZoomRange (start, end);
        EXPECT_NEAR (start, c.expectedStart, 1.0e-6f);
        EXPECT_NEAR (end, c.expectedEnd, 1.0e-6f);
    }

    // Refers to the last row, which must stay last: 997 is only 3 pixels from the right edge, yet
    // the middle is grabbed.
    EXPECT_EQ (bar.dragMode, ZoomControl::middle);
}

TEST_F (Zoom, ADoubleClickShowsTheWholeFile)
{
    bar.zoomStart = 0.3f;
    bar.zoomEnd = 0.4f;
    bar.mouseDoubleClick (eventAt (bar, { 10.0f, 2.0f }));
    // Change messages are delivered by the message loop, and setting both ends must count as one
    // change.
    pumpMessages (20);

    EXPECT_EQ (bar.zoomStart, 0.0f);
    EXPECT_EQ (bar.zoomEnd, 1.0f);
    EXPECT_EQ (changes.messages, 1);
}
