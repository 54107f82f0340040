/*
 * Checks that the recording options keep what they are given, that split files and append mode
 * exclude each other, and that the dialog closes with Escape without losing a choice. Most checks
 * work on the record tab placed directly in a test window, so clicks reach it without a dialog.
 * The dialog test opens the real one and needs the message loop to show and close it.
 */
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "OptionsComponent.h"

namespace
{
struct Options : ::testing::Test
{
    Options()
    {
        options.recordTab.setBounds (0, 0, 500, 420);
        window.addAndMakeVisible (options.recordTab);
    }

    void click (juce::Component& c) { mouse.click (c, c.getLocalBounds().getCentre().toFloat()); }

    OptionsComponent options { nullptr };
    TestWindow window { 500, 420 };
    ScriptedMouse mouse { window };
};
} // namespace

TEST_F (Options, TheChoicesRoundTripAndUnknownNumbersTakeTheFirst)
{
    // Pairs of the number set and the number read back: 5 and -1 match no choice and fall back to
    // 0.
    const std::pair<int, int> numbers[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 5, 0 }, { -1, 0 } };

    for (const auto& [given, read] : numbers)
    {
        options.setFileOption (given);
        options.setBitsOption (given);
        EXPECT_EQ (options.getFileOption(), read) << given;
        EXPECT_EQ (options.getBitsOption(), read) << given;
    }

    for (const bool on : { true, false })
    {
        options.setSplitFiles (on);
        options.setSrMode (on);
        options.setSrQuality (on);
        EXPECT_EQ (options.getSplitFiles(), on);
        EXPECT_EQ (options.getSrMode(), on ? 1 : 0);
        EXPECT_EQ (options.getSrQuality(), on ? 1 : 0);
    }

    EXPECT_EQ (options.tabs.getNumTabs(), 2);
    EXPECT_EQ (options.tabs.getTabNames(), juce::StringArray ({ "Record", "Sample Rate" }));
}

TEST_F (Options, SplitFilesAndAppendDoNotGoTogether)
{
    auto& tab = options.recordTab;

    // Set without a click, both on: no warning until a listened toggle is clicked.
    options.setFileOption (1);
    options.setSplitFiles (true);
    EXPECT_FALSE (tab.warning.isVisible());

    // Split has to be off first, so that the click tries to switch it on. With append chosen the
    // toggle springs back and the warning appears.
    options.setSplitFiles (false);
    click (tab.split);
    EXPECT_FALSE (tab.split.getToggleState());
    EXPECT_TRUE (tab.warning.isVisible());
    EXPECT_EQ (tab.warning.getText(), "Split files is not compatible with \"Append Mode\"");

    click (tab.overwrite);
    EXPECT_FALSE (tab.warning.isVisible());
    click (tab.split);
    EXPECT_TRUE (tab.split.getToggleState());

    // Append wins in either order: choosing it while split is on switches split off.
    click (tab.append);
    EXPECT_FALSE (tab.split.getToggleState());
    EXPECT_TRUE (tab.warning.isVisible());
    EXPECT_EQ (options.getFileOption(), 1);
}

TEST_F (Options, TheDialogClosesWithEscapeAndKeepsWhatWasChosen)
{
    int closes = 0;
    // Starts from off, so the 1 read at the end can only come from the click in the dialog.
    options.setSrQuality (false);
    options.showDialog ([&]
                        { ++closes; });

    auto* dialog = options.getDialog();
    ASSERT_NE (dialog, nullptr);
    pumpMessagesUntil ([&]
                       { return dialog->isShowing(); });
    EXPECT_EQ (dialog->getName(), "Options");
    EXPECT_TRUE (dialog->isCurrentlyModal());
    EXPECT_EQ (options.tabs.getWidth(), 500);

    options.tabs.setCurrentTabIndex (1);
    pumpMessages (20);
    // The fixture's mouse belongs to the test window, so the dialog needs its own.
    ScriptedMouse dialogMouse (*dialog);
    dialogMouse.click (options.sampleRateTab.high, options.sampleRateTab.high.getLocalBounds().getCentre().toFloat());
    dialogMouse.key (juce::KeyPress (juce::KeyPress::escapeKey));

    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return closes == 1; }));
    EXPECT_FALSE (dialog->isShowing());
    EXPECT_EQ (options.getSrQuality(), 1);
}
