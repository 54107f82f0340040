/*
 * Works the I/O configuration panel with a scripted mouse and keyboard, first inside a test window
 * and then in its own modal dialog. Clicks on the grids change the bound matrix at once, so the
 * dialog's result decides whether the edits stay or are put back. The dialog reports through a
 * callback while the message loop runs, which is why the test pumps messages before it reads the
 * result.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "Snapshots.h"
#include "WindowPictures.h"
#include "editors/IOConfigComponent.h"

namespace
{
juce::Point<float> cell (int column, int row)
{
    return { 16.0f * (float) column + 8.0f, 16.0f * (float) row + 8.0f };
}
} // namespace

TEST (IOConfigComponent, APressOnACellExchangesTheRowsChannels)
{
    TestWindow window { 400, 300 };
    ScriptedMouse mouse { window };
    auto matrix = matrixOf (4, 4);
    IOConfigComponent panel;
    panel.setRoutingMatrix (matrix);
    window.addAndMakeVisible (panel);

    // Row 0 takes channel 2 and row 2, which had it, gets channel 0 in exchange, so the map stays
    // a permutation.
    mouse.click (panel.inputGrid, cell (2, 0));
    EXPECT_EQ (std::vector<int32_t> (matrix.inputMap.begin(), matrix.inputMap.begin() + 4), std::vector<int32_t> ({ 2, 1, 0, 3 }));

    mouse.click (panel.outputGrid, cell (3, 3));
    EXPECT_EQ (matrix.outputMap[3], 3) << "a cell already routed changes nothing";
    mouse.click (panel.outputGrid, cell (0, 1));
    EXPECT_EQ (std::vector<int32_t> (matrix.outputMap.begin(), matrix.outputMap.begin() + 4), std::vector<int32_t> ({ 1, 0, 2, 3 }));
}

TEST (IOConfigComponent, TheDialogShowsThePanelAndEscapeCancelsTheEdits)
{
    TestWindow window { 800, 600 };
    auto matrix = matrixOf (8, 16);
    const auto inputsBefore = matrix.inputMap, outputsBefore = matrix.outputMap;
    IOConfigComponent panel;
    panel.setRoutingMatrix (matrix);
    ASSERT_EQ (panel.getWidth(), 24 * 16 + 154);
    ASSERT_EQ (panel.getHeight(), 16 * 16 + 109);
    // Chosen before the dialog opens, yet Escape takes it back too: what counts is the state when
    // the matrix was bound.
    panel.chooseFormat (IOConfigComponent::outputSide, 9); // "7.1 Music": labels on the output rows

    int result = -1;
    panel.showDialog (&window, [&result] (bool ok)
                      { result = ok ? 1 : 0; });
    auto* dialog = panel.getDialogWindow();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "I/O Configuration");
    EXPECT_TRUE (dialog->isCurrentlyModal());
    EXPECT_EQ (dialog->getWidth(), panel.getWidth() + 12);
    EXPECT_EQ (dialog->getHeight(), panel.getHeight() + 32);

    ScriptedMouse mouse (*dialog);
    mouse.click (panel.inputGrid, cell (5, 1));
    ASSERT_EQ (matrix.inputMap[1], 5);

    juce::Image shot;
    // The display may lag behind the click, so pictures are taken until the mark appears. The
    // white cell at column 1, row 3 keeps a wholly black picture from passing.
    const auto shown = pumpMessagesUntil ([&]
                                          {
        shot = pictureOfWindow (*dialog);
        const auto grid = dialog->getLocalArea (&panel.inputGrid, panel.inputGrid.getLocalBounds());
        return shot.isValid() && shot.getPixelAt (grid.getX() + 16 * 5 + 8, grid.getY() + 16 + 8) == juce::Colour (0xff000000)
               && shot.getPixelAt (grid.getX() + 16 * 1 + 8, grid.getY() + 16 * 3 + 8) == juce::Colours::white; },
                                          10000);

    // Written before the check, so a failed wait leaves its last picture to look at.
    if (shot.isValid())
        writeSnapshot (shot, "io-configuration-8x16.png");

    EXPECT_TRUE (shown) << "the moved mark on the display";

    mouse.key (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (pumpMessagesUntil ([&result]
                                    { return result != -1; }));
    EXPECT_EQ (result, 0);
    EXPECT_FALSE (dialog->isVisible());
    EXPECT_EQ (matrix.inputMap, inputsBefore) << "Escape cancels";
    EXPECT_EQ (matrix.outputMap, outputsBefore) << "the format choice made before too";

    // OK keeps the edits.
    result = -1;
    // With the result still 0 from Escape the wait below would end at once, hence the -1.
    panel.showDialog (&window, [&result] (bool ok)
                      { result = ok ? 1 : 0; });
    ScriptedMouse again (*panel.getDialogWindow());
    again.click (panel.inputGrid, cell (5, 1));
    again.click (panel.okButton, { 5, 5 });
    ASSERT_TRUE (pumpMessagesUntil ([&result]
                                    { return result != -1; }));
    EXPECT_EQ (result, 1);
    EXPECT_EQ (matrix.inputMap[1], 5);
}
