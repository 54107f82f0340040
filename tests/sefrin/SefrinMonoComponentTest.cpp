// The one-channel equaliser's main component in a window: its layout, and
// what its widgets and curve editor write to the effect.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "EffectTestSupport.h"
#include "SefrinEditorChecks.h"
#include "SefrinMono.h"
#include "SefrinMonoEditor.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"

namespace
{
using M = SefrinMono;
using Calls = std::vector<std::string>;
using Bounds = juce::Rectangle<int>;

// Opens the editor on an effect that logs its calls as text, such as "set 12" for a write to
// parameter 12. A test acts through the mouse and keys, then reads the log; clear it first when
// earlier calls must not count.
struct SefrinMonoFixture : EditorFixture<RecordingEffect<SefrinMono>, SefrinMonoEditor>
{
    SefrinMonoComponent& main() { return editor->getMainComponent(); }
    SefrinControl& control() { return *main().control; }

    juce::Point<float> at (int band, float gain) { return pointerAt (control(), band, gain); }
    Calls bandCalls() { return bandCallsOf (effect.calls, M::firstBandIndex); }
};

// Gives "set 8" to "set 38", one entry per band. Comparing a log with this list also rules out
// repeated writes and gesture entries.
Calls everyBandWrittenInOrder()
{
    Calls calls;

    for (int k = 0; k < M::numBands; ++k)
        calls.push_back ("set " + std::to_string (M::firstBandIndex + k));

    return calls;
}
} // namespace

TEST (SefrinMonoComponent, LaysOutOnePanelWithTheColumnBesideItAndTheRowsBelow)
{
    QuietEffect<SefrinMono> effect;
    auto editor = openEditor<SefrinMonoEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();

    // The curve editor's first layout fixes its band width and knob size.
    EXPECT_EQ (c.control->getBounds(), Bounds (8, 25, 406, 255));
    // 406 pixels for 31 bands make 13.1, so each band gets 13 whole pixels. This is read before
    // the loop below resizes the editor.
    EXPECT_EQ (c.control->getBandWidthAtFirstLayout(), 13);
    EXPECT_EQ (c.control->getKnobSize(), 9);

    struct Case
    {
        const char* name;
        int width, height;
        juce::Component* widget;
        Bounds bounds;
    };

    // Worked through for the odd widths: 551 × 0.5 = 275.5 rounds to 276 and 553 × 0.5 = 276.5
    // also to 276, so the link starts at 276 - 100 = 176 both times. The integer halves are 275
    // and 276, so the panels move from 149 to 150. At 800 x 500 the curve editor takes all the
    // growth: 406 + 250 = 656 and 255 + 120 = 375.
    const Case cases[] = {
        { "frame", 550, 380, c.cadreLeft, { 0, 0, 464, 285 } },
        { "presets", 550, 380, c.presetGrid, { 469, 6, 50, 144 } },
        { "glide slider", 550, 380, c.interSpeedSlider, { 527, 6, 16, 144 } },
        { "memory recall", 550, 380, c.loadSpeedButton, { 524, 157, 20, 14 } },
        { "super-slider", 550, 380, c.superSlider, { 0, 312, 546, 12 } },
        { "super-preset", 550, 380, c.superPreset, { 4, 294, 542, 13 } },
        { "band label", 550, 380, c.bandLabel, { 96, 6, 42, 14 } },
        { "gain label", 550, 380, c.gainLabel, { 342, 6, 40, 14 } },
        { "level label", 550, 380, c.levelLabel, { 423, 266, 31, 14 } },
        { "level slider", 550, 380, c.levelSlider, { 434, 25, 16, 236 } },
        { "depth label", 550, 380, c.depthLabel, { 467, 230, 33, 14 } },
        { "gains selector", 550, 380, c.gainsAgitButton, { 382, 6, 8, 14 } },
        { "level selector", 550, 380, c.levelAgitButton, { 454, 266, 8, 14 } },
        { "level caption", 550, 380, c.levelCaption, { 428, 6, 30, 14 } },
        { "undo", 550, 380, c.undoButton, { 470, 266, 36, 14 } },
        { "midi button, beside the OSC button", 550, 380, c.midiButton, { 430, 364, 31, 14 } },
        { "OSC button", 550, 380, c.oscButton, { 463, 364, 31, 14 } },
        { "documentation", 550, 380, c.documentationButton, { 0, 338, 158, 46 } },
        { "midi panel", 550, 380, c.midiPanel, { 149, 328, 274, 52 } },
        { "new-version link", 550, 380, c.newVersionLink, { 175, 366, 200, 17 } },
        // With an odd width the link centres on W × 0.5 rounded (halves to
        // even), the panels on the integer half.
        { "link at 551", 551, 380, c.newVersionLink, { 176, 366, 200, 17 } },
        { "OSC panel at 551", 551, 380, c.oscPanel, { 149, 328, 274, 52 } },
        { "link at 553", 553, 380, c.newVersionLink, { 176, 366, 200, 17 } },
        { "midi panel at 553", 553, 380, c.midiPanel, { 150, 328, 274, 52 } },
        { "curve editor at 800 x 500", 800, 500, c.control, { 8, 25, 656, 375 } },
        { "speed knob at 800 x 500", 800, 500, c.speedKnob, { 762, 198, 32, 32 } },
    };

    for (const auto& cs : cases)
    {
        editor->setSize (cs.width, cs.height);
        EXPECT_EQ (cs.widget->getBounds(), cs.bounds) << cs.name << " at " << cs.width << " x " << cs.height;
    }

    EXPECT_TRUE (c.oscButton->isVisible());
    // The panels' bounds were checked above although they are hidden, so the layout has to place
    // them whether they show or not.
    EXPECT_FALSE (c.midiPanel->isVisible());
    EXPECT_FALSE (c.oscPanel->isVisible());
    EXPECT_EQ (c.getName(), "SefrinMonoComponent");
    EXPECT_EQ (c.control->getName(), "sefrinControl");
    EXPECT_TRUE (c.levelLabel->getTooltip().isEmpty());
    EXPECT_EQ (c.levelSlider->getTooltip(), "output gain");

    // The memory-recall switch shows no text, off or on.
    for (const auto on : { false, true })
    {
        // No notification is sent, so only the look of the switch changes.
        c.loadSpeedButton->setToggleState (on, juce::dontSendNotification);
        EXPECT_TRUE (c.loadSpeedButton->getCurrentText().isEmpty()) << (on ? "on" : "off");
    }
}

