/*
 * Draws a flat text button in its state's colours and passes each mouse release to
 * fireMomentaryRelease, whose result decides whether juce::Button handles it too.
 */
#include "MyJuceSimpleTextButton.h"

MyJuceSimpleTextButton::MyJuceSimpleTextButton (const juce::String& componentName)
    : MyButtonBase<juce::Button> (componentName)
{
}

juce::Font MyJuceSimpleTextButton::getButtonFont()
{
    // A textHeight of 16 gives a font for height 15; 0 uses the full button height.
    return buttonFontFor ((float) (textHeight > 0 ? textHeight - 1 : getHeight()));
}

void MyJuceSimpleTextButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto textColour = isEnabled() ? getCurrentTextColour() : juce::Colour (WidgetColours::lightGrey).darker (0.25f);
    paintFlatButton (g, onColour, offColour, juce::Colour (WidgetColours::offFill), cornerSize, textColour, getButtonFont(), textInset, textHeight);
}

void MyJuceSimpleTextButton::mouseUp (const juce::MouseEvent& e)
{
    if (fireMomentaryRelease (e))
        juce::Button::mouseUp (e);
}
