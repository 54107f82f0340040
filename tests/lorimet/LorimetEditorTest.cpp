#include <gtest/gtest.h>

#include <string>

#include "EditorFixture.h"
#include "EffectTestSupport.h"
#include "HighlightProbe.h"
#include "Lorimet.h"
#include "LorimetEditor.h"
#include "Snapshots.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "values/ValueHelpers.h"

namespace
{
using L = Lorimet;
using Bounds = juce::Rectangle<int>;

/** Every widget that can carry a highlight mark: the shared ones, then the filter's. */
HighlightProbe highlightables (LorimetComponent& c)
{
    HighlightProbe probe (c);
    probe.add ("mixSlider", c.mixSlider);
    probe.add ("mixLabel", c.mixLabel);

    for (int k = 0; k < 2; ++k)
    {
        const auto& ch = c.channels[(size_t) k];
        const std::string side = k == 0 ? "L" : "R";
        probe.add ("gainSlider" + side, ch.gainSlider);
        probe.add ("gainLabel" + side, ch.gainLabel);
        probe.add ("highSlider" + side, ch.highSlider);
        probe.add ("highLabel" + side, ch.highLabel);
        probe.add ("lowSlider" + side, ch.lowSlider);
        probe.add ("lowLabel" + side, ch.lowLabel);
        probe.add ("centerLabel" + side, ch.centerLabel);
        probe.add ("bandwidthLabel" + side, ch.bandwidthLabel);
        probe.add ("passRejectButton" + side, ch.passRejectButton);
    }

    probe.add ("linkButton", c.linkButton);
    probe.add ("copyLRButton", c.copyLRButton);
    probe.add ("copyRLButton", c.copyRLButton);
    probe.add ("flipButton", c.flipButton);
    return probe;
}

class LorimetEditorTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
    QuietEffect<Lorimet> effect;
};
} // namespace

TEST_F (LorimetEditorTest, TellsTheHostWhichParameterEachWidgetStandsFor)
{
    auto editor = openEditor<LorimetEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();
    const auto& l = c.channels[0];
    const auto& r = c.channels[1];

    struct Case
    {
        const char* name;
        juce::Component* widget;
        int withGenerator1, withGenerator3;
    };

    const std::vector<Case> cases {
        { "presets", c.presetGrid, 0, 0 },
        { "superSlider", c.superSlider, 1, 1 },
        { "interSpeedLabel", c.interSpeedLabel, 2, 2 },
        { "mixSlider", c.mixSlider, 3, 3 },
        { "gainLabelL", l.gainLabel, 4, 4 },
        { "highSliderL", l.highSlider, 5, 5 },
        { "lowLabelL", l.lowLabel, 6, 6 },
        { "padL", l.pad, 7, 7 },
        { "centerLabelL", l.centerLabel, 7, 7 },
        { "bandwidthLabelL", l.bandwidthLabel, 8, 8 },
        { "passRejectButtonL", l.passRejectButton, 9, 9 },
        { "gainSliderR", r.gainSlider, 10, 10 },
        { "highLabelR", r.highLabel, 11, 11 },
        { "lowSliderR", r.lowSlider, 12, 12 },
        { "padR", r.pad, 13, 13 },
        { "bandwidthLabelR", r.bandwidthLabel, 14, 14 },
        { "passRejectButtonR", r.passRejectButton, 15, 15 },
        { "linkButton", c.linkButton, 16, 16 },
        { "copyLRButton", c.copyLRButton, 17, 17 },
        { "copyRLButton", c.copyRLButton, 18, 18 },
        { "flipButton", c.flipButton, 19, 19 },
        { "loadSpeedButton", c.loadSpeedButton, 20, 20 },
        { "agitationDepthKnob", c.depthKnob, 21, 32 },
        { "agitationSpeedLabel", c.speedLabel, 22, 35 },
        { "agitationButton", c.agitationButton, 23, 23 },
        { "centerAgitButtonL", l.centerAgitButton, 24, 24 },
        { "gainAgitButtonR", r.gainAgitButton, 30, 30 },
        { "bandViewL", l.bandView, -1, -1 },
        { "superPreset", c.superPreset, -1, -1 },
        { "a caption", l.hpCaption, -1, -1 },
        { "agitationSelector", c.generatorSelector, -1, -1 },
        { "saveButton", c.saveButton, -1, -1 },
    };

    for (const auto generator : { 0, 2 })
    {
        effect.selectedAgitation = generator;

        for (const auto& cs : cases)
            EXPECT_EQ (editor->getControlParameterIndex (*cs.widget), generator == 0 ? cs.withGenerator1 : cs.withGenerator3)
                << cs.name << ", generator " << generator + 1;
    }
}