TEST (SefrinMonoComponent, CurveEditsWriteTheBandsInOrderWithoutGestures)
{
    SefrinMonoFixture f;
    auto& c = f.main();

    // A single band: only its parameter, per event, and no gesture.
    f.click (f.control(), f.at (4, 0.9f));
    auto single = f.bandCalls();
    // The number of writes per click is left open, so the log is compared with as many copies of
    // the one expected entry. Without this check an empty log would match too.
    ASSERT_FALSE (single.empty());
    EXPECT_EQ (single, Calls (single.size(), "set " + std::to_string (M::firstBandIndex + 4)));
    EXPECT_NEAR (f.effect.getParameterValue (M::firstBandIndex + 4), 0.9f, 0.01f);

    // A curve drawn with Ctrl, band 12 selected: every write runs 8 … 38,
    // so band 31 ends selected.
    f.effect.setParameterFromEditor (M::bandIndex, 13.0f / 31.0f);
    // Makes sure the selection starts elsewhere, so that finding 30 after the drawing proves the
    // writes moved it.
    ASSERT_EQ (f.effect.getSelectedBand(), 12);
    f.effect.calls.clear();
    f.keys.hold (true, false, false);
    f.mouse.press (f.control(), f.at (20, 0.5f));
    f.mouse.drag (f.control(), f.at (22, 0.8f));
    f.keys.releaseAll();
    f.mouse.release (f.control(), f.at (22, 0.8f));
    // Lets queued messages run before the log is read.
    pumpMessages (5);

    const auto drawn = f.bandCalls();
    ASSERT_GE (drawn.size(), 31u);
    // Only whole passes over the bands are allowed, which also keeps the slices of 31 below from
    // running past the end.
    ASSERT_EQ (drawn.size() % 31u, 0u);

    for (size_t at = 0; at < drawn.size(); at += 31)
        EXPECT_EQ (Calls (drawn.begin() + (long) at, drawn.begin() + (long) at + 31), everyBandWrittenInOrder()) << "write from " << at;

    f.refresh();
    EXPECT_EQ (f.effect.getSelectedBand(), 30);
    // The label counts from 1, so index 30 reads as 31.
    EXPECT_TRUE (c.bandLabel->getText().startsWith ("31")) << c.bandLabel->getText();

    // An Alt press resets every band: 31 writes in order, no gesture.
    f.effect.calls.clear();
    f.keys.hold (false, true, false);
    f.click (f.control(), f.at (3, 0.1f));
    f.keys.releaseAll();
    EXPECT_EQ (f.bandCalls(), everyBandWrittenInOrder());
    // The last band is compared with the first band's default, which relies on the bands sharing
    // one default.
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (M::firstBandIndex + 30), f.effect.getParameterDefault (M::firstBandIndex));
}

