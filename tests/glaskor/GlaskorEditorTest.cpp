#include <gtest/gtest.h>

#include "GlaskorEditorFixture.h"
#include "GlaskorTestSupport.h"
#include "MessagePump.h"
#include "Snapshots.h"

namespace
{
using G = Glaskor;
using Calls = std::vector<std::string>;
} // namespace

// The editor opens at the stored size, never below the design size; a
// stored width of 0 or above 4000 means the design size.
TEST (GlaskorEditor, OpensAtTheStoredSizeWithinItsBounds)
{
    const struct
    {
        int storedWidth, storedHeight, width, height;
    } cases[] = {
        { 0, 0, 570, 383 },
        { 5000, 700, 570, 383 },
        { 600, 300, 600, 383 },
        { 800, 500, 800, 500 },
        { 100, 100, 570, 383 },
    };

    for (const auto& c : cases)
    {
        Glaskor effect;
        effect.editorWidth = c.storedWidth;
        effect.editorHeight = c.storedHeight;
        auto editor = openEditor<GlaskorEditor> (effect);
        EXPECT_EQ (editor->getWidth(), c.width) << c.storedWidth << " x " << c.storedHeight;
        EXPECT_EQ (editor->getHeight(), c.height) << c.storedWidth << " x " << c.storedHeight;
        EXPECT_EQ (effect.editorWidth, c.width);
        EXPECT_EQ (effect.editorHeight, c.height);
    }

    // The corner cannot make it smaller; a larger size is kept for the next editor.
    Glaskor effect;
    auto editor = openEditor<GlaskorEditor> (effect);
    auto* constrainer = editor->getResizeConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 570);
    EXPECT_EQ (constrainer->getMinimumHeight(), 383);

    editor->setSize (700, 450);
    EXPECT_EQ (effect.editorWidth, 700);
    EXPECT_EQ (editor->getMainComponent().getBounds(), juce::Rectangle<int> (0, 0, 700, 450));
    editor.reset();
    editor = openEditor<GlaskorEditor> (effect);
    EXPECT_EQ (editor->getWidth(), 700);
    EXPECT_EQ (editor->getHeight(), 450);
}

// Each value label steps through its own texts: Gain by 6 dB with Ctrl,
// InterSpeed by note values while synchronised, Random Dur down by the
// percent step, the agitation speeds by hundredths.
TEST (GlaskorEditor, StepsEachParameterByItsOwnRule)
{
    GlaskorEditorFixture f;
    auto& e = *f.editor;

    f.keys.hold (true, false, false);
    e.stepParameterUp (G::gainIndex);
    EXPECT_EQ (f.effect.getParameterValueText (G::gainIndex), "   6 dB");
    e.stepParameterDown (G::gainIndex);
    EXPECT_EQ (f.effect.getParameterValueText (G::gainIndex), "   0 dB");
    f.keys.releaseAll();

    e.stepParameterDown (G::randomDurIndex); // 8 ms, one down
    EXPECT_EQ (f.effect.getParameterValueText (G::randomDurIndex), "  7.0 ms");

    e.stepParameterUp (G::loopsIndex);
    EXPECT_EQ (f.effect.getVoiceCount(), 8);

    e.stepParameterUp (G::endIndex); // 7.00 s and a hundredth
    EXPECT_EQ (f.effect.getParameterValueText (G::endIndex), " 7.01 s");

    e.stepParameterUp (G::agitation3SpeedIndex);
    EXPECT_EQ (f.effect.getParameterValueText (G::agitation3SpeedIndex), "0.10 s");

    f.effect.setParameterSyncOn (G::interSpeedIndex, true);
    f.effect.calls.clear();
    e.stepParameterUp (G::interSpeedIndex);
    EXPECT_EQ (f.effect.callsFor ({ G::interSpeedIndex }).front(), "lengthen 2");

    // Parameters without a label do not step.
    f.effect.calls.clear();
    e.stepParameterUp (G::freezeIndex);
    EXPECT_TRUE (f.effect.calls.empty());
}

