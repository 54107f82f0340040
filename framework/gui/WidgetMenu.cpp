/*
 * Gives popup menus their colours and options, and sends each one either to JUCE or to an
 * installed presenter. A single pointer, shared by every caller, makes that choice at the moment
 * of showing.
 */
#include "WidgetMenu.h"

#include "WidgetColours.h"

WidgetMenuLookAndFeel::WidgetMenuLookAndFeel()
{
    setMenuColours (juce::Colour (WidgetColours::menuBackground), juce::Colour (WidgetColours::menuText));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (WidgetColours::menuHighlight));
}

void WidgetMenuLookAndFeel::setMenuColours (juce::Colour background, juce::Colour text)
{
    // The highlighted item's background is not touched here, so it keeps the dark red from the
    // constructor.
    setColour (juce::PopupMenu::backgroundColourId, background);
    setColour (juce::PopupMenu::textColourId, text);
}

namespace
{
// Not owned: an installed presenter must stay alive until it is replaced or set back to nullptr.
WidgetMenu::Presenter* presenterOverride = nullptr;
}

juce::PopupMenu::Options WidgetMenu::optionsFor (juce::Component& widget, int itemToShow, int itemHeight)
{
    return juce::PopupMenu::Options()
        .withTargetComponent (widget)
        .withMousePosition()
        .withItemThatMustBeVisible (itemToShow)
        .withMaximumNumColumns (4)
        .withStandardItemHeight (itemHeight);
}

void WidgetMenu::show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, ResultCallback onResult)
{
    if (presenterOverride != nullptr)
    {
        presenterOverride->show (menu, options, std::move (onResult));
        return;
    }

    // The menu arrives const but showMenuAsync is not a const method, so it is called on a
    // temporary copy.
    juce::PopupMenu (menu).showMenuAsync (options, std::move (onResult));
}

void WidgetMenu::setPresenter (Presenter* replacement)
{
    presenterOverride = replacement;
}
