#pragma once

#include "ButtonSupport.h"
#include "WidgetMenu.h"

/** The agitation selector beside each agitated parameter. A left click
    switches the parameter's agitation on or off; a right click offers
    "Agitation 1" … "Agitation n" to choose the generator. The button is
    filled with the chosen generator's colour (darker while off), and a
    choice is reported with the action message "ChangeAgitation <index>
    <value>" when parameterIndex is set. Values are the selector encoding:
    (on ? 7 − k : k) ÷ 7 for generator k + 1.
*/
class MySelectAgitButton : public MyButtonBase<juce::Button>,
                           public juce::ActionBroadcaster
{
public:
    explicit MySelectAgitButton (const juce::String& componentName);

    /** Offers 1 … 4 generators in the menu; other counts are ignored. */
    void setNumAgitations (int count);

    /** The selector value of the toggle state and the chosen generator. */
    float getValue() const;

    /** Takes the on state and the generator from a selector value, without notification. */
    void setValue (float value);

    void setCornerSize (float size) { cornerSize = size; }
    void setParameterIndex (int index) { parameterIndex = index; }

    /** The shared font, of height min (0.8 × button height, 15). */
    virtual juce::Font getButtonFont();

    int numAgitations = 4;
    float cornerSize = 2.0f;
    juce::Colour offColour { WidgetColours::offFill };
    juce::Colour onColour { WidgetColours::onFill };
    int textInset = 2;
    int selectedAgitation = 1;

    /** The parameter this selector belongs to; -1 sends no message. */
    int parameterIndex = -1;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void showGeneratorMenu();
    void chooseGenerator (int generator);

    WidgetMenuLookAndFeel menuLookAndFeel;
    bool menuPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MySelectAgitButton)
};
