/*
 * Sends MIDI through whole audio blocks and checks which parameter moves, to what value, and what
 * the binding records hold afterwards. A message goes from the block's MIDI buffer into the
 * effect's queue, and processMidiInput applies it before the audio is processed. With learning on,
 * it also binds the parameter last touched. Further tests cover the texts, the repair of stored
 * records and the rule that the audio path allocates nothing, even when the queue overflows.
 */
#include <climits>
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "ServiceTestSupport.h"
#include "TestEffect.h"

namespace
{
using E = TestEffect;

/** Remembers the Mix value that the signal path saw. */
struct MidiEffect : TestEffect
{
    // Without the timer, messages are handled only where a test runs a block or calls the routine
    // itself.
    MidiEffect() { stopTimer(); }

    void processEffectBlock (juce::AudioBuffer<float>& buffer) override
    {
        // Read before the base class processes the audio, so it shows whether the message had
        // already been applied by then.
        mixInBlock = getParameterValue (E::mixIndex);
        TestEffect::processEffectBlock (buffer);
    }

    /** The message arrives with the host's MIDI of one block. */
    void send (const juce::MidiMessage& message)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        // The message sits at sample 0 of a 64-sample block, and the block has finished when this
        // returns, so callers can check the result at once.
        runBlock (*this, 64, midi);
    }

    // Overwrites the whole record, spare word included. The index must be a valid parameter,
    // because getMidiBinding returns null outside the range.
    void bind (int index, MidiBinding binding) { *getMidiBinding (index) = binding; }

    // Outside the 0 to 1 range of a parameter, so a block that never ran cannot pass for one that
    // saw 0.
    float mixInBlock = -1.0f;
};

/** Time becomes a five-step parameter. */
struct FiveStepEffect : MidiEffect
{
    // Both overrides are needed: one makes Time discrete, the other gives it five steps, which lie
    // at 0, 0.25, 0.5, 0.75 and 1.
    bool isDiscreteParameter (int index) override { return index == E::timeIndex || MidiEffect::isDiscreteParameter (index); }
    int getNumStepsOfParameter (int index) override { return index == E::timeIndex ? 5 : MidiEffect::getNumStepsOfParameter (index); }
};

// Leaves out the spare word, which the tests check separately where it matters.
bool sameBinding (const MidiBinding& a, const MidiBinding& b)
{
    return a.kind == b.kind && a.channel == b.channel && a.number == b.number && a.note == b.note;
}
} // namespace

