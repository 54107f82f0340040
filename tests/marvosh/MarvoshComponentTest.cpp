/*
 * Drives the Marvosh editor with simulated drags, clicks, label steps and modifier keys, and
 * checks what reaches the effect. Each test builds its own fixture, acts on a widget, then reads
 * parameter values or the ordered log of begin, set and end calls. The way back, from a changed
 * parameter to the widgets, goes through refresh, so a test that sets a parameter directly calls
 * it before it reads or steps the widget concerned.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "Marvosh.h"
#include "MarvoshEditor.h"

namespace
{
using M = Marvosh;
using Calls = std::vector<std::string>;

// The recording effect logs calls as strings such as "begin 29", and callsFor picks out those of
// the given parameters in the order they came.
struct MarvoshEditorFixture : EditorFixture<RecordingEffect<Marvosh>, MarvoshEditor>
{
    MarvoshComponent& main() { return editor->getMainComponent(); }
};
} // namespace

TEST (MarvoshComponent, ShiftLinksThePitchSliders)
{
    struct Case
    {
        const char* name;
        int dragged, other;
        bool shift;
    };

    const Case cases[] = {
        { "final pitch with Shift", M::finalPitchIndex, M::initialPitchIndex, true },
        { "initial pitch with Shift", M::initialPitchIndex, M::finalPitchIndex, true },
        { "final pitch alone", M::finalPitchIndex, M::initialPitchIndex, false },
    };

    for (const auto& c : cases)
    {
        // A fresh fixture per case puts both pitches back at 0.5, the value the comparisons below
        // start from.
        MarvoshEditorFixture f;
        f.keys.hold (false, false, c.shift);
        f.drag (*f.main().sliderOf (c.dragged), { 5.0f, 7.0f }, { 70.0f, 7.0f });
        f.keys.releaseAll();

        const auto dragged = f.effect.getParameterValue (c.dragged);
        EXPECT_GT (dragged, 0.5f) << c.name;
        // Linked sliders must hold exactly the same float; without Shift the other one must not
        // have moved at all.
        EXPECT_EQ (f.effect.getParameterValue (c.other), c.shift ? dragged : 0.5f) << c.name;

        // The gestures stay the dragged slider's own.
        const auto calls = f.effect.callsFor ({ c.dragged, c.other });
        // Only the two ends of the log are checked, so the linked slider's own set calls may lie
        // between them.
        EXPECT_EQ (calls.front(), "begin " + std::to_string (c.dragged)) << c.name;
        EXPECT_EQ (calls.back(), "end " + std::to_string (c.dragged)) << c.name;
    }
}

TEST (MarvoshComponent, ThePadSetsDelayThenFragmentInsideGesturesOnBoth)
{
    MarvoshEditorFixture f;
    f.drag (*f.main().pad, { 50.0f, 150.0f }, { 150.0f, 60.0f });

    const auto calls = f.effect.callsFor ({ M::fragmentIndex, M::delayIndex });
    // The iterator ranges below reach four entries in from the front and two from the back, so a
    // shorter log has to stop the test here.
    ASSERT_GE (calls.size(), 6u);
    EXPECT_EQ (Calls (calls.begin(), calls.begin() + 2), (Calls { "begin 5", "begin 7" }));
    // The gestures open in the order 5, 7 but the values are set in the order 7, 5. Further sets
    // may follow while the drag goes on.
    EXPECT_EQ (Calls (calls.begin() + 2, calls.begin() + 4), (Calls { "set 7", "set 5" }));
    EXPECT_EQ (Calls (calls.end() - 2, calls.end()), (Calls { "end 5", "end 7" }));

    f.refresh();
    EXPECT_FLOAT_EQ ((float) f.main().sliderOf (M::delayIndex)->getValue(), f.effect.getParameterValue (M::delayIndex));
    EXPECT_EQ (f.main().valueLabelOf (M::fragmentIndex)->getText(), f.effect.getParameterValueText (M::fragmentIndex));
}

TEST (MarvoshComponent, ThePauseSwitchAndTheHost)
{
    MarvoshEditorFixture f;
    auto& pause = *f.main().pauseButton;
    EXPECT_EQ (pause.getCurrentText(), "Active");

    f.click (pause);
    EXPECT_EQ (f.effect.getParameterValue (M::pauseIndex), 1.0f);
    EXPECT_EQ (f.effect.callsFor ({ M::pauseIndex }), (Calls { "begin 29", "set 29", "end 29" }));
    EXPECT_EQ (pause.getCurrentText(), "Paused");

    // A change from the host moves the switch without calling back.
    f.effect.setParameterValue (M::pauseIndex, 0.0f);
    // Clearing after the change leaves only calls that refresh itself would cause.
    f.effect.calls.clear();
    f.refresh();
    EXPECT_FALSE (pause.getToggleState());
    EXPECT_TRUE (f.effect.callsFor ({ M::pauseIndex }).empty());
}

TEST (MarvoshComponent, ValueLabelsStepByTheirRules)
{
    MarvoshEditorFixture f;
    auto& c = f.main();

    // With Ctrl, Gain steps by 6 dB: from -3 dB to 0 dB.
    f.effect.setParameterValue (M::gainIndex, (96.0f - 3.0f) / 96.0f);
    f.refresh();
    f.keys.hold (true, false, false);
    f.stepUp (*c.valueLabelOf (M::gainIndex));
    f.keys.releaseAll();
    // The start value is 93 / 96 = 0.96875. A full 6 dB more would be 99 / 96, above the range, so
    // the step has to end at exactly 1.
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (M::gainIndex), 1.0f);

    // Fragment steps by 1 ms, Initial Pitch by 0.1 semitone.
    f.stepUp (*c.valueLabelOf (M::fragmentIndex));
    EXPECT_NEAR (f.effect.getParameterValue (M::fragmentIndex), f.effect.getParameterValueFromText (M::fragmentIndex, "101"), 1.0e-6f);
    f.stepUp (*c.valueLabelOf (M::initialPitchIndex));
    EXPECT_NEAR (f.effect.getParameterValue (M::initialPitchIndex), f.effect.getParameterValueFromText (M::initialPitchIndex, "0.1"), 1.0e-6f);

    // At 96 kHz Delay steps by the milliseconds that play there.
    f.effect.setPlayConfigDetails (2, 2, 96000.0, 512);
    // The rate is set before "1000" is turned into a value, so the conversion, the step and the
    // text read back all use 96 kHz.
    f.effect.prepareToPlay (96000.0, 512);
    f.effect.setParameterValue (M::delayIndex, f.effect.getParameterValueFromText (M::delayIndex, "1000"));
    f.refresh();
    EXPECT_EQ (c.valueLabelOf (M::delayIndex)->getText(), "1000 ms");
    f.stepUp (*c.valueLabelOf (M::delayIndex));
    EXPECT_EQ (f.effect.getParameterValueText (M::delayIndex), "1001 ms");

    // The agitation amplitude label steps the generator shown.
    f.selectGenerator (4);
    f.stepUp (*c.depthLabel);
    EXPECT_GT (f.effect.getParameterValue (M::agitation4AmplIndex), 0.0f);
    // One label serves the generators in turn, so the first one's amplitude must stay untouched
    // while the fourth is shown.
    EXPECT_EQ (f.effect.getParameterValue (M::agitation1AmplIndex), 0.0f);
}
