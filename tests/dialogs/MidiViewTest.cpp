/*
 * Tests the binding table window by opening it from the binding panel with scripted mouse events.
 * Each test builds an OpenTable, whose constructor leaves the window open and modal, then seeds
 * binding records in the effect and clicks cells. A clicked cell may open a popup menu, which the
 * fixture's menus object captures and answers by item id. Results are read back both from the cell
 * text and from the effect's records, the state that table and tests share. Closing takes effect
 * through the message loop, so tests pump messages before checking that the window has gone.
 */
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/MidiView.h"
#include "dialogs/MidiViewComponent.h"

namespace
{
using Column = MidiViewComponent::Column;

/** The binding table window opened from the panel's View button. */
struct OpenTable : PanelFixture<MidiBindComponent>
{
    // Press and release are sent separately with messages pumped between them, and the view is
    // fetched last, after the whole click has been handled.
    OpenTable()
    {
        panel.setVisible (true);
        mouse.press (panel.viewButton, { 5, 5 });
        pumpMessages (20);
        mouse.release (panel.viewButton, { 5, 5 });
        view = panel.getOpenView();
    }

    // Dereferences view, so it must not be called once the window has closed.
    MidiViewComponent& table() const { return view->getTableComponent(); }

    juce::String text (int row, int column) const { return table().getCellText (row, column); }

    /** Clicks a cell of the table as the user does. */
    void clickCell (int row, int column)
    {
        auto& list = table().table;
        ScriptedMouse viewMouse (*view);
        // getCellPosition takes the column before the row, the reverse of clickCell's own order.
        // The true asks for a position relative to the table component, which is what the click on
        // list needs.
        viewMouse.click (list, list.getCellPosition (column, row, true).getCentre().toFloat());
        pumpMessages (20);
    }

    // Overwrites the whole record without going through the table. The first four values are kind,
    // channel, number and note, so { controlChange, 3, 74, 60, 0 } is controller 74 on channel 3.
    void bind (int row, MidiBinding binding) { *effect.getMidiBinding (row) = binding; }

    // Turns null when the window is deleted, which is how the tests detect that it has closed.
    juce::Component::SafePointer<MidiView> view;
};

// Parameter indexes double as table rows here: the same value goes to clickCell and to
// getMidiBinding.
constexpr int mix = TestEffect::mixIndex, gain = TestEffect::gainIndex, timeRow = TestEffect::timeIndex;
} // namespace

