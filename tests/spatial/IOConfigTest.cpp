/*
 * Drives the I/O configuration panel without a window: tests bind a routing matrix or two plain
 * maps, call the panel's methods and button callback, and read the maps back. A map entry is the
 * channel its row routes to, and the panel writes straight into the maps it was given. Binding
 * fixes the state that Cancel restores, so the copies to compare with are taken before it. The
 * last test draws the panel and reads pixels.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "EditorTestSupport.h"
#include "Snapshots.h"
#include "editors/IOConfigComponent.h"

namespace
{
using Map = std::array<int32_t, RoutingMatrix::maxChannels>;

// Row i routes to channel i, over the whole map and not just the rows a grid shows.
Map identity()
{
    Map map;
    std::iota (map.begin(), map.end(), 0);
    return map;
}

/** The click a panel button reports at its release, on which the panel acts. */
void release (IOConfigComponent& panel, juce::Button& button)
{
    ASSERT_FALSE (button.isDown());
    panel.buttonClicked (&button);
}
} // namespace

TEST (IOConfigComponent, TakesTheSizeOfItsGridsAndOffersTheFormatsThatFit)
{
    IOConfigComponent fresh;
    EXPECT_EQ (fresh.getWidth(), 600);
    EXPECT_EQ (fresh.getHeight(), 400);
    EXPECT_EQ (fresh.getChannelCount (IOConfigComponent::inputSide), 8);
    EXPECT_EQ (fresh.getChannelCount (IOConfigComponent::outputSide), 16);

    struct Case
    {
        int inputs, outputs;
    };

    for (const auto& c : { Case { 8, 16 }, Case { 2, 2 }, Case { 16, 4 }, Case { 0, 64 } })
    {
        auto matrix = matrixOf (c.inputs, c.outputs);
        IOConfigComponent panel;
        panel.setRoutingMatrix (matrix);
        // A cell is 16 pixels and the rest is fixed margin: 8 in and 16 out give 24 * 16 + 154 =
        // 538 wide and 16 * 16 + 109 = 365 high. A side with 0 channels has a grid of no size.
        EXPECT_EQ (panel.getWidth(), (c.inputs + c.outputs) * 16 + 154) << c.inputs << " in, " << c.outputs << " out";
        EXPECT_EQ (panel.getHeight(), std::max (c.inputs, c.outputs) * 16 + 109);
        EXPECT_EQ (panel.inputGrid.getBounds(), juce::Rectangle<int> (48, 39, 16 * c.inputs, 16 * c.inputs));
        EXPECT_EQ (panel.outputGrid.getBounds(), juce::Rectangle<int> (16 * c.inputs + 104, 39, 16 * c.outputs, 16 * c.outputs));
    }

    struct Formats
    {
        int channels, enabled;
    };

    // More channels open more formats: 3 channels still leave just the first, 4 open three, 8 and
    // 64 open all 13. A side with 0 channels is offered the full 13 as well.
    for (const auto& c : { Formats { 1, 1 }, Formats { 3, 1 }, Formats { 4, 3 }, Formats { 5, 6 }, Formats { 6, 8 }, Formats { 7, 8 }, Formats { 8, 13 }, Formats { 0, 13 }, Formats { 64, 13 } })
        EXPECT_EQ (IOConfigComponent::enabledFormatsFor (c.channels), c.enabled) << c.channels;

    // The menu of a 4-channel input side offers "Standard", "4.0" and "Quadra".
    RecordingMenuPresenter menus;
    auto matrix = matrixOf (4, 6);
    IOConfigComponent panel;
    panel.setRoutingMatrix (matrix);
    panel.inputFormatSelector.gestureCode = 2.0f;
    panel.inputFormatSelector.sendSynchronousChangeMessage();
    ASSERT_EQ (menus.items().size(), 13u);

    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (menus.items()[(size_t) i].enabled, i < 3) << menus.items()[(size_t) i].text;

    EXPECT_EQ (menus.items()[6].text, "5.1 Film  : L C R Ls Rs Lfe");
    // Menu choices count from 1, so 7 is the item at index 6, which is disabled for 4 channels; 0
    // closes the menu without a choice.
    menus.choose (7);
    EXPECT_EQ (panel.getFormat (IOConfigComponent::inputSide), 0) << "a disabled format is not taken";
    menus.choose (0);
}

