// The grain-cloud window: the centre moved by clicks, drags, slow drags and
// the wheel, the gain map of a hovered speaker, the grains' squares and the
// menu's switches.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HalvorGrainEditorFixture.h"
#include "MessagePump.h"

namespace
{
using H = HalvorGrain;

/** The window's action messages, in order. */
struct Messages : juce::ActionListener
{
    // The window's messages come through the message queue, not from inside the mouse call, so
    // texts grows only while the message loop runs. That is why the tests pump before they read
    // it.
    void actionListenerCallback (const juce::String& message) override { texts.add (message); }

    /** The centre of the last position message. */
    juce::Point<float> lastCentre() const
    {
        // The search runs from the newest message back, so a closing "endChange" is passed over
        // and the latest position wins.
        for (int i = texts.size(); --i >= 0;)
        {
            // A position message such as "HalvorGrainHalvor 0.500000 0.600000" splits into its
            // name, x and y.
            const auto parts = juce::StringArray::fromTokens (texts[i], " ", "");

            if (parts[0] == "HalvorGrainHalvor")
                return { parts[1].getFloatValue(), parts[2].getFloatValue() };
        }

        // Both coordinates of a real centre lie in 0 to 1, so -1 makes the near-checks fail when
        // no position message has arrived.
        return { -1.0f, -1.0f };
    }

    juce::StringArray texts;
};

struct WindowFixture : HalvorGrainFixture<>
{
    // The base class has already built the effect and its editor when this body runs. The
    // 6-channel layout is set after that, and refresh() and timerUpdate() bring the editor up to
    // date before a test touches the window.
    WindowFixture()
    {
        prepareStereoToSix (effect);
        refresh();
        window().addActionListener (&messages);
        editor->timerUpdate();
    }

    // The listener must go here: messages is destroyed right after this body, while the window
    // belongs to the base and lives longer.
    ~WindowFixture() { window().removeActionListener (&messages); }

    float width() { return (float) window().getWidth(); }
    float height() { return (float) window().getHeight(); }

    Messages messages;
};
} // namespace

TEST (HalvorGrainWindow, AClickMovesTheCentreThereAndADragFollowsThePointer)
{
    WindowFixture f;
    auto& w = f.window();

    // The press alone must move the centre. Messages count y from the bottom, so a click at 0.75
    // of the height reports 1 - 0.75 = 0.25.
    f.mouse.press (w, { 0.25f * f.width(), 0.75f * f.height() });
    pumpMessages (5);
    EXPECT_NEAR (f.messages.lastCentre().x, 0.25f, 1.0e-4f);
    EXPECT_NEAR (f.messages.lastCentre().y, 0.25f, 1.0e-4f);
    f.mouse.drag (w, { 0.5f * f.width(), 0.5f * f.height() });
    pumpMessages (5);
    EXPECT_NEAR (f.messages.lastCentre().x, 0.5f, 1.0e-4f);
    f.mouse.release (w, { 0.5f * f.width(), 0.5f * f.height() });
    pumpMessages (5);

    EXPECT_EQ (f.messages.texts[0], "beginChange");
    EXPECT_EQ (f.messages.texts[f.messages.texts.size() - 1], "endChange");
    EXPECT_EQ (f.messages.texts.indexOf ("beginChange", false, 1), -1) << "one gesture only";
}

