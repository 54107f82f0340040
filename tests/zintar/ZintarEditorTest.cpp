// The comb bank's editor and main component, in-process: sizes, the host's
// questions, layout, what the widgets send the effect, and the refresh.

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "Snapshots.h"
#include "Zintar.h"
#include "ZintarEditor.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSuperPreset.h"

namespace
{
using Bounds = juce::Rectangle<int>;
using Calls = std::vector<std::string>;
using Z = Zintar;

struct ZintarEditorFixture : EditorFixture<RecordingEffect<Zintar>, ZintarEditor>
{
    ZintarComponent& main() { return editor->getMainComponent(); }
};

int highlightColourOf (MyJuceLabel& label)
{
    bool on = false;
    int index = 0;
    label.getHighlight (on, index);
    return on ? index : -1;
}

bool isHighlighted (MyJuceSlider& slider)
{
    bool on = false;
    int index = 0;
    slider.getHighlight (on, index);
    return on;
}
} // namespace

//==============================================================================
TEST (ZintarEditor, OpensAtTheStoredSizeWithinItsBounds)
{
    struct Stored
    {
        int width, height, openWidth, openHeight;
    };

    for (const auto stored : { Stored { 0, 0, 580, 377 }, Stored { 5000, 800, 580, 377 }, Stored { 700, 300, 700, 377 }, Stored { 700, 4500, 580, 377 }, Stored { 870, 500, 870, 500 } })
    {
        Zintar effect;
        effect.editorWidth = stored.width;
        effect.editorHeight = stored.height;
        auto editor = openEditor<ZintarEditor> (effect);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getBounds(), Bounds (0, 0, stored.openWidth, stored.openHeight)) << stored.width << " x " << stored.height;
        EXPECT_EQ (effect.editorWidth, stored.openWidth);
        EXPECT_EQ (effect.editorHeight, stored.openHeight);
        EXPECT_EQ (editor->getMainComponent().getBounds(), editor->getLocalBounds());
    }

    // A fixed size has no corner.
    Zintar fixed;
    fixed.setFixedEditorSize (true);
    EXPECT_EQ (openEditor<ZintarEditor> (fixed)->resizeCorner, nullptr);
}

TEST (ZintarEditor, TheCornerResizesAndTheSizeIsStored)
{
    Zintar effect;
    auto editor = openEditor<ZintarEditor> (effect);
    TestWindow window (1000, 700);
    window.addAndMakeVisible (*editor);
    ScriptedMouse mouse (window);

    auto& corner = *editor->resizeCorner;
    EXPECT_EQ (corner.getBounds(), Bounds (568, 365, 12, 12));
    const juce::Point<float> grip (6.0f, 6.0f);
    mouse.press (corner, grip);
    mouse.drag (corner, grip + juce::Point<float> (290.0f, 123.0f));
    mouse.release (corner, grip + juce::Point<float> (290.0f, 123.0f));

    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, 870, 500));
    EXPECT_EQ (effect.editorWidth, 870);
    EXPECT_EQ (effect.editorHeight, 500);
}

