// The two-channel equaliser's main component in a window: its layout, and
// what its widgets and curve editors write to the effect.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "EffectTestSupport.h"
#include "Sefrin.h"
#include "SefrinEditor.h"
#include "SefrinEditorChecks.h"
#include "SefrinParams.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"

namespace
{
using S = Sefrin;
using Calls = std::vector<std::string>;
using Bounds = juce::Rectangle<int>;

// Opens the editor on an effect that notes each parameter call as text, such as "set 19", so a
// test can compare the order of gestures and writes as well as the final values.
struct SefrinEditorFixture : EditorFixture<RecordingEffect<Sefrin>, SefrinEditor>
{
    // Everything below goes through the component the editor owns, so these references hold only
    // as long as the fixture does.
    SefrinComponent& main() { return editor->getMainComponent(); }
    // Index 0 is the left channel and index 1 the right, the same order as in the component's
    // other pairs of widgets.
    SefrinControl& left() { return *main().controls[0]; }
    SefrinControl& right() { return *main().controls[1]; }

    // Gain 1 lies at the top: the y is half a knob plus (1 − gain) times the usable height.
    juce::Point<float> at (SefrinControl& control, int band, float gain) const { return pointerAt (control, band, gain); }
    // Keeps the calls whose index lies in the 31 parameters from first on, so writes to other
    // parameters don't disturb the counts.
    Calls bandCalls (int first) { return bandCallsOf (effect.calls, first); }
};

// Builds the expected run over consecutive indices: repeated ("begin", 15, 31) gives "begin 15" to
// "begin 45". A count of zero gives an empty list.
Calls repeated (const char* what, int first, int count)
{
    Calls calls;

    for (int k = 0; k < count; ++k)
        calls.push_back (std::string (what) + " " + std::to_string (first + k));

    return calls;
}
} // namespace