//==============================================================================
TEST (MidiBinding, MessagesFromTheBlockReachTheBoundParameterBeforeTheAudio)
{
    struct Case
    {
        juce::MidiMessage message;
        int index;
        float expected; // -1: unchanged
    };

    // A controller value is divided by 128, so 64 gives exactly 0.5, yet 127 gives a full 1. The
    // wheel is divided by 16383. For the sixteen-step preset parameter, program 3 gives 3/15 and
    // program 40 stops at the last step. A note-off and an aftertouch move nothing.
    const Case cases[] = {
        { juce::MidiMessage::controllerEvent (3, 74, 127), E::mixIndex, 1.0f },
        { juce::MidiMessage::controllerEvent (3, 74, 64), E::mixIndex, 0.5f },
        { juce::MidiMessage::controllerEvent (3, 74, 0), E::mixIndex, 0.0f },
        { juce::MidiMessage::controllerEvent (4, 74, 100), E::mixIndex, -1.0f }, // other channel
        { juce::MidiMessage::controllerEvent (3, 75, 100), E::mixIndex, -1.0f }, // other controller
        { juce::MidiMessage::pitchWheel (1, 8192), E::gainIndex, 8192.0f / 16383.0f },
        { juce::MidiMessage::pitchWheel (1, 16383), E::gainIndex, 1.0f },
        { juce::MidiMessage::programChange (2, 3), E::presetIndex, 3.0f / 15.0f }, // the program picks the step
        { juce::MidiMessage::programChange (2, 40), E::presetIndex, 1.0f },
        { juce::MidiMessage::programChange (5, 64), E::delayIndex, 64.0f / 127.0f }, // continuous: the number
        { juce::MidiMessage::noteOff (1, 60), E::switchIndex, -1.0f },
        { juce::MidiMessage::aftertouchChange (3, 74, 10), E::mixIndex, -1.0f },
    };

    for (const auto& c : cases)
    {
        // A new effect for each case, so neither a value nor the last touched parameter carries
        // over from the row before.
        MidiEffect effect;
        effect.setParameterValue (E::mixIndex, 0.3f);
        effect.bind (E::mixIndex, { MidiBinding::controlChange, 3, 74, 60, 0 });
        effect.bind (E::gainIndex, { MidiBinding::pitchWheel, 1, 0, 60, 0 });
        effect.bind (E::presetIndex, { MidiBinding::programChange, 2, 0, 60, 0 });
        effect.bind (E::delayIndex, { MidiBinding::programChange, 5, 0, 60, 0 });
        effect.bind (E::switchIndex, { MidiBinding::keyboard, 1, 0, 60, 0 });
        // Rows that expect -1 are compared with this value, so it has to be read before the
        // message is sent.
        const auto before = effect.getParameterValue (c.index);

        effect.send (c.message);
        const auto expected = c.expected < 0.0f ? before : c.expected;
        EXPECT_FLOAT_EQ (effect.getParameterValue (c.index), expected) << c.message.getDescription();

        if (c.index == E::mixIndex)
        {
            // Holds for the ignored messages too: the block then sees the 0.3 set above.
            EXPECT_EQ (effect.mixInBlock, expected) << "applied before the block, like automation";
        }

        if (c.expected >= 0.0f)
        {
            EXPECT_EQ (effect.midiLearnParameter, c.index) << "the moved parameter becomes the one last touched";
        }
    }
}

TEST (MidiBinding, KeyboardBindingsToggleOrPickSteps)
{
    // One effect plays the whole sequence, so a row starts from what the rows before it left
    // behind and their order matters.
    FiveStepEffect effect;
    effect.bind (E::switchIndex, { MidiBinding::keyboard, 1, 0, 60, 0 });
    effect.bind (E::mixAgitIndex, { MidiBinding::keyboard, 2, 0, 48, 0 });
    effect.bind (E::mixIndex, { MidiBinding::keyboard, 3, 0, 48, 0 });
    effect.bind (E::timeIndex, { MidiBinding::programChange, 4, 0, 60, 0 });

    struct Case
    {
        juce::MidiMessage message;
        int index;
        float expected;
    };

    // A two-step switch toggles with each note-on of its note. With eight steps, the bound note 48
    // is step 0 and the following notes count up: 50 gives 2/7, 55 gives 7/7, and 47 and 56 fall
    // outside and change nothing. For the five-step Time, program 3 gives 3/4 and program 9 stops
    // at 1.
    const Case sequence[] = {
        { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), E::switchIndex, 1.0f },
        { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), E::switchIndex, 0.0f },
        { juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100), E::switchIndex, 0.0f }, // another note
        { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0), E::switchIndex, 0.0f }, // velocity 0 is no note-on
        { juce::MidiMessage::noteOn (2, 48, (juce::uint8) 90), E::mixAgitIndex, 0.0f },
        { juce::MidiMessage::noteOn (2, 55, (juce::uint8) 90), E::mixAgitIndex, 1.0f },
        { juce::MidiMessage::noteOn (2, 50, (juce::uint8) 90), E::mixAgitIndex, 2.0f / 7.0f },
        { juce::MidiMessage::noteOn (2, 47, (juce::uint8) 90), E::mixAgitIndex, 2.0f / 7.0f }, // below the range
        { juce::MidiMessage::noteOn (2, 56, (juce::uint8) 90), E::mixAgitIndex, 2.0f / 7.0f }, // above it
        { juce::MidiMessage::noteOn (3, 64, (juce::uint8) 90), E::mixIndex, 64.0f / 127.0f }, // continuous: the note
        { juce::MidiMessage::programChange (4, 3), E::timeIndex, 0.75f },
        { juce::MidiMessage::programChange (4, 9), E::timeIndex, 1.0f },
    };

    for (const auto& c : sequence)
    {
        effect.send (c.message);
        EXPECT_FLOAT_EQ (effect.getParameterValue (c.index), c.expected) << c.message.getDescription();
    }
}