TEST (ZintarEditor, TellsTheHostWhichParameterEachWidgetStandsFor)
{
    Zintar effect;
    auto editor = openEditor<ZintarEditor> (effect);
    auto& c = editor->getMainComponent();

    struct Case
    {
        const char* name;
        juce::Component* widget;
        int withGenerator1, withGenerator2;
    };

    const std::vector<Case> cases {
        { "preset grid", c.presetGrid, 0, 0 },
        { "super-slider", c.superSlider, 1, 1 },
        { "InterSpeed slider", c.interSpeedSlider, 2, 2 },
        { "InterSpeed label", c.interSpeedLabel, -1, -1 },
        { "Gain slider", c.sliderGain, 4, 4 },
        { "Gain label", c.labelGain, -1, -1 },
        { "Mix slider", c.sliderMix, 3, 3 },
        { "Mix label", c.labelMix, -1, -1 },
        { "Frequency 4 label", c.rowLabels[0][4], 9, 9 },
        { "Master Resonance slider", c.rowSliders[1][0], 11, 11 },
        { "Low-pass 5 slider", c.rowSliders[2][5], 22, 22 },
        { "depth knob", c.depthKnob, 24, 47 },
        { "speed knob", c.speedKnob, 25, 50 },
        { "speed label", c.speedLabel, 25, 50 },
        { "Mix Agit selector", c.getSelector (45), 45, 45 },
        { "Gain Agit selector", c.getSelector (46), 46, 46 },
        { "Master Freq Agit selector", c.getSelector (27), -1, -1 },
        { "LP3 Agit selector", c.getSelector (42), -1, -1 },
        { "Agitation button", c.agitationButton, 26, 26 },
        { "LoadSpeed button", c.loadSpeedButton, 23, 23 },
        { "spectrum view", c.fftDisplay, -1, -1 },
        { "a caption", c.rowCaptions[1][2], -1, -1 },
    };

    for (const auto generator : { 0, 1 })
    {
        effect.selectedAgitation = generator;

        for (const auto& cs : cases)
            EXPECT_EQ (editor->getControlParameterIndex (*cs.widget), generator == 0 ? cs.withGenerator1 : cs.withGenerator2)
                << cs.name << ", generator " << generator + 1;
    }
}

TEST (ZintarEditor, MarksTheWidgetsOfAHighlightedParameterInTheHostsColour)
{
    Zintar effect;
    auto editor = openEditor<ZintarEditor> (effect);
    auto& c = editor->getMainComponent();
    auto& slider = *c.rowSliders[1][1];
    auto& label = *c.rowLabels[1][1];

    for (const auto& [host, index] : { std::pair { 0xff008000u, 2 }, std::pair { 0xffff0000u, 0 }, std::pair { 0xff0000ffu, 1 }, std::pair { 0xffffff00u, 3 }, std::pair { 0xff123456u, 0 } })
    {
        editor->setControlHighlight ({ Z::resonance1Index, true, juce::Colour (host) });
        EXPECT_TRUE (isHighlighted (slider));
        EXPECT_EQ (highlightColourOf (label), index) << juce::String::toHexString ((int) host);
    }

    editor->setControlHighlight ({ Z::resonance1Index, false, {} });
    EXPECT_FALSE (isHighlighted (slider));
    EXPECT_EQ (highlightColourOf (label), -1);

    editor->setControlHighlight ({ Z::gainIndex, true, juce::Colour (0xffffff00) });
    EXPECT_TRUE (isHighlighted (*c.sliderGain));
    EXPECT_EQ (highlightColourOf (*c.labelGain), 3);
    editor->setControlHighlight ({ 60, true, juce::Colour (0xffffff00) }); // outside the table: nothing
}

TEST (ZintarEditor, StepsThroughTheValueTextsOrTheTempoSync)
{
    RecordingEffect<Zintar> effect;
    auto editor = openEditor<ZintarEditor> (effect);

    // Generator 3's amplitude steps by the same 0.1 % as generator 1's.
    editor->stepParameterUp (Z::agitation3AmplIndex);
    editor->stepParameterUp (Z::agitation1AmplIndex);
    EXPECT_EQ (effect.getParameterValueText (Z::agitation3AmplIndex), "0.1 %");
    EXPECT_EQ (effect.getParameterValueText (Z::agitation1AmplIndex), "0.1 %");

    editor->stepParameterUp (Z::gainIndex);
    EXPECT_EQ (effect.getParameterValueText (Z::gainIndex), "   0 dB") << "not above 0 dB";
    editor->stepParameterDown (Z::frequency1Index + 2);
    EXPECT_EQ (effect.getParameterValueText (Z::frequency1Index + 2), "  999 Hz");

    // Synchronised, InterSpeed steps its note length instead.
    effect.setParameterSyncOn (Z::interSpeedIndex, true);
    effect.calls.clear();
    editor->stepParameterUp (Z::interSpeedIndex);
    EXPECT_EQ (effect.callsFor ({ Z::interSpeedIndex }).front(), "lengthen 2");
}