TEST (SefrinComponent, LaysTheChannelsOutAboveEachOtherAndTheColumnsBesideThem)
{
    QuietEffect<Sefrin> effect;
    auto editor = openEditor<SefrinEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();

    // The widget pointers stay the same while the cases resize the one editor; only the bounds are
    // read again for each case.
    struct Case
    {
        const char* name;
        int width, height;
        juce::Component* widget;
        Bounds bounds;
    };

    // The numbers follow the window's size. Frames are W − 88 wide and curve editors W − 155, so
    // 560 gives 472 and 405. One channel takes half of H − 96: 458 gives 181, and the curve editor
    // is 30 less, 151. At 600 high the half is 252 and the editor 222.
    const Case cases[] = {
        { "left frame", 560, 458, c.cadreLeft, { 2, 1, 472, 181 } },
        { "right frame", 560, 458, c.cadreRight, { 2, 182, 472, 181 } },
        { "frame", 560, 458, c.cadre, { 2, 1, 472, 362 } },
        { "left curve editor", 560, 458, c.controls[0], { 23, 26, 405, 151 } },
        { "right curve editor", 560, 458, c.controls[1], { 23, 207, 405, 151 } },
        { "presets", 560, 458, c.presetGrid, { 479, 6, 50, 144 } },
        { "super-slider", 560, 458, c.superSlider, { 10, 385, 541, 16 } },
        { "super-preset", 560, 458, c.superPreset, { 8, 370, 545, 13 } },
        { "right band label", 560, 458, c.bandLabels[1], { 129, 188, 42, 14 } },
        { "left gain label", 560, 458, c.gainLabels[0], { 305, 7, 40, 14 } },
        { "right level label", 560, 458, c.levelLabels[1], { 433, 344, 31, 14 } },
        { "left level slider", 560, 458, c.levelSliders[0], { 444, 26, 12, 132 } },
        { "right level slider", 560, 458, c.levelSliders[1], { 444, 207, 12, 132 } },
        { "link", 560, 458, c.linkButton, { 490, 325, 52, 14 } },
        { "left caption", 560, 458, c.sideCaptions[0], { 7, 70, 13, 65 } },
        { "right caption", 560, 458, c.sideCaptions[1], { 7, 254, 13, 65 } },
        { "right gains selector", 560, 458, c.getSelector (S::rightGainsAgitIndex), { 345, 188, 8, 14 } },
        { "right level selector", 560, 458, c.getSelector (S::rightLevelAgitIndex), { 464, 344, 8, 14 } },
        { "agitation chooser", 560, 458, c.generatorSelector, { 479, 181, 75, 14 } },
        { "undo", 560, 458, c.undoButton, { 480, 345, 36, 14 } },
        { "midi button, beside the OSC button", 560, 458, c.midiButton, { 440, 442, 31, 14 } },
        { "OSC button", 560, 458, c.oscButton, { 474, 442, 31, 14 } },
        { "midi panel", 560, 458, c.midiPanel, { 153, 406, 274, 52 } },
        { "new-version link", 560, 458, c.newVersionLink, { 180, 444, 200, 17 } },
        // An odd H − 96 rounds the half to even: 181.5 and 182.5 both give 182.
        { "right frame at 459", 560, 459, c.cadreRight, { 2, 183, 472, 182 } },
        { "right curve editor at 461", 600, 461, c.controls[1], { 23, 208, 445, 152 } },
        { "right level label at 461", 600, 461, c.levelLabels[1], { 473, 346, 31, 14 } },
        { "left curve editor at 800 x 600", 800, 600, c.controls[0], { 23, 26, 645, 222 } },
        { "speed knob at 800 x 600", 800, 600, c.speedKnob, { 762, 198, 32, 32 } },
    };

    // One editor serves the whole table, so each case also shows that the layout depends on the
    // new size and not on the sizes before it.
    for (const auto& cs : cases)
    {
        editor->setSize (cs.width, cs.height);
        EXPECT_EQ (cs.widget->getBounds(), cs.bounds) << cs.name << " at " << cs.width << " x " << cs.height;
    }

    EXPECT_TRUE (c.oscButton->isVisible());
    // The MIDI panel has its place in the table although it is hidden: the layout covers it before
    // it is first shown.
    EXPECT_FALSE (c.midiPanel->isVisible());
    EXPECT_FALSE (c.oscPanel->isVisible());
    // The captions read downwards, one letter a line. The comparison is exact, and only the left
    // text ends with a line break.
    EXPECT_EQ (c.sideCaptions[0]->getText(), "L\nE\nF\nT\n");
    EXPECT_EQ (c.sideCaptions[1]->getText(), "R\nI\nG\nH\nT");
    EXPECT_EQ (c.controls[0]->getName(), "sefrinControl");
    EXPECT_EQ (c.getName(), "SefrinComponent");
}

