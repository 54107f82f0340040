// Presets and the super-preset of MyEffect.

#include "../effect/MyEffect.h"

void MyEffect::setSuperPresetSlot (int slot, int preset)
{
    if (slot >= 0 && slot < 8)
        superPresetSlots[slot] = preset;
}

int MyEffect::getSuperPresetSlot (int slot)
{
    return slot >= 0 && slot < 8 ? superPresetSlots[slot] : -1;
}

void MyEffect::getSuperSliderText (float, char* text, size_t textSize)
{
    if (textSize > 0)
        text[0] = 0;
}

juce::String MyEffect::presetToText (int) { return {}; }
bool MyEffect::isPresetText (const juce::String&) { return false; }
juce::String MyEffect::presetTextTitle (const juce::String&) { return {}; }
void MyEffect::pastePresetFromText (int, const juce::String&) {}
