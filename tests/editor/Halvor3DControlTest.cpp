// The 3-D scene: its switches and view record, the spheres of gains and
// levels, the messages of the mouse and the wheel, the starfield and the
// curves' fade.

#include <gtest/gtest.h>

#include "Halvor3DEditorFixture.h"
#include "views/RoomViewCamera.h"

namespace
{
/** The scene's action messages, in order. */
struct MessageRecorder : juce::ActionListener
{
    // Keeps each message in order of arrival, since the tests compare the sequence as well as the
    // text.
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

// A record that setViewState accepts. The camera comes from a preset, and the angles and the field
// of view lie inside the limits, so a test that changes one field knows which one caused a
// refusal.
Halvor3DViewState validRecord()
{
    Halvor3DViewState s;
    const auto camera = RoomViewCamera::preset (RoomViewCamera::Preset::front);
    s.eyeX = camera.eyeX;
    s.eyeY = camera.eyeY;
    s.eyeZ = camera.eyeZ;
    s.centreX = camera.centreX;
    s.centreY = camera.centreY;
    s.centreZ = camera.centreZ;
    s.rotationZ = 10.0f;
    s.rotationX = -20.0f;
    s.fieldOfView = 30.0f;
    return s;
}
} // namespace

TEST (Halvor3DControl, GainsAndLevelsAreNeverShownTogether)
{
    Halvor3DControl view;
    using V = Halvor3DControl;

    struct Step
    {
        int item;
        bool gains, levels;
    };

    // From gains on: levels turn gains off, and turning either off leaves both off.
    for (const auto& s : { Step { V::levelsItem, false, true }, Step { V::gainsItem, true, false }, Step { V::gainsItem, false, false }, Step { V::levelsItem, false, true }, Step { V::levelsItem, false, false } })
    {
        // The steps act on one view and build on each other, so their order is part of the test:
        // choosing an item that is already on turns it off.
        view.chooseMenuItem (s.item);
        EXPECT_EQ (view.displayGains, s.gains);
        EXPECT_EQ (view.displayLevels, s.levels);
    }
}

TEST (Halvor3DControl, ALevelSphereGrowsAndWarmsFromSilenceToFullLevel)
{
    struct Case
    {
        float level;
        juce::uint32 colour;
        float radius;
    };

    // The radii fit a scale of 60 dB between 0.01 and 0.07: a level of 0.01 is -40 dB, a third of
    // the way up, and 0.01 + 0.06 / 3 gives 0.03. Silence and 1.0e-7 stay at the bottom, and 4.0
    // is held at the top.
    for (const auto& c : { Case { 1.0f, 0xc8fa9a00, 0.07f }, Case { 0.0f, 0xc8006000, 0.01f }, Case { 1.0e-7f, 0xc8006000, 0.01f }, Case { 4.0f, 0xc8fa9a00, 0.07f }, Case { 0.01f, 0xc8008c00, 0.03f } })
    {
        const auto sphere = Halvor3DControl::levelSphere (c.level);
        EXPECT_EQ (sphere.colour, juce::Colour (c.colour)) << c.level;
        EXPECT_NEAR (sphere.radius, c.radius, 1.0e-6f) << c.level;
    }

    EXPECT_FLOAT_EQ (Halvor3DControl::gainSphereRadius (0.25f), 0.025f);

    // The spheres' lights: none without a source, at most eight.
    struct Lights
    {
        int sources, count;
        float level;
    };

    // The count stops at eight, but the level goes on falling with the number of sources, as one
    // over its square root: 1/2 for 4 and 1/8 for 64. No sources must give 0 and not a division by
    // zero.
    for (const auto& l : { Lights { 0, 0, 0.0f }, Lights { 1, 1, 1.0f }, Lights { 4, 4, 0.5f }, Lights { 64, 8, 0.125f } })
    {
        const auto lights = Halvor3DControl::gainLightsFor (l.sources);
        EXPECT_EQ (lights.count, l.count) << l.sources << " sources";
        EXPECT_FLOAT_EQ (lights.level, l.level) << l.sources << " sources";
        EXPECT_TRUE (std::isfinite (lights.level));
    }
}

TEST (Halvor3DControl, TheViewRecordIsTakenOnlyWithinItsLimits)
{
    // The change is applied to a valid record, so each refusal has a single cause.
    struct Case
    {
        const char* name;
        std::function<void (Halvor3DViewState&)> change;
        bool taken;
    };

    const std::vector<Case> cases {
        { "within the limits", [] (Halvor3DViewState&) {}, true },
        { "field of view 15", [] (Halvor3DViewState& s)
          { s.fieldOfView = 15.0f; },
          false },
        { "field of view 120", [] (Halvor3DViewState& s)
          { s.fieldOfView = 120.0f; },
          false },
        { "turn about z of 91", [] (Halvor3DViewState& s)
          { s.rotationZ = 91.0f; },
          false },
        { "turn about x of -91", [] (Halvor3DViewState& s)
          { s.rotationX = -91.0f; },
          false },
        { "the effect's first record", [] (Halvor3DViewState& s)
          { s.eyeX = -10000.0f; },
          false },
        { "an eye at 10", [] (Halvor3DViewState& s)
          { s.eyeZ = 10.0f; },
          false },
    };

    for (const auto& c : cases)
    {
        Halvor3DControl view;
        // A copy of the camera a new view starts with, which a refused record must leave
        // untouched.
        const auto before = view.camera;
        auto record = validRecord();
        // The flags are chosen to differ from a new view's settings, where gains are on and the
        // starfield is off. Both therefore show whether the record was taken.
        record.displayGains = 0;
        record.displayBox = 2;
        record.starfield = 2;
        c.change (record);

        EXPECT_EQ (view.setViewState (record), c.taken) << c.name;
        EXPECT_EQ (view.camera.fieldOfView, c.taken ? 30.0f : before.fieldOfView) << c.name;
        // A record is taken whole or not at all: a bad camera value must also keep its flags from
        // being applied.
        EXPECT_EQ (view.starfield, c.taken) << c.name << ": a flag of 2 is on";
        EXPECT_EQ (view.displayGains, ! c.taken) << c.name;
    }
}

TEST (Halvor3DControl, KeyFMakesOneNewStarfieldForTwoPresses)
{
    Halvor3DControl view;
    // A copy of the positions, since the key replaces the stars inside the view.
    const auto first = view.getStars().positions;

    EXPECT_TRUE (view.keyPressed (juce::KeyPress ('f')));
    EXPECT_TRUE (view.starfield);
    const auto second = view.getStars().positions;
    EXPECT_NE (second, first) << "a new starfield";

    // The capital letter is the same key, and this second press only hides the stars.
    EXPECT_TRUE (view.keyPressed (juce::KeyPress ('F')));
    EXPECT_FALSE (view.starfield);
    EXPECT_EQ (view.getStars().positions, second) << "turned off, the same stars";

    EXPECT_TRUE (view.keyPressed (juce::KeyPress ('m')));
    // False tells JUCE that the key was not used, so it can go on to other components.
    EXPECT_FALSE (view.keyPressed (juce::KeyPress ('x')));

    // Three floats make one star, so the index moves by three. Each star has to lie between 40 and
    // 100 from the origin, with a small margin for rounding.
    for (size_t i = 0; i < second.size(); i += 3)
    {
        const auto r = std::sqrt (second[i] * second[i] + second[i + 1] * second[i + 1] + second[i + 2] * second[i + 2]);
        ASSERT_TRUE (r >= 40.0f - 1.0e-3f && r <= 100.0f + 1.0e-3f) << "star " << i / 3;
    }
}

TEST (Halvor3DControl, TheCurvesFadeFromPointSixOverTheFramesOfTrajectoryMode)
{
    Halvor3DControl view;
    EXPECT_EQ (view.getCurveFade(), 0.0f);
    view.startCurveFade();
    EXPECT_EQ (view.getCurveFade(), 0.6f);

    // The fade follows elapsed time: half a second takes 0.1 off 0.6, or 0.2 a second. The
    // tolerance of 0.02 allows about a tenth of a second of delay in the sleep.
    juce::Thread::sleep (500);
    view.refreshLevels();
    EXPECT_NEAR (view.getCurveFade(), 0.5f, 0.02f);

    // Edit mode holds the fade where it is.
    view.setEditMode (1);
    // At the same rate these 300 ms would take off another 0.06, three times the tolerance, so a
    // fade that kept running would be noticed.
    juce::Thread::sleep (300);
    view.refreshLevels();
    EXPECT_NEAR (view.getCurveFade(), 0.5f, 0.02f);
}

TEST (Halvor3DControl, ClicksDragsAndTheWheelSendTheirMessages)
{
    Halvor3DEditorFixture f;
    f.play (4);
    auto& view = f.view();
    MessageRecorder recorder;
    view.addActionListener (&recorder);
    const auto centre = view.getLocalBounds().toFloat().getCentre();

    // Runs one gesture and returns just the messages it caused. JUCE delivers action messages
    // asynchronously, so the list is emptied first and the loop pumped before it is read.
    const auto messagesOf = [&] (std::function<void()> gesture)
    {
        recorder.messages.clear();
        gesture();
        pumpMessages (20);
        return recorder.messages;
    };

    // Trajectory mode: a plain click picks a position on the curve first.
    f.effect.setParameterFromEditor (Halvor3D::editModeIndex, 0.0f);
    f.tick();
    // The click picks a point from the curve in the scene's picture, so the test waits until the
    // picture holds enough positions.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return view.getPicture().positions.size() >= 1024; },
                                    10000));

    auto messages = messagesOf ([&]
                                { f.mouse.click (view, centre); });
    // Stops the test on a wrong count, with the messages listed, before the entries are looked at
    // one by one.
    ASSERT_EQ (messages.size(), 3) << messages.joinIntoString (", ");
    EXPECT_TRUE (messages[0].startsWith ("setPosition "));
    EXPECT_EQ (messages[1], "beginChange");
    EXPECT_EQ (messages[2], "endChange");

    f.keys.hold (false, true, false);
    messages = messagesOf ([&]
                           { f.mouse.click (view, centre); });
    f.keys.releaseAll();
    EXPECT_EQ (messages, juce::StringArray ("beginChange", "endChange")) << "Alt moves nothing";

    // Edit mode: a click opens the change alone; a drag moves x and y.
    f.effect.setParameterFromEditor (Halvor3D::editModeIndex, 1.0f);
    f.tick();
    // Only a press, so the button stays down for the drag in the next gesture.
    messages = messagesOf ([&]
                           { f.mouse.press (view, centre); });
    EXPECT_EQ (messages, juce::StringArray ("beginChange"));

    messages = messagesOf ([&]
                           {
        // The release is at the point the drag reached, so it adds no movement of its own. Even
        // this purely horizontal drag sends both x and y.
        f.mouse.drag (view, centre + juce::Point<float> (40.0f, 0.0f));
        f.mouse.release (view, centre + juce::Point<float> (40.0f, 0.0f)); });
    ASSERT_EQ (messages.size(), 3) << messages.joinIntoString (", ");
    EXPECT_TRUE (messages[0].startsWith ("setX "));
    EXPECT_TRUE (messages[1].startsWith ("setY "));
    EXPECT_EQ (messages[2], "endChange");

    // The plain wheel moves the height by a tenth of its delta, without a change.
    const auto z = view.getCurrentPoint().z;
    messages = messagesOf ([&]
                           { f.mouse.wheel (view, centre, 0.0f, 0.5f); });
    ASSERT_EQ (messages.size(), 1) << messages.joinIntoString (", ");
    EXPECT_TRUE (messages[0].startsWith ("setZ "));
    // A positive delta lowers the source: 0.5 takes 0.05 off z, so 0.5 would become 0.45. The
    // result is held between 0 and 1, and the tolerance covers the rounding of the number in the
    // message's text.
    EXPECT_NEAR (messages[0].fromFirstOccurrenceOf (" ", false, false).getFloatValue(), juce::jlimit (0.0f, 1.0f, z - 0.05f), 1.0e-5f);

    // The scene keeps a plain pointer to the listener and outlives the recorder, which is
    // destroyed before the fixture, so it has to be removed here.
    view.removeActionListener (&recorder);
    f.effect.releaseResources();
}
