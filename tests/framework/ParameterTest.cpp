/*
 * Drives the effect's parameters from the host side and from the editor side and checks what a
 * write leaves behind: a bounded value, a changed flag, an edit record during a glide, an undo
 * step or a MIDI learn target. Each test builds its own effect, so no state passes from one to the
 * next. The undo tests depend on the order of calls: the old value is set before a gesture begins
 * and the new one before it ends, which is the sequence that drag performs.
 */
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

#include "TestEffect.h"
#include "parameters/TrevantParameter.h"

namespace
{
    /** Counts the gestures the host hears of. */
    struct GestureListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        // Begin and end share one list and differ by sign. The added 1 keeps index 0 usable: it
        // gives 1 and -1, where a plain 0 would have no sign.
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back (index + 1); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back (-(index + 1)); }

        std::vector<int> events;
    };

    // The first write has to come before the gesture opens, since undo goes back to what held at
    // that moment. The halfway write, 0.45 for a drag from 0.2 to 0.7, gives the gesture several
    // writes to gather into one step.
    void drag (MyEffect& effect, int index, float from, float to)
    {
        effect.setParameterFromEditor (index, from);
        effect.beginParameterGesture (index);
        effect.setParameterFromEditor (index, (from + to) * 0.5f);
        effect.setParameterFromEditor (index, to);
        effect.endParameterGesture (index);
    }

    constexpr int p = TestEffect::mixIndex;
    constexpr int q = TestEffect::gainIndex;
}

//==============================================================================
TEST (TrevantParameter, ForwardsToTheEffectByIndex)
{
    TestEffect effect;
    auto* parameter = effect.getTrevantParameter (12);
    ASSERT_NE (parameter, nullptr);

    // The ID is the index as decimal text, so moving a parameter in the table would change the ID
    // a host knows it by.
    EXPECT_EQ (parameter->getParameterID(), "12");
    EXPECT_EQ (parameter->getName (3), "Agitation 1 Speed") << "the full name whatever the host allows";
    EXPECT_FALSE (parameter->isAutomatable());
    EXPECT_FALSE (parameter->isBoolean());
    EXPECT_EQ (effect.getTrevantParameter (TestEffect::presetIndex)->getNumSteps(), 16);
    EXPECT_TRUE (effect.getTrevantParameter (TestEffect::presetIndex)->isDiscrete());
    EXPECT_EQ (effect.getTrevantParameter (q)->getDefaultValue(), 0.8f);
    EXPECT_EQ (effect.getTrevantParameter (99), nullptr);

    EXPECT_EQ ((int) effect.getParameters().size(), TestEffect::numParameters);
    EXPECT_EQ (effect.getParameterCount(), TestEffect::numParameters);
}

