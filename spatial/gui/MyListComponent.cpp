/*
 * Shows rowCount rows through a juce::ListBox, for which the component is its own model, drag
 * container and drop target. A click stores its row in currentRow before the subclass hook runs,
 * and painting compares each row with it. A drag that ends on a row is broadcast as text, leaving
 * the reordering to a listener.
 */
#include "MyListComponent.h"

#include "gui/SharedFont.h"
#include "platform/KeyState.h"

MyListComponent::MyListComponent (const juce::String& name)
    : listBox (name, this)
{
    addAndMakeVisible (listBox);
    listBox.setColour (juce::ListBox::outlineColourId, juce::Colour (0xff808080));
    listBox.setOutlineThickness (1);
    listBox.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff555555));
    listBox.setRowHeight (14);
    listBox.setLookAndFeel (&listLookAndFeel);
}

MyListComponent::~MyListComponent()
{
    // listLookAndFeel is declared after listBox and so is destroyed before it; the list box must
    // let go of the look first.
    listBox.setLookAndFeel (nullptr);
}

juce::String MyListComponent::getItemText (int) { return {}; }
bool MyListComponent::isItemEnabled (int) { return true; }
void MyListComponent::rowClicked (int, const juce::MouseEvent&) {}
void MyListComponent::rowDoubleClicked (int, const juce::MouseEvent&) {}

void MyListComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void MyListComponent::resized()
{
    listBox.setBoundsInset (juce::BorderSize<int> (0));
}

int MyListComponent::getNumRows()
{
    return rowCount;
}

void MyListComponent::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    g.fillAll (juce::Colour (row == currentRow ? highlightFill : 0xff000000));
    g.setFont (SharedFont::makeFont (11.5f, true));
    g.setColour (juce::Colour (isItemEnabled (row) ? rowText : disabledRowText));
    g.drawText (getItemText (row), 2, 0, width - 4, height, textJustification, true);
}

void MyListComponent::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    currentRow = row;
    rowClicked (row, e);
}

void MyListComponent::listBoxItemDoubleClicked (int row, const juce::MouseEvent& e)
{
    currentRow = row;
    rowDoubleClicked (row, e);
}

void MyListComponent::selectedRowsChanged (int) {}

juce::var MyListComponent::getDragSourceDescription (const juce::SparseSet<int>&)
{
    // Never empty, so that a drag starts from any row; the drop side does not read it.
    return juce::String (currentRow);
}

bool MyListComponent::isInterestedInDragSource (const SourceDetails& details)
{
    // Rows of another list are refused, since the message carries only the target row and could
    // not tell where the drag came from.
    return details.sourceComponent.get() == &listBox;
}

void MyListComponent::itemDropped (const SourceDetails& details)
{
    // The list box lies at (0, 0), so the drop position is also its own.
    const auto row = listBox.getRowContainingPosition (details.localPosition.x, details.localPosition.y);

    // Below the last row the list box gives −1 and the drop is ignored; without scrolling, at 14
    // pixels a row, y = 30 lies in row 2.
    if (row < 0)
        return;

    sendActionMessage ((KeyState::current().isShiftDown() ? "Copy " : "Drag ") + juce::String (row));
}
