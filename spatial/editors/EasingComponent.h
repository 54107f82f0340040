#pragma once

#include <array>
#include <functional>
#include <memory>

#include "PanelDialog.h"

/*  The "Dynamics" chooser of the trajectory player's easing: a picture of
    the 40 easing curves, ten rows of four 30 × 30 cells (row r the curve
    type 0-9 at y = 42 r, column c the mode 0-3 at x = 50 c) with each row's
    name at its right, drawn by the program from the curves themselves. The
    cell under the mouse is the selection, marked red; the cell of the
    easing in use when the chooser opened is marked blue. Releasing the
    mouse closes the chooser: a choice when it was over a cell, none
    between cells; Escape closes it without one.

    The caller makes one, sets the easing in use, shows it, reads the
    selection when it closes with a choice, and deletes it.

    Message thread only.
*/
class EasingComponent : public juce::Component
{
public:
    static constexpr int numTypes = 10, numModes = 4;
    static constexpr int width = 233, height = 409;
    static constexpr int cellSize = 30, columnStep = 50, rowStep = 42;

    /** A cell: the curve type (row) and mode (column), −1 for none. */
    struct Choice
    {
        int type = -1, mode = -1;
    };

    EasingComponent();
    ~EasingComponent() override;

    /** Marks the cell of the easing in use; a type outside 0..9 or a mode
        outside 0..3 changes nothing. */
    void setCurrent (int type, int mode);

    Choice getCurrent() const noexcept { return current; }

    /** The cell under the mouse (at the release, once the chooser has closed). */
    Choice getSelection() const noexcept { return selected; }

    /** Shows the chooser in the modal "Dynamics" window, centred on the
        component, and returns at once; onClosed gets true when the mouse
        was released over a cell, while the chooser lives. */
    void showDialog (juce::Component* centreOn, std::function<void (bool chosen)> onClosed = {});

    juce::DialogWindow* getDialogWindow() const noexcept { return dialogWindow.get(); }

    /** The bounds of a cell. */
    static juce::Rectangle<int> cellBounds (int type, int mode) noexcept;

    /** The picture of the 40 curves, 233 × 409: white strokes on a dark
        ground with a fine grid, the rows named. */
    static juce::Image drawPicture();

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

private:
    std::unique_ptr<PanelDialog> dialogWindow;
    std::array<juce::Rectangle<int>, numTypes * numModes> cells;
    Choice selected, current;
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EasingComponent)
};
