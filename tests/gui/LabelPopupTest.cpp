/*
 * Tests the label and the popup by sending scripted mouse gestures and recording the change
 * messages that reach a listener. The label tests follow a gesture code that the owner reads
 * during each message, then toggling, the number filter of the editor and the reset of its look.
 * The popup tests cover the conversion between fractions and indices, the menu built on a click,
 * and a menu result that arrives after the popup is destroyed. A presenter object stands in for
 * the real menu, so a test chooses an item by its id, with 0 for a dismissal.
 */
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <new>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"

namespace
{
// A label in a window with a listener attached. The probe copies gestureCode while the change
// message is being handled, because the field holds just the latest code and the next gesture
// event overwrites it.
struct LabelFixture
{
    LabelFixture()
    {
        window.addAndMakeVisible (label);
        label.setBounds (20, 40, 60, 20);
        recorder.probe = [this]
        { codes.push_back (label.gestureCode); };
        label.addChangeListener (&recorder);
    }

    TestWindow window { 200, 120 };
    HeldKeys keys;
    ScriptedMouse mouse { window };
    MyJuceLabel label { "label", "0.50" };
    std::vector<float> codes;
    ChangeRecorder recorder;
};

// One row of the table: the gesture to play and the codes the owner must see, where 2 is a press,
// -2 a release, 1 a step up, -1 a step down and 0 a toggle.
struct LabelCase
{
    const char* name;
    bool toggleable;
    std::vector<Step> steps;
    std::vector<float> codes;
};
} // namespace

