/*
 * Turns vertical pointer movement over eight slots into preset numbers and draws them. mouseDown
 * fixes the slot and a reference height, mouseDrag steps that slot's number against the reference
 * and tells the change listeners, and mouseUp lets go of the slot. Hit test and painting share
 * slotBounds, which stay empty until setBoundsAndLayout has run.
 */
#include "MyJuceSuperPreset.h"

#include "SharedFont.h"

MyJuceSuperPreset::MyJuceSuperPreset (const juce::String& componentName)
    : juce::Component (componentName)
{
    setTooltip ("presets selection for interpolation");
    setWantsKeyboardFocus (false);
}

void MyJuceSuperPreset::setBoundsAndLayout (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);
    const auto side = juce::jmax (height, 16);

    // Multiplying before dividing keeps rounding errors from adding up: at width 200 and height
    // 16, slot 3 starts at 3 * 184 / 7 = 78 and slot 7 at 184, so it ends exactly at 200.
    for (int k = 0; k < 8; ++k)
        slotBounds[k] = juce::Rectangle<int> (k * (width - side) / 7, 0, side, height).toFloat();
}

int MyJuceSuperPreset::getSlotPreset (int slot) const noexcept
{
    return juce::isPositiveAndBelow (slot, 8) ? slotPresets[slot] : -1;
}

void MyJuceSuperPreset::setSlotPreset (int slot, int preset)
{
    if (! juce::isPositiveAndBelow (slot, 8))
        return;

    slotPresets[slot] = (int16_t) preset;
    repaint();
}

void MyJuceSuperPreset::mouseDown (const juce::MouseEvent& e)
{
    lastDragY = e.y;
    pressedSlot = -1;

    // Slots may overlap: the last one drawn is the one under the pointer.
    for (int k = 0; k < 8; ++k)
        if (slotBounds[k].contains (e.position))
            pressedSlot = (int16_t) k;

    repaint();
}

void MyJuceSuperPreset::mouseDrag (const juce::MouseEvent& e)
{
    if (pressedSlot < 0)
        return;

    auto& preset = slotPresets[pressedSlot];

    // A step needs a move of at least 5 pixels, and one event makes one step however far it went:
    // pressed at 40, a move to 36 does nothing, 35 steps and becomes the new reference.
    if (e.y < lastDragY - 4)
    {
        if (preset < 15)
            ++preset;

        lastDragY = e.y;
    }
    else if (e.y > lastDragY + 4)
    {
        if (preset >= 0)
            --preset;

        if ((pressedSlot == 0 || pressedSlot == 7) && preset == -1)
            preset = 0;

        lastDragY = e.y;
    }

    sendChangeMessage();
    repaint();
}

void MyJuceSuperPreset::mouseUp (const juce::MouseEvent&)
{
    pressedSlot = -1;
    repaint();
}

void MyJuceSuperPreset::paint (juce::Graphics& g)
{
    g.setFont (SharedFont::makeFont (11.5f, false));

    for (int k = 0; k < 8; ++k)
    {
        const auto pressed = k == pressedSlot;
        const auto& slot = slotBounds[k];

        g.setColour (pressed ? pressedSlotColour : slotColour);
        g.fillRoundedRectangle (slot, 2.0f);

        g.setColour (juce::Colour (pressed ? 0xffffffff : 0xff000000));
        // The text counts from 1: preset 0 reads 1 and preset 15 reads 16.
        const auto text = slotPresets[k] < 0 ? juce::String ("off") : juce::String::formatted ("%2d", slotPresets[k] + 1);
        g.drawFittedText (text, (int) slot.getX(), (int) slot.getY() + 1, (int) slot.getWidth(), (int) slot.getHeight() - 2, juce::Justification::centred, 1);
    }
}
