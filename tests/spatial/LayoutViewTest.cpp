/*
 * Drives the 3D layout view in a real window with scripted mouse, keys and menus, and checks both
 * what it draws and what it changes. A ShownView connects a store, a window and the view;
 * waitForFrame then pumps messages until a drawn frame reports the expected speakers. Tests that
 * aim at a speaker need such a frame first, because the screen positions come from the last
 * picture. Mouse input edits the store's currentLayout, and the view reports it through action
 * messages such as "Selected 2" and "Speakers update".
 */
#include <gtest/gtest.h>

#include <cstring>

#include "EditorTestSupport.h"
#include "RoomPictures.h"
#include "Snapshots.h"
#include "WindowPictures.h"
#include "views/EditLayout3DControl.h"

namespace
{
/** A layout view on the display, showing slot 4 of its own store. */
struct ShownView
{
    // The layout is put into slot 4 and made current without a channel check, because the store
    // starts with two channels and the tests show up to five speakers. The listener is added last,
    // so messages sent during the setup are not recorded.
    explicit ShownView (const SpeakerLayout& layout)
    {
        putLayout (fixture.store, 4, layout);
        fixture.store.setCurrentLayout (4);
        view.setLayoutStore (&fixture.store);
        window.addAndMakeVisible (view);
        view.setBounds (0, 0, 600, 400);
        view.addActionListener (&messages);
    }

    /** Waits for a frame that saw n speakers and for the display to show it. */
    bool waitForFrame (size_t n, const std::function<bool (const juce::Image&)>& shows)
    {
        // Each try takes the view's picture and the window's image again, and the last pair stays
        // in the members for the test to examine. The image is checked for validity before shows
        // reads its pixels.
        return pumpMessagesUntil ([&]
                                  {
                                      picture = view.getPicture();
                                      shot = pictureOfWindow (window);
                                      return picture.positions.size() == n && shot.isValid() && shows (shot); },
                                  10000);
    }

    // Converts the view's projected position into the window coordinates the mouse uses: at a
    // scale of 2, a position of 300 becomes 150. It reads the stored picture, so waitForFrame must
    // have succeeded and speaker must be below its size.
    juce::Point<float> screenOf (int speaker) const
    {
        return (picture.positions[(size_t) speaker] / (double) picture.scale).toFloat();
    }

    // Refers to the current layout and not to slot 4, since the current layout is what a drag
    // edits.
    Speaker& speaker (int i) { return fixture.store.currentLayout.speakers[i]; }

    // Members are built in this order and destroyed in reverse, so the store and the window exist
    // before the view and outlive it.
    BuiltInStore fixture;
    TestWindow window { 600, 400 };
    ScriptedMouse mouse { window };
    HeldKeys keys;
    RecordingMenuPresenter menus;
    EditLayout3DControl view;
    ActionRecorder messages;
    EditLayout3DControl::Picture picture;
    juce::Image shot;
};

// Speaker 2 is the one the tests select and drag. Its x of 0.28125 is 9/32, which a float holds
// exactly, so a test can require it to be unchanged, and it lies off the tenths, so the magnet's
// pull is visible.
SpeakerLayout spreadSpeakers()
{
    return makeLayout ({ { 0.2f, 0.8f, 0.5f }, { 0.8f, 0.8f, 0.5f }, { 0.28125f, 0.2f, 0.5f }, { 0.8f, 0.2f, 0.2f }, { 0.5f, 0.5f, 0.9f } });
}
} // namespace

TEST (EditLayout3DControl, FramesLightEachSpeakerWhereTheViewProjectedIt)
{
    ShownView f (spreadSpeakers());
    const auto lit = [&f] (const juce::Image& image)
    {
        for (int i = 0; i < 5; ++i)
        {
            const auto p = f.screenOf (i).roundToInt();

            // The bounds are tested first, so a speaker projected outside the image counts as not
            // yet lit and its pixel is not read.
            if (! image.getBounds().contains (p) || ! isLit (image.getPixelAt (p.x, p.y)))
                return false;
        }

        return true;
    };

    ASSERT_TRUE (f.waitForFrame (5, lit)) << "every speaker lit at its screen position";
    writeSnapshot (f.shot, "layout-view-5-speakers.png");
    EXPECT_EQ (f.shot.getPixelAt (3, 3), juce::Colour (0xff000000)) << "black away from the room";
    EXPECT_EQ (f.shot.getPixelAt (596, 396), juce::Colour (0xff000000));
    EXPECT_TRUE (showsGrid (f.shot));

    // Called where no context is current, a frame draws nothing and keeps the positions.
    const auto before = f.view.getPicture();
    // A frame that cannot draw must not clear the positions, because hovering is decided from them
    // between frames.
    f.view.renderOpenGL();
    EXPECT_EQ (f.view.getPicture().positions, before.positions);
}