TEST (MyJuceLabel, GestureCodeTable)
{
    // A step needs more than 5 pixels of vertical travel, and one drag event gives at most one
    // step however far it goes. After a step the measuring point moves to the current position. In
    // the fourth row the press is at 10: 16 is 6 below and steps down, 19 is only 3 from 16 and
    // does nothing, 23 is 7 from 16 and steps down again, and 15 is 8 above 23 and steps up,
    // giving 2, -1, -1, 1, -2.
    const std::vector<LabelCase> cases {
        { "a click is a press and a release", false, { Step::clickAt (30, 10) }, { 2, -2 } },
        { "one drag event far above takes one step", false, { Step::pressAt (30, 10), Step::dragTo (30, -13), Step::releaseAt (30, -13) }, { 2, 1, -2 } },
        { "exactly the step distance takes no step", false, { Step::pressAt (30, 10), Step::dragTo (30, 5), Step::dragTo (30, 4), Step::releaseAt (30, 4) }, { 2, 1, -2 } },
        { "each step is measured from the last one", false, { Step::pressAt (30, 10), Step::dragTo (30, 16), Step::dragTo (30, 19), Step::dragTo (30, 23), Step::dragTo (30, 15), Step::releaseAt (30, 15) }, { 2, -1, -1, 1, -2 } },
        { "Shift-click on a label that cannot toggle is a press", false, { Step::hold (false, false, true), Step::clickAt (30, 10) }, { 2, -2 } },
        { "Shift-click on a toggleable label toggles and ignores drag and release", true, { Step::hold (false, false, true), Step::pressAt (30, 10), Step::dragTo (30, -20), Step::releaseAt (30, -20) }, { 0 } },
        { "a plain drag on a toggleable label still steps", true, { Step::pressAt (30, 10), Step::dragTo (30, 30), Step::releaseAt (30, 30) }, { 2, -1, -2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new fixture for each row, so codes starts empty and no toggle state or drag position
        // carries over.
        LabelFixture f;
        f.label.toggleable = c.toggleable;

        runSteps (f.mouse, f.keys, f.label, c.steps);

        EXPECT_EQ (f.codes, c.codes) << "every code reaches the owner, in order";
    }
}

// Shift stays held for both clicks, so the second undoes the first. While the label is on, a
// double click must not open the editor. The text colour is settled during painting, which is why
// each colour check has a paint before it.
TEST (MyJuceLabel, ShiftClickTogglesStateColourAndEditability)
{
    LabelFixture f;
    f.label.setToggleable (true);
    f.keys.hold (false, false, true);

    f.mouse.click (f.label, { 30, 10 });
    EXPECT_TRUE (f.label.getToggleState());
    EXPECT_FALSE (f.label.isEditableOnDoubleClick());
    paintToImage (f.label);
    EXPECT_EQ (f.label.findColour (juce::Label::textColourId).getARGB(), 0xff9dd1ffu) << "on at the next paint";

    f.mouse.click (f.label, { 30, 10 });
    EXPECT_FALSE (f.label.getToggleState());
    EXPECT_TRUE (f.label.isEditableOnDoubleClick());
    paintToImage (f.label);
    EXPECT_EQ (f.label.findColour (juce::Label::textColourId).getARGB(), 0xffffd79du);

    f.label.toggleable = false;
    f.label.setToggleState (true);
    paintToImage (f.label);
    EXPECT_EQ (f.label.findColour (juce::Label::textColourId).getARGB(), 0xffffd79du)
        << "a label that is on but cannot toggle keeps its colour";
}

TEST (MyJuceLabel, NumericEditorTakesOnlyNumberCharacters)
{
    LabelFixture f;
    f.label.setEditable (false, true, false);
    f.label.showEditor();
    auto* editor = f.label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);

    // The label's own text is cleared first, so what remains afterwards comes from the insertion
    // alone. insertTextAtCaret passes its text through the editor's input filter, as typing does,
    // and "ab-1.5cd" loses its letters.
    editor->setText ({}, false);
    editor->insertTextAtCaret ("ab-1.5cd");
    EXPECT_EQ (editor->getText(), "-1.5");
    EXPECT_EQ (editor->findColour (juce::CaretComponent::caretColourId).getARGB(), 0xff808080u);

    // Hiding the editor deletes it, so the old pointer is dead and must be fetched again after
    // showEditor. Passing true discards the typed text. The new value of numericOnly is tested on
    // a freshly opened editor.
    f.label.hideEditor (true);
    f.label.numericOnly = false;
    f.label.showEditor();
    editor = f.label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ({}, false);
    editor->insertTextAtCaret ("sync");
    EXPECT_EQ (editor->getText(), "sync");
    f.label.hideEditor (true);
}

TEST (MyJuceLabel, ResetLookAndTextIfChanged)
{
    MyJuceLabel label ("label", "1");
    label.setColour (juce::Label::backgroundColourId, juce::Colours::white);
    label.numericOnly = false;
    label.resetLook();
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (label.findColour (juce::TextEditor::backgroundColourId).getAlpha(), 0);
    EXPECT_EQ (label.getBorderSize().getLeft(), 1);
    EXPECT_EQ (label.getBorderSize().getRight(), 1);
    EXPECT_TRUE (label.numericOnly);

    struct TextListener : juce::Label::Listener
    {
        void labelTextChanged (juce::Label*) override { ++changes; }
        int changes = 0;
    } listener;

    // Synchronous notification calls the listener before setTextIfChanged returns, so no messages
    // need pumping. Setting "1" again is silent and "2" counts once.
    label.addListener (&listener);
    label.setTextIfChanged ("1", juce::sendNotificationSync);
    label.setTextIfChanged ("2", juce::sendNotificationSync);
    EXPECT_EQ (listener.changes, 1);
    // The listener is declared after the label and so is destroyed first; it is taken off the list
    // while it still exists.
    label.removeListener (&listener);
}

//==============================================================================
TEST (MyJucePopup, FractionsAndIndices)
{
    // The value goes in as a fraction, and valueBack is the fraction of the entry it landed on,
    // which may differ.
    struct Case
    {
        int entries;
        float value;
        int index;
        float valueBack;
    };

    // The index is the fraction times the entry count less one, rounded. With 4 entries, 0.5 gives
    // 1.5 and rounds to index 2, which reads back as 2/3. With 5 entries it gives exactly 2 and
    // reads back unchanged. One entry or none always gives index 0 and value 0.
    for (auto c : { Case { 5, 0.5f, 2, 0.5f }, Case { 4, 0.5f, 2, 2.0f / 3.0f }, Case { 4, 1.0f, 3, 1.0f }, Case { 1, 0.7f, 0, 0.0f }, Case { 0, 1.0f, 0, 0.0f } })
    {
        MyJucePopup popup ("popup", "");

        for (int i = 0; i < c.entries; ++i)
            popup.addItem ("entry " + juce::String (i));

        popup.setValue (c.value, false);
        EXPECT_EQ (popup.getSelectedIndex(), c.index) << c.entries << " entries";
        EXPECT_FLOAT_EQ (popup.getValue (false), c.valueBack) << "no division by zero below two entries";
        EXPECT_EQ (popup.getText(), popup.getSelectedText());
    }

    MyJucePopup popup ("popup", "first");
    popup.setItems ({ "a", "b", "c" });
    popup.setValue (7.0f, true);
    EXPECT_EQ (popup.getSelectedIndex(), 7) << "indices are not limited";
    EXPECT_TRUE (popup.getText().isEmpty());

    // A text without a match leaves the selection as it was, even when that index lies past the
    // last entry.
    popup.selectItemByText ("B");
    EXPECT_EQ (popup.getSelectedIndex(), 7) << "case matters";
    popup.selectItemByText ("b");
    EXPECT_EQ (popup.getSelectedIndex(), 1);
    EXPECT_EQ (popup.getText(), "b");
}

TEST (MyJucePopup, ClickShowsTheEntriesAndAChoiceSelects)
{
    TestWindow window { 200, 100 };
    ScriptedMouse mouse { window };
    RecordingMenuPresenter menus;
    MyJucePopup popup ("popup", "pick");
    window.addAndMakeVisible (popup);
    popup.setBounds (10, 10, 80, 18);
    ChangeRecorder recorder;
    popup.addChangeListener (&recorder);

    juce::Image icon (juce::Image::ARGB, 8, 8, true);
    popup.addItem ("one");
    popup.addItem ("");
    popup.addItemWithImage ("three", icon);
    popup.addItem ("four");
    // Three flags for four entries: the fourth counts as disabled. Index 9 belongs to no entry,
    // and setting it neither adds an item nor enables the fourth.
    popup.setItemsEnabled ({ true, true, false });
    popup.setItemEnabled (9, true);
    popup.setValue (3.0f, true);

    mouse.click (popup, { 20, 9 });
    ASSERT_TRUE (menus.isOpen());
    // Menu ids are the index plus one, because 0 is what a menu returns when it is dismissed.
    // Index 3 is therefore id 4.
    EXPECT_EQ (menus.lastOptions.getItemThatMustBeVisible(), 4);
    EXPECT_EQ (menus.lastOptions.getMaximumNumColumns(), 4);
    EXPECT_EQ (menus.lastOptions.getStandardItemHeight(), 16);

    const auto items = menus.items();
    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_TRUE (items[1].separator) << "an empty entry is a separator";
    EXPECT_EQ (items[2].id, 3) << "entries after it keep their numbers";
    EXPECT_FALSE (items[2].enabled);
    EXPECT_FALSE (items[3].enabled) << "beyond the flags given: disabled";
    EXPECT_TRUE (items[3].ticked);
    EXPECT_FALSE (items[0].ticked);

    menus.choose (0);
    pumpMessages (20);
    EXPECT_EQ (recorder.messages, 0) << "dismissing does nothing";
    EXPECT_EQ (popup.getSelectedIndex(), 3);

    mouse.click (popup, { 20, 9 });
    menus.choose (1);
    EXPECT_EQ (recorder.messages, 1) << "told at once: a refresh before a later message would show the old value, and send it";
    // Pumping afterwards shows that the choice is not announced a second time by a delayed
    // message.
    pumpMessages (20);
    EXPECT_EQ (recorder.messages, 1);
    EXPECT_EQ (popup.getSelectedIndex(), 0);
    EXPECT_EQ (popup.getText(), "one");

    // With showSelectedText off the selection still moves, here to index 3, but the text on the
    // popup stays at the earlier "one".
    popup.showSelectedText = false;
    mouse.click (popup, { 20, 9 });
    menus.choose (4);
    pumpMessages (20);
    EXPECT_EQ (popup.getSelectedIndex(), 3);
    EXPECT_EQ (popup.getText(), "one");

    // Three menus were shown by the three earlier clicks, and two choices sent messages. This
    // click adds a message but no menu.
    popup.setEnabled (false);
    mouse.click (popup, { 20, 9 });
    pumpMessages (20);
    EXPECT_EQ (menus.menusShown, 3) << "a disabled popup shows no menu";
    EXPECT_EQ (recorder.messages, 3) << "but still sends a change message";
}

TEST (MyJucePopup, MenuResultAfterThePopupIsGoneIsIgnored)
{
    RecordingMenuPresenter menus;
    TestWindow window { 200, 100 };
    ScriptedMouse mouse { window };

    // The popup lives in storage of the test's own: a late result that still
    // reached it would change these bytes (or crash on them).
    alignas (MyJucePopup) unsigned char storage[sizeof (MyJucePopup)];
    auto* popup = new (storage) MyJucePopup ("popup", "");
    window.addAndMakeVisible (*popup);
    popup->setBounds (10, 10, 80, 18);
    popup->setItems ({ "a", "b" });

    mouse.press (*popup, { 5, 5 });
    // The popup sits at 10, 10, so 15, 15 in the window is the same point as the press at 5, 5.
    mouse.release (window, { 15, 15 });
    ASSERT_TRUE (menus.isOpen());

    // The destructor is called by hand because the storage is not from the heap. It also takes the
    // popup off the window, which lives longer. The bytes are then filled with a known pattern, so
    // a later write that changes one shows up in the final check.
    popup->~MyJucePopup();
    std::memset (storage, 0x5a, sizeof (storage));
    menus.choose (2);

    EXPECT_FALSE (menus.isOpen());
    EXPECT_TRUE (std::all_of (std::begin (storage), std::end (storage), [] (unsigned char b)
                              { return b == 0x5a; }));
}