TEST (HalvorGrainWindow, ACtrlDragApproachesThePointerAndGoesOnWhileThePointerRests)
{
    WindowFixture f;
    auto& w = f.window();
    // The centre starts exactly where the press will land, so each later offset of smoothX comes
    // from the drag.
    f.effect.setParameterFromEditor (H::leftRightIndex, 0.5f);
    f.effect.setParameterFromEditor (H::backFrontIndex, 0.5f);
    f.editor->timerUpdate();

    const juce::Point<float> centre (0.5f * f.width(), 0.5f * f.height());
    const juce::Point<float> target (0.9f * f.width(), 0.5f * f.height());

    f.keys.hold (true, false, false);
    f.mouse.press (w, centre);
    juce::Thread::sleep (20);
    f.mouse.drag (w, target);
    // Read straight after the drag and before the long pump, so this is the drag's own step, which
    // the timer's later steps must exceed.
    const auto firstStep = w.smoothX;
    EXPECT_GT (firstStep, centre.x);
    EXPECT_LT (firstStep, target.x) << "a slow drag does not jump to the pointer";

    // The pointer rests; the timer keeps the centre moving towards it.
    pumpMessages (600);
    EXPECT_GT (w.smoothX, firstStep);
    // The approach may reach the pointer but must not overshoot it.
    EXPECT_LE (w.smoothX, target.x);
    f.mouse.release (w, target);
    f.keys.releaseAll();
    pumpMessages (5);
    EXPECT_FALSE (w.slowDrag);
    EXPECT_EQ (f.messages.texts[f.messages.texts.size() - 1], "endChange");
}

TEST (HalvorGrainWindow, ShiftLocksTheAxisThatLeadsByMoreThanTwoPixels)
{
    struct Case
    {
        float dx, dy;
        int lock;
    };

    // The lead is the difference of the two distances: 10 - 3 = 7 locks to x (1), 9 - 2 = 7 locks
    // to y (2), and 4 - 3 = 1 is not more than two pixels, so both axes stay free (0).
    for (const auto cs : { Case { 10.0f, 3.0f, 1 }, Case { 2.0f, 9.0f, 2 }, Case { 4.0f, 3.0f, 0 } })
    {
        SCOPED_TRACE (testing::Message() << cs.dx << " " << cs.dy);
        // Each case gets a new window, so no lock is carried over from the case before.
        WindowFixture f;
        auto& w = f.window();
        const juce::Point<float> start (100.0f, 100.0f);
        f.keys.hold (false, false, true);
        f.mouse.press (w, start);
        f.mouse.drag (w, start + juce::Point<float> (cs.dx, cs.dy));
        EXPECT_EQ (w.axisLock, cs.lock);

        // Lock 1 lets x move and holds y at the press position; lock 2 does the opposite. The free
        // case has no held axis to check.
        if (cs.lock == 1)
            EXPECT_FLOAT_EQ (w.smoothY, start.y);
        else if (cs.lock == 2)
            EXPECT_FLOAT_EQ (w.smoothX, start.x);

        f.mouse.release (w, start);
        f.keys.releaseAll();
    }
}

TEST (HalvorGrainWindow, TheWheelStepsTheCentreAndEndsItsGestureHalfASecondLater)
{
    WindowFixture f;
    auto& w = f.window();
    f.mouse.move (w, { 0.5f * f.width(), 0.5f * f.height() });
    w.lastMouseX = 0.5f * f.width();
    w.lastMouseY = 0.5f * f.height();

    // The wheel turns at (10, 10), yet the messages stay at x 0.5 and count y up from 0.5, so the
    // steps do not start from the event's position. Each notch adds 0.05: 0.5, 0.55, 0.6.
    f.mouse.wheel (w, { 10.0f, 10.0f }, 0.0f, 1.0f);
    f.mouse.wheel (w, { 10.0f, 10.0f }, 0.0f, 1.0f);
    pumpMessages (5);
    EXPECT_NEAR (f.messages.lastCentre().y, 0.6f, 1.0e-4f);
    EXPECT_EQ (f.messages.texts.indexOf ("endChange"), -1);

    pumpMessages (800);
    // One "beginChange" covers both notches: the second arrives before the half second is over and
    // joins the open gesture.
    EXPECT_EQ (f.messages.texts.joinIntoString ("|"), "beginChange|HalvorGrainHalvor 0.500000 0.550000|HalvorGrainHalvor 0.500000 0.600000|endChange");
}

