// The comb bank's editor and main component, in-process: the editor suite,
// the value labels' steps, layout, what the widgets send the effect, the
// refresh, the meter and the spectrum.

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "EditorSuite.h"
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

EditorFacts zintarEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<Zintar>> ("Zintar", { 580, 377 });
    f.hasNewVersionLink = true;
    f.maxStoredHeight = ZintarEditor::maxStoredSize;

    // The host is told of Gain's and Mix's sliders and selectors, not of
    // their labels, nor of the selectors of the three columns.
    f.unreportedWidgets = [] (MyMainComponent& main)
    {
        auto& c = static_cast<ZintarComponent&> (main);
        std::vector<const juce::Component*> widgets { c.labelGain, c.labelMix };

        for (int p = Z::masterFreqAgitIndex; p < Z::mixAgitIndex; ++p)
            widgets.push_back (c.getSelector (p));

        return widgets;
    };

    f.prepareSnapshot = [] (MyEffect& effect, MyEditor&)
    {
        effect.setPlayConfigDetails (2, 2, 44100.0, 512);
        effect.prepareToPlay (44100.0, 512);
    };

    f.snapshotSizes = { { 580, 377 }, { 870, 500 } };
    f.snapshotName = "zintar-editor";
    f.snapshotPixels = {
        { [] (int, int)
          { return juce::Point<int> (4, 3); },
          0xffededed,
          "the upper frame" },
    };
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Zintar, EditorSuite, testing::Values (zintarEditorFacts()), EditorFacts::nameOf);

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
    c.refreshControls();
    EXPECT_EQ (c.rowSliders[0][2]->getValue(), 0.9) << "nothing marked changed, nothing written";
    EXPECT_EQ (c.presetGrid->getInterpolationProgress(), 0.25f);
    EXPECT_EQ (c.superPreset->getSlotPreset (6), 12);
    EXPECT_TRUE (c.undoButton->isEnabled());
    EXPECT_FALSE (c.redoButton->isEnabled());

    ASSERT_TRUE (f.effect.undo());
    f.effect.takeParameterChanged (Z::mixIndex);
    c.refreshControls();
    EXPECT_TRUE (c.redoButton->isEnabled());
    EXPECT_EQ (c.undoButton->isEnabled(), f.effect.canUndo());
    EXPECT_EQ (c.rowSliders[0][2]->getValue(), 0.9);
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
