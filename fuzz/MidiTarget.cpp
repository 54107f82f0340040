// A host's MIDI into an effect (the multi-tap delay): each block's MIDI goes
// to the bindings through the framework's queue (MidiInputQueue) and its
// routine (applyMidiMessage). The first bytes of an input set up the
// bindings, the rest is the MIDI of the blocks:
//
//     byte 0   learn (odd) or not
//     byte 1   the parameter last touched in the editor (byte % count), which
//              learn binds
//     byte 2   how many bindings follow (byte % 9), four bytes each: the
//              parameter (% count), its kind (% 5), channel (% 16 + 1) and
//              controller or note (% 128)
//     then     blocks: a byte whose bits 1 to 5 give the length n (1..32)
//              of the block's MIDI, the n bytes after it; an even byte
//              reads them as a stream with running status (as a MIDI
//              cable carries them), an odd one as the host's raw events, a
//              length (1..3) before each
//
// After every block: it plays finite and bounded, every value lies in
// 0..1, and every binding (learned ones too) keeps a kind of 0..4, a
// channel of 1..16 and a controller and a note of 0..127. After the last,
// the state round-trips.

#include "FuzzTarget.h"
#include "FuzzedEffect.h"
#include "Tessils.h"

namespace
{
std::unique_ptr<MyEffect> makeEffect() { return std::make_unique<Tessils>(); }

constexpr int headerBytes = 3, bindingBytes = 4, maxBlockBytes = 32;

void requireBindingsInRange (MyEffect& effect)
{
    for (int i = 0; i < effect.getParameterCount(); ++i)
    {
        const auto* b = effect.getMidiBinding (i);
        fuzzRequire (b != nullptr, "every parameter has a binding");
        fuzzRequire (b->kind >= MidiBinding::none && b->kind <= MidiBinding::programChange, "a binding's kind lies in 0..4");
        fuzzRequire (b->channel >= 1 && b->channel <= 16, "a binding's channel lies in 1..16");
        fuzzRequire (b->number >= 0 && b->number <= 127 && b->note >= 0 && b->note <= 127, "a binding's controller and note lie in 0..127");
    }
}

/** The bytes as a MIDI cable carries them: a data byte goes on with the last
    status byte. */
void addStream (juce::MidiBuffer& midi, const uint8_t* bytes, int size)
{
    uint8_t status = 0;

    for (int i = 0, position = 0; i < size; ++position)
    {
        int used = 0;
        const juce::MidiMessage message (bytes + i, size - i, used, status, 0.0, false);

        if (used <= 0)
        {
            ++i;
            continue;
        }

        if (message.getRawDataSize() > 0)
        {
            midi.addEvent (message, position);

            if (message.getRawData()[0] < 0xf0)
                status = message.getRawData()[0];
        }

        i += used;
    }
}

/** The bytes as a host hands its events on: a length of 1..3, then the bytes. */
void addRawEvents (juce::MidiBuffer& midi, const uint8_t* bytes, int size)
{
    for (int i = 0, position = 0; i < size; ++position)
    {
        const auto length = juce::jmin (bytes[i] % 3 + 1, size - i - 1);
        ++i;

        if (length > 0)
            midi.addEvent (bytes + i, length, position);

        i += juce::jmax (length, 0);
    }
}

class MidiTarget : public FuzzTarget
{
public:
    void writeSeeds (FuzzSeeds& seeds) override;