//==============================================================================
TEST (ZintarComponent, LaysOutByThirdsOfTheWidth)
{
    Zintar effect;
    auto editor = openEditor<ZintarEditor> (effect);
    auto& c = editor->getMainComponent();

    // At 580 × 377: A = 164, B = 328, P = 294.
    EXPECT_EQ (c.rowSliders[0][0]->getBounds(), Bounds (40, 158, 68, 12));
    EXPECT_EQ (c.rowSliders[0][3]->getBounds(), Bounds (40, 223, 68, 12));
    EXPECT_EQ (c.rowSliders[1][0]->getBounds(), Bounds (206, 158, 68, 12));
    EXPECT_EQ (c.rowSliders[2][5]->getBounds(), Bounds (364, 261, 68, 12));
    EXPECT_EQ (c.rowLabels[1][2]->getBounds(), Bounds (276, 203, 42, 14));
    EXPECT_EQ (c.rowCaptions[2][5]->getBounds(), Bounds (338, 260, 24, 14));
    EXPECT_EQ (c.getSelector (39)->getBounds(), Bounds (482, 157, 8, 14));
    EXPECT_EQ (c.fftDisplay->getBounds(), Bounds (111, 5, 364, 133));
    EXPECT_EQ (c.vuMeter->getBounds(), Bounds (478, 5, 10, 133));
    EXPECT_EQ (c.areas[4]->getBounds(), Bounds (164, 0, 328, 142)) << "B wide, from A";
    EXPECT_EQ (c.newVersionLink->getBounds(), Bounds (194, 363, 200, 17)) << "from P";
    EXPECT_EQ (c.sliderGain->getBounds(), Bounds (22, 19, 12, 102));
    EXPECT_EQ (c.labelMix->getBounds(), Bounds (56, 125, 41, 14));
    EXPECT_EQ (c.superSlider->getBounds(), Bounds (10, 304, 561, 16));
    EXPECT_EQ (c.documentationButton->getBounds(), Bounds (0, 331, 158, 46));

    // The low-pass labels keep to the right edge.
    for (const auto width : { 580, 700, 1001, 1600 })
    {
        editor->setSize (width, 450);
        EXPECT_EQ (c.rowLabels[2][3]->getX(), width - 143) << width;
        EXPECT_EQ (c.rowLabels[2][3]->getWidth(), 45);
        EXPECT_EQ (c.fftDisplay->getWidth(), width - 216);
    }
}

TEST (ZintarComponent, ValueLabelsStepInsideGesturesButTheGlideTimesDoesNot)
{
    ZintarEditorFixture f;
    auto& c = f.main();

    f.stepUp (*c.rowLabels[0][3]);
    EXPECT_EQ (f.effect.callsFor ({ 8 }), (Calls { "begin 8", "set 8", "end 8" }));
    EXPECT_EQ (f.effect.getParameterValueText (8), " 1001 Hz");

    f.effect.calls.clear();
    f.stepUp (*c.interSpeedLabel);
    EXPECT_EQ (f.effect.callsFor ({ 2 }), (Calls { "set 2" }));
    EXPECT_EQ (f.effect.getParameterValueText (2), "1.4 s");

    // Shift-click switches the glide time's tempo sync.
    f.keys.hold (false, false, true);
    f.click (*c.interSpeedLabel);
    f.keys.releaseAll();
    EXPECT_TRUE (f.effect.isSyncOn (2));
}

TEST (ZintarComponent, TheKnobsEditTheChosenGenerator)
{
    ZintarEditorFixture f;
    auto& c = f.main();
    f.selectGenerator (3);
    ASSERT_EQ (f.effect.selectedAgitation.load(), 2);

    f.effect.calls.clear();
    f.drag (*c.depthKnob, { 16.0f, 16.0f }, { 16.0f, -24.0f });
    const auto calls = f.effect.callsFor ({ 48 });
    ASSERT_GE (calls.size(), 3u);
    EXPECT_EQ (calls.front(), "begin 48");
    EXPECT_EQ (calls.back(), "end 48");
    EXPECT_GT (f.effect.getParameterValue (48), 0.1f);
    EXPECT_EQ (f.effect.getParameterValue (24), 0.0f);

    // "Agitation 4" shows generator 4's rows at the next refresh, changed or not.
    f.effect.setParameterValue (49, 0.5f);
    f.effect.setParameterValue (52, 0.25f);
    f.refresh();
    f.selectGenerator (4);
    EXPECT_EQ (c.depthKnob->getValue(), 0.5);
    EXPECT_EQ (c.speedKnob->getValue(), 0.25);
    EXPECT_EQ (c.depthLabel->getText(), f.effect.getParameterValueText (49));
    EXPECT_EQ (c.speedLabel->getText(), f.effect.getParameterValueText (52));
}

