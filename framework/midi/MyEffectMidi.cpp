// MIDI binding of MyEffect: the binding table, learn mode, the binding texts
// and the routine that turns queued MIDI into parameter values.

#include <cmath>
#include <cstring>
#include <utility>

#include "../effect/MyEffect.h"
#include "../parameters/ParameterRows.h"

namespace
{
/** The controllers that binding texts call by name. */
const std::pair<int, const char*> namedControllers[] = {
    { 0, "Bank Select" },
    { 1, "Modulation" },
    { 2, "Breath Controller" },
    { 4, "Foot Controller" },
    { 5, "Portamento Time" },
    { 7, "Main Volume" },
    { 10, "Pan" },
    { 11, "Expression" },
    { 12, "Effect 1" },
    { 13, "Effect 2" }
};

/** A binding as it may come from outside, brought into range. A record
    of kind none keeps its other fields, so that a table round-trips. */
MidiBinding repaired (MidiBinding b) noexcept
{
    // An unknown kind discards the whole record, whereas the fields below are mended one by one:
    // channel 17 becomes 1 and note 200 becomes 60, with the rest kept.
    if (b.kind < MidiBinding::none || b.kind > MidiBinding::programChange)
        return { MidiBinding::none, 1, 0, 0, 0 };

    if (b.channel < 1 || b.channel > 16)
        b.channel = 1;

    // Numbers and notes take part in matching and in note arithmetic.
    if (b.number < 0 || b.number > 127)
        b.number = 0;

    if (b.note < 0 || b.note > 127)
        b.note = 60;

    b.spare = 0;
    return b;
}
} // namespace

void MyEffect::resetMidiBindings()
{
    // Puts every field back to its default and sends no change notification, unlike
    // clearAllMidiBindings, which resets only the kinds.
    std::fill (midiBindings.begin(), midiBindings.end(), MidiBinding());
}

bool MyEffect::isMidiLearnOn() { return midiLearnOn; }

void MyEffect::setMidiLearnOn (bool on)
{
    midiLearnOn = on;
    // Forgets the chosen parameter on every switch, on or off. Until another is chosen,
    // getMidiBinding (-1) yields nullptr and nothing is learned.
    midiLearnParameter = -1;
}

void MyEffect::clearLearnedMidiBinding()
{
    if (! midiLearnOn)
        return;

    if (auto* binding = getMidiBinding (midiLearnParameter))
    {
        // Setting the kind is enough to disable a binding, because no incoming message is ever of
        // kind none.
        binding->kind = MidiBinding::none;
        requestChangeNotification();
    }
}

void MyEffect::clearAllMidiBindings()
{
    if (midiBindings.empty())
        return;

    for (auto& binding : midiBindings)
        binding.kind = MidiBinding::none;

    requestChangeNotification();
}

void MyEffect::loadMidiBindings (const uint8_t* records, int count)
{
    // Extra records are ignored; with too few, the remaining bindings stay as they were. The
    // caller must supply 20 readable bytes for each record used.
    count = juce::jmin (count, (int) midiBindings.size());

    for (int i = 0; i < count; ++i)
    {
        MidiBinding b;
        // Copied bytewise because the records may lie at an address not aligned for 32-bit words.
        std::memcpy (&b, records + (size_t) i * sizeof (MidiBinding), sizeof (b));
        // repaired() zeroes the spare word, so the table's present one is saved and put back; the
        // incoming one is never taken over.
        const auto spare = midiBindings[(size_t) i].spare;
        midiBindings[(size_t) i] = repaired (b);
        midiBindings[(size_t) i].spare = spare;
    }
}

void MyEffect::setMidiBindings (const void* records)
{
    // The block must hold a record for every binding in the table, as no size is passed along.
    if (records != nullptr)
        loadMidiBindings (static_cast<const uint8_t*> (records), (int) midiBindings.size());
}

juce::String MyEffect::getMidiLearnParameterName()
{
    return midiLearnParameter >= 0 && midiLearnParameter < getParameterCount() ? getParameterDisplayName (midiLearnParameter) : juce::String();
}

juce::String MyEffect::getLastMidiMessageText()
{
    const auto* binding = getMidiBinding (midiLearnParameter);

    if (binding == nullptr || binding->kind == MidiBinding::none)
        return {};

    juce::String text (binding->channel);

    switch (binding->kind)
    {
        case MidiBinding::controlChange:
            // On channel 2, a last controller number of 7 reads "2 : Main Volume", and 20, which
            // has no name here, reads "2 : CC 20".
            for (const auto& [number, name] : namedControllers)
                if (number == lastMidiMessage.number)
                    return text + " : " + name;

            return text + " : CC " + juce::String (lastMidiMessage.number);

        case MidiBinding::keyboard:
            return text + " : Keyboard " + juce::String (binding->note);
        case MidiBinding::pitchWheel:
            return text + " : Pitch Wheel";
        case MidiBinding::programChange:
            return text + " : Program Change";
        default:
            return {};
    }
}