TEST (TrevantParameter, ValuesFromOutsideAreFiniteAndWithinTheRange)
{
    struct Case
    {
        float in, out;
    };

    // Finite values are clamped to the nearer end, but infinity goes to 0 and not to 1, so the
    // test for finite values has to come before the clamp. The NaN row follows one that leaves 1,
    // so a NaN that was merely ignored would be noticed.
    const Case cases[] = {
        { 0.3f, 0.3f },
        { -2.0f, 0.0f },
        { 7.0f, 1.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { std::numeric_limits<float>::infinity(), 0.0f },
        { -std::numeric_limits<float>::infinity(), 0.0f },
    };

    TestEffect effect;

    for (const auto& c : cases)
    {
        effect.getTrevantParameter (p)->setValue (c.in);
        EXPECT_EQ (effect.getParameterValue (p), c.out) << "host value " << c.in;

        effect.setParameterFromEditor (p, c.in);
        EXPECT_EQ (effect.getParameterValue (p), c.out) << "editor value " << c.in;
    }

    EXPECT_EQ (effect.getTrevantParameter (p)->getValueForText ("7"), 1.0f);
}

TEST (TrevantParameter, TextsComeFromTheEffect)
{
    TestEffect effect;
    effect.setParameterFromEditor (p, 0.25f);
    // The stored value is 0.25, so 0.500 shows that getText formats its argument. Its five
    // characters show that the maximum length of 2 is not applied.
    EXPECT_EQ (effect.getTrevantParameter (p)->getText (0.5f, 2), "0.500");
    EXPECT_EQ (effect.getTrevantParameter (p)->getCurrentValueAsText(), "0.250");
}

//==============================================================================
TEST (ChangedFlags, StartSetSoThatANewEditorPaintsEverything)
{
    TestEffect effect;

    // takeParameterChanged clears the flag it reads, so this loop also uses up the initial flags.
    // The first check on p below relies on that.
    for (int i = 0; i < TestEffect::numParameters; ++i)
        EXPECT_TRUE (effect.takeParameterChanged (i));

    EXPECT_FALSE (effect.takeParameterChanged (p));
    effect.setParameterFromEditor (p, 0.1f);
    EXPECT_TRUE (effect.takeParameterChanged (p));
    EXPECT_FALSE (effect.takeParameterChanged (p));

    // Indices outside the table are ignored.
    EXPECT_FALSE (effect.takeParameterChanged (-1));
    EXPECT_FALSE (effect.takeParameterChanged (TestEffect::numParameters));
    effect.setParameterChanged (TestEffect::numParameters, true);
    effect.markParameterEdited (TestEffect::numParameters, true);
    effect.markParameterEdited (-5, true);
}

TEST (ChangedFlags, EditsDuringAGlideAreRecorded)
{
    TestEffect effect;
    // A progress below 1 counts as a running glide, so setting it by hand turns on edit recording
    // without a recall.
    effect.interpolationProgress = 0.5f;
    effect.getTrevantParameter (q)->setValue (0.2f);
    effect.setParameterFromEditor (p, 0.3f);

    EXPECT_TRUE (effect.interpolationEdited.load());
    EXPECT_EQ (effect.interpolationEdits[(size_t) p].load(), 1);
    EXPECT_EQ (effect.interpolationEdits[(size_t) q].load(), 1) << "host changes go through the same setter";
    EXPECT_EQ (effect.interpolationEdits[(size_t) TestEffect::timeIndex].load(), 0);

    effect.clearInterpolationEdits();
    effect.suppressEditRecording = true;
    effect.setParameterFromEditor (p, 0.4f);
    EXPECT_FALSE (effect.interpolationEdited.load());
}

//==============================================================================
TEST (Undo, RestoresTheValueBeforeADragAndRedoTheValueAfter)
{
    TestEffect effect;
    drag (effect, p, 0.2f, 0.7f);

    EXPECT_TRUE (effect.canUndo());
    // One undo passes over the 0.45 written on the way, and a second finds nothing. Neither the
    // halfway write nor the one before the gesture adds a step.
    EXPECT_TRUE (effect.undo());
    EXPECT_FLOAT_EQ (effect.getParameterValue (p), 0.2f);
    EXPECT_FALSE (effect.undo());

    EXPECT_TRUE (effect.redo());
    EXPECT_FLOAT_EQ (effect.getParameterValue (p), 0.7f);
    EXPECT_FALSE (effect.redo());
    EXPECT_FLOAT_EQ (effect.getParameterValue (p), 0.7f);
}

TEST (Undo, StepsThroughGesturesInOrder)
{
    TestEffect effect;
    drag (effect, p, 0.1f, 0.4f);
    drag (effect, q, 0.6f, 0.9f);
    // Each undo lowers the position by 2, so a gesture takes two places. After two drags it runs
    // 3, 1, -1 on the way back, where -1 means that nothing is left to undo, and redo climbs the
    // same places.
    ASSERT_EQ (effect.undoPosition, 3);

    EXPECT_TRUE (effect.undo());
    EXPECT_FLOAT_EQ (effect.getParameterValue (q), 0.6f);
    EXPECT_EQ (effect.undoPosition, 1);

    EXPECT_TRUE (effect.undo());
    EXPECT_FLOAT_EQ (effect.getParameterValue (p), 0.1f);
    EXPECT_EQ (effect.undoPosition, -1);
    EXPECT_FALSE (effect.undo());

    EXPECT_TRUE (effect.redo());
    EXPECT_FLOAT_EQ (effect.getParameterValue (p), 0.4f);
    EXPECT_EQ (effect.undoPosition, 1);

    EXPECT_TRUE (effect.redo());
    EXPECT_FLOAT_EQ (effect.getParameterValue (q), 0.9f);
    EXPECT_EQ (effect.undoPosition, 3);
    EXPECT_FALSE (effect.redo());
}

TEST (Undo, OverlappingGesturesAreUndoneTogether)
{
    TestEffect effect;
    effect.setParameterFromEditor (p, 0.1f);
    effect.setParameterFromEditor (q, 0.2f);
    // The second gesture opens before the first has ended, so both belong to one undo step, which
    // must restore the values held before either opened.
    effect.beginParameterGesture (p);
    effect.beginParameterGesture (q);
    effect.setParameterFromEditor (p, 0.5f);
    effect.setParameterFromEditor (q, 0.6f);
    effect.endParameterGesture (p);
    effect.endParameterGesture (q);

    EXPECT_TRUE (effect.undo());
    EXPECT_FLOAT_EQ (effect.getParameterValue (p), 0.1f);
    EXPECT_FLOAT_EQ (effect.getParameterValue (q), 0.2f);
}

TEST (Undo, ANewDragDiscardsWhatCouldBeRedone)
{
    TestEffect effect;
    drag (effect, p, 0.2f, 0.7f);
    drag (effect, q, 0.3f, 0.4f);
    // This takes q back to 0.3 and leaves its 0.4 to be redone. The next drag drops that step, and
    // undo then returns p to 0.7, where the new drag started.
    effect.undo();
    EXPECT_TRUE (effect.canRedo());

    drag (effect, p, 0.7f, 0.9f);
    EXPECT_FALSE (effect.canRedo());
    EXPECT_FALSE (effect.redo());

    EXPECT_TRUE (effect.undo());
    EXPECT_FLOAT_EQ (effect.getParameterValue (p), 0.7f);
}

TEST (Undo, TouchingPresetOrSuperSliderClearsTheHistory)
{
    for (auto index : { (int) TestEffect::presetIndex, (int) TestEffect::superSliderIndex })
    {
        TestEffect effect;
        drag (effect, p, 0.2f, 0.7f);
        ASSERT_TRUE (effect.canUndo());

        // No value is written between begin and end: the gesture alone clears the history.
        effect.beginParameterGesture (index);
        effect.endParameterGesture (index);
        EXPECT_FALSE (effect.canUndo());
        EXPECT_FALSE (effect.canRedo());
        EXPECT_FALSE (effect.undo());
    }
}

TEST (Undo, GesturesAreReportedToTheHostButValuesAreNot)
{
    TestEffect effect;
    GestureListener listener;
    effect.addListener (&listener);

    // The undo opens and closes a gesture of its own, which is why the expected list holds the
    // pair for p twice.
    drag (effect, p, 0.2f, 0.7f);
    effect.undo();

    // The listener is declared after the effect and so is destroyed first. Removing it keeps the
    // effect from holding a pointer to a dead object.
    effect.removeListener (&listener);
    EXPECT_EQ (listener.events, (std::vector<int> { p + 1, -(p + 1), p + 1, -(p + 1) }));
}

//==============================================================================
TEST (SetterChain, EditorEditsMakeTheControlTheLearnParameter)
{
    TestEffect effect;
    effect.midiBindings[(size_t) q] = { MidiBinding::controlChange, 3, 74, 60, 0 };

    effect.setParameterFromEditor (p, 0.4f);
    EXPECT_EQ (effect.midiLearnParameter, p);
    EXPECT_EQ (effect.lastMidiMessage.kind, 0) << "p has no binding to show";

    effect.setParameterFromEditor (q, 0.4f);
    EXPECT_EQ (effect.midiLearnParameter, q);
    EXPECT_EQ (effect.lastMidiMessage.kind, MidiBinding::controlChange);
    EXPECT_EQ (effect.lastMidiMessage.channel, 3);
    EXPECT_EQ (effect.lastMidiMessage.number, 74);

    effect.setParameterFromEditor (TestEffect::numParameters + 3, 0.5f); // ignored
}

TEST (SetterChain, ResetToDefaultsSetsEveryParameter)
{
    TestEffect effect;
    // Moves q off its default of 0.8, as a reset that did nothing would pass otherwise.
    effect.setParameterFromEditor (q, 0.1f);
    effect.resetToDefaults();
    EXPECT_FLOAT_EQ (effect.getParameterValue (q), 0.8f);
}

TEST (SetterChain, SoundParametersAreTheEffectsOwn)
{
    struct Case
    {
        int index;
        bool sound;
    };

    const Case cases[] = {
        { TestEffect::presetIndex, false },
        { TestEffect::superSliderIndex, false },
        { TestEffect::interSpeedIndex, false },
        { TestEffect::loadSpeedIndex, false },
        { TestEffect::agitation2SpeedIndex, false },
        { TestEffect::mixAgitIndex, false },
        { TestEffect::mixIndex, true },
        { TestEffect::gainIndex, true },
    };

    TestEffect effect;

    for (const auto& c : cases)
        EXPECT_EQ (effect.isSoundParameter (c.index), c.sound) << effect.getParameterDisplayName (c.index);
}