TEST (MidiLearn, TheNextMessageBindsTheParameterLastTouched)
{
    MidiEffect effect;
    // A marker: learning rewrites the other fields of the record but must leave this one as it is.
    effect.getMidiBinding (E::gainIndex)->spare = 9;
    effect.setMidiLearnOn (true);
    EXPECT_TRUE (effect.isMidiLearnOn());
    // -1 stands for no parameter touched yet, so the first message below has nothing to bind.
    EXPECT_EQ (effect.midiLearnParameter, -1);
    EXPECT_EQ (effect.getMidiLearnParameterName(), "");

    effect.send (juce::MidiMessage::controllerEvent (2, 7, 127));
    EXPECT_EQ (effect.lastMidiMessage.kind, MidiBinding::controlChange) << "shown, but bound to nothing";

    effect.setParameterFromEditor (E::gainIndex, 0.3f);
    EXPECT_EQ (effect.getMidiLearnParameterName(), "Gain");
    effect.send (juce::MidiMessage::controllerEvent (2, 7, 127));

    // Channel and controller come from the message; the note keeps its 60, because a control
    // change carries none.
    EXPECT_TRUE (sameBinding (*effect.getMidiBinding (E::gainIndex), { MidiBinding::controlChange, 2, 7, 60, 0 }));
    EXPECT_EQ (effect.getMidiBinding (E::gainIndex)->spare, 9);
    // The new binding already applies to the message that made it: 127 sets Gain to 1.
    EXPECT_EQ (effect.getParameterValue (E::gainIndex), 1.0f) << "set in the same pass";
    EXPECT_EQ (effect.getLastMidiMessageText(), "2 : Main Volume");

    // Clearing works on the learn parameter only, and only while learning.
    effect.setMidiLearnOn (false);
    effect.clearLearnedMidiBinding();
    EXPECT_EQ (effect.getMidiBinding (E::gainIndex)->kind, MidiBinding::controlChange);

    effect.setMidiLearnOn (true);
    // Touching Gain again makes it the learn parameter, which the clear below acts on.
    effect.setParameterFromEditor (E::gainIndex, 0.3f);
    effect.clearLearnedMidiBinding();
    // Clearing resets the kind alone; channel 2 and number 7 stay in the record, so code must look
    // at the kind before using them.
    EXPECT_TRUE (sameBinding (*effect.getMidiBinding (E::gainIndex), { MidiBinding::none, 2, 7, 60, 0 }));
    EXPECT_EQ (effect.getLastMidiMessageText(), "");

    effect.bind (E::mixIndex, { MidiBinding::pitchWheel, 1, 0, 60, 0 });
    effect.clearAllMidiBindings();
    EXPECT_EQ (effect.getMidiBinding (E::mixIndex)->kind, MidiBinding::none);
    EXPECT_EQ (effect.getMidiBinding (E::mixIndex)->channel, 1);
    // Both ends of the range: -1 and numParameters give null instead of a record outside the
    // array.
    EXPECT_EQ (effect.getMidiBinding (-1), nullptr);
    EXPECT_EQ (effect.getMidiBinding (E::numParameters), nullptr);
}

