// MIDI binding of MyEffect.

#include "../effect/MyEffect.h"

void MyEffect::resetMidiBindings()
{
    std::fill (midiBindings.begin(), midiBindings.end(), MidiBinding());
}

bool MyEffect::isMidiLearnOn() { return midiLearnOn; }

void MyEffect::setMidiLearnOn (bool on)
{
    midiLearnOn = on;
    midiLearnParameter = -1;
}

void MyEffect::clearLearnedMidiBinding() {}
void MyEffect::clearAllMidiBindings() {}
void MyEffect::setMidiBindings (const void*) {}
juce::String MyEffect::getMidiLearnParameterName() { return {}; }
juce::String MyEffect::getLastMidiMessageText() { return {}; }

MidiBinding* MyEffect::getMidiBinding (int index)
{
    if (index < 0 || index >= (int) midiBindings.size())
        return nullptr;

    return &midiBindings[(size_t) index];
}

void MyEffect::processMidiInput()
{
    midiScratch.clear();
    midiCollector.removeNextBlockOfMessages (midiScratch, 44100);
}

float MyEffect::midiValueToParameter (int, int value, int)
{
    return (float) value / 127.0f;
}