TEST (GlaskorEditor, TellsTheHostWhichParameterEachWidgetStandsFor)
{
    Glaskor effect;
    auto editor = openEditor<GlaskorEditor> (effect);
    auto& c = editor->getMainComponent();

    const std::vector<std::pair<juce::Component*, int>> cases {
        { c.presetGrid, 0 },
        { c.superSlider, 1 },
        { c.interSpeedSlider, 2 },
        { c.interSpeedLabel, 2 },
        { c.rowSliders[7], 3 },
        { c.rowLabels[3], 4 },
        { c.regionLabels[0], 5 },
        { c.regionLabels[3], 8 },
        { c.rowSliders[0], 9 },
        { c.rowLabels[4], 13 },
        { c.rowSliders[6], 14 },
        { c.freezeButton, 15 },
        { c.resetPhasesButton, 16 },
        { c.randomPhasesButton, 17 },
        { c.loadSpeedButton, 18 },
        { c.agitationButton, 21 },
        { c.getSelector (22), 22 },
        { c.getSelector (39), 39 },
        { c.depthKnob, 19 },
        { c.speedLabel, 20 },
        { c.captureView, -1 },
        { c.undoButton, -1 },
        { c.rowCaptions[0], -1 },
    };

    for (const auto& [widget, index] : cases)
        EXPECT_EQ (editor->getControlParameterIndex (*widget), index) << widget->getName() << " " << index;

    effect.selectedAgitation = 3;
    EXPECT_EQ (editor->getControlParameterIndex (*c.depthLabel), 34);
    EXPECT_EQ (editor->getControlParameterIndex (*c.speedKnob), 37);
}

TEST (GlaskorEditor, MarksTheWidgetsOfAHighlightedParameter)
{
    Glaskor effect;
    auto editor = openEditor<GlaskorEditor> (effect);
    auto& c = editor->getMainComponent();

    const auto colourOf = [] (auto& widget)
    {
        bool on = false;
        int index = 0;
        widget.getHighlight (on, index);
        return on ? index : -1;
    };

    const struct
    {
        juce::uint32 host;
        int index;
    } colours[] = { { 0xffff0000, 0 }, { 0xff0000ff, 1 }, { 0xff008000, 2 }, { 0xffffff00, 3 }, { 0xffffa500, 0 } };

    for (const auto& colour : colours)
    {
        editor->setControlHighlight ({ G::stereoIndex, true, juce::Colour (colour.host) });
        EXPECT_EQ (colourOf (*c.rowSliders[6]), colour.index);
        EXPECT_EQ (colourOf (*c.rowLabels[6]), colour.index);
    }

    const struct
    {
        int parameter;
        std::function<int()> marked;
    } cases[] = {
        { G::durationIndex, [&]
          { return colourOf (*c.regionLabels[3]); } },
        { G::freezeIndex, [&]
          { return colourOf (*c.freezeButton); } },
        { G::agitation3SpeedIndex, [&]
          { return colourOf (*c.speedLabel); } },
        { G::agitation4AmplIndex, [&]
          { return colourOf (*c.depthLabel); } },
        { G::centerAgitIndex, [&]
          { return colourOf (*c.getSelector (G::centerAgitIndex)); } },
        { G::presetIndex, [&]
          { return colourOf (*c.presetGrid); } },
    };

    for (const auto& cs : cases)
    {
        editor->setControlHighlight ({ cs.parameter, true, juce::Colour (0xff0000ff) });
        EXPECT_EQ (cs.marked(), 1) << cs.parameter;
        editor->setControlHighlight ({ cs.parameter, false, juce::Colour (0xff0000ff) });
        EXPECT_EQ (cs.marked(), -1) << cs.parameter;
    }

    editor->setControlHighlight ({ 40, true, juce::Colour (0xff0000ff) }); // outside the table: nothing
}

// Pictures of the editor at the design size and larger, recording and holding.
TEST (GlaskorEditor, WritesSnapshotsHeldAndRecording)
{
    QuietGlaskor effect;
    effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    effect.setParameterValue (G::loopsIndex, 0.2f);
    SignalFeed feed;
    feed.run (effect, 1030);

    auto editor = openEditor<GlaskorEditor> (effect);

    for (const auto held : { false, true })
    {
        if (held)
        {
            effect.setParameterValue (G::freezeIndex, 1.0f);
            feed.run (effect, 40);
        }

        editor->processorChanged (nullptr);
        editor->timerUpdate();

        for (const auto& size : { std::pair { 570, 383 }, std::pair { 800, 500 } })
        {
            const auto [w, h] = size;
            editor->setSize (w, h);
            const auto image = snapshotComponent (*editor, w, h, "glaskor-editor-" + juce::String (w) + "x" + juce::String (h) + (held ? "-held" : "-recording") + ".png");

            EXPECT_EQ (image.getPixelAt (30, h - 51), juce::Colour (0xff8996a0)) << "the stripe above the bottom row";
            EXPECT_EQ (image.getPixelAt (w - 20, h - 60), juce::Colour (0xff4e4e56)) << "the panel";

            // The region's texture shows brighter while the sound is held.
            auto& view = *editor->getMainComponent().captureView;
            const auto inside = image.getPixelAt (view.getX() + view.getSelectionStart() + view.getSelectionWidth() / 2, view.getY() + 2);
            EXPECT_EQ (inside.getRed() > 60, held) << w << " x " << h;
        }
    }
}