TEST (IOConfigComponent, AFormatWritesItsBestOrderOnItsOwnSide)
{
    for (const auto side : { IOConfigComponent::outputSide, IOConfigComponent::inputSide })
    {
        auto matrix = matrixOf (8, 8);
        auto& map = side == IOConfigComponent::inputSide ? matrix.inputMap : matrix.outputMap;
        auto& other = side == IOConfigComponent::inputSide ? matrix.outputMap : matrix.inputMap;
        map[40] = 41;
        map[41] = 40;
        IOConfigComponent panel;
        panel.setRoutingMatrix (matrix);

        panel.chooseFormat (side, 6); // "5.1 Film "
        auto expected = identity();
        // Rows follow the speaker order L C R Ls Rs Lfe and the entries are channels: C in row 1
        // goes to channel 4, R in row 2 to channel 1. Lfe in row 5 stays on channel 5, so the
        // identity already covers it.
        const int film[] = { 0, 4, 1, 2, 3 };
        std::copy (std::begin (film), std::end (film), expected.begin());
        expected[40] = 41;
        expected[41] = 40;
        EXPECT_EQ (map, expected) << "entries 0..31 only";
        EXPECT_EQ (other, identity());
        EXPECT_EQ ((side == IOConfigComponent::inputSide ? panel.inputFormatSelector : panel.outputFormatSelector).getText(), "5.1 Film ");

        // Rows past the format's six speakers fall back to their number counted from 1, as do the
        // rows of the side without a format.
        const juce::StringArray named ({ "L", "C", "R", "Ls", "Rs", "Lfe", "7", "8" });

        for (int i = 0; i < named.size(); ++i)
        {
            EXPECT_EQ (panel.getChannelLabel (side, i), named[i]);
            EXPECT_EQ (panel.getChannelLabel (side == IOConfigComponent::inputSide ? IOConfigComponent::outputSide : IOConfigComponent::inputSide, i), juce::String (i + 1));
        }
    }

    EXPECT_EQ (IOConfigComponent::bestOrder (7)[5], 3) << "5.1 Music: 0 1 4 5 2 3";
    EXPECT_EQ (IOConfigComponent::bestOrder (3)[31], 31);
}

TEST (IOConfigComponent, CancelPutsBothWholeMapsBackAsTheyWereWhenThePanelOpened)
{
    auto matrix = matrixOf (8, 8);
    matrix.inputMap[50] = 51;
    matrix.inputMap[51] = 50;
    const auto inputsBefore = matrix.inputMap, outputsBefore = matrix.outputMap;

    IOConfigComponent panel;
    panel.setRoutingMatrix (matrix);
    panel.chooseFormat (IOConfigComponent::outputSide, 3);
    release (panel, panel.resetButton);
    EXPECT_EQ (matrix.inputMap, identity()) << "Reset puts the matrix's defaults back";
    EXPECT_EQ (panel.inputFormatSelector.getText(), "Surround");
    panel.chooseFormat (IOConfigComponent::inputSide, 4);
    // Changed behind the panel's back, beyond the 32 entries a format writes: Cancel must copy
    // whole maps back, not just undo what the panel itself did.
    matrix.outputMap[60] = 61;
    matrix.outputMap[61] = 60;

    release (panel, panel.cancelButton);
    EXPECT_EQ (matrix.inputMap, inputsBefore) << "entries beyond 31 too, after Reset";
    EXPECT_EQ (matrix.outputMap, outputsBefore);

    // OK without a dialog, and after it, keeps what the panel did.
    panel.chooseFormat (IOConfigComponent::inputSide, 4);
    release (panel, panel.okButton);
    EXPECT_EQ (matrix.inputMap[1], 4);
}

TEST (IOConfigComponent, ResetOfBoundMapsWithoutAMatrixGivesTheIdentity)
{
    Map inputs = identity(), outputs = identity();
    std::swap (inputs[0], inputs[63]);
    std::swap (outputs[2], outputs[3]);
    const auto inputsBefore = inputs, outputsBefore = outputs;

    // Declared after the maps, so it is destroyed before the arrays it points into.
    IOConfigComponent panel;
    panel.setMaps (inputs.data(), outputs.data());
    release (panel, panel.resetButton);
    EXPECT_EQ (inputs, identity());
    EXPECT_EQ (outputs, identity());

    release (panel, panel.cancelButton);
    EXPECT_EQ (inputs, inputsBefore);
    EXPECT_EQ (outputs, outputsBefore);
}

TEST (IOConfigComponent, AnEntryBeyondTheGridHasNoMark)
{
    auto matrix = matrixOf (4, 4);
    std::swap (matrix.inputMap[0], matrix.inputMap[9]); // row 0 routes to channel 9
    IOConfigComponent panel;
    panel.setRoutingMatrix (matrix);
    const auto picture = snapshotComponent (panel, panel.getWidth(), panel.getHeight(), "io-configuration-4x4-beyond.png");
    const auto grid = panel.inputGrid.getBounds();

    // A mark covers the centre of its 16-pixel cell, so one black pixel there is enough to tell:
    // row 1, column 2 is read at 40, 24 inside the grid.
    auto marked = [&] (int row, int column)
    { return picture.getPixelAt (grid.getX() + 16 * column + 8, grid.getY() + 16 * row + 8) == juce::Colour (0xff000000); };

    for (int column = 0; column < 4; ++column)
        EXPECT_FALSE (marked (0, column)) << column;

    for (int row = 1; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ (marked (row, column), column == row) << row << ", " << column;
}
