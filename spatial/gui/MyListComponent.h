#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A list of the 32 named slots of a layout or trajectory store, light text
    on black, whose rows can be dragged onto other rows of the same list. A
    drop is told as an action message: "Drag " (move) or, with Shift held,
    "Copy " followed by the 0-based row dropped on; the receiver takes its
    own selected slot as the row dragged. Subclasses give the row texts and
    answer clicks through the four hooks.

    Only currentRow decides which row is highlighted: the list box's own
    selection, which the arrow keys move, is not looked at. Owners that
    select a row themselves write currentRow and select it in listBox.

    Message thread only.
*/
class MyListComponent : public juce::Component,
                        public juce::ListBoxModel,
                        public juce::DragAndDropContainer,
                        public juce::DragAndDropTarget,
                        public juce::ActionBroadcaster
{
public:
    explicit MyListComponent (const juce::String& name);
    ~MyListComponent() override;

    /** The text of a row; empty here. */
    virtual juce::String getItemText (int row);

    /** A disabled row is drawn with half-transparent text; every row is enabled here. */
    virtual bool isItemEnabled (int row);

    virtual void rowClicked (int row, const juce::MouseEvent& e);
    virtual void rowDoubleClicked (int row, const juce::MouseEvent& e);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& e) override;
    void selectedRowsChanged (int lastRowSelected) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe) override;

    bool isInterestedInDragSource (const SourceDetails& dragSourceDetails) override;
    void itemDropped (const SourceDetails& dragSourceDetails) override;

    //==============================================================================
    /** The list's look: a scroll bar 10 pixels wide. */
    class myLookAndFeelForList : public juce::LookAndFeel_V3
    {
    public:
        int getDefaultScrollbarWidth() override { return 10; }
    };

    static constexpr juce::uint32 highlightFill = 0xff808080;
    static constexpr juce::uint32 rowText = 0xffffd69c;
    static constexpr juce::uint32 disabledRowText = 0x88ffd69c;

    juce::ListBox listBox;
    myLookAndFeelForList listLookAndFeel;
    int rowCount = 32;
    int currentRow = -1;
    juce::Justification textJustification { juce::Justification::centred };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyListComponent)
};