TEST (ZintarComponent, PresetsSelectorsAndTheManual)
{
    ZintarEditorFixture f;
    auto& c = f.main();

    // The last cell loads preset 16, "Preset" 1.0, inside one gesture.
    f.click (*c.presetGrid, c.presetGrid->getCellBounds (15).getCentre());
    pumpMessages (20);
    EXPECT_EQ (f.effect.callsFor ({ 0 }), (Calls { "begin 0", "set 0", "end 0" }));
    EXPECT_EQ (f.effect.getParameterValue (0), 1.0f);

    // With a minute-long glide running, the status line ends it and loads nothing.
    f.effect.setParameterValue (2, 1.0f);
    f.click (*c.presetGrid, c.presetGrid->getCellBounds (2).getCentre());
    pumpMessages (20);
    ASSERT_LT (f.effect.getInterpolationProgress(), 1.0f);
    f.effect.calls.clear();
    f.click (*c.presetGrid, c.presetGrid->getStatusBounds().getCentre());
    pumpMessages (20);
    EXPECT_EQ (f.effect.getInterpolationProgress(), 1.0f);
    EXPECT_TRUE (f.effect.callsFor ({ 0 }).empty());

    // A click on a selector sets it inside a gesture; a generator chosen
    // from its right-click menu without.
    f.effect.calls.clear();
    f.click (*c.getSelector (33));
    EXPECT_EQ (f.effect.callsFor ({ 33 }), (Calls { "begin 33", "set 33", "end 33" }));
    f.effect.calls.clear();
    auto& mixSelector = *c.getSelector (45);
    f.mouse.click (mixSelector, mixSelector.getLocalBounds().toFloat().getCentre(), true);
    ASSERT_TRUE (f.menus.isOpen());
    f.menus.choose (4);
    pumpMessages (5);
    EXPECT_EQ (f.effect.callsFor ({ 45 }), (Calls { "set 45" }));
    EXPECT_NEAR (f.effect.getParameterValue (45), mixSelector.getValue(), 1e-5f);
    EXPECT_GT (f.effect.getParameterValue (45), 0.0f);

    // The family's manual, French first; no viewer starts.
    juce::TemporaryFile documents;
    const auto folder = documents.getFile().getChildFile ("Trevant Tools Documentation");
    ASSERT_TRUE (folder.createDirectory());
    folder.getChildFile ("Trevant Tools Brantic_Eng.pdf").create();
    folder.getChildFile ("Trevant Tools Brantic_Fr.pdf").create();
    juce::File opened;
    c.documents.documentsFolder = documents.getFile();
    c.documents.launchDocument = [&opened] (const juce::File& file)
    { opened = file; };
    f.click (*c.documentationButton);
    EXPECT_EQ (opened.getFileName(), "Trevant Tools Brantic_Fr.pdf");
    documents.getFile().deleteRecursively();
}

