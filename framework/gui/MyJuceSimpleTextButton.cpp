#include "MyJuceSimpleTextButton.h"

MyJuceSimpleTextButton::MyJuceSimpleTextButton (const juce::String& componentName)
    : MyButtonBase<juce::Button> (componentName)
{
}

juce::Font MyJuceSimpleTextButton::getButtonFont()
{
    return buttonFontFor ((float) (textHeight > 0 ? textHeight - 1 : getHeight()));
}

void MyJuceSimpleTextButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto enabled = isEnabled();
    const auto on = isToggle ? getToggleState() : isDown();

    g.setColour (enabled ? (on ? onColour : offColour) : juce::Colour (WidgetColours::offFill));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);

    g.setColour (enabled ? getCurrentTextColour() : juce::Colour (WidgetColours::lightGrey).darker (0.25f));
    drawInsetButtonText (g, *this, getCurrentText(), getButtonFont(), textInset, textHeight);

    highlightColour.paintFrame (g, getLocalBounds());
}

void MyJuceSimpleTextButton::mouseUp (const juce::MouseEvent& e)
{
    if (fireMomentaryRelease (e))
        juce::Button::mouseUp (e);
}