TEST (MidiBinding, TextsNameTheBinding)
{
    struct Case
    {
        MidiBinding binding;
        const char* text;
    };

    // Channels are shown as stored, from 1 to 16. A controller the effect has a name for shows
    // that name, another one its number, as CC 74 does.
    const Case cases[] = {
        { { MidiBinding::controlChange, 3, 74, 60, 0 }, "3 : CC 74" },
        { { MidiBinding::controlChange, 1, 0, 60, 0 }, "1 : Bank Select" },
        { { MidiBinding::controlChange, 1, 1, 60, 0 }, "1 : Modulation" },
        { { MidiBinding::controlChange, 1, 10, 60, 0 }, "1 : Pan" },
        { { MidiBinding::controlChange, 9, 13, 60, 0 }, "9 : Effect 2" },
        { { MidiBinding::keyboard, 1, 0, 64, 0 }, "1 : Keyboard 64" },
        { { MidiBinding::pitchWheel, 16, 0, 60, 0 }, "16 : Pitch Wheel" },
        { { MidiBinding::programChange, 5, 0, 60, 0 }, "5 : Program Change" },
        { { MidiBinding::none, 5, 0, 60, 0 }, "" },
    };

    for (const auto& c : cases)
    {
        MidiEffect effect;
        effect.bind (E::mixIndex, c.binding);
        // Touching Mix makes it the parameter whose binding is shown. Learning is off here, so the
        // text does not depend on it.
        effect.setParameterFromEditor (E::mixIndex, 0.5f);
        EXPECT_EQ (effect.getLastMidiMessageText(), c.text);
    }
}

TEST (MidiBinding, StoredRecordsAreRepairedWhenLoaded)
{
    struct Case
    {
        MidiBinding stored, loaded;
    };

    // A kind of 7 or -1 clears the record, note included. Otherwise fields are repaired one by
    // one: channel 0 becomes 1, number 300 becomes 0 and note INT_MIN becomes 60, while channel 16
    // is still valid and stays.
    const Case cases[] = {
        { { 7, 20, 5, 64, 0 }, { 0, 1, 0, 0, 0 } },
        { { 1, 0, 7, 60, 0 }, { 1, 1, 7, 60, 0 } },
        { { 2, 16, 0, 48, 9 }, { 2, 16, 0, 48, 0 } },
        { { 2, 1, 0, INT_MIN, 0 }, { 2, 1, 0, 60, 0 } },
        { { 1, 1, 300, 60, 0 }, { 1, 1, 0, 60, 0 } },
        { { -1, 3, 4, 5, 0 }, { 0, 1, 0, 0, 0 } },
    };

    MidiEffect effect;
    effect.resetMidiBindings();
    EXPECT_TRUE (sameBinding (*effect.getMidiBinding (E::rateIndex), { 0, 1, 1, 60, 0 }));

    // setMidiBindings gets a pointer without a length, so the array holds one record for every
    // parameter.
    std::vector<MidiBinding> records ((size_t) E::numParameters);

    for (const auto& c : cases)
    {
        records[E::gainIndex] = c.stored;
        // Differs from the spare words in the stored records, so copying one of them over would
        // show.
        effect.getMidiBinding (E::gainIndex)->spare = 5;
        effect.setMidiBindings (records.data());
        EXPECT_TRUE (sameBinding (*effect.getMidiBinding (E::gainIndex), c.loaded)) << c.stored.kind << " " << c.stored.channel;
        EXPECT_EQ (effect.getMidiBinding (E::gainIndex)->spare, 5) << "the spare word is never taken";
    }
}

