#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "HalvorEditorFixture.h"
#include "views/PlaneDrawing.h"

namespace
{
using H = Halvor;

struct Messages : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { texts.add (message); }
    juce::StringArray texts;
};

/** The view on its own in a window (400 × 300), over a 2 in, 6 out effect
    on "5 Channels". */
struct ViewFixture
{
    ViewFixture()
    {
        prepareFiveChannels (effect);
        view.setEffect (&effect);
        view.setTrajectoryStore (&effect.getTrajectories());
        view.setLayoutStore (&effect.getLayouts());
        view.setSourceSet (&effect.getSources());
        window.addAndMakeVisible (view);
        view.setBounds (0, 0, 400, 300);
        view.addActionListener (&messages);
        pumpMessages (5);
    }

    juce::Point<float> pixelOfSpeaker (int i)
    {
        const auto& s = effect.getLayouts().currentLayout.speakers[i];
        return PlaneDrawing::toPixel (s.x, s.y, 400.0f, 300.0f);
    }

    QuietEffect<Halvor> effect;
    TestWindow window { 420, 320 };
    HalvorControl view;
    ScriptedMouse mouse { window };
    HeldKeys keys;
    Messages messages;
};
} // namespace

// In Edit Mode the first hover of a speaker renders its gain map, the same
// speaker again does not, leaving all speakers drops it; trajectory mode
// hovers nothing.
TEST (HalvorControl, HoveringASpeakerRendersItsGainMapOnce)
{
    ViewFixture v;
    v.view.setEditMode (1);
    const auto speaker = v.pixelOfSpeaker (0);

    v.mouse.move (v.view, speaker);
    EXPECT_EQ (v.view.getHoveredSpeaker(), 0);
    EXPECT_EQ (v.view.getGainMapSpeaker(), 0);
    EXPECT_EQ (v.view.getGainMapRenders(), 1);

    // The map is brightest at the speaker.
    const auto& map = v.view.getDisplayImage();
    const auto at = PlaneDrawing::toPixel (v.effect.getLayouts().currentLayout.speakers[0].x, v.effect.getLayouts().currentLayout.speakers[0].y, (float) map.getWidth(), (float) map.getHeight());
    EXPECT_GT (map.getPixelAt ((int) at.x, juce::jmin (map.getHeight() - 1, (int) at.y)).getRed(), 200);

    v.mouse.move (v.view, speaker + juce::Point<float> (1.0f, 1.0f));
    EXPECT_EQ (v.view.getGainMapRenders(), 1) << "the same speaker again";

    v.mouse.move (v.view, { 200.0f, 290.0f });
    EXPECT_EQ (v.view.getHoveredSpeaker(), -1);
    EXPECT_EQ (v.view.getGainMapSpeaker(), -1);

    v.view.setEditMode (0);
    v.mouse.move (v.view, v.pixelOfSpeaker (1));
    EXPECT_EQ (v.view.getHoveredSpeaker(), -1);
    EXPECT_EQ (v.view.getGainMapRenders(), 1);
}

// A press and release within 4 pixels jumps to the nearest position and
// draws nothing; strokes released and continued within a second are one
// trajectory of two segments in slot 0, open, then trajectory B.
TEST (HalvorControl, ClicksJumpAndStrokesDraw)
{
    ViewFixture v;
    v.view.setEditMode (0);
    v.effect.setParameterValue (H::trajectoriesModeIndex, 1.0f); // a stopped player keeps the jump
    v.effect.setParameterValue (H::speedIndex, 0.5f);

    v.mouse.press (v.view, { 200.0f, 60.0f });
    v.mouse.drag (v.view, { 202.0f, 61.0f });
    v.mouse.release (v.view, { 202.0f, 61.0f });
    EXPECT_EQ (v.view.getDrawnCount(), 0);
    EXPECT_FALSE (v.view.isDrawingPending());
    EXPECT_NEAR (v.effect.getParameterValue (H::positionIndex), v.effect.getTrajectories().findNearestPosition (202.0f / 400.0f, 1.0f - 61.0f / 300.0f), 1e-6f);

    const auto stroke = [&v] (juce::Point<float> from, juce::Point<float> to)
    {
        v.mouse.press (v.view, from);

        for (int k = 1; k <= 10; ++k)
            v.mouse.drag (v.view, from + (to - from) * ((float) k / 10.0f));

        v.mouse.release (v.view, to);
    };

    stroke ({ 50.0f, 50.0f }, { 150.0f, 100.0f });
    EXPECT_TRUE (v.view.isDrawingPending());
    stroke ({ 250.0f, 200.0f }, { 350.0f, 250.0f });
    v.view.storePendingDrawing();
    pumpMessages (5);

    const auto& record = v.effect.getTrajectories().getTrajectoryRecord (0);
    auto ends = 0;

    for (int i = 0; i < record.getCount(); ++i)
        ends += record.points[i].end == 1.0f ? 1 : 0;

    EXPECT_EQ (ends, 2);
    EXPECT_GT (record.getCount(), 10);
    EXPECT_FALSE (record.isClosed());
    EXPECT_EQ (v.effect.getTrajectories().getTrajectoryB(), 0);
    EXPECT_TRUE (v.messages.texts.contains ("Trajectory update"));
    EXPECT_EQ (v.view.getDrawnCount(), 0);
}