MidiBinding* MyEffect::getMidiBinding (int index)
{
    if (index < 0 || index >= (int) midiBindings.size())
        return nullptr;

    // Points into the table itself, so writing through it changes the live binding.
    return &midiBindings[(size_t) index];
}

//==============================================================================
void MyEffect::processMidiInput()
{
    // Messages are applied oldest first, so when several set the same parameter in one go, the
    // last one wins.
    midiInput.drain ([this] (const uint8_t* data, int size)
                     { applyMidiMessage (data, size); });
}

// Decodes a message into a kind and a value from 0 to 1, remembers it, stores it in the chosen
// binding while learning, then applies it to every matching parameter. Learning comes before
// matching, so a newly learned controller already moves its parameter with the same message. It
// reads data[1] unchecked and relies on the queue to refuse messages shorter than two bytes.
void MyEffect::applyMidiMessage (const uint8_t* data, int size)
{
    const auto type = data[0] & 0xf0;
    const int channel = (data[0] & 0x0f) + 1;
    int kind, number = 0, note = 60, program = 0;
    float v;

    if (type == 0xb0 && size >= 3)
    {
        kind = MidiBinding::controlChange;
        number = data[1] & 0x7f;
        const int controllerValue = data[2] & 0x7f;
        // Dividing by 128 puts the middle position 64 at exactly 0.5; 127 would then give only
        // 0.992, so it is set to 1 by hand.
        v = controllerValue == 127 ? 1.0f : (float) controllerValue * 0.0078125f;
    }
    else if (type == 0xe0 && size >= 3)
    {
        kind = MidiBinding::pitchWheel;
        // The low seven bits come first: the bytes 0 and 64 make 8192, the wheel's centre, or
        // about 0.5.
        v = (float) ((data[1] & 0x7f) | ((data[2] & 0x7f) << 7)) / 16383.0f;
    }
    else if (type == 0x90 && size >= 3 && (data[2] & 0x7f) != 0)
    {
        // A note-on of velocity 0 means a release in MIDI and does not get here, so keys act only
        // when pressed.
        kind = MidiBinding::keyboard;
        note = data[1] & 0x7f;
        v = (float) note / 127.0f;
    }
    else if (type == 0xc0)
    {
        kind = MidiBinding::programChange;
        program = data[1] & 0x7f;
        v = (float) program / 127.0f;
    }
    else
    {
        // Leaves before the last message is overwritten, so ignored messages do not show up in the
        // binding text.
        return;
    }

    lastMidiMessage = { kind, channel, number, note, 0 };

    if (midiLearnOn)
    {
        if (auto* learned = getMidiBinding (midiLearnParameter))
        {
            learned->kind = kind;
            learned->channel = channel;
            learned->number = number;
            learned->note = note;
        }

        requestChangeNotification();
    }

    for (int i = 0; i < (int) midiBindings.size(); ++i)
    {
        const auto& binding = midiBindings[(size_t) i];

        // The number stays 0 for all kinds but control change, so a binding of another kind
        // matches only if its number is 0 too. The note is left out here because its meaning
        // depends on the parameter. There is no stop at the first match: one message can drive
        // several parameters.
        if (binding.kind != kind || binding.channel != channel || binding.number != number)
            continue;

        auto value = v;

        if (kind == MidiBinding::programChange && isDiscreteParameter (i))
        {
            // The program number picks the step.
            const auto steps = getNumStepsOfParameter (i);
            // With 5 steps, program 2 gives 0.5 and program 9 is held at 1. A single step gives 0
            // and avoids dividing by zero.
            value = steps > 1 ? juce::jmin (1.0f, (float) program / (float) (steps - 1)) : 0.0f;
        }
        else if (kind == MidiBinding::keyboard)
        {
            if (isDiscreteParameter (i))
            {
                const auto steps = getNumStepsOfParameter (i);

                if (steps <= 2)
                {
                    if (note != binding.note)
                        continue;

                    // A switch reacts to its own note only, and each press flips it.
                    value = 1.0f - getParameterValue (i);
                }
                else
                {
                    // The bound note is the first step and the keys above it follow: with 4 steps
                    // from note 60, 60 gives 0, 61 gives a third and 63 gives 1. Notes 59 and 64
                    // fall outside and leave the parameter alone.
                    value = (float) (note - binding.note) / (float) (steps - 1);

                    if (value < 0.0f || value > 1.0f)
                        continue;
                }
            }
            else
            {
                value = midiValueToParameter (i, note, binding.note);
            }
        }

        copyBindingToLastMessage (i);
        // The finite check has to come first, since limiting would let a NaN from a mapping
        // function through.
        setParameterValue (i, std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f);
    }
}

float MyEffect::midiValueToParameter (int index, int value, int)
{
    // A row's own mapping takes precedence over the plain division by 127. The bound note is
    // passed in but unnamed, so it has no influence on continuous parameters.
    if (const auto* row = parameterRows != nullptr ? parameterRows->find (index) : nullptr; row != nullptr && row->midiMapping != nullptr)
        return row->midiMapping (value);

    return (float) value / 127.0f;
}
