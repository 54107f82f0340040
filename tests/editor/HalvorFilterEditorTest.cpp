/*
 * Opens the filter bank's editor and checks its bounds at two sizes, its opening size and what one
 * step does to a parameter; a record of facts also puts it through the shared EditorSuite. The
 * separate tests open the editor over an effect they hold themselves, so values, stored size and
 * sample rate can be set on it directly. Steps depend on the modifier keys in KeyState, which is
 * shared state, so a test that needs a held key overrides it for one scope and then lifts the
 * override.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "EditorSuite.h"
#include "HalvorFilterEditorFixture.h"
#include "HalvorFilterValues.h"
#include "Snapshots.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "platform/KeyState.h"

namespace
{
using H = HalvorFilter;
using Bounds = juce::Rectangle<int>;

/** Ctrl, Alt and Shift as a test holds them, for its scope. */
struct HeldModifiers
{
    HeldModifiers (bool ctrl, bool alt, bool shift)
    {
        state.ctrl = ctrl;
        state.alt = alt;
        state.shift = shift;
        // KeyState gets the address of the member, so state is filled first and the object has to
        // stay in place while the override is in force.
        KeyState::setOverride (&state);
    }

    // Lifts the override without bringing back an earlier one, so two of these must not be nested.
    // The body runs before state is destroyed, so KeyState is not left with a dangling pointer.
    ~HeldModifiers() { KeyState::setOverride (nullptr); }

    ManualKeyState state;
};

EditorFacts halvorFilterEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<FilterOnFiveChannels<>>> ("HalvorFilter", { 600, 600 });
    f.hasNewVersionLink = true;
    f.selectorShownByBinding = [] (int index)
    { return index >= H::centreAgitIndex; };

    f.prepareSnapshot = [] (MyEffect& effect, MyEditor& editor)
    {
        playTurningBands (effect);
        // Index 1 is band 2, one of the two that turn. It is selected after the audio has run, and
        // the tick comes last, so the picture shows the result of both.
        static_cast<HalvorFilterEditor&> (editor).getMainComponent().selectBand (1);
        editor.processorChanged (nullptr);
        editor.timerUpdate();
    };

    f.snapshotSizes = { { 600, 600 }, { 800, 800 } };
    f.snapshotName = "halvorfilter-editor";
    f.snapshotPixels = sharedPanelPixels();
    f.snapshotPixels.push_back (SnapshotPixel::placed (2, 2, 0xffededed, "the display frame"));
    f.snapshotPixels.push_back (SnapshotPixel::placed (5, 240, 0xff000000, "the placement view's ground"));
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (HalvorFilter, EditorSuite, testing::Values (halvorFilterEditorFacts()), EditorFacts::nameOf);

TEST (HalvorFilterEditor, LaysOutTheBandHalvesAndTheViewsAndFollowsTheRightEdgeWhenWider)
{
    // Declared before the editor, so the editor is destroyed first and does not outlive its
    // effect.
    QuietEffect<FilterOnFiveChannels<>> effect;
    auto editor = openEditor<HalvorFilterEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();
    using C = HalvorFilterComponent;

    struct Case
    {
        const char* name;
        juce::Component* widget;
        // The second window is larger by 200 by 100. The two halves of rows share the width: the
        // centre slider widens from 147 to 247, the angle slider widens as much and also moves
        // from 302 to 402, and what stands to the right of both moves by the full 200. The
        // placement view takes up the height, 238 to 338.
        Bounds at600, at800x700;
    };

    // h = 254 at 600 wide, 354 at 800: both halves grow alike.
    const std::vector<Case> cases {
        { "centre slider", (juce::Component*) c.rowSliders[C::centreRow], { 48, 127, 147, 14 }, { 48, 127, 247, 14 } },
        { "feedback value", (juce::Component*) c.rowValues[C::feedbackRow], { 199, 187, 45, 14 }, { 299, 187, 45, 14 } },
        { "feedback selector", (juce::Component*) c.rowSelectors[C::feedbackRow], { 245, 187, 8, 14 }, { 345, 187, 8, 14 } },
        { "angle caption", (juce::Component*) c.rowCaptions[C::angleRow], { 257, 128, 61, 14 }, { 357, 128, 61, 14 } },
        { "angle slider", (juce::Component*) c.rowSliders[C::angleRow], { 302, 127, 147, 14 }, { 402, 127, 247, 14 } },
        { "st rot value", (juce::Component*) c.rowValues[C::stereoRotationRow], { 455, 187, 45, 14 }, { 655, 187, 45, 14 } },
        { "placement view", (juce::Component*) c.placementView, { 4, 207, 508, 238 }, { 4, 207, 708, 338 } },
        { "spectrum view", (juce::Component*) c.spectrumView, { 4, 5, 445, 115 }, { 4, 5, 645, 115 } },
        { "band selector", (juce::Component*) c.bandSelector, { 453, 8, 55, 32 }, { 653, 8, 55, 32 } },
        { "band 4 switch", (juce::Component*) c.bandSwitches[3], { 455, 102, 53, 16 }, { 655, 102, 53, 16 } },
        { "spread slider", (juce::Component*) c.globalSliders[2], { 44, 484, 407, 14 }, { 44, 584, 607, 14 } },
        { "output list", (juce::Component*) c.outputList, { 520, 284, 75, 14 }, { 720, 284, 75, 14 } },
        { "Edit Layout", (juce::Component*) c.layoutButton, { 520, 306, 75, 14 }, { 720, 306, 75, 14 } },
        { "I/O", (juce::Component*) c.ioButton, { 520, 329, 75, 14 }, { 720, 329, 75, 14 } },
        { "undo", (juce::Component*) c.undoButton, { 520, 485, 36, 14 }, { 720, 585, 36, 14 } },
        { "MIDI", (juce::Component*) c.midiButton, { 480, 584, 31, 14 }, { 680, 684, 31, 14 } },
        { "OSC", (juce::Component*) c.oscButton, { 514, 584, 31, 14 }, { 714, 684, 31, 14 } },
    };

    for (const auto& item : cases)
        EXPECT_EQ (item.widget->getBounds(), item.at600) << item.name << " at 600 x 600";

    editor->setSize (800, 700);

    for (const auto& item : cases)
        EXPECT_EQ (item.widget->getBounds(), item.at800x700) << item.name << " at 800 x 700";

    // Every user can reach OSC, beside the narrowed MIDI button.
    EXPECT_TRUE (c.oscButton->isVisible());
    // At 800 wide the MIDI button ends at 680 + 31 = 711 and the OSC button starts at 714.
    EXPECT_FALSE (c.midiButton->getBounds().intersects (c.oscButton->getBounds()));
}