    void run (const uint8_t* data, size_t size) override
    {
        if (size < headerBytes)
            return;

        fuzzed.restore();
        auto& effect = fuzzed.get();
        const auto count = effect.getParameterCount();

        effect.setMidiLearnOn (data[0] % 2 == 1);
        const auto touched = data[1] % count;
        effect.setParameterFromEditor (touched, effect.getParameterValue (touched));

        size_t at = headerBytes;

        // As the binding window sets them: a note for the keyboard, a
        // controller number for a control change, 0 for the other kinds.
        for (int b = 0, bindings = data[2] % 9; b < bindings && at + bindingBytes <= size; ++b, at += bindingBytes)
        {
            const auto kind = data[at + 1] % 5, number = data[at + 3] % 128;
            *effect.getMidiBinding (data[at] % count) = { kind, data[at + 2] % 16 + 1, kind == MidiBinding::controlChange ? number : 0, kind == MidiBinding::keyboard ? number : 60, 0 };
        }

        while (at < size)
        {
            const auto head = data[at++];
            const auto length = (int) juce::jmin<size_t> ((size_t) (head >> 1) % maxBlockBytes + 1, size - at);

            midi.clear();

            if (head % 2 == 0)
                addStream (midi, data + at, length);
            else
                addRawEvents (midi, data + at, length);

            at += (size_t) length;

            fuzzed.playBlock (midi);
            fuzzed.requireValuesInRange();
            requireBindingsInRange (effect);
        }

        fuzzed.requireReadsBack();
    }

private:
    FuzzedEffect fuzzed { makeEffect, 2, 2 };
    juce::MidiBuffer midi;
};

void MidiTarget::writeSeeds (FuzzSeeds& seeds)
{
    auto& effect = fuzzed.get();
    int aSwitch = -1, aStepped = -1, aContinuous = -1;

    for (int i = MyEffect::interSpeedParameter; i < effect.getParameterCount(); ++i)
    {
        const auto steps = effect.isDiscreteParameter (i) ? effect.getNumStepsOfParameter (i) : 0;
        auto& found = steps == 2 ? aSwitch : steps > 2 ? aStepped
                                                       : aContinuous;

        if (found < 0)
            found = i;
    }

    struct Binding
    {
        int parameter, kind, channel, number;
    };

    auto add = [&seeds] (const juce::String& name, bool learn, int touched, std::initializer_list<Binding> bindings, std::initializer_list<std::vector<uint8_t>> blocks, bool raw = false)
    {
        std::vector<uint8_t> input { (uint8_t) (learn ? 1 : 0), (uint8_t) touched, (uint8_t) bindings.size() };

        for (const auto& b : bindings)
            input.insert (input.end(), { (uint8_t) b.parameter, (uint8_t) b.kind, (uint8_t) (b.channel - 1), (uint8_t) b.number });

        for (const auto& block : blocks)
        {
            input.push_back ((uint8_t) (((block.size() - 1) << 1) | (raw ? 1 : 0)));
            input.insert (input.end(), block.begin(), block.end());
        }

        seeds.add (name, input.data(), input.size());
    };

    add ("control-change", false, 0, { { aContinuous, MidiBinding::controlChange, 3, 74 } }, { { 0xb2, 74, 127 }, { 0xb2, 74, 64 }, { 0xb2, 74, 0 } });
    add ("running-status", false, 0, { { aContinuous, MidiBinding::controlChange, 1, 7 } }, { { 0xb0, 7, 10, 20, 7, 30, 7, 127 } });
    add ("note-toggles-a-switch", false, 0, { { aSwitch, MidiBinding::keyboard, 1, 60 } }, { { 0x90, 60, 100 }, { 0x90, 61, 100 }, { 0x90, 60, 0 }, { 0x90, 60, 1 } });
    add ("notes-step", false, 0, { { aStepped, MidiBinding::keyboard, 16, 48 } }, { { 0x9f, 47, 90, 48, 90, 55, 90, 56, 90 } });
    add ("program-recalls-a-preset", false, 0, { { MyEffect::presetParameter, MidiBinding::programChange, 1, 0 } }, { { 0xc0, 3 }, { 0xc0, 9 }, { 0xc0, 127 } });
    add ("pitch-wheel", false, 0, { { aContinuous, MidiBinding::pitchWheel, 5, 0 } }, { { 0xe4, 0, 64 }, { 0xe4, 127, 127 } });
    add ("learn", true, aContinuous, {}, { { 0xb1, 7, 64 }, { 0xb1, 7, 100 } });
    add ("system-between", false, 0, { { aContinuous, MidiBinding::controlChange, 1, 1 } }, { { 0xb0, 1, 5, 0xf8, 1, 6, 0xf0, 1, 2, 0xf7, 1, 7, 0xfe } });
    add ("raw-events", false, 0, { { aSwitch, MidiBinding::keyboard, 1, 60 } }, { { 2, 0x90, 60, 100, 0, 0xfe, 1, 0xc0, 5 } }, true);

    std::vector<uint8_t> everyByte;

    for (int b = 0; b < 256; ++b)
        everyByte.push_back ((uint8_t) b);

    for (int offset = 0; offset < 256; offset += maxBlockBytes)
        add ("every-byte-" + juce::String (offset / maxBlockBytes), true, aSwitch, { { aContinuous, MidiBinding::controlChange, 1, 1 }, { aStepped, MidiBinding::programChange, 1, 0 } }, { std::vector<uint8_t> (everyByte.begin() + offset, everyByte.begin() + offset + maxBlockBytes) }, offset % 64 == 0);
}
} // namespace

std::unique_ptr<FuzzTarget> makeFuzzTarget()
{
    return std::make_unique<MidiTarget>();
}