TEST (HalvorGrainWindow, AHoveredSpeakerShowsItsGainMapUntilThePointerLeavesEverySpeaker)
{
    WindowFixture f;
    auto& w = f.window();
    w.applyMenuResult (PlaneViewSwitches::gainsItem);
    ASSERT_TRUE (w.switches.displayGains);
    f.editor->timerUpdate();

    const auto& speaker = f.effect.getLayouts().currentLayout.speakers[0];
    // Speaker positions run from 0 to 1 with y upwards, so y is flipped for the window's pixels.
    // The pointer then goes 3 pixels off the centre, which must still count as a hover.
    const juce::Point<float> at (f.width() * speaker.x, f.height() * (1.0f - speaker.y));
    f.mouse.move (w, at + juce::Point<float> (3.0f, -3.0f));
    EXPECT_EQ (w.hoveredSpeaker, 0);
    EXPECT_EQ (w.gainMapSpeaker, 0);

    // The map stays through the refreshes while the speaker is hovered.
    f.editor->timerUpdate();
    EXPECT_EQ (w.gainMapSpeaker, 0);

    // Brightest at the speaker itself.
    const auto& image = w.displayImage;
    const auto near = image.getPixelAt ((int) (speaker.x * (float) image.getWidth()), (int) ((1.0f - speaker.y) * (float) image.getHeight()));
    // The comparison point is the speaker's position mirrored through the middle of the image.
    const auto far = image.getPixelAt ((int) ((1.0f - speaker.x) * (float) image.getWidth()), (int) (speaker.y * (float) image.getHeight()));
    EXPECT_GT (near.getRed(), far.getRed());

    // Just beside the middle no speaker is hit. The hover clears with the move itself, and
    // gainMapSpeaker is checked after the next timer update.
    f.mouse.move (w, { f.width() / 2.0f + 1.0f, f.height() / 2.0f + 1.0f });
    EXPECT_EQ (w.hoveredSpeaker, -1);
    f.editor->timerUpdate();
    EXPECT_EQ (w.gainMapSpeaker, -1) << "the gains' picture is back";
}

TEST (HalvorGrainWindow, AGrainsSquareFollowsItsLevelAndItsEnvelope)
{
    struct Case
    {
        float level, shape, halfSize, opacity, corner;
    };

    // A level of 2 still gives an opacity of 1, and a level of 0 gives a fully transparent square.
    for (const auto cs : { Case { 0.5f, 1.0f, 4.0f, 0.5f, 16.0f }, Case { 2.0f, 0.5f, 10.0f, 1.0f, 25.0f }, Case { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f } })
    {
        SCOPED_TRACE (cs.level);
        const auto square = HalvorGrainHalvorControl::grainSquareAt (100.0f, 50.0f, cs.level, cs.shape);
        EXPECT_FLOAT_EQ (100.0f - square.area.getX(), cs.halfSize);
        // The extra pixel is the centre's own: with a half size of 4 the square is 4 + 1 + 4 = 9
        // wide.
        EXPECT_FLOAT_EQ (square.area.getWidth(), 2.0f * cs.halfSize + 1.0f);
        EXPECT_FLOAT_EQ (square.opacity, cs.opacity);
        EXPECT_FLOAT_EQ (square.cornerSize, cs.corner);
    }

    // Painted: a grain that sounds, and one at the other corner whose off flag is set.
    std::array<SourcePoint, 2> records {};
    records[0] = { 0.25f, 0.75f, 0.0f, 2.0f, 0.0f, 0.0f };
    records[1] = { 0.75f, 0.25f, 0.0f, 2.0f, 1.0f, 0.0f };
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        HalvorGrainHalvorControl::paintGrains (g, records.data(), 2, 100.0f, 100.0f);
    }

    // The first grain's y of 0.75 is flipped to row 25. With a half size of 10 its square runs
    // from 15 to 36, so pixel 34 is inside and 37 outside.
    EXPECT_EQ (image.getPixelAt (25, 25), juce::Colour (247, 142, 0));
    EXPECT_EQ (image.getPixelAt (34, 34), juce::Colour (247, 142, 0)) << "10 pixels from the centre to the edge";
    EXPECT_EQ (image.getPixelAt (37, 25), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (75, 75), juce::Colours::black) << "an off grain is not drawn";
}