TEST (HalvorFilterEditor, AStoredWidthOfNoneOpensAtTheDesignSize)
{
    QuietEffect<FilterOnFiveChannels<>> effect;
    effect.editorWidth = 0;
    effect.editorHeight = 0;
    auto editor = openEditor<HalvorFilterEditor> (effect);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 600);
    EXPECT_EQ (editor->getHeight(), 600);
}

TEST (HalvorFilterEditor, StepsEachRowThroughItsTextWithinItsLimits)
{
    QuietEffect<FilterOnFiveChannels<>> effect;
    // The rate sets the upper limit of the centre frequency, 44100 / 2 = 22050 Hz, which the first
    // case expects.
    effect.prepareToPlay (44100.0, 512);
    auto editor = openEditor<HalvorFilterEditor> (effect);
    ASSERT_NE (editor, nullptr);
    using namespace HalvorFilterValues;

    struct Case
    {
        const char* name;
        int index;
        float from; // a value
        bool up, ctrl;
        float expected;
    };

    // Most start and expected values go through the same text conversions, so a case reads in Hz,
    // degrees or dB while the effect holds a normalised value: -12 dB and a coarse step up make -6
    // dB.
    const std::vector<Case> cases {
        { "Center 1 stops at the Nyquist frequency", H::centreIndex, textToCentreFrequency ("22040 Hz"), true, false, textToCentreFrequency ("22050 Hz") },
        { "Angle 1, coarse, stops at -180", H::angleIndex, textToAngle ("-175"), false, true, textToAngle ("-180") },
        { "Delay 2 up by a tenth", H::delayIndex + 1, 0.0f, true, false, textToDelayTime ("0.1") },
        { "Mix down by 1 %", H::mixIndex, 0.5f, false, false, 0.49f },
        { "Gain 3, coarse, up 6 dB", H::bandGainIndex + 2, textToLevel ("-12"), true, true, textToLevel ("-6") },
    };

    for (const auto& item : cases)
    {
        effect.setParameterValue (item.index, item.from);
        // Lives for one pass of the loop, so the override is lifted before the next case sets its
        // value.
        HeldModifiers keys (item.ctrl, false, false);
        item.up ? editor->stepParameterUp (item.index) : editor->stepParameterDown (item.index);
        EXPECT_NEAR (effect.getParameterValue (item.index), item.expected, 1.0e-4f) << item.name;
    }

    // Switches and the layout have no step.
    for (const auto index : { H::muteIndex + 2, (int) H::speakersLayoutIndex, (int) H::loadSpeedIndex })
    {
        const auto before = effect.getParameterValue (index);
        editor->stepParameterUp (index);
        editor->stepParameterDown (index);
        EXPECT_EQ (effect.getParameterValue (index), before) << effect.getParameterDisplayName (index);
    }
}

TEST (HalvorFilterEditor, ASynchronisedRotationStepsItsNoteValue)
{
    RecordingEffect<QuietEffect<FilterOnFiveChannels<>>> effect;
    auto editor = openEditor<HalvorFilterEditor> (effect);
    ASSERT_NE (editor, nullptr);
    const auto rotation = H::rotationIndex + 1;
    ASSERT_TRUE (effect.setParameterSyncOn (rotation, true));
    effect.calls.clear();

    editor->stepParameterUp (rotation);
    editor->stepParameterDown (rotation);
    std::vector<std::string> steps;

    // rfind with position 0 tests for a prefix: calls that begin with "set" are left out, so the
    // steps of the note value remain. In their text 35 is the index of band 2's rotation, 34 + 1.
    for (const auto& call : effect.callsFor ({ rotation }))
        if (call.rfind ("set", 0) != 0)
            steps.push_back (call);

    EXPECT_EQ (steps, (std::vector<std::string> { "lengthen 35", "shorten 35" }));
}
