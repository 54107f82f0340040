// The one-channel equaliser's editor: the shared editor suite, the value
// labels' steps and what the host hears of them, the band levels on every
// tick, the host's highlights and what the host is told each control
// stands for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "EditorSuite.h"
#include "SefrinEditorChecks.h"
#include "SefrinMono.h"
#include "SefrinMonoEditor.h"
#include "Snapshots.h"
#include "parameters/TrevantParameter.h"

namespace
{
using M = SefrinMono;

// The values that describe this editor to the shared suite. The InterSpeed entries agree with the
// last test here: its label reports a parameter to the host, its slider reports none, and a
// highlight of it marks nothing.
EditorFacts sefrinMonoEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<SefrinMono>> ("SefrinMono", { 550, 380 });
    f.maxStoredHeight = 4000;
    f.interSpeedLabelReported = true;
    f.interSpeedSliderReported = false;
    f.interSpeedMarked = false;
    f.hasNewVersionLink = true;
    f.snapshotSizes = { { 550, 380 }, { 800, 500 } };
    f.snapshotName = "sefrin-mono-editor";
    f.snapshotPixels = { SnapshotPixel::placed (3, 3, 0xffededed, "the panel") };
    return f;
}

// What a host hears of the parameters: the values sent to their listeners.
struct HostEar : juce::AudioProcessorParameter::Listener
{
    // Keeps values in the order they arrive. One ear can listen to several parameters, so the
    // index is stored with each value; gestures are ignored and do not add to the count.
    void parameterValueChanged (int index, float value) override { heard.emplace_back (index, value); }
    void parameterGestureChanged (int, bool) override {}
    std::vector<std::pair<int, float>> heard;
};
} // namespace

INSTANTIATE_TEST_SUITE_P (SefrinMono, EditorSuite, testing::Values (sefrinMonoEditorFacts()), EditorFacts::nameOf);

TEST (SefrinMonoEditor, ValueLabelsStepThroughTheirTextsWithinTheirRanges)
{
    RecordingEffect<QuietEffect<SefrinMono>> effect;
    auto editor = openEditor<SefrinMonoEditor> (effect);
    ASSERT_NE (editor, nullptr);
    HeldKeys keys;
    // Counted from 0, so this selects the third generator, whose speed is stepped below.
    effect.selectedAgitation = 2;

    struct Case
    {
        const char* name;
        int index;
        const char* from;
        bool up, ctrl;
        const char* text; // the stepped text, trimmed
    };

    // Steps stop at the ends of the range: 10 dB with Ctrl gives 12, and -92 gives -96. From 2 s a
    // plain step of the speed adds 0.1 s, while Ctrl takes away a whole second.
    const Case cases[] = {
        { "the last band by Ctrl", M::bandIndex, "30", true, true, "31:20000" },
        { "the first band by Ctrl", M::bandIndex, "2", false, true, "1:   20" },
        { "a gain to its top", M::gainIndex, "11", true, false, "12" },
        { "a gain by Ctrl to its top", M::gainIndex, "10", true, true, "12" },
        { "the level by Ctrl to the floor", M::levelIndex, "-92", false, true, "-96" },
        { "the level up from the floor", M::levelIndex, "-96", true, false, "-95" },
        { "the level up from the floor by Ctrl", M::levelIndex, "-96", true, true, "-90" },
        { "the level by Ctrl to its top", M::levelIndex, "10", true, true, "12" },
        { "the third generator's speed", M::agitation3SpeedIndex, "2", true, false, "2.10 s" },
        { "the third generator's speed by Ctrl", M::agitation3SpeedIndex, "2", false, true, "1.00 s" },
        { "InterSpeed by a tenth", M::interSpeedIndex, "2", true, false, "2.1 s" },
    };

    for (const auto& c : cases)
    {
        editor->setParameterFromText (c.index, c.from);
        // Held only around the step, after the starting text is set, so each case begins without
        // keys left over from the one before.
        keys.hold (c.ctrl, false, false);

        if (c.up)
            editor->stepParameterUp (c.index);
        else
            editor->stepParameterDown (c.index);

        keys.releaseAll();
        // Trimming removes spaces at the ends only, so the padding inside "1:   20" has to match.
        EXPECT_EQ (effect.getParameterValueText (c.index).trim(), c.text) << c.name;
    }

    editor->setParameterFromText (M::levelIndex, "-92");
    keys.hold (true, false, false);
    editor->stepParameterDown (M::levelIndex);
    keys.releaseAll();
    // The text -96 could also come from a value slightly above the floor, so the stored value
    // itself must be exactly 0.
    EXPECT_EQ (effect.getParameterValue (M::levelIndex), 0.0f) << "the floor is 0";

    // Synchronised to the tempo, the glide time moves through the sync values.
    effect.calls.clear();
    effect.setParameterSyncOn (M::interSpeedIndex, true);
    editor->stepParameterUp (M::interSpeedIndex);
    editor->stepParameterDown (M::interSpeedIndex);
    auto calls = effect.callsFor ({ M::interSpeedIndex });
    // Plain writes of the parameter are left out, so that only the sync moves remain: up lengthens
    // the time and down shortens it.
    calls.erase (std::remove (calls.begin(), calls.end(), "set 2"), calls.end());
    EXPECT_EQ (calls, (std::vector<std::string> { "lengthen 2", "shorten 2" }));
}