TEST (HalvorGrainWindow, TheCentresPictureAndTheSoundingGrainsAreDrawn)
{
    WindowFixture f;
    auto& w = f.window();
    soundGrains (f.effect);
    f.editor->timerUpdate();

    w.smoothX = 100.0f;
    w.smoothY = 80.0f;
    // The picture is centred on the point, and the cast cuts off the fraction: 32 / 2.25 is about
    // 14.2, so (100, 80) gives (85, 65).
    EXPECT_EQ (w.getCentreImagePosition(), juce::Point<int> ((int) (100.0f - 32.0f / 2.25f), (int) (80.0f - 32.0f / 2.25f)));

    // The grains drawn are the records the last block published.
    w.applyMenuResult (PlaneViewSwitches::levelsItem);
    // Levels are on at the start, so choosing the item once switches them off.
    ASSERT_FALSE (w.switches.displayLevels);
    const auto shot = w.createComponentSnapshot (w.getLocalBounds());
    // The test itself calls processBlock, and no block runs between the snapshot and this read.
    const auto records = f.effect.getGrainManager().getGrainRecords();
    auto sounding = 0, shown = 0;

    for (const auto& r : records)
    {
        if (r.off != 0.0f || r.reserved < 0.3f)
            continue;

        ++sounding;
        const auto px = (int) (w.getWidth() * r.x);
        const auto py = (int) (w.getHeight() * (1.0f - r.y));

        // A grain at the very edge, such as x = 1, falls outside the image; it counts as sounding
        // but not as shown.
        if (shot.getBounds().contains (px, py) && shot.getPixelAt (px, py).getRed() > 100)
            ++shown;
    }

    // Without a sounding grain the ratio below would hold as 0 >= 0 and prove nothing.
    EXPECT_GT (sounding, 0);
    EXPECT_GE (shown, sounding * 3 / 4) << "a speaker's icon or the centre's picture may cover a grain";
}

TEST (HalvorGrainWindow, TheMenuSwitchesAreExclusiveAsListed)
{
    WindowFixture f;
    auto& w = f.window();

    // The menu shows its items with their ticks, and a choice arrives later.
    f.mouse.press (w, { 20.0f, 20.0f }, true);
    ASSERT_TRUE (f.menus.isOpen());
    juce::StringArray shown;

    for (const auto& item : f.menus.items())
        shown.add (item.separator ? juce::String ("-") : item.text + (item.ticked ? " *" : ""));

    EXPECT_EQ (shown.joinIntoString ("|"), "Display Gains|Display Levels *|Display Infos|-|Rectangulat Grid|Polar Grid|-|Open Layout Editor");
    // Items count from 1, and the separators take a number too: the grids are 5 and 6 because the
    // first separator is 4.
    f.menus.choose (1);
    f.mouse.release (w, { 20.0f, 20.0f });
    pumpMessages (5);
    EXPECT_TRUE (w.switches.displayGains);
    EXPECT_FALSE (w.switches.displayLevels) << "gains on turns levels off";

    struct Step
    {
        int item;
        bool gains, levels, infos, rectangular, polar;
    };

    // The steps build on each other, so their order matters. Levels replace gains and then go off
    // by a second choice, infos stay on beside the grids, polar replaces rectangular, and 0, a
    // menu closed without a choice, changes nothing.
    const Step steps[] = {
        { 2, false, true, false, false, false },
        { 2, false, false, false, false, false },
        { 3, false, false, true, false, false },
        { 5, false, false, true, true, false },
        { 6, false, false, true, false, true },
        { 6, false, false, true, false, false },
        { 0, false, false, true, false, false },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.item);
        w.applyMenuResult (s.item);
        EXPECT_EQ (w.switches.displayGains, s.gains);
        EXPECT_EQ (w.switches.displayLevels, s.levels);
        EXPECT_EQ (w.switches.displayInfos, s.infos);
        EXPECT_EQ (w.switches.rectangularGrid, s.rectangular);
        EXPECT_EQ (w.switches.polarGrid, s.polar);
    }
}