TEST (ZintarComponent, TheRefreshWritesOnlyWhatChangedYetAlwaysShowsTheGlideAndTheSlots)
{
    ZintarEditorFixture f;
    auto& c = f.main();

    f.effect.setParameterValue (Z::resonance1Index + 4, 0.25f);
    f.effect.setParameterValue (Z::agitationIndex, 1.0f);
    f.effect.setParameterValue (Z::lpAgit1Index, 3.0f / 7.0f);
    f.refresh();
    EXPECT_EQ (c.rowSliders[1][5]->getValue(), 0.25);
    EXPECT_EQ (c.rowLabels[1][5]->getText(), f.effect.getParameterValueText (Z::resonance1Index + 4));
    EXPECT_TRUE (c.agitationButton->getToggleState());
    EXPECT_NEAR (c.getSelector (Z::lpAgit1Index)->getValue(), 3.0f / 7.0f, 1e-6f);

    // The refresh never feeds back into the effect.
    f.effect.calls.clear();
    f.effect.setAllParametersChanged (true);
    f.effect.requestChangeNotification();
    f.refresh();
    EXPECT_TRUE (f.effect.calls.empty());

    // An edit to undo; then no ticks, so that no glide or agitation moves a
    // row and only the refreshes below run.
    f.stepUp (*c.labelMix);
    ASSERT_TRUE (f.effect.canUndo());
    f.effect.stopFrameworkThreads();
    f.effect.takeParameterChanged (Z::mixIndex);

    // A control moved by hand stays where it is while its parameter holds;
    // the glide bar, the slots and the undo state follow all the same.
    c.rowSliders[0][2]->setValue (0.9, juce::dontSendNotification);
    f.effect.superPresetSlots[6] = 12;
    f.effect.interpolationProgress = 0.25f;
    c.updateControls();
    EXPECT_EQ (c.rowSliders[0][2]->getValue(), 0.9) << "nothing marked changed, nothing written";
    EXPECT_EQ (c.presetGrid->getInterpolationProgress(), 0.25f);
    EXPECT_EQ (c.superPreset->getSlotPreset (6), 12);
    EXPECT_TRUE (c.undoButton->isEnabled());
    EXPECT_FALSE (c.redoButton->isEnabled());

    ASSERT_TRUE (f.effect.undo());
    f.effect.takeParameterChanged (Z::mixIndex);
    c.updateControls();
    EXPECT_TRUE (c.redoButton->isEnabled());
    EXPECT_EQ (c.undoButton->isEnabled(), f.effect.canUndo());
    EXPECT_EQ (c.rowSliders[0][2]->getValue(), 0.9);
}

TEST (ZintarComponent, AnIdentifyRequestMarksTheOscButtonPastTheEditorsEnd)
{
    auto f = std::make_unique<ZintarEditorFixture>();
    auto& osc = *f->main().oscButton;
    bool on = false;
    int index = -1;

    f->effect.setIdentifyRequested (true);
    f->refresh();
    osc.getHighlight (on, index);
    EXPECT_TRUE (on);
    EXPECT_EQ (index, 0);
    EXPECT_FALSE (f->effect.identifyRequested.load()) << "the request is taken";

    // The editor closes before the highlight's end comes due.
    f.reset();
    pumpMessages (2100);
}

TEST (ZintarComponent, TheMeterAndTheSpectrumFollowTheOutput)
{
    Zintar effect;
    effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    auto editor = openEditor<ZintarEditor> (effect);
    auto& c = editor->getMainComponent();

    // A loud block: the meter rises; without a block since, it stays.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int b = 0; b < 40; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, (float) std::sin (0.05 * (b * 512 + i)));

        effect.processBlock (buffer, midi);
    }

    editor->timerUpdate();
    const auto level = c.vuMeter->getLevel();
    EXPECT_GT (level, 0.5f);
    editor->timerUpdate();
    EXPECT_EQ (c.vuMeter->getLevel(), level) << "no block since: the meter keeps its level";
    EXPECT_EQ (c.fftDisplay->getPointCount(), 364);
}

TEST (ZintarComponent, WritesSnapshotsAtTheDesignSizeAndLarger)
{
    Zintar effect;
    effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    auto editor = openEditor<ZintarEditor> (effect);
    editor->processorChanged (nullptr);

    for (const auto& [w, h] : { std::pair { 580, 377 }, std::pair { 870, 500 } })
    {
        editor->setSize (w, h);
        const auto image = snapshotComponent (*editor, w, h, "zintar-editor-" + juce::String (w) + "x" + juce::String (h) + ".png");
        EXPECT_EQ (image.getPixelAt (4, 3), juce::Colour (0xffededed)) << "the upper frame";
        EXPECT_EQ (image.getPixelAt (w - 120, h - 33), juce::Colour (0xff4e4e56)) << "the panel";
        EXPECT_EQ (image.getPixelAt (30, h - 51), juce::Colour (0xff8996a0)) << "the stripe";
    }
}
