#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the widgets' popup menus: black ground, value-text colour and
    a dark red highlighted item, unless a widget gives its own colours. */
class WidgetMenuLookAndFeel : public juce::LookAndFeel_V2
{
public:
    WidgetMenuLookAndFeel();

    void setMenuColours (juce::Colour background, juce::Colour text);
};

/** Shows the widgets' popup menus without a modal loop. The result arrives
    later on the message thread: the chosen item's identifier, or 0 when the
    menu was dismissed. Tests install a presenter of their own to look at the
    menu and choose an item without a window.
*/
class WidgetMenu
{
public:
    using ResultCallback = std::function<void (int)>;

    /** Something that shows a menu and calls back with the result. */
    class Presenter
    {
    public:
        virtual ~Presenter() = default;
        virtual void show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, ResultCallback onResult) = 0;
    };

    /** Options of a widget's menu: at the pointer, attached to the widget
        (so that it closes when the widget goes), at most 4 columns. */
    static juce::PopupMenu::Options optionsFor (juce::Component& widget, int itemToShow, int itemHeight);

    /** Shows the menu through the presenter in force. */
    static void show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, ResultCallback onResult);

    /** Installs a presenter for tests; nullptr restores JUCE's menus. */
    static void setPresenter (Presenter* replacement);
};
