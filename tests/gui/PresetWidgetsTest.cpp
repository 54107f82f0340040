/*
 * Drives the preset grid and the row of preset slots with scripted mouse events and checks what
 * each gesture leaves behind. A gesture reaches the owner as a change message, after which
 * lastCell and lastAction, or the slot's preset, tell what happened, so the tests pump the message
 * loop before they count messages. Copy and paste run through a menu presenter that records the
 * items and lets a test change the clipboard while the menu is open. Cells and presets count from
 * 0 in the code and from 1 in the texts shown.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "TestEffect.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSuperPreset.h"

namespace
{
// A 160 × 180 grid: rows of 20 pixels, cells 76 × 18, the status line at y 161.
struct GridFixture
{
    // The grid sits at (10, 10) in the window, but the scripts give mouse positions relative to
    // the grid, so (0, 0) is its own corner.
    GridFixture()
    {
        window.addAndMakeVisible (grid);
        grid.setBoundsAndLayout (10, 10, 160, 180);
        grid.addChangeListener (&recorder);
    }

    juce::Point<float> centreOf (int cell) const { return grid.getCellBounds (cell).getCentre(); }

    // Members are initialised in the order of their declaration, so window has to stay above
    // mouse, which is bound to it.
    TestWindow window { 300, 250 };
    HeldKeys keys;
    ScriptedMouse mouse { window };
    MyJucePresets grid { "presets" };
    ChangeRecorder recorder;
};

// The values of two presets, after their state words.
bool sameData (MyEffect& effect, int a, int b)
{
    // The comparison covers the preset size less these 4 bytes. A size below 4 would wrap around
    // in size_t and read far past both presets.
    constexpr size_t stateWord = 4;
    return std::memcmp (effect.getLivePresetData (a) + stateWord, effect.getLivePresetData (b) + stateWord, (size_t) effect.getPresetDataSize() - stateWord) == 0;
}
} // namespace

TEST (MyJucePresets, ClickTable)
{
    struct Case
    {
        const char* name;
        bool ctrl, alt, shift;
        int cell;
        const char* status;
        // The action codes are 0 for load, 1 for store, 2 for reset and 3 for load and mark. The
        // preview is the state the grid gives the cell by itself: a store shows 1 and a mark 3
        // before the owner has sent any states.
        int action, previewState;
    };

    for (auto c : { Case { "a click loads", false, false, false, 2, "Load 3", 0, 0 },
                    Case { "Ctrl-click stores", true, false, false, 4, "Save 5", 1, 1 },
                    Case { "Alt-click resets", false, true, false, 9, "Reset 10", 2, 0 },
                    Case { "Shift-click loads and marks", false, false, true, 15, "Load 16", 3, 3 },
                    Case { "Ctrl wins over the other keys", true, true, true, 8, "Save 9", 1, 1 } })
    {
        SCOPED_TRACE (c.name);
        GridFixture f;
        f.keys.hold (c.ctrl, c.alt, c.shift);
        f.mouse.press (f.grid, f.centreOf (c.cell));
        EXPECT_TRUE (f.grid.isCellHot (c.cell));
        f.mouse.release (f.grid, f.centreOf (c.cell));
        // Change messages are delivered by the message loop, so without this pump the count below
        // would still be 0.
        pumpMessages (20);

        EXPECT_EQ (f.recorder.messages, 1);
        EXPECT_EQ (f.grid.getStatusText(), c.status);
        EXPECT_EQ (f.grid.lastCell, c.cell);
        EXPECT_EQ (f.grid.lastAction, c.action);
        EXPECT_EQ (f.grid.getPresetState (c.cell), c.previewState) << "the preview before the owner's refresh";
        EXPECT_FALSE (f.grid.isCellHot (c.cell));
    }
}

TEST (MyJucePresets, DragsStatusLineAndRightDrags)
{
    struct Case
    {
        const char* name;
        std::function<void (GridFixture&)> script;
        // A fresh grid holds lastCell 0 and lastAction -1, so that pair in a row means that the
        // script acted on nothing.
        int messages, lastCell, lastAction;
    };

    const std::vector<Case> cases {
        { "a press dragged onto another cell acts there",
          [] (GridFixture& f)
          {
              f.mouse.press (f.grid, f.centreOf (3));
              f.mouse.drag (f.grid, f.centreOf (6));
              f.mouse.release (f.grid, f.centreOf (6));
          },
          1,
          6,
          0 },
        { "a press dragged over a gap keeps its cell",
          [] (GridFixture& f)
          {
              f.mouse.press (f.grid, f.centreOf (3));
              // x 80 is the middle of the 160-pixel grid, in the gap between its two columns of
              // 76-pixel cells. The pressed cell 3 stays the target there.
              f.mouse.drag (f.grid, { 80, 50 });
              f.mouse.release (f.grid, { 80, 50 });
          },
          1,
          3,
          0 },
        { "a press dragged out of the widget does nothing",
          [] (GridFixture& f)
          {
              f.mouse.press (f.grid, f.centreOf (3));
              // x 200 is beyond the grid's width of 160. Leaving the widget drops the target,
              // unlike the gap above, so the release sends no message.
              f.mouse.drag (f.grid, { 200, 50 });
              f.mouse.release (f.grid, { 200, 50 });
          },
          0,
          0,
          -1 },
        { "a click on the status line ends the glide",
          [] (GridFixture& f)
          { f.mouse.click (f.grid, { 40, 170 }); },
          1,
          0,
          4 },
        { "a right drag without an effect loads nothing",
          [] (GridFixture& f)
          {
              // The last argument presses the right button, which is kept for the copy and paste
              // menu and must not load a preset.
              f.mouse.press (f.grid, f.centreOf (3), true);
              f.mouse.drag (f.grid, f.centreOf (5));
              f.mouse.release (f.grid, f.centreOf (5));
          },
          0,
          0,
          -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GridFixture f;
        const auto statusBefore = f.grid.getStatusText();
        c.script (f);
        pumpMessages (20);

        EXPECT_EQ (f.recorder.messages, c.messages);
        EXPECT_EQ (f.grid.lastCell, c.lastCell);
        EXPECT_EQ (f.grid.lastAction, c.lastAction);

        // Action 4 ends the glide and sends a message, but it names no preset, so the status text
        // has to survive it just as it survives a script that does nothing.
        if (c.messages == 0 || c.lastAction == 4)
        {
            EXPECT_EQ (f.grid.getStatusText(), statusBefore);
        }
    }
}

TEST (MyJucePresets, HoverMarksTheCellUnderThePointer)
{
    GridFixture f;
    f.mouse.move (f.grid, f.centreOf (2));
    EXPECT_TRUE (f.grid.isCellHot (2));
    f.mouse.move (f.grid, { 80, 50 });
    EXPECT_TRUE (f.grid.isCellHot (2)) << "a gap keeps the old cell";
    f.mouse.move (f.grid, f.centreOf (10));
    EXPECT_FALSE (f.grid.isCellHot (2));
    EXPECT_TRUE (f.grid.isCellHot (10));
    // The grid covers 10 … 170 by 10 … 190 in the window, so (250, 200) is outside it. Only
    // leaving the widget clears the hot cell; the gap at x 80 did not.
    f.mouse.move (f.window, { 250, 200 });
    EXPECT_EQ (f.grid.getCurrentCell(), -1);
    EXPECT_FALSE (f.grid.isCellHot (10));
}

TEST (MyJucePresets, StatusTextAndProgressBar)
{
    MyJucePresets grid ("presets");
    grid.setBoundsAndLayout (0, 0, 160, 180);

    // The ends of the range 0 … 1 name presets 1 and 16. A call with the flag false, or with a
    // value beyond 1, leaves the text of the last accepted call.
    grid.showLoadedPreset (0.0f, true);
    EXPECT_EQ (grid.getStatusText(), "Load 1");
    grid.showLoadedPreset (0.5f, false);
    grid.showLoadedPreset (1.5f, true);
    EXPECT_EQ (grid.getStatusText(), "Load 1");
    grid.showLoadedPreset (1.0f, true);
    EXPECT_EQ (grid.getStatusText(), "Load 16");

    // The bar lies in the gap between the columns, at x 80. Half way through a glide its lower
    // half is filled, so y 140 of the 180 pixels is red and y 40 is still grey.
    grid.setInterpolationProgress (0.5f);
    auto image = paintToImage (grid);
    EXPECT_EQ (image.getPixelAt (80, 140).getARGB(), 0xffff0000u) << "a running glide is red from the bottom";
    EXPECT_EQ (image.getPixelAt (80, 40).getARGB(), 0xff808080u);

    grid.setInterpolationProgress (1.0f);
    image = paintToImage (grid);
    EXPECT_EQ (image.getPixelAt (80, 140).getARGB(), 0xff808080u) << "at rest the whole bar is empty";

    // Cells are numbered down the left column first, so with rows of 20 pixels y 4 is cell 0, y 24
    // is cell 1 and y 84 is cell 4, which holds the unknown state 7. The entries not listed are 0.
    const int states[16] = { 1, 0, 2, 3, 7 };
    grid.setPresetStates (states);
    image = paintToImage (grid);
    EXPECT_EQ (image.getPixelAt (4, 4).getARGB(), 0xff555555u) << "a stored cell";
    EXPECT_EQ (image.getPixelAt (4, 24).getARGB(), 0xff808080u) << "an empty one";
    EXPECT_EQ (image.getPixelAt (4, 84).getAlpha(), 0) << "an unknown state is not filled";
}

TEST (MyJucePresets, PresetTextShape)
{
    struct Case
    {
        const char* text;
        bool wellFormed;
    };

    // A well-formed text is a name, a decimal number and at least one byte of two hexadecimal
    // digits in either case, each part set off by exactly one space. The failing rows break one of
    // these rules each, such as the half byte in "ff 3".
    for (auto c : { Case { "Tester 1 00 ff 3a", true }, Case { "Tester 12 0A", true }, Case { "Tester 1 00 ff 3", false }, Case { "Tester 1 00 fg 3a", false }, Case { "Tester 1 00  ff", false }, Case { "Tester x 00", false }, Case { "Tester  00 ff", false }, Case { " 1 00", false }, Case { "Tester 1 ", false }, Case { "", false } })
    {
        EXPECT_EQ (MyJucePresets::isWellFormedPresetText (c.text), c.wellFormed) << "\"" << c.text << "\"";
    }
}

TEST (MyJucePresets, CopyAndPasteThroughTheClipboard)
{
    TestEffect effect;

    if (effect.presetToText (0).isEmpty())
        GTEST_SKIP() << "the effect gives no preset text";

    GridFixture f;
    RecordingMenuPresenter menus;

    f.mouse.click (f.grid, f.centreOf (2), true);
    EXPECT_EQ (menus.menusShown, 0) << "no effect, no menu";

    f.grid.setEffect (&effect);
    juce::SystemClipboard::copyTextToClipboard ("not a preset");
    f.mouse.click (f.grid, f.centreOf (2), true);
    ASSERT_TRUE (menus.isOpen());
    EXPECT_EQ (menus.lastOptions.getStandardItemHeight(), 15);
    auto items = menus.items();
    // Without a usable text on the clipboard the menu has the Copy item alone. With one it grows
    // to three entries: Copy, a separator and Paste.
    ASSERT_EQ (items.size(), 1u);
    EXPECT_EQ (items[0].text, "Copy preset 3");

    // Item 1 copies and item 2 pastes; 0 closes the menu without a choice.
    menus.choose (1);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), effect.presetToText (2));

    // Paste preset 1's text into preset 5.
    effect.getLivePresetData (4)[4] ^= 0x5a;
    // The line above changed byte 4, the first one after the state word. The two presets must
    // differ here, or the comparison after the paste would prove nothing.
    ASSERT_FALSE (sameData (effect, 0, 4));
    const auto text = effect.presetToText (0);
    juce::SystemClipboard::copyTextToClipboard (text);
    f.mouse.click (f.grid, f.centreOf (4), true);
    items = menus.items();
    ASSERT_EQ (items.size(), 3u);
    EXPECT_TRUE (items[1].separator);
    EXPECT_EQ (items[2].text, "Paste " + effect.presetTextTitle (text));

    // The Paste item was built from the good text, and the clipboard changes while the menu is
    // open. The paste has to read and check the clipboard anew, and leave preset 5 as it is.
    juce::SystemClipboard::copyTextToClipboard ("changed meanwhile");
    menus.choose (2);
    EXPECT_FALSE (sameData (effect, 0, 4)) << "the clipboard is checked again at the paste";

    juce::SystemClipboard::copyTextToClipboard (text);
    f.mouse.click (f.grid, f.centreOf (4), true);
    menus.choose (2);
    EXPECT_TRUE (sameData (effect, 0, 4));

    // A text the effect would take by its length, but whose bytes are not hexadecimal.
    auto hostile = text.substring (0, text.length() - 1) + "g";
    // The effect accepts this text, so the missing Paste item below shows the grid's own check of
    // the digits at work.
    ASSERT_TRUE (effect.isPresetText (hostile));
    juce::SystemClipboard::copyTextToClipboard (hostile);
    f.mouse.click (f.grid, f.centreOf (4), true);
    EXPECT_EQ (menus.items().size(), 1u) << "no Paste item for a malformed text";
    menus.choose (0);

    EXPECT_EQ (f.recorder.messages, 0) << "right clicks send no change message";
}

//==============================================================================
TEST (MyJuceSuperPreset, SlotDragTable)
{
    struct Case
    {
        const char* name;
        int slot, start;
        std::vector<float> dragYs; // pointer y at each drag event; the press is at y 10
        // Each drag event on a held slot sends one message, even when the preset is already at its
        // limit, so this equals the number of entries in dragYs.
        int end, messages;
    };

    // A step needs more than 4 pixels of travel, and up raises the preset. From the press at y 10,
    // a drag to 6 is exactly 4 pixels and does nothing, while 5 takes preset 5 to 6. Slot 1 goes
    // from 1 to 0 at y 16 and to -1, off, at y 22; y 28 changes nothing more.
    const std::vector<Case> cases {
        { "the first slot never goes off", 0, 0, { 16, 22 }, 0, 2 },
        { "an inner slot goes off and no further", 1, 1, { 16, 22, 28 }, -1, 3 },
        { "the last slot stops at preset 0", 7, 1, { 16, 22, 28 }, 0, 3 },
        { "every slot stops at preset 15", 3, 14, { 4, -2, -8 }, 15, 3 },
        { "exactly 4 pixels takes no step", 2, 5, { 6, 5 }, 6, 2 },
        { "one step per event however far", 4, 4, { -40 }, 5, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestWindow window { 300, 100 };
        ScriptedMouse mouse { window };
        MyJuceSuperPreset slots ("slots");
        window.addAndMakeVisible (slots);
        slots.setBoundsAndLayout (10, 40, 200, 20);
        slots.setSlotPreset (c.slot, c.start);
        ChangeRecorder recorder;
        slots.addChangeListener (&recorder);

        const auto x = slots.getSlotBounds (c.slot).getCentreX();
        mouse.press (slots, { x, 10 });
        EXPECT_EQ (slots.getPressedSlot(), c.slot);

        for (auto y : c.dragYs)
        {
            mouse.drag (slots, { x, y });
            // Pending change messages merge into one, so the loop has to run after each drag for
            // the events to be counted singly.
            pumpMessages (5);
        }

        mouse.release (slots, { x, c.dragYs.back() });
        pumpMessages (5);

        EXPECT_EQ (slots.getSlotPreset (c.slot), c.end);
        EXPECT_EQ (recorder.messages, c.messages);
        EXPECT_EQ (slots.getPressedSlot(), -1);
    }
}

TEST (MyJuceSuperPreset, LayoutSpreadsTheSlotsAndAPressBetweenThemDoesNothing)
{
    TestWindow window { 300, 100 };
    ScriptedMouse mouse { window };
    MyJuceSuperPreset slots ("slots");
    window.addAndMakeVisible (slots);
    slots.setBoundsAndLayout (10, 40, 200, 20);

    EXPECT_EQ (slots.getSlotBounds (0).getX(), 0.0f);
    EXPECT_EQ (slots.getSlotBounds (7).getRight(), 200.0f);
    // Slot 3 at 77 puts the starts about 25.7 pixels apart and makes the slots about 20 wide. That
    // leaves x 22, used below, in the gap between slots 0 and 1.
    EXPECT_EQ (slots.getSlotBounds (3).getX(), 77.0f);
    EXPECT_EQ (slots.getSlotPreset (8), -1);

    ChangeRecorder recorder;
    slots.addChangeListener (&recorder);
    mouse.press (slots, { 22, 10 });
    // 30 pixels upwards would be ample for a step if a slot were held.
    mouse.drag (slots, { 22, -20 });
    mouse.release (slots, { 22, -20 });
    pumpMessages (20);
    EXPECT_EQ (recorder.messages, 0);

    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (slots.getSlotPreset (k), k);
}