TEST (SefrinMonoEditor, TheHostHearsEachStep)
{
    QuietEffect<SefrinMono> effect;
    auto editor = openEditor<SefrinMonoEditor> (effect);
    HostEar ear;
    auto* level = effect.getTrevantParameter (M::levelIndex);
    auto* gain = effect.getTrevantParameter (M::gainIndex);
    level->addListener (&ear);
    gain->addListener (&ear);

    editor->setParameterFromText (M::levelIndex, "0");
    // Setting the text may have been heard as well; from here on only the steps count.
    ear.heard.clear();
    editor->stepParameterUp (M::levelIndex);
    editor->stepParameterDown (M::gainIndex);

    // One value per step: a second message for the same step would fail here.
    ASSERT_EQ (ear.heard.size(), 2u);
    EXPECT_EQ (ear.heard[0].first, M::levelIndex);
    EXPECT_FLOAT_EQ (ear.heard[0].second, effect.getParameterValue (M::levelIndex));
    // The level runs from -96 to 12 dB, 108 dB in all. One step up from 0 dB is 1 dB, which gives
    // (1 + 96) / 108.
    EXPECT_FLOAT_EQ (ear.heard[0].second, 97.0f / 108.0f);
    EXPECT_EQ (ear.heard[1].first, M::gainIndex);
    EXPECT_FLOAT_EQ (ear.heard[1].second, effect.getParameterValue (M::gainIndex));

    // A parameter without a stepper: nothing moves, nothing is heard.
    editor->stepParameterUp (M::agitationIndex);
    EXPECT_EQ (ear.heard.size(), 2u);

    // The ear is declared after the effect and so is destroyed first; the parameters must not keep
    // a pointer to it.
    level->removeListener (&ear);
    gain->removeListener (&ear);
}

TEST (SefrinMonoEditor, TheCurveEditorTakesTheBandLevelsOnEveryTick)
{
    QuietEffect<SefrinMono> effect;
    playToneOnTheFirstChannel (effect, 1);
    auto editor = openEditor<SefrinMonoEditor> (effect);
    const auto& control = *editor->getMainComponent().control;

    EXPECT_EQ (control.getLevelPosition (toneBand), 0.0f) << "no levels before the first tick";
    // The tick is called by hand, so the test does not have to wait for a timer.
    editor->timerUpdate();
    // Positions count in pixels from the top, so a loud band lies in the upper half and a quiet
    // one further down.
    EXPECT_LT (control.getLevelPosition (toneBand), 0.5f * (float) control.getHeight());
    EXPECT_GT (control.getLevelPosition (3), control.getLevelPosition (toneBand) + 40.0f) << "only the window's leak";

    // The snapshots with the level lines showing.
    for (const auto size : { juce::Point<int> (550, 380), juce::Point<int> (800, 500) })
    {
        editor->setSize (size.x, size.y);
        // Another tick after the resize lets the curve editor take the levels at its new size
        // before the picture is made.
        editor->timerUpdate();
        const auto name = "sefrin-mono-editor-levels-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png";
        EXPECT_TRUE (showsLevelLine (snapshotComponent (*editor, size.x, size.y, name), control, toneBand, 3)) << name;
    }
}