// A Ctrl release starts polylines; Shift snaps a segment horizontal,
// vertical or to 45°; a vertex on the first point closes the drawing.
TEST (HalvorControl, PolylinesSnapAndClose)
{
    ViewFixture v;
    v.view.setEditMode (0);

    v.mouse.press (v.view, { 100.0f, 200.0f });
    v.mouse.drag (v.view, { 110.0f, 200.0f });
    v.mouse.drag (v.view, { 120.0f, 200.0f });
    v.keys.hold (true, false, false);
    v.mouse.release (v.view, { 120.0f, 200.0f });
    v.keys.releaseAll();
    ASSERT_TRUE (v.view.isPolylineMode());

    const auto last = [&v]
    { return v.view.getDrawnPoints()[v.view.getDrawnCount() - 1]; };
    const auto rubber = [&v]
    { return v.view.getDrawnPoints()[v.view.getDrawnCount()]; };

    struct Case
    {
        juce::Point<float> mouse;
        const char* what;
        bool horizontal, vertical, diagonal;
    };

    const Case cases[] = {
        { { 220.0f, 180.0f }, "nearly horizontal", true, false, false },
        { { 130.0f, 100.0f }, "nearly vertical", false, true, false },
        { { 200.0f, 130.0f }, "in between", false, false, true },
    };

    v.keys.hold (false, false, true);

    for (const auto& k : cases)
    {
        v.mouse.move (v.view, k.mouse);
        const auto q = last(), p = rubber();
        EXPECT_EQ (p.y == q.y, k.horizontal) << k.what;
        EXPECT_EQ (p.x == q.x, k.vertical) << k.what;

        if (k.diagonal)
            EXPECT_NEAR (std::abs (p.x - q.x), std::abs (p.y - q.y), 1e-5f) << k.what;
    }

    v.keys.releaseAll();

    // A vertex, then back onto the first point, which closes the drawing.
    v.mouse.move (v.view, { 200.0f, 100.0f });
    v.mouse.press (v.view, { 200.0f, 100.0f });
    v.keys.hold (true, false, false);
    v.mouse.release (v.view, { 200.0f, 100.0f });
    v.keys.releaseAll();
    ASSERT_TRUE (v.view.isPolylineMode());
    v.mouse.move (v.view, { 100.5f, 200.5f });
    v.mouse.press (v.view, { 100.5f, 200.5f });
    v.mouse.release (v.view, { 100.5f, 200.5f });
    v.view.storePendingDrawing();
    EXPECT_TRUE (v.effect.getTrajectories().getTrajectoryRecord (0).isClosed());
}

// In Edit Mode a press begins a centre gesture and a drag beyond the view
// reports x and y within 0..1; the release ends it.
TEST (HalvorControl, CentreDragsStayInTheView)
{
    ViewFixture v;
    v.view.setEditMode (1);
    v.mouse.press (v.view, { 200.0f, 150.0f });
    v.mouse.drag (v.view, { 500.0f, -80.0f });
    v.mouse.release (v.view, { 500.0f, -80.0f });
    pumpMessages (5);

    ASSERT_GE (v.messages.texts.size(), 5);
    EXPECT_EQ (v.messages.texts[0], "beginChange");
    EXPECT_EQ (v.messages.texts[v.messages.texts.size() - 1], "endChange");

    for (const auto& text : v.messages.texts)
        if (text.startsWith ("setX") || text.startsWith ("setY"))
        {
            const auto value = text.fromFirstOccurrenceOf (" ", false, false).getFloatValue();
            EXPECT_GE (value, 0.0f) << text;
            EXPECT_LE (value, 1.0f) << text;
        }

    EXPECT_TRUE (v.messages.texts.contains ("setX 1.000000"));
    EXPECT_TRUE (v.messages.texts.contains ("setY 1.000000"));
}

// The menu: gains and levels exclude each other, so do the grids, a ticked
// grid chosen again goes off; texts beyond W − 50 start 40 pixels left;
// infos skip an off speaker unless it is hovered.
TEST (HalvorControl, MenuSwitchesAndSpeakerTexts)
{
    ViewFixture v;
    auto& view = v.view;
    EXPECT_TRUE (view.displayGains);

    view.chooseMenuItem (HalvorControl::displayLevelsItem);
    EXPECT_TRUE (view.displayLevels);
    EXPECT_FALSE (view.displayGains);
    view.chooseMenuItem (HalvorControl::displayGainsItem);
    EXPECT_TRUE (view.displayGains);
    EXPECT_FALSE (view.displayLevels);

    view.chooseMenuItem (HalvorControl::rectangularGridItem);
    view.chooseMenuItem (HalvorControl::polarGridItem);
    EXPECT_TRUE (view.polarGrid);
    EXPECT_FALSE (view.rectangularGrid);
    view.chooseMenuItem (HalvorControl::polarGridItem);
    EXPECT_FALSE (view.polarGrid);

    auto opened = 0;
    view.onOpenEditor = [&opened]
    { ++opened; };
    view.chooseMenuItem (HalvorControl::openEditorItem);
    EXPECT_EQ (opened, 1);

    EXPECT_EQ (view.speakerTextStart ({ 360.0f, 100.0f }), juce::Point<float> (320.0f, 94.0f));
    EXPECT_EQ (view.speakerTextStart ({ 340.0f, 100.0f }), juce::Point<float> (350.0f, 94.0f));

    auto& layout = v.effect.getLayouts().currentLayout;
    layout.speakers[1].off = 1.0f;
    view.displayInfos = true;
    view.refresh (true);
    EXPECT_TRUE (view.showsSpeakerText (0));
    EXPECT_FALSE (view.showsSpeakerText (1));
    EXPECT_TRUE (view.speakerText (0, false).contains ("dB"));

    view.setEditMode (1);
    v.mouse.move (view, v.pixelOfSpeaker (1));
    EXPECT_TRUE (view.showsSpeakerText (1)) << "hovered";
    EXPECT_TRUE (view.speakerText (1, true).contains ("\nw : "));
}