TEST_F (LorimetEditorTest, MarksTheWidgetsOfAHighlightedParameter)
{
    auto editor = openEditor<LorimetEditor> (effect);
    auto& c = editor->getMainComponent();

    struct Case
    {
        int parameter;
        std::vector<std::string> marked;
    };

    const std::vector<Case> cases {
        { 0, { "preset grid" } },
        { 2, { "InterSpeed slider", "InterSpeed label" } },
        { 5, { "highSliderL", "highLabelL" } },
        { 7, { "centerLabelL" } }, // not the pad
        { 14, { "bandwidthLabelR" } },
        { 15, { "passRejectButtonR" } },
        { 19, { "flipButton" } },
        { 32, { "depth label" } },
        { 36, { "speed label" } },
        { 28, { "selector 28" } },
        { 29, { "selector 29" } },
        { 30, { "selector 30" } },
        { 37, {} },
    };

    for (const auto& cs : cases)
    {
        editor->setControlHighlight ({ cs.parameter, true, juce::Colours::green });
        EXPECT_EQ (highlightables (c).marked(), cs.marked) << "parameter " << cs.parameter;

        editor->setControlHighlight ({ cs.parameter, false, juce::Colours::green });
        EXPECT_TRUE (highlightables (c).marked().empty()) << "parameter " << cs.parameter << " unmarked";
    }

    // Exactly red, blue, green and yellow are colours 0 to 3; magenta is 0.
    struct Colour
    {
        juce::Colour host;
        int index;
    };

    for (const auto colour : { Colour { juce::Colours::red, 0 }, Colour { juce::Colours::blue, 1 }, Colour { juce::Colours::green, 2 }, Colour { juce::Colours::yellow, 3 }, Colour { juce::Colours::magenta, 0 } })
    {
        editor->setControlHighlight ({ 4, true, colour.host });
        bool on = false;
        int index = -1;
        c.channels[0].gainLabel->getHighlight (on, index);
        EXPECT_TRUE (on);
        EXPECT_EQ (index, colour.index) << colour.host.toDisplayString (true);
    }
}

