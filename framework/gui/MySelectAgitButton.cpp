/*
 * Combines an on/off toggle with a generator choice and turns the pair into one selector value. A
 * left press goes through the normal button path, while a right press opens an asynchronous menu
 * whose result ends in chooseGenerator. setValue and getValue convert between that value and the
 * two states, and painting derives the fill from the chosen generator.
 */
#include "MySelectAgitButton.h"

#include <utility>

#include "../values/ValueHelpers.h"

MySelectAgitButton::MySelectAgitButton (const juce::String& componentName)
    : MyButtonBase<juce::Button> (componentName)
{
}

void MySelectAgitButton::setNumAgitations (int count)
{
    if (count >= 1 && count <= 4)
        numAgitations = count;
}

float MySelectAgitButton::getValue() const
{
    return agitationSelectorValue (getToggleState(), selectedAgitation - 1);
}

void MySelectAgitButton::setValue (float value)
{
    // No notification is sent, so a value set from outside does not come back as a click.
    setToggleState (isSwitchOn (value), juce::dontSendNotification);
    selectedAgitation = agitationSelectorGenerator (value) + 1;
    // The generator can change while the toggle state stays the same, so the repaint is requested
    // explicitly.
    repaint();
}

juce::Font MySelectAgitButton::getButtonFont()
{
    return buttonFontFor ((float) getHeight());
}

//==============================================================================
void MySelectAgitButton::mouseDown (const juce::MouseEvent& e)
{
    menuPress = e.mods.isRightButtonDown();

    if (menuPress)
    {
        // The base class never sees this press, so opening the menu cannot toggle the button.
        showGeneratorMenu();
        return;
    }

    juce::Button::mouseDown (e);
}

void MySelectAgitButton::mouseUp (const juce::MouseEvent& e)
{
    // The release of the press that opened the menu is not a click.
    if (std::exchange (menuPress, false))
        return;

    if (fireMomentaryRelease (e))
        juce::Button::mouseUp (e);
}

void MySelectAgitButton::showGeneratorMenu()
{
    juce::PopupMenu menu;

    for (int generator = 1; generator <= numAgitations; ++generator)
    {
        juce::PopupMenu::Item item ("Agitation " + juce::String (generator));
        // IDs start at 1 because JUCE reports a dismissed menu as 0.
        item.itemID = generator;
        item.isTicked = generator == selectedAgitation;

        if (! item.isTicked)
        {
            juce::Image swatch (juce::Image::ARGB, 20, 20, false);
            swatch.clear (swatch.getBounds(), WidgetColours::agitationColour (generator));
            auto icon = std::make_unique<juce::DrawableImage>();
            icon->setImage (swatch);
            item.image = std::move (icon);
        }

        menu.addItem (std::move (item));
    }

    menu.setLookAndFeel (&menuLookAndFeel);

    // The menu's result can arrive after the button has been deleted.
    juce::Component::SafePointer<MySelectAgitButton> safeThis (this);
    auto onResult = [safeThis] (int result)
    {
        if (safeThis != nullptr && result > 0)
            safeThis->chooseGenerator (result);
    };

    WidgetMenu::show (menu, WidgetMenu::optionsFor (*this, 1, 16), std::move (onResult));
}

void MySelectAgitButton::chooseGenerator (int generator)
{
    // Must precede getValue(), which encodes it. With parameter 5, switched on, choosing generator
    // 2 gives (7 − 1) ÷ 7 and sends "ChangeAgitation 5 0.857143".
    selectedAgitation = generator;

    // The new colour shows at the next paint, which the owner's refresh brings.
    if (parameterIndex >= 0)
        sendActionMessage ("ChangeAgitation " + juce::String (parameterIndex) + " " + juce::String (getValue(), 6));
}

void MySelectAgitButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (selectedAgitation >= 1 && selectedAgitation <= 4)
        onColour = WidgetColours::agitationColour (selectedAgitation);

    // Recomputed at each paint, so an offColour assigned from outside does not last.
    offColour = onColour.darker (0.8f);

    paintFlatButton (g, onColour, offColour, offColour.brighter (0.8f), cornerSize, getCurrentTextColour(), getButtonFont(), textInset);
}
