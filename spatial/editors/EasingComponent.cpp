/*
 * Draws the easing curves into an image once, at construction, and afterwards paints that image
 * with translucent marks over the chosen cells. cellBounds places the thumbnails, the hit areas
 * and the marks alike, so a change there moves all three together. Mouse moves and drags keep the
 * selection up to date; the release ends the modal window with 1 or 0 and leaves the selection for
 * the caller to read.
 */
#include "EasingComponent.h"

#include "gui/SharedFont.h"
#include "trajectories/EasingCurve.h"

namespace
{
// Indexed by curve type, so the order must follow the type numbers that EasingCurve::evaluate
// takes, or a row would carry the wrong name.
const char* const rowNames[EasingComponent::numTypes] = { "Linear", "Power 2", "Power 3", "Power 4", "Power 5", "Exp", "Circle", "Sine", "Elastic", "Bounce" };

/** One thumbnail: the curve of a type in a mode over t in 0..1, the value
    rising upwards, inside a margin of the cell. */
void drawThumbnail (juce::Graphics& g, juce::Rectangle<int> cell, int type, int mode)
{
    g.setColour (juce::Colour (0xff101418));
    g.fillRect (cell);

    g.setColour (juce::Colour (0xff34393f));

    for (int k = 1; k < 3; ++k)
    {
        g.drawVerticalLine (cell.getX() + k * cell.getWidth() / 3, (float) cell.getY(), (float) cell.getBottom());
        g.drawHorizontalLine (cell.getY() + k * cell.getHeight() / 3, (float) cell.getX(), (float) cell.getRight());
    }

    const auto area = cell.toFloat().reduced (3.0f);
    juce::Path path;
    constexpr int steps = 90;

    for (int i = 0; i <= steps; ++i)
    {
        const auto t = (float) i / (float) steps;
        // The value is subtracted from the bottom because y grows downwards. In a cell at 0, 0 the
        // area runs from 3 to 27, so t = 0.5 falls at x = 15.
        const juce::Point<float> p (area.getX() + t * area.getWidth(), area.getBottom() - EasingCurve::evaluate (type, mode, t) * area.getHeight());

        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }

    // A curve that leaves 0..1 would run past the margin; the clip keeps it out of neighbouring
    // cells and ends with the function.
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (cell);
    g.setColour (juce::Colours::white);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}
} // namespace

EasingComponent::EasingComponent()
    : picture (drawPicture())
{
    setName ("EasingComponent");
    setSize (width, height);

    for (int r = 0; r < numTypes; ++r)
        for (int c = 0; c < numModes; ++c)
            cells[(size_t) (r * numModes + c)] = cellBounds (r, c);
}

EasingComponent::~EasingComponent()
{
    // The window shows this component, so it goes first, while the picture and the cells still
    // exist.
    dialogWindow.reset();
}

juce::Rectangle<int> EasingComponent::cellBounds (int type, int mode) noexcept
{
    return { columnStep * mode, rowStep * type, cellSize, cellSize };
}

juce::Image EasingComponent::drawPicture()
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff24282c));
    g.setFont (SharedFont::makeFont (11.0f, false));

    for (int r = 0; r < numTypes; ++r)
    {
        for (int c = 0; c < numModes; ++c)
            drawThumbnail (g, cellBounds (r, c), r, c);

        g.setColour (juce::Colour (0xffd3d3d3));
        // The last column ends at 180 and the names start at 185, which leaves them 48 pixels of
        // the width of 233.
        g.drawText (rowNames[r], columnStep * numModes - 15, rowStep * r, width - (columnStep * numModes - 15), cellSize, juce::Justification::centredLeft, false);
    }

    return image;
}

void EasingComponent::setCurrent (int type, int mode)
{
    if (type < 0 || type >= numTypes || mode < 0 || mode >= numModes)
        return;

    current = { type, mode };
    repaint();
}

void EasingComponent::showDialog (juce::Component* centreOn, std::function<void (bool)> onClosed)
{
    // Without this, the assignment below would build the new window while the old one still held
    // this component.
    dialogWindow.reset();
    dialogWindow = PanelDialog::forPanel ("Dynamics", *this, centreOn);
    dialogWindow->keepAboveHostWindows();
    dialogWindow->runModalFor (*this, std::move (onClosed));
}

//==============================================================================
void EasingComponent::mouseMove (const juce::MouseEvent& e)
{
    // Cleared first, so that a position between cells leaves −1 and the release there counts as no
    // choice.
    selected = {};
    const auto at = e.getPosition();

    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].contains (at))
            selected = { (int) i / numModes, (int) i % numModes };

    repaint();
}

void EasingComponent::mouseDrag (const juce::MouseEvent& e)
{
    // JUCE sends drags instead of moves while a button is down; without this the selection would
    // stay at the cell where the button was pressed.
    mouseMove (e);
}

void EasingComponent::mouseUp (const juce::MouseEvent&)
{
    if (dialogWindow != nullptr)
        dialogWindow->exitModalState (selected.type >= 0 ? 1 : 0);
}

void EasingComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    g.drawImageWithin (picture, 0, 0, width, height, juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize);

    if (current.type >= 0)
    {
        g.setColour (juce::Colours::blue.withAlpha (0.4f));
        g.fillRect (cellBounds (current.type, current.mode));
    }

    // Painted after the blue mark, so both colours show, blended, when the mouse is over the cell
    // in use.
    if (selected.type >= 0)
    {
        g.setColour (juce::Colours::red.withAlpha (0.4f));
        g.fillRect (cellBounds (selected.type, selected.mode));
    }
}