TEST (SefrinComponent, PresetsSwitchesAndKnobsWriteTheirParametersInsideGestures)
{
    SefrinEditorFixture f;
    auto& c = f.main();

    // A click on cell 7 loads preset 7.
    f.click (*c.presetGrid, c.presetGrid->getCellBounds (7).getCentre());
    // Messages the click left in the queue are delivered before the calls are counted.
    pumpMessages (20);
    // Only the preset parameter's calls are compared, so whatever else loading a preset writes has
    // no effect here.
    EXPECT_EQ (f.effect.callsFor ({ S::presetIndex }), (Calls { "begin 0", "set 0", "end 0" }));
    // Cells count from 0 and the parameter is normalised over 15 steps, so cell 7 is 7 / 15, about
    // 0.467.
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (S::presetIndex), 7.0f / 15.0f);

    // "L->R" is 1 while held and 0 after, each in a gesture of its own.
    f.click (*c.leftToRightButton);
    // The record holds indices and not values, so the two "set 5" look alike. That the second one
    // is the return to 0 shows in the value checked next.
    EXPECT_EQ (f.effect.callsFor ({ S::copyLToRIndex }), (Calls { "begin 5", "set 5", "end 5", "begin 5", "set 5", "end 5" }));
    EXPECT_EQ (f.effect.getParameterValue (S::copyLToRIndex), 0.0f);

    // With the third generator shown the depth knob stands for "Agitation 3 Ampl".
    f.selectGenerator (3);
    // Choosing the generator may have been recorded too, so the list is emptied before the drag
    // that is to be judged.
    f.effect.calls.clear();
    // The drag goes 40 pixels up and ends above the knob. JUCE keeps sending a drag to the
    // component that was pressed, so leaving it doesn't end the gesture.
    f.drag (*c.depthKnob, { 16.0f, 16.0f }, { 16.0f, -24.0f });
    EXPECT_TRUE (startsAndEndsWithGesturesOf (f.effect.callsFor ({ S::agitation3AmplIndex }), S::agitation3AmplIndex));
    // The same knob stands for another parameter with another generator shown, so the first
    // generator must stay untouched.
    EXPECT_TRUE (f.effect.callsFor ({ S::agitation1AmplIndex }).empty());

    // Link is a toggle; the level slider sets its side's level.
    f.effect.calls.clear();
    // Link has to be on before the slider moves, because the last check of this test expects the
    // left level to follow the right one.
    f.click (*c.linkButton);
    EXPECT_EQ (f.effect.getParameterValue (S::linkIndex), 1.0f);
    f.drag (*c.levelSliders[1], { 6.0f, 100.0f }, { 6.0f, 20.0f });
    EXPECT_TRUE (startsAndEndsWithGesturesOf (f.effect.callsFor ({ S::rightLevelIndex }), S::rightLevelIndex));
    // Shows that the slider really moved. Without it, two levels still at the same starting value
    // would pass the comparison below.
    EXPECT_NE (f.effect.getParameterValue (S::rightLevelIndex), SefrinParams::unityLevelValue);
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (S::leftLevelIndex), f.effect.getParameterValue (S::rightLevelIndex)) << "linked";
}

TEST (SefrinComponent, ACurveEditorsCodesBecomeBandWrites)
{
    SefrinEditorFixture f;

    // One band, inside the gestures of every band of its side.
    f.click (f.left(), f.at (f.left(), 4, 0.9f));
    const auto single = f.bandCalls (S::firstLeftBandIndex);
    // 63 is 31 begins, one write and 31 ends. It is asserted because the iterators below reach
    // fixed places in the list.
    ASSERT_EQ (single.size(), 63u);
    EXPECT_EQ (Calls (single.begin(), single.begin() + 31), repeated ("begin", S::firstLeftBandIndex, 31));
    // Band 4 of the left side is parameter 15 + 4 = 19, and its write comes straight after the 31
    // begins, at position 31.
    EXPECT_EQ (single[31], "set 19");
    EXPECT_EQ (Calls (single.begin() + 32, single.end()), repeated ("end", S::firstLeftBandIndex, 31));
    // The gain comes from a pointer position in pixels, so it is compared with a tolerance.
    EXPECT_NEAR (f.effect.getParameterValue (S::firstLeftBandIndex + 4), 0.9f, 0.01f);
    EXPECT_TRUE (f.bandCalls (S::firstRightBandIndex).empty());

    // Several bands with band 12 selected: 13 … 30, then 0 … 12, which stays selected.
    f.effect.setParameterFromEditor (S::leftBandIndex, 13.0f / 31.0f);
    // The order expected below starts after the selected band, so the test stops here unless the
    // value 13 / 31 selects band 12.
    ASSERT_EQ (f.effect.getSelectedBand (0), 12);
    f.effect.calls.clear();
    // The three flags are Ctrl, Alt and Shift in that order. Ctrl alone makes the press draw a
    // curve.
    f.keys.hold (true, false, false);
    f.mouse.press (f.left(), f.at (f.left(), 20, 0.5f));
    f.mouse.drag (f.left(), f.at (f.left(), 22, 0.8f));
    // The keys go up before the button does; the gesture must still close with its ends.
    f.keys.releaseAll();
    f.mouse.release (f.left(), f.at (f.left(), 22, 0.8f));
    pumpMessages (5);

    const auto many = f.bandCalls (S::firstLeftBandIndex);
    // Drawing may report more than once, depending on the time that passes, so the count has only
    // a lower bound: 31 begins, at least one full write of 31 and 31 ends.
    ASSERT_GE (many.size(), 31u + 31u + 31u);
    Calls firstWrite;

    // k runs through 31 values and wraps at 31: 13 to 30 stay as they are, 31 becomes 0 and 43
    // becomes 12. With the first left band at 15 this is "set 28" to "set 45", then "set 15" to
    // "set 27".
    for (int k = 13; k <= 30 + 13; ++k)
        firstWrite.push_back ("set " + std::to_string (S::firstLeftBandIndex + k % 31));

    EXPECT_EQ (Calls (many.begin() + 31, many.begin() + 62), firstWrite);
    // Band 12 is written last in each pass, and after the whole gesture it must still be the
    // selected one.
    EXPECT_EQ (f.effect.getSelectedBand (0), 12);

    // An Alt press: 31 begins, 31 writes and 31 ends, on the right side alone.
    f.effect.calls.clear();
    f.keys.hold (false, true, false);
    f.click (f.right(), f.at (f.right(), 3, 0.1f));
    f.keys.releaseAll();
    const auto reset = f.bandCalls (S::firstRightBandIndex);
    // The count is exact here, unlike for drawing: a reset writes each band once, whatever time
    // passes between press and release.
    ASSERT_EQ (reset.size(), 93u);
    EXPECT_EQ (Calls (reset.begin(), reset.begin() + 31), repeated ("begin", S::firstRightBandIndex, 31));
    // These writes run straight from the first band to the last, whereas the left side's began
    // after its selected band.
    EXPECT_EQ (Calls (reset.begin() + 31, reset.begin() + 62), repeated ("set", S::firstRightBandIndex, 31));
    EXPECT_EQ (Calls (reset.begin() + 62, reset.end()), repeated ("end", S::firstRightBandIndex, 31));
    // Band 30 is the last one written, so its value shows that the reset reached the end of the
    // range. The default it is compared with is the first band's.
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (S::firstRightBandIndex + 30), f.effect.getParameterDefault (S::firstRightBandIndex));
}

