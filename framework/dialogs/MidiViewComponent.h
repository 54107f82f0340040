#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MyEffect;

/** The content of the binding table window: one row per parameter with its
    name and its MIDI binding (channel, message kind, controller or note),
    edited through menus in the cells. Edits go straight into the effect's
    records; they raise no change message and leave learn mode alone.

    Message thread only.
*/
class MidiViewComponent : public juce::Component,
                          public juce::TableListBoxModel
{
public:
    enum Column
    {
        parameterColumn = 1,
        channelColumn,
        kindColumn,
        numberColumn
    };

    /** Menu item of the kind menu that removes the binding. */
    static constexpr int noControllerItem = 5;

    explicit MidiViewComponent (MyEffect& effect);
    ~MidiViewComponent() override;

    /** The text a cell shows; empty while the effect has no binding table. */
    juce::String getCellText (int row, int column);

    //==============================================================================
    int getNumRows() override { return rowCount; }
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool rowIsSelected) override;
    void cellClicked (int row, int column, const juce::MouseEvent& event) override;
    void resized() override;

    juce::TableListBox table { "midi table", this };

private:
    void applyChoice (int row, int column, int itemId);

    MyEffect& effect;
    const int rowCount;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiViewComponent)
};