TEST_F (LorimetEditorTest, LaysOutTwoChannelPanelsAtTheDesignSizeAndWhenResized)
{
    auto editor = openEditor<LorimetEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();
    const auto& l = c.channels[0];
    const auto& r = c.channels[1];
    EXPECT_EQ (editor->getWidth(), 497);
    EXPECT_EQ (editor->getHeight(), 454);

    struct Case
    {
        const char* name;
        juce::Component* widget;
        Bounds bounds;
    };

    // h = 179 at 497 x 454.
    const std::vector<Case> atDesignSize {
        { "padL", l.pad, { 27, 24, 319, 94 } },
        { "padR", r.pad, { 27, 204, 319, 91 } },
        { "bandViewL", l.bandView, { 27, 119, 319, 12 } },
        { "lowSliderL", l.lowSlider, { 27, 155, 319, 16 } },
        { "superSlider", c.superSlider, { 10, 381, 478, 16 } },
        { "undoButton", c.undoButton, { 416, 342, 36, 14 } },
        { "midiBindPanel", c.midiPanel, { 101, 402, 274, 52 } },
        { "centerLabelL", l.centerLabel, { 88, 6, 51, 14 } },
        { "centerLabelR", r.centerLabel, { 90, 186, 50, 14 } },
    };

    for (const auto& cs : atDesignSize)
        EXPECT_EQ (cs.widget->getBounds(), cs.bounds) << cs.name;

    // A half height on .5 rounds to the even neighbour: 455 and 457 both give 180.
    for (const auto height : { 455, 457 })
    {
        editor->setSize (600, height);
        EXPECT_EQ (l.panel->getHeight(), 180) << height;
        EXPECT_EQ (r.panel->getY(), 181) << height;
        EXPECT_EQ (l.centerLabel->getBounds(), Bounds (88, 6, 51, 14)) << "fixed";
    }

    EXPECT_EQ (r.centerLabel->getX(), 90);
    EXPECT_TRUE (c.oscButton->isVisible()) << "it opens the OSC configuration panel";
    EXPECT_FALSE (c.oscPanel->isVisible());
    EXPECT_FALSE (c.midiPanel->isVisible());
    EXPECT_FALSE (c.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (c.undoButton->isEnabled());
    EXPECT_FALSE (c.redoButton->isEnabled());
}

TEST_F (LorimetEditorTest, RestoresAndStoresTheEditorSize)
{
    struct Case
    {
        int storedWidth, storedHeight;
        int width, height;
    };

    const Case cases[] = {
        { 0, 0, 497, 454 },
        { 4000, 300, 4000, 454 }, // a width of 4000 is kept, a low height raised
        { 4001, 600, 497, 454 },
        { -3, 600, 497, 454 },
        { 640, 500, 640, 500 },
        { 300, 200, 497, 454 },
    };

    for (const auto& cs : cases)
    {
        effect.editorWidth = cs.storedWidth;
        effect.editorHeight = cs.storedHeight;
        auto editor = openEditor<LorimetEditor> (effect);
        EXPECT_EQ (editor->getWidth(), cs.width) << cs.storedWidth << " x " << cs.storedHeight;
        EXPECT_EQ (editor->getHeight(), cs.height) << cs.storedWidth << " x " << cs.storedHeight;
        EXPECT_EQ (effect.editorWidth, cs.width);
        EXPECT_EQ (effect.editorHeight, cs.height);
    }

    auto editor = openEditor<LorimetEditor> (effect);
    editor->setSize (745, 680);
    EXPECT_EQ (effect.editorWidth, 745);
    EXPECT_EQ (effect.editorHeight, 680);
    EXPECT_EQ (editor->getContentWidth(), 745);
    EXPECT_NE (editor->getResizeConstrainer(), nullptr);
}

TEST_F (LorimetEditorTest, StepsParametersThroughTheirTexts)
{
    auto editor = openEditor<LorimetEditor> (effect);

    struct Case
    {
        int index;
        const char* start;
        bool up;
        const char* expected;
    };

    const Case cases[] = {
        { L::rGainIndex, "   0 dB", true, "   1 dB" },
        { L::lBandWidthIndex, "3.56", false, "3.54" },
        { L::rCenterIndex, " 300 Hz", true, " 308 Hz" },
        { L::mixIndex, " 50 %", false, " 49 %" },
        { L::agitation3SpeedIndex, "2.50 s", false, "2.40 s" },
        { L::interSpeedIndex, "1.3 s", true, "1.4 s" },
    };

    for (const auto& cs : cases)
    {
        effect.setParameterValue (cs.index, effect.getParameterValueFromText (cs.index, cs.start));
        cs.up ? editor->stepParameterUp (cs.index) : editor->stepParameterDown (cs.index);
        EXPECT_EQ (effect.getParameterValueText (cs.index), cs.expected) << cs.index << " from " << cs.start;
    }

    // A synchronised InterSpeed steps its note length instead.
    effect.setParameterSyncOn (L::interSpeedIndex, true);
    const auto bars = effect.getSyncBars (L::interSpeedIndex), division = effect.getSyncDivision (L::interSpeedIndex);
    editor->stepParameterUp (L::interSpeedIndex);
    EXPECT_TRUE (effect.getSyncBars (L::interSpeedIndex) != bars || effect.getSyncDivision (L::interSpeedIndex) != division);
}

TEST_F (LorimetEditorTest, TheBandViewsCoverWhatTheFilterRemoves)
{
    MyLorimetView view ("band");
    juce::Image white (juce::Image::RGB, 20, 4, true);
    white.clear (white.getBounds(), juce::Colours::white);
    view.setImage (white);
    view.setBoundsAndRescale (0, 0, 200, 10);

    struct Case
    {
        float low, high;
        bool reject;
        std::vector<int> blackColumns, whiteColumns;
    };

    const Case cases[] = {
        { 0.25f, 0.75f, true, { 50, 100, 149 }, { 0, 49, 150, 199 } },
        { 0.25f, 0.75f, false, { 0, 49, 150, 199 }, { 50, 100, 149 } },
        { 0.0f, 1.0f, false, {}, { 0, 100, 199 } },
    };

    for (const auto& cs : cases)
    {
        view.setBand (cs.low, cs.high, cs.reject);
        const auto image = view.createComponentSnapshot (view.getLocalBounds());

        for (auto x : cs.blackColumns)
            EXPECT_EQ (image.getPixelAt (x, 5), juce::Colours::black) << x << (cs.reject ? " reject" : " pass");

        // The picture, rescaled, shows through.
        for (auto x : cs.whiteColumns)
            EXPECT_GT (image.getPixelAt (x, 5).getBrightness(), 0.95f) << x << (cs.reject ? " reject" : " pass");
    }
}

TEST_F (LorimetEditorTest, TheEditorFollowsTheEffectAndIsSnapshotAtTwoSizes)
{
    effect.setParameterValue (L::rPassRejectIndex, 1.0f);
    effect.setParameterValue (L::lCenterIndex, 0.3f);
    auto editor = openEditor<LorimetEditor> (effect);
    auto& c = editor->getMainComponent();

    EXPECT_EQ (c.channels[0].highLabel->getText(), effect.getParameterValueText (L::lHighIndex));
    EXPECT_TRUE (c.channels[1].passRejectButton->getToggleState());
    EXPECT_TRUE (c.channels[1].bandView->isReject());
    EXPECT_EQ (c.channels[0].bandView->getLow(), effect.getParameterValue (L::lLowIndex));
    EXPECT_EQ (c.generatorSelector->getText(), "Agitation 1");

    const auto image = snapshotComponent (*editor, 497, 454, "lorimet-editor-497x454.png");
    EXPECT_EQ (image.getPixelAt (3, 3), juce::Colour (0xffededed)) << "the left panel";
    snapshotComponent (*editor, 800, 640, "lorimet-editor-800x640.png");
}
