#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The display switches of the plane views' menu: the speakers' gains or
    output levels behind them (one at a time), their infos, and a
    rectangular or a polar grid (one at a time). Not saved. Message thread. */
struct PlaneViewSwitches
{
    /** The menu's items; the last opens the view's editor. */
    enum Item
    {
        gainsItem = 1,
        levelsItem = 2,
        infosItem = 3,
        editorItem = 4,
        rectangularGridItem = 5,
        polarGridItem = 6
    };

    bool displayGains = false, displayLevels = true, displayInfos = false;
    bool rectangularGrid = false, polarGrid = false;

    /** Whether a picture of gains or levels is shown. */
    bool picturesShown() const noexcept { return displayGains || displayLevels; }

    /** The switches' items with their ticks, a separator, the grids, a
        separator and the editor's item with its text. */
    void addItemsTo (juce::PopupMenu& menu, const juce::String& editorItemText) const
    {
        menu.addItem (gainsItem, "Display Gains", true, displayGains);
        menu.addItem (levelsItem, "Display Levels", true, displayLevels);
        menu.addItem (infosItem, "Display Infos", true, displayInfos);
        menu.addSeparator();
        menu.addItem (rectangularGridItem, "Rectangulat Grid", true, rectangularGrid);
        menu.addItem (polarGridItem, "Polar Grid", true, polarGrid);
        menu.addSeparator();
        menu.addItem (editorItem, editorItemText);
    }

    /** A chosen switch item toggles it (turning its partner off as it
        turns on); false for any other item, which the view handles. */
    bool choose (int item) noexcept
    {
        switch (item)
        {
            case gainsItem:
                displayGains = ! displayGains;
                displayLevels = displayLevels && ! displayGains;
                return true;
            case levelsItem:
                displayLevels = ! displayLevels;
                displayGains = displayGains && ! displayLevels;
                return true;
            case infosItem:
                displayInfos = ! displayInfos;
                return true;
            case rectangularGridItem:
                polarGrid = false;
                rectangularGrid = ! rectangularGrid;
                return true;
            case polarGridItem:
                rectangularGrid = false;
                polarGrid = ! polarGrid;
                return true;
            default:
                return false;
        }
    }
};