TEST (SefrinComponent, AGroupMoveOrARotationReleasedAtOnceReachesTheEffect)
{
    for (const auto side : { 0, 1 })
    {
        SCOPED_TRACE (side == 0 ? "left" : "right");
        // Each side needs a fresh fixture: the check moves a group by the pointer's travel from
        // 0.5 to 0.3 and expects a gain near 0.3, which holds only for a band that starts at 0.5.
        SefrinEditorFixture f;
        expectAGestureReleasedAtOnceToReachTheEffect (f, *f.main().controls[(size_t) side], side == 0 ? S::firstLeftBandIndex : S::firstRightBandIndex);
    }
}

TEST (SefrinComponent, TheRefreshLeavesACurveBeingDrawnOrRotatedAlone)
{
    for (const auto rotating : { false, true })
    {
        SCOPED_TRACE (rotating ? "rotating" : "drawing");
        SefrinEditorFixture f;
        // Kept only for the message of the last check; nothing is compared with it.
        const auto before = f.left().gains[3];

        // Ctrl alone draws, Ctrl with Shift rotates.
        f.keys.hold (true, false, rotating);
        f.mouse.press (f.left(), f.at (f.left(), 20, 0.5f));
        // Without the intended mode the checks below would say nothing about it, so the test stops
        // here if the press started something else.
        ASSERT_EQ (f.left().dragMode, rotating ? SefrinControl::rotation : SefrinControl::drawing);

        // The host moves band 4 of both sides meanwhile.
        f.effect.setParameterValue (S::firstLeftBandIndex + 3, 0.05f);
        f.effect.setParameterValue (S::firstRightBandIndex + 3, 0.05f);
        f.refresh();
        EXPECT_NE (f.left().gains[3], 0.05f);
        // The right side is the control case: it shows that the refresh did run, so the left side
        // kept its curve because of the gesture.
        EXPECT_FLOAT_EQ (f.right().gains[3], 0.05f) << "the other side follows";

        f.keys.releaseAll();
        f.mouse.release (f.left(), f.at (f.left(), 20, 0.5f));
        // Set once more, because the gesture may have written the curve's own gains over the
        // host's value in the effect.
        f.effect.setParameterValue (S::firstLeftBandIndex + 3, 0.05f);
        f.refresh();
        EXPECT_FLOAT_EQ (f.left().gains[3], 0.05f) << "after the release it follows again, from " << before;
    }
}