TEST (EditLayout3DControl, ALayoutWithoutSpeakersShowsOnlyTheGrid)
{
    ShownView f (makeLayout ({}));
    ASSERT_TRUE (f.waitForFrame (0, showsGrid));

    // The grid is in this image too, so the scan also shows that isLit tells a speaker from the
    // grid's lines.
    for (int y = 0; y < f.shot.getHeight(); ++y)
        for (int x = 0; x < f.shot.getWidth(); ++x)
            ASSERT_FALSE (isLit (f.shot.getPixelAt (x, y))) << x << ", " << y;

    for (const auto& p : { juce::Point<float> (300, 200), juce::Point<float> (150, 300) })
        f.mouse.move (f.view, p);

    EXPECT_TRUE (f.messages.take().isEmpty());
    EXPECT_EQ (f.view.selectedSpeaker, -1);
}

TEST (EditLayout3DControl, HoveringWithinFourPixelsSelectsOnEveryMove)
{
    ShownView f (spreadSpeakers());
    ASSERT_TRUE (f.waitForFrame (5, showsGrid));
    const auto at = f.screenOf (2);

    // The offset (3, -3) is 4.24 pixels long and still selects, so the limit of four applies to
    // each axis by itself and not to the distance.
    f.mouse.move (f.view, at + juce::Point<float> (3.0f, -3.0f));
    f.mouse.move (f.view, at + juce::Point<float> (-3.0f, 2.0f));
    EXPECT_EQ (f.messages.take(), juce::StringArray ({ "Selected 2", "Selected 2" })) << "also when already selected";
    EXPECT_EQ (f.view.selectedSpeaker, 2);

    f.mouse.move (f.view, at + juce::Point<float> (4.5f, 0.0f));
    EXPECT_TRUE (f.messages.take().isEmpty());
    EXPECT_EQ (f.view.selectedSpeaker, 2) << "the selection stays";

    // A click on it without moving tells the panel to store the layout.
    f.mouse.move (f.view, at);
    f.mouse.click (f.view, at);
    EXPECT_EQ (f.messages.take(), juce::StringArray ({ "Selected 2", "Speakers update" }));
}