TEST (MidiBinding, TheRoutineAllocatesNothing)
{
    MidiEffect effect;
    effect.bind (E::mixIndex, { MidiBinding::controlChange, 1, 1, 60, 0 });
    effect.bind (E::switchIndex, { MidiBinding::keyboard, 1, 0, 60, 0 });
    effect.setMidiLearnOn (true);
    effect.setParameterFromEditor (E::gainIndex, 0.2f);

    // The messages are queued before the counter starts, so that only the routine itself is
    // measured.
    for (const auto& message : { juce::MidiMessage::controllerEvent (1, 1, 30), juce::MidiMessage::noteOn (1, 60, (juce::uint8) 80), juce::MidiMessage::pitchWheel (1, 100) })
        effect.midiInput.push (message);

    ScopedAllocationCounter allocations;
    effect.processMidiInput();
    EXPECT_EQ (allocations.getCount(), 0);

    // Learning follows the parameter moved last: Gain learned the CC and the
    // note; the note also toggled Switch, which then learned the wheel.
    EXPECT_EQ (effect.getMidiBinding (E::gainIndex)->kind, MidiBinding::keyboard);
    EXPECT_EQ (effect.getMidiBinding (E::switchIndex)->kind, MidiBinding::pitchWheel);
    // Switch learned the wheel in this same pass and took its value at once, replacing the 1 that
    // the note had just set.
    EXPECT_FLOAT_EQ (effect.getParameterValue (E::switchIndex), 100.0f / 16383.0f);
    EXPECT_FLOAT_EQ (effect.getParameterValue (E::mixIndex), 30.0f / 128.0f);
}

TEST (MidiBinding, HostBlocksWithSystemExclusiveAllocateNothing)
{
    MidiEffect effect;
    effect.bind (E::mixIndex, { MidiBinding::controlChange, 1, 1, 60, 0 });

    // A device inquiry reply: longer than a juce::MidiMessage holds in place.
    const uint8_t sysex[] = { 0xf0, 0x7e, 0x00, 0x06, 0x02, 0x41, 0x10, 0x00, 0x20, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0xf7 };
    juce::MidiBuffer midi;
    midi.addEvent (sysex, (int) sizeof (sysex), 0);
    // Placed between the two long messages, so it applies only if the first is skipped without
    // ending the loop over the block.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 1);
    midi.addEvent (sysex, (int) sizeof (sysex), 2);

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();

    // Starts after the MIDI and audio buffers are built, because filling them allocates.
    ScopedAllocationCounter allocations;
    effect.processBlock (buffer, midi);
    EXPECT_EQ (allocations.getCount(), 0);
    EXPECT_EQ (effect.mixInBlock, 0.5f) << "the control change among them still applies";
}

TEST (MidiBinding, ABlockBeyondTheQueuesRoomDropsAndCountsTheRestWithoutAllocating)
{
    MidiEffect effect;
    effect.bind (E::mixIndex, { MidiBinding::controlChange, 1, 1, 60, 0 });

    // 10000 control changes in one block, their values counting up 0..126
    // again and again; the queue holds the first of them.
    constexpr int events = 10000, room = MidiInputQueue::capacity;
    juce::MidiBuffer midi;

    for (int i = 0; i < events; ++i)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, i % 127), i * 8192 / events);

    juce::AudioBuffer<float> buffer (2, 8192);
    buffer.clear();

    {
        // The inner scope ends the counting before the next MIDI buffer is built, which allocates.
        ScopedAllocationCounter allocations;
        effect.processBlock (buffer, midi);
        EXPECT_EQ (allocations.getCount(), 0);
    }

    // The queue accepts its capacity and refuses the rest, so the newest messages are lost and the
    // oldest kept.
    EXPECT_EQ (effect.midiInput.getNumDropped(), events - room);
    // The last message queued has index room - 1. The values stop at 126, so the special case of
    // 127 giving a full 1 cannot arise and dividing by 128 is enough.
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), (float) ((room - 1) % 127) / 128.0f) << "the last one queued applies";

    // The queue is empty again for the next block.
    juce::MidiBuffer next;
    next.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 0);
    effect.processBlock (buffer, next);
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), 0.5f);
    // The number of dropped messages is a running total: a block that fits neither adds to it nor
    // resets it.
    EXPECT_EQ (effect.midiInput.getNumDropped(), events - room);
}