TEST (SefrinComponent, TheStandaloneProgramTakesTheZoomKeysAndAAXHostsTheCtrlAltClicks)
{
    using W = juce::AudioProcessor::WrapperType;

    for (const auto type : { W::wrapperType_Standalone, W::wrapperType_VST3, W::wrapperType_AAX })
    {
        // JUCE reads this type in the AudioProcessor constructor, so it has to be set before the
        // effect is built. It is put back right after, or processors created later would take it
        // over.
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        QuietEffect<Sefrin> effect;
        juce::AudioProcessor::setTypeOfNextNewPlugin (W::wrapperType_Undefined);
        auto editor = openEditor<SefrinEditor> (effect);
        auto& c = editor->getMainComponent();
        const auto standalone = type == W::wrapperType_Standalone;
        SCOPED_TRACE (standalone ? "standalone" : (type == W::wrapperType_AAX ? "AAX" : "VST3"));

        HeldKeys keys;
        // Ctrl is held and also named in each KeyPress, so the outcome is the same whichever of
        // the two the component looks at.
        keys.hold (true, false, false);
        // JUCE takes true as "key used". Under a plug-in host the answer must be false, so that
        // the key can travel on.
        EXPECT_EQ (c.keyPressed (juce::KeyPress ('+', juce::ModifierKeys::ctrlModifier, '+')), standalone);
        EXPECT_EQ (c.keyPressed (juce::KeyPress (juce::KeyPress::numberPadSubtract, juce::ModifierKeys::ctrlModifier, '-')), standalone);
        // Ctrl+Q is turned down in the standalone program as well: holding Ctrl is not enough for
        // a key to be taken.
        EXPECT_FALSE (c.keyPressed (juce::KeyPress ('Q', juce::ModifierKeys::ctrlModifier, 'q')));
        keys.releaseAll();

        // Both curve editors must get the setting, and only under AAX. What it does to a press is
        // tested with the curve editor itself.
        for (auto* control : c.controls)
            EXPECT_EQ (control->ignoresCtrlAltPress, type == W::wrapperType_AAX);
    }
}

TEST (SefrinComponent, TheDocumentationButtonOpensTheFrenchManualElseTheEnglishOne)
{
    SefrinEditorFixture f;
    auto& c = f.main();
    // TemporaryFile only picks an unused path and creates nothing there, so the path can serve as
    // a folder.
    const juce::TemporaryFile documents;
    const auto folder = documents.getFile().getChildFile (EffectDocuments::manualFolderName);
    ASSERT_TRUE (folder.createDirectory());
    c.documents.documentsFolder = documents.getFile();
    juce::StringArray launched;
    // Stands in for the system's viewer, so no document opens. It notes file names in a local
    // list, which has to outlive the clicks.
    c.documents.launchDocument = [&launched] (const juce::File& file)
    { launched.add (file.getFileName()); };

    f.click (*c.documentationButton);
    EXPECT_TRUE (launched.isEmpty()) << "no manual installed";

    // English alone comes first, to show the fallback. The French file is then added beside it, so
    // the second launch shows which one wins when both exist.
    ASSERT_TRUE (folder.getChildFile ("Trevant Tools Vessna_Eng.pdf").create());
    f.click (*c.documentationButton);
    ASSERT_TRUE (folder.getChildFile ("Trevant Tools Vessna_Fr.pdf").create());
    f.click (*c.documentationButton);
    EXPECT_EQ (launched, juce::StringArray ({ "Trevant Tools Vessna_Eng.pdf", "Trevant Tools Vessna_Fr.pdf" }));
    // The folder isn't empty, and deleting it as a single file, as TemporaryFile's destructor
    // does, would leave it behind.
    documents.getFile().deleteRecursively();
}
