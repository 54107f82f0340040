/*
 * Draws the image, then the on/off text inset over it, then the highlight frame on top of both.
 */
#include "MyJuceTextButton.h"

MyJuceTextButton::MyJuceTextButton (const juce::String& componentName)
    : MyButtonBase<juce::ImageButton> (componentName, imageButtonHighlightPalette())
{
}

juce::Font MyJuceTextButton::getButtonFont()
{
    return buttonFontFor ((float) getHeight());
}

juce::Image MyJuceTextButton::getCurrentImage()
{
    if (! isToggle)
        return {};

    return getToggleState() ? getDownImage() : getNormalImage();
}

void MyJuceTextButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The caller's hover and press arguments are dropped; the toggle state is passed on as the
    // pressed one.
    juce::ImageButton::paintButton (g, false, getToggleState());

    g.setColour (getCurrentTextColour());
    drawInsetButtonText (g, *this, getCurrentText(), getButtonFont(), 2);

    highlightColour.paintFrame (g, getLocalBounds());
}
