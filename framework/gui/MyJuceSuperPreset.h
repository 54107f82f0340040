#pragma once

#include <cstdint>
#include <juce_gui_basics/juce_gui_basics.h>

/** The row of the 8 super-preset slots: each shows the preset it holds (or
    "off"), and a vertical drag on a slot steps its preset (up raises it to
    at most preset 15; down lowers it to "off", except for the first and the
    last slot, which stop at preset 0). Every drag event sends a change
    message; the owner reads all slots with getSlotPreset.
*/
class MyJuceSuperPreset : public juce::Component,
                          public juce::SettableTooltipClient,
                          public juce::ChangeBroadcaster
{
public:
    explicit MyJuceSuperPreset (const juce::String& componentName);

    /** Sets the bounds and spreads the slots evenly from the left to the right edge. */
    void setBoundsAndLayout (int x, int y, int width, int height);

    /** The preset of a slot: -1 for off (and for a slot number outside 0 … 7), else 0 … 15. */
    int getSlotPreset (int slot) const noexcept;

    /** Stores a slot's preset and repaints. */
    void setSlotPreset (int slot, int preset);

    int getPressedSlot() const noexcept { return pressedSlot; }
    juce::Rectangle<float> getSlotBounds (int slot) const { return slotBounds[juce::jlimit (0, 7, slot)]; }

    juce::Colour slotColour { 0xff808080 };
    juce::Colour pressedSlotColour { 0xff555555 };

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

private:
    juce::Rectangle<float> slotBounds[8];
    int16_t slotPresets[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    int16_t pressedSlot = -1;
    int lastDragY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyJuceSuperPreset)
};
