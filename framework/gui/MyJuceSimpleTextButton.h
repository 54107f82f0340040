#pragma once

#include "ButtonSupport.h"

/** A flat rounded button with a text, momentary or on/off, with separate
    texts, fills and text colours for the two states.

    A momentary button fires at every release, also when the pointer has
    left it; one triggered on mouse down therefore fires at the press and
    again at the release, and its listeners tell the two apart by the
    button's state during the call (down at the press, normal at the release).
*/
class MyJuceSimpleTextButton : public MyButtonBase<juce::Button>
{
public:
    explicit MyJuceSimpleTextButton (const juce::String& componentName);

    void setTextHeight (int height) { textHeight = height; }

    /** The shared font, of height min (0.8 × h, 15); h is textHeight − 1 when textHeight is set. */
    virtual juce::Font getButtonFont();

    float cornerSize = 2.0f;
    int textHeight = 0;
    juce::Colour offColour { WidgetColours::offFill };
    juce::Colour onColour { WidgetColours::onFill };
    int textInset = 2;

    //==============================================================================
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyJuceSimpleTextButton)
};