TEST (SefrinMonoComponent, AGroupMoveOrARotationReleasedAtOnceReachesTheEffect)
{
    SefrinMonoFixture f;
    expectAGestureReleasedAtOnceToReachTheEffect (f, f.control(), M::firstBandIndex);
}

TEST (SefrinMonoComponent, KnobsAndSwitchesWriteTheirParametersInsideGestures)
{
    SefrinMonoFixture f;
    auto& c = f.main();

    // With the second generator shown the speed knob stands for "Agitation 2 Speed".
    f.selectGenerator (2);
    // Drops what selecting the generator logged, so that only the drag counts.
    f.effect.calls.clear();
    f.drag (*c.speedKnob, { 16.0f, 16.0f }, { 16.0f, -24.0f });
    // A drag may write any number of values, so only the gesture's start and end are fixed; the
    // first generator's speed must stay untouched.
    EXPECT_TRUE (startsAndEndsWithGesturesOf (f.effect.callsFor ({ M::agitation2SpeedIndex }), M::agitation2SpeedIndex));
    EXPECT_TRUE (f.effect.callsFor ({ M::agitation1SpeedIndex }).empty());

    // The level slider and the level selector.
    f.effect.calls.clear();
    f.drag (*c.levelSlider, { 8.0f, 200.0f }, { 8.0f, 40.0f });
    EXPECT_TRUE (startsAndEndsWithGesturesOf (f.effect.callsFor ({ M::levelIndex }), M::levelIndex));
    f.click (*c.levelAgitButton);
    // A click on the switch is a single write, so its whole log can be given.
    EXPECT_EQ (f.effect.callsFor ({ M::levelAgitIndex }), (Calls { "begin 43", "set 43", "end 43" }));
}

TEST (SefrinMonoComponent, TheRefreshLeavesACurveBeingDrawnOrRotatedAlone)
{
    for (const auto rotating : { false, true })
    {
        SCOPED_TRACE (rotating ? "rotating" : "drawing");
        SefrinMonoFixture f;

        // Ctrl alone starts a drawing; with the third key held as well the same press starts a
        // rotation.
        f.keys.hold (true, false, rotating);
        f.mouse.press (f.control(), f.at (20, 0.5f));
        // Without the right mode the rest would test something other than the case named.
        ASSERT_EQ (f.control().dragMode, rotating ? SefrinControl::rotation : SefrinControl::drawing);

        // The host moves band 4 meanwhile.
        f.effect.setParameterValue (M::firstBandIndex + 3, 0.05f);
        f.refresh();
        // The refresh would otherwise copy the host's value over the curve under the pointer.
        EXPECT_NE (f.control().gains[3], 0.05f);

        f.keys.releaseAll();
        f.mouse.release (f.control(), f.at (20, 0.5f));
        // Set again because a drawing writes every band and may have replaced the host's value in
        // the effect.
        f.effect.setParameterValue (M::firstBandIndex + 3, 0.05f);
        f.refresh();
        EXPECT_FLOAT_EQ (f.control().gains[3], 0.05f) << "after the release it follows again";
    }
}
