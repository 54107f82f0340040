#pragma once

#include "ButtonSupport.h"

/** An image button that also writes an on/off text over its image (the
    player panel's transport buttons). The images are set with
    juce::ImageButton::setImages; its highlight colours are red, blue, green
    and yellow. */
class MyJuceTextButton : public MyButtonBase<juce::ImageButton>
{
public:
    explicit MyJuceTextButton (const juce::String& componentName);

    /** The shared font, of height min (0.8 × button height, 15). */
    virtual juce::Font getButtonFont();

    /** A toggle button's down image while on and normal image while off; no image for a momentary one. */
    virtual juce::Image getCurrentImage();

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyJuceTextButton)
};