TEST (SefrinMonoEditor, TellsTheHostWhatEachControlStandsForAndMarksItsBands)
{
    EditorFixture<QuietEffect<SefrinMono>, SefrinMonoEditor> f;
    auto& c = f.editor->getMainComponent();
    // Counted from 0, so the depth knob and the speed label below stand for the fourth generator.
    f.effect.selectedAgitation = 3;

    // An index of -1 means that the widget stands for no parameter. Two widgets may share one, as
    // the level slider and its label do.
    const std::pair<juce::Component*, int> cases[] = {
        { c.presetGrid, M::presetIndex },
        { c.superSlider, M::superSliderIndex },
        { c.interSpeedSlider, -1 },
        { c.interSpeedLabel, M::interSpeedIndex },
        { c.loadSpeedButton, M::loadSpeedIndex },
        { c.gainLabel, M::gainIndex },
        { c.levelSlider, M::levelIndex },
        { c.levelLabel, M::levelIndex },
        { c.bandLabel, M::bandIndex },
        { c.depthKnob, M::agitation4AmplIndex },
        { c.speedLabel, M::agitation4SpeedIndex },
        { c.agitationButton, M::agitationIndex },
        { c.gainsAgitButton, M::gainsAgitIndex },
        { c.levelAgitButton, M::levelAgitIndex },
        { c.superPreset, -1 },
        { c.bandCaption, -1 },
        { c.saveButton, -1 },
        { c.cadreLeft, -1 },
    };

    for (const auto& [widget, index] : cases)
        EXPECT_EQ (f.editor->getControlParameterIndex (*widget), index) << widget->getName();

    // The curve editor stands for the band under the pointer.
    for (const auto band : { 0, 12, 30 })
    {
        // The answer depends on where the pointer is, so it moves to the centre of the band's
        // column before the editor is asked. Bands 0, 12 and 30 give parameters 8, 20 and 38.
        f.mouse.move (*c.control, { (float) c.control->getBandColumn (band).getCentreX(), 40.0f });
        EXPECT_EQ (f.editor->getControlParameterIndex (*c.control), M::firstBandIndex + band) << "band " << band;
    }

    // A highlight of a band marks its thumb; those of InterSpeed and of the
    // frame size, which have no widget marked, change nothing on screen.
    const auto unmarked = paintToImage (c);

    for (const auto index : { M::interSpeedIndex, M::frameSizeIndex })
    {
        f.editor->setControlHighlight ({ index, true, juce::Colours::red });
        const auto after = paintToImage (c);
        // Pixels of two empty images would read the same, so the picture must hold data before it
        // is compared.
        EXPECT_TRUE (after.getPixelData() != nullptr);

        // Every third pixel in each direction is compared, about a ninth of the picture.
        for (int y = 0; y < c.getHeight(); y += 3)
            for (int x = 0; x < c.getWidth(); x += 3)
                ASSERT_EQ (after.getPixelAt (x, y), unmarked.getPixelAt (x, y)) << "parameter " << index << " at " << x << ", " << y;
    }

    f.editor->setControlHighlight ({ M::firstBandIndex + 4, true, juce::Colours::red });
    // Only the curve editor is painted here, since the thumb is looked up in its own coordinates.
    const auto marked = paintToImage (*c.control);
    f.editor->setControlHighlight ({ M::firstBandIndex + 4, false, juce::Colours::red });
    const auto cleared = paintToImage (*c.control);
    // Red has to lead blue by more than 60 instead of matching an exact colour. The next check
    // shows that the mark goes away when the highlight is cleared.
    EXPECT_GT (thumbPixel (marked, *c.control, 4).getRed(), thumbPixel (marked, *c.control, 4).getBlue() + 60);
    EXPECT_NE (thumbPixel (marked, *c.control, 4), thumbPixel (cleared, *c.control, 4));
}