//==============================================================================
TEST (MidiView, ViewHidesThePanelEndsLearningAndOpensTheModalTable)
{
    OpenTable f;
    ASSERT_NE (f.view, nullptr);
    EXPECT_FALSE (f.panel.isVisible());
    EXPECT_FALSE (f.effect.isMidiLearnOn());

    EXPECT_EQ (f.view->getName(), "MIDI Binding");
    EXPECT_TRUE (f.view->isOnDesktop());
    EXPECT_TRUE (f.view->isCurrentlyModal());
    EXPECT_TRUE (f.view->isAlwaysOnTop());
    EXPECT_TRUE (f.view->isResizable());
    EXPECT_EQ (f.view->getWidth(), 418);
    EXPECT_EQ (f.view->getHeight(), 600);
    EXPECT_EQ (f.table().getNumRows(), TestEffect::numParameters);
    EXPECT_EQ (f.table().table.getBounds(), f.table().getLocalBounds().reduced (8));

    const auto& header = f.table().table.getHeader();
    ASSERT_EQ (header.getNumColumns (true), 4);
    const juce::StringArray titles { "Parameter", "Channel", "Controler", "Parameter" };
    const int widths[] = { 150, 60, 100, 70 };

    for (int c = 0; c < 4; ++c)
    {
        // Header column ids start at 1 because JUCE reserves 0, while the two arrays start at 0.
        EXPECT_EQ (header.getColumnName (c + 1), titles[c]);
        EXPECT_EQ (header.getColumnWidth (c + 1), widths[c]);
    }

    // The window's close button ends it, and the window goes.
    f.view->getPeer()->handleUserClosingWindow();
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return f.view == nullptr; },
                                    1000));
    EXPECT_EQ (f.panel.getOpenView(), nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (MidiView, CellsShowEachParametersBinding)
{
    OpenTable f;
    f.bind (mix, { MidiBinding::controlChange, 3, 74, 60, 0 });
    f.bind (gain, { MidiBinding::keyboard, 1, 0, 64, 0 });
    // The stored number 7 must not appear: the last column depends on the kind, and a pitch wheel
    // binding shows "-".
    f.bind (timeRow, { MidiBinding::pitchWheel, 16, 7, 60, 0 });

    struct Case
    {
        int row;
        const char* columns[4];
    };

    const Case cases[] = {
        { mix, { "Mix", "3", "Control Change", "74" } },
        { gain, { "Gain", "1", "Keyboard", "64" } },
        { timeRow, { "Time", "16", "Pitch Wheel", "-" } },
        { TestEffect::switchIndex, { "Switch", "-", "-", "-" } },
    };

    for (const auto& c : cases)
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ (f.text (c.row, column), c.columns[column - 1]) << "row " << c.row << ", column " << column;

    // Without a binding table the cells are empty and a click opens nothing.
    f.effect.midiBindings.clear();
    EXPECT_EQ (f.text (mix, Column::parameterColumn), "");
    f.clickCell (mix, Column::channelColumn);
    EXPECT_EQ (f.menus.menusShown, 0);
}

TEST (MidiView, MenusEditChannelKindAndNumber)
{
    OpenTable f;
    f.bind (mix, { MidiBinding::controlChange, 3, 7, 60, 0 });
    f.bind (gain, { MidiBinding::keyboard, 1, 0, 64, 0 });

    // Channel: 1 to 16, the current one ticked and shown.
    f.clickCell (mix, Column::channelColumn);
    ASSERT_TRUE (f.menus.isOpen());
    ASSERT_EQ (f.menus.items().size(), 16u);
    EXPECT_EQ (f.menus.items()[0].text, "1");
    // Items are in channel order and their ids equal the channel, so channel 3 is item 2 with id
    // 3.
    EXPECT_TRUE (f.menus.items()[2].ticked);
    EXPECT_EQ (f.menus.lastOptions.getItemThatMustBeVisible(), 3);
    f.menus.choose (12);
    EXPECT_EQ (f.effect.getMidiBinding (mix)->channel, 12);
    EXPECT_EQ (f.text (mix, Column::channelColumn), "12");

    // Number: the controller of a control change, the note of a keyboard binding.
    f.clickCell (mix, Column::numberColumn);
    ASSERT_EQ (f.menus.items().size(), 128u);
    EXPECT_EQ (f.menus.items()[127].text, "127");
    EXPECT_TRUE (f.menus.items()[7].ticked);
    // Ids here are the value plus one, since a menu result of 0 means dismissed. Number 7
    // therefore has id 8, and choosing id 75 below stores 74.
    EXPECT_EQ (f.menus.lastOptions.getItemThatMustBeVisible(), 8);
    f.menus.choose (75);
    EXPECT_EQ (f.effect.getMidiBinding (mix)->number, 74);

    f.clickCell (gain, Column::numberColumn);
    EXPECT_TRUE (f.menus.items()[64].ticked);
    f.menus.choose (49);
    EXPECT_EQ (f.effect.getMidiBinding (gain)->note, 48);
    // The keyboard binding's choice went into note, 49 - 1 = 48, and must leave number untouched.
    EXPECT_EQ (f.effect.getMidiBinding (gain)->number, 0);

    // Kind: "No Controler" first, the current kind ticked.
    f.clickCell (mix, Column::kindColumn);
    std::vector<std::pair<juce::String, int>> kinds;

    for (const auto& item : f.menus.items())
        kinds.emplace_back (item.text, item.id);

    // "No Controler" comes first but has id 5, because 0 is already the result of a dismissed
    // menu.
    const std::vector<std::pair<juce::String, int>> expected { { "No Controler", 5 }, { "Control Change", 1 }, { "Keyboard", 2 }, { "Pitch Wheel", 3 }, { "Program Change", 4 } };
    EXPECT_EQ (kinds, expected);
    EXPECT_TRUE (f.menus.items()[1].ticked);

    // A kind without a number: the column shows "-" and offers no menu.
    f.menus.choose (MidiBinding::pitchWheel);
    EXPECT_EQ (f.text (mix, Column::kindColumn), "Pitch Wheel");
    EXPECT_EQ (f.text (mix, Column::numberColumn), "-");
    // menusShown keeps counting through the test, so the check compares it with the count just
    // before the click.
    const auto shown = f.menus.menusShown;
    f.clickCell (mix, Column::numberColumn);
    EXPECT_EQ (f.menus.menusShown, shown);

    // "No Controler" unbinds; the other fields stay.
    f.clickCell (gain, Column::kindColumn);
    f.menus.choose (MidiViewComponent::noControllerItem);
    EXPECT_EQ (f.text (gain, Column::channelColumn), "-");
    EXPECT_EQ (f.text (gain, Column::kindColumn), "-");
    EXPECT_EQ (f.text (gain, Column::numberColumn), "-");
    EXPECT_EQ (f.effect.getMidiBinding (gain)->note, 48);

    // Dismissing a menu changes nothing; the parameter column has none.
    f.clickCell (mix, Column::channelColumn);
    f.menus.choose (0);
    EXPECT_EQ (f.effect.getMidiBinding (mix)->channel, 12);
    const auto before = f.menus.menusShown;
    f.clickCell (mix, Column::parameterColumn);
    EXPECT_EQ (f.menus.menusShown, before);
    EXPECT_FALSE (f.effect.isMidiLearnOn()) << "edits leave learn mode alone";
}

TEST (MidiView, AKindChosenInTheTableRespondsToItsMessages)
{
    // Such messages carry number 0: a binding chosen in the table must too.
    OpenTable f;
    f.clickCell (mix, Column::kindColumn);
    f.menus.choose (MidiBinding::pitchWheel);
    ASSERT_EQ (f.effect.getMidiBinding (mix)->kind, MidiBinding::pitchWheel);
    // Number 0 matters because the incoming pitch wheel message is matched with 0; a leftover 1
    // would keep the binding from responding.
    EXPECT_EQ (f.effect.getMidiBinding (mix)->number, 0) << "the number of a reset record is 1";

    // 16383 is the top of the 14-bit pitch wheel range, so the parameter must land on exactly 1.0.
    // The pushed message is applied by processMidiInput on the next line.
    f.effect.midiInput.push (juce::MidiMessage::pitchWheel (1, 16383));
    f.effect.processMidiInput();
    EXPECT_EQ (f.effect.getParameterValue (mix), 1.0f);
}

TEST (MidiView, AMenuAnsweredAfterTheWindowClosedDoesNothing)
{
    OpenTable f;
    f.bind (mix, { MidiBinding::controlChange, 3, 7, 60, 0 });
    f.clickCell (mix, Column::channelColumn);
    ASSERT_TRUE (f.menus.isOpen());

    f.view->getPeer()->handleUserClosingWindow();
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return f.view == nullptr; },
                                    1000));
    // The menu outlives the window that opened it. Its late answer must neither touch the deleted
    // table nor write 9 over channel 3.
    f.menus.choose (9);
    EXPECT_EQ (f.effect.getMidiBinding (mix)->channel, 3);
}
