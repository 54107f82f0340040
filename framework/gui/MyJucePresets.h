#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "WidgetColours.h"
#include "WidgetMenu.h"

class MyEffect;

/** The preset grid: 16 numbered cells (down the left column, then down the
    right one), a status line below and a glide progress bar between the
    columns.

    A click loads a preset, Ctrl-click stores into it, Alt-click and
    Shift-click give the effect's two other preset commands, and a click on
    the status line ends a running glide. The grid sends a change message
    and the owner reads lastCell and lastAction (0 load, 1 Ctrl, 2 Alt,
    3 Shift, 4 status line). A right click offers to copy the preset under
    the pointer to the clipboard or to paste a copied preset into it; that
    needs effect to be set.
*/
class MyJucePresets : public juce::Component,
                      public juce::SettableTooltipClient,
                      public juce::ChangeBroadcaster
{
public:
    explicit MyJucePresets (const juce::String& componentName);

    void setBoundsAndLayout (int x, int y, int width, int height);

    /** The effect's preset state words; repaints when any changed. */
    void setPresetStates (const int states[16]);

    /** Shows "Load n" for the value of the "Preset" parameter when show is set. */
    void showLoadedPreset (float value, bool show);

    void setInterpolationProgress (float progress);
    float getInterpolationProgress() const noexcept { return interpolationProgress; }

    void setHighlight (bool on, int index);
    void getHighlight (bool& on, int& index) const { highlightColour.get (on, index); }

    /** The fills of empty cells, stored cells and the hovered or pressed cell. */
    void setColours (juce::Colour empty, juce::Colour stored, juce::Colour hot);

    void setEffect (MyEffect* effectToUse) noexcept { effect = effectToUse; }

    /** The cell at a point of the widget, or -1. */
    int getCellAt (juce::Point<float> position) const;

    const juce::String& getStatusText() const noexcept { return statusText; }
    int getPresetState (int cell) const noexcept { return juce::isPositiveAndBelow (cell, 16) ? presetStates[cell] : 0; }
    bool isCellHot (int cell) const noexcept { return juce::isPositiveAndBelow (cell, 16) && cellHot[cell]; }
    int getCurrentCell() const noexcept { return currentCell; }
    juce::Rectangle<float> getCellBounds (int cell) const { return cellBounds[juce::jlimit (0, 15, cell)]; }
    juce::Rectangle<float> getStatusBounds() const noexcept { return statusBounds; }

    /** Whether a text has the shape of a preset's clipboard text: a word, a
        blank, a preset number, a blank, then bytes as pairs of hexadecimal
        digits separated by single blanks. */
    static bool isWellFormedPresetText (const juce::String& text);

    int lastCell = 0;
    int lastAction = -1;
    MyEffect* effect = nullptr;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

private:
    void makeCellCurrent (int cell);
    void showCopyPasteMenu (int preset);
    bool canPaste (const juce::String& text) const;
    void copyPreset (int preset);
    void pastePreset (int preset);

    juce::Rectangle<float> cellBounds[16];
    juce::Rectangle<float> statusBounds;
    int presetStates[16] = {};
    bool cellHot[16] = {};
    float interpolationProgress = 0.0f;
    float barX = 0.0f, barLength = 0.0f, barBottom = 0.0f;
    juce::String statusText { "     " };
    int currentCell = -1;
    int pendingAction = 0;
    bool menuShown = false;
    float rowHeight = 0.0f, columnWidth = 0.0f;
    juce::Colour emptyColour { WidgetColours::offFill };
    juce::Colour storedColour { WidgetColours::onFill };
    juce::Colour hotColour { WidgetColours::lightGrey };
    HighlightColour highlightColour;
    WidgetMenuLookAndFeel menuLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyJucePresets)
};
