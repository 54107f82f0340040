#include <gtest/gtest.h>

#include "EditorSuite.h"
#include "GlaskorEditorFixture.h"
#include "GlaskorTestSupport.h"
#include "MessagePump.h"
#include "Snapshots.h"

namespace
{
using G = Glaskor;
using Calls = std::vector<std::string>;

/** A sound recorded at 44.1 kHz with 26 voices. */
void recordASound (MyEffect& effect, SignalFeed& feed)
{
    effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    effect.setParameterValue (G::loopsIndex, 0.2f);
    feed.run (effect, 1030);
}

EditorFacts glaskorEditorFacts()
{
    EditorFacts f;
    f.name = "Glaskor";
    f.make = []
    { return std::make_unique<QuietGlaskor>(); };
    f.design = { 570, 383 };
    f.interSpeedLabelReported = true;

    // A held sound with its voices moving.
    f.prepareSnapshot = [] (MyEffect& effect, MyEditor&)
    {
        SignalFeed feed;
        recordASound (effect, feed);
        effect.setParameterValue (G::freezeIndex, 1.0f);
        feed.run (effect, 40);
    };

    f.snapshotSizes = { { 570, 383 }, { 800, 500 } };
    f.snapshotName = "glaskor-editor";
    f.snapshotPixels = {
        { [] (int, int h)
          { return juce::Point<int> (30, h - 51); },
          0xff8996a0,
          "the stripe above the bottom row" },
        { [] (int w, int h)
          { return juce::Point<int> (w - 20, h - 60); },
          0xff4e4e56,
          "the panel" },
        { [] (int w, int)
          { return juce::Point<int> (w - 85, 100); },
          0xffbcbcc2,
          "the outline of the preset column" },
    };
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Glaskor, EditorSuite, testing::Values (glaskorEditorFacts()), EditorFacts::nameOf);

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

// The capture view, the captions and undo stand for no parameter.
TEST (GlaskorEditor, TheViewAndTheCaptionsStandForNoParameter)
{
    Glaskor effect;
    auto editor = openEditor<GlaskorEditor> (effect);
    auto& c = editor->getMainComponent();

    for (auto* widget : { (juce::Component*) c.captureView, (juce::Component*) c.rowCaptions[0], (juce::Component*) c.regionCaptions[3], (juce::Component*) c.undoButton })
        EXPECT_EQ (editor->getControlParameterIndex (*widget), -1) << widget->getName();
}

// The region's texture shows brighter while the sound is held.
TEST (GlaskorEditor, TheRegionLooksHeldOnlyWhileTheSoundIsHeld)
{
    QuietGlaskor effect;
    SignalFeed feed;
    recordASound (effect, feed);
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
            auto& view = *editor->getMainComponent().captureView;
            const auto inside = image.getPixelAt (view.getX() + view.getSelectionStart() + view.getSelectionWidth() / 2, view.getY() + 2);
            EXPECT_EQ (inside.getRed() > 60, held) << w << " x " << h;
        }
    }
}

// On the dark panel the filled part of a slider shows its value: bright up to
// the value, darker than the panel beyond it; a switch that is on stands
// out from the panel as one that is off does.
TEST (GlaskorEditor, SlidersAndSwitchesShowTheirValuesOnTheDarkPanel)
{
    QuietGlaskor effect;
    effect.setParameterValue (G::mixIndex, 1.0f);
    effect.setParameterValue (G::randomPitchIndex, 0.0f);
    effect.setParameterValue (G::pitchIndex, 0.5f);
    effect.setParameterValue (G::superSliderIndex, 0.0f);
    effect.setParameterValue (G::agitationIndex, 1.0f);
    auto editor = openEditor<GlaskorEditor> (effect);
    editor->processorChanged (nullptr);
    auto& c = editor->getMainComponent();

    const auto image = snapshotComponent (*editor, 570, 383, "glaskor-editor-colours.png");
    const auto brightness = [&image] (juce::Point<int> p)
    { return image.getPixelAt (p.x, p.y).getPerceivedBrightness(); };

    const auto panel = brightness ({ 570 - 20, 383 - 60 });
    const auto start = [] (juce::Component* s)
    { return juce::Point<int> (s->getX() + 3, s->getY() + s->getHeight() / 2); };
    const auto end = [] (juce::Component* s)
    { return juce::Point<int> (s->getRight() - 3, s->getY() + s->getHeight() / 2); };

    const struct
    {
        const char* what;
        juce::Point<int> at;
        bool filled;
    } cases[] = {
        { "Mix at 100 %, its start", start (c.rowSliders[7]), true },
        { "Mix at 100 %, its end", end (c.rowSliders[7]), true },
        { "Random Pitch at 0 %, its start", start (c.rowSliders[2]), false },
        { "Random Pitch at 0 %, its end", end (c.rowSliders[2]), false },
        { "Pitch half-way, its start", start (c.rowSliders[0]), true },
        { "Pitch half-way, its end", end (c.rowSliders[0]), false },
        { "the super-slider at 0, its end", end (c.superSlider), false },
        { "the glide time, its foot", { c.interSpeedSlider->getX() + c.interSpeedSlider->getWidth() / 2, c.interSpeedSlider->getBottom() - 3 }, true },
    };

    for (const auto& cs : cases)
    {
        if (cs.filled)
            EXPECT_GT (brightness (cs.at), panel + 0.3f) << cs.what;
        else
            EXPECT_LT (brightness (cs.at), panel) << cs.what;
    }

    // Agitation on, Freeze off: both fills stand out from the panel, and the
    // white text of the one on reads on its fill.
    const auto fillOf = [&] (juce::Component* b)
    { return brightness ({ b->getX() + 3, b->getY() + b->getHeight() / 2 }); };

    EXPECT_GT (std::abs (fillOf (c.agitationButton) - panel), 0.1f) << "on";
    EXPECT_GT (std::abs (fillOf (c.freezeButton) - panel), 0.1f) << "off";
    EXPECT_LT (fillOf (c.agitationButton), 0.4f) << "white text on it";
}