TEST (EditLayout3DControl, DragsMoveTheSelectedSpeakerInsideTheRoom)
{
    struct Case
    {
        const char* name;
        bool shift, rightButton, magnet;
        juce::Point<float> by;
        float x, y, z; // from (0.28125, 0.2, 0.5)
    };

    // In this view 40 pixels are a tenth of the room. Dragging up by 40 takes y from 0.2 to 0.3,
    // or z from 0.5 to 0.6 with Shift or the right button. The drag by (-200, 400) would end at x
    // = -0.22 and y = -0.8 and is held to 0 on both. With the magnet, 4 pixels give 0.29125, which
    // is pulled to 0.3.
    for (const auto& c : { Case { "plain: depth", false, false, false, { 0, -40 }, 0.28125f, 0.3f, 0.5f },
                           Case { "Shift: height", true, false, false, { 0, -40 }, 0.28125f, 0.2f, 0.6f },
                           Case { "right button: height", false, true, false, { 0, -40 }, 0.28125f, 0.2f, 0.6f },
                           Case { "sideways", false, false, false, { 40, 0 }, 0.38125f, 0.2f, 0.5f },
                           Case { "held to the room", false, false, false, { -200, 400 }, 0.0f, 0.0f, 0.5f },
                           Case { "magnet", false, false, true, { 4, 0 }, 0.3f, 0.2f, 0.5f } })
    {
        ShownView f (spreadSpeakers());
        ASSERT_TRUE (f.waitForFrame (5, showsGrid));
        // The selection is set directly, so the drag can start at a fixed point: it moves the
        // selected speaker by the mouse's travel, not to the mouse's position.
        f.view.selectedSpeaker = 2;
        f.keys.hold (false, false, c.shift);
        f.keys.holdKey ('M', c.magnet);

        const juce::Point<float> from (100, 100);
        f.mouse.press (f.view, from, c.rightButton);
        // Two drag steps, the second measured from the press as well, must add up to the whole
        // offset once. Each step reports "Selected 2", and the release reports "Speakers update"
        // so that the layout gets stored.
        f.mouse.drag (f.view, from + c.by * 0.5f);
        f.mouse.drag (f.view, from + c.by);
        f.mouse.release (f.view, from + c.by);

        EXPECT_NEAR (f.speaker (2).x, c.x, 1.0e-5f) << c.name;
        EXPECT_NEAR (f.speaker (2).y, c.y, 1.0e-5f) << c.name;
        EXPECT_NEAR (f.speaker (2).z, c.z, 1.0e-5f) << c.name;
        EXPECT_EQ (f.messages.take(), juce::StringArray ({ "Selected 2", "Selected 2", "Speakers update" })) << c.name;
        EXPECT_EQ (f.menus.menusShown, c.rightButton ? 1 : 0);
    }

    // With Ctrl the drag turns the camera, not the speaker.
    ShownView f (spreadSpeakers());
    f.view.selectedSpeaker = 2;
    f.keys.hold (true, false, false);
    f.mouse.press (f.view, { 100, 100 });
    f.mouse.drag (f.view, { 150, 100 });
    f.mouse.release (f.view, { 150, 100 });
    EXPECT_EQ (f.speaker (2).x, 0.28125f);
    // The camera starts at -27 and turns by 0.1 for each pixel, so 50 pixels to the right give
    // -22.
    EXPECT_FLOAT_EQ (f.view.camera.rotationZ, -27.0f + 5.0f);
}

TEST (EditLayout3DControl, ItsMenuSwitchesInfosAndProjectionsAndSetsThePresets)
{
    ShownView f (spreadSpeakers());
    f.mouse.click (f.view, { 50, 50 }, true);
    ASSERT_TRUE (f.menus.isOpen());

    std::vector<std::pair<int, juce::String>> items;

    // Flattens each menu item to its id and text, with " *" for a tick and "-" for a separator, so
    // that order, ids and ticks are compared in one step.
    for (const auto& item : f.menus.items())
        items.emplace_back (item.id, item.separator ? juce::String ("-") : item.text + (item.ticked ? " *" : ""));

    EXPECT_EQ (items, (std::vector<std::pair<int, juce::String>> { { 9, "Display All Infos" }, { 4, "Projection on planes *" }, { 0, "-" }, { 5, "Top view" }, { 6, "Front view" }, { 10, "3D view" } }));

    f.menus.choose (9);
    EXPECT_TRUE (f.view.displayAllInfos);

    struct Case
    {
        int item;
        RoomViewCamera::Preset preset;
    };

    for (const auto& c : { Case { 5, RoomViewCamera::Preset::top }, Case { 6, RoomViewCamera::Preset::front }, Case { 10, RoomViewCamera::Preset::threeD } })
    {
        // Turns the camera away first, so that a preset equal to the present view could not pass
        // by doing nothing.
        f.view.camera.rotate (100, 100);
        f.mouse.click (f.view, { 50, 50 }, true);
        f.menus.choose (c.item);
        const auto expected = RoomViewCamera::preset (c.preset);
        EXPECT_EQ (std::memcmp (&f.view.camera, &expected, sizeof (expected)), 0) << c.item;
    }

    f.mouse.click (f.view, { 50, 50 }, true);
    f.menus.choose (4);
    EXPECT_FALSE (f.view.projectionOnPlanes);

    f.keys.hold (true, false, false);
    // The count is noted before the click because earlier clicks in this test have already opened
    // menus.
    const auto opened = f.menus.menusShown;
    f.mouse.click (f.view, { 50, 50 }, true);
    EXPECT_EQ (f.menus.menusShown, opened) << "not with Ctrl";
}
