/*
 * Edits the input and output channel maps as two square grids, where map[row] holds the column of
 * the filled cell. A caller first binds the maps with setRoutingMatrix or setMaps, then opens the
 * window with showDialog. Presses, format choices and Reset write straight into the bound arrays,
 * so OK has nothing left to store. Cancel instead copies back the snapshot taken when the maps
 * were bound or the dialog was shown.
 */
#include "IOConfigComponent.h"

#include "EditorStyle.h"
#include "dialogs/DialogStyle.h"

#include "gui/SharedFont.h"
#include "gui/WidgetMenu.h"

namespace
{
// The sequence of entries matters: enabledFormatsFor returns how many of them, counted from the
// top, may be chosen. A length of 0 stands for straight routing. In "5.0 Music" the third label,
// C, has order 4, so its row is filled in the fifth column.
const IOConfigComponent::SurroundFormat surroundFormats[IOConfigComponent::numFormats] = {
    { "Standard", "1 2 3 4 5 6 .....", {}, 0 },
    { "4.0", "L R C S", {}, 0 },
    { "Quadra", "L R Ls Rs", {}, 0 },
    { "5.0 Music", "L R C Ls Rs", { 0, 1, 4, 2, 3 }, 5 },
    { "5.0 Film ", "L C R Ls Rs", { 0, 4, 1, 2, 3 }, 5 },
    { "5.0 AU   ", "L R Ls Rs C", {}, 0 },
    { "5.1 Film ", "L C R Ls Rs Lfe", { 0, 4, 1, 2, 3 }, 5 },
    { "5.1 Music", "L R C Lfe Ls Rs", { 0, 1, 4, 5, 2, 3 }, 6 },
    { "7.1 Film ", "L R C Lfe Ls Rs Lc Rc", {}, 0 },
    { "7.1 Music", "L R C Lfe Ls Rs Sl Sr", {}, 0 },
    { "7.1 SDDS ", "L Lc C Rc R Ls Rs Lfe", {}, 0 },
    { "8.0 Film ", "L R C Ls Rs Lc Rc Cs", {}, 0 },
    { "8.0 Music", "L R C Ls Rs Cs Sl Sr", {}, 0 },
};

constexpr int cell = IOConfigComponent::cellSize;
constexpr juce::uint32 gridInk = 0xff555555;
// Snapshots cover the full maps and not just the visible channels, so each bound array must hold
// at least this many entries.
constexpr int savedEntries = RoutingMatrix::maxChannels;

void styleSelector (MyJuceLabel& selector)
{
    selector.setTooltip ("standart surround configurations");
    selector.setFont (SharedFont::makeFont (11.0f, true));
    selector.setJustificationType (juce::Justification::centred);
    selector.setEditable (false, false, false);
    selector.setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
    selector.setColour (juce::Label::textColourId, juce::Colour (0xffffd79d));
    selector.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    selector.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00999999));
    selector.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff00ffff));
}
} // namespace

const IOConfigComponent::SurroundFormat& IOConfigComponent::getSurroundFormat (int index)
{
    // An index outside the table is clamped, so -1 gives "Standard" and one past the end gives the
    // last entry.
    return surroundFormats[juce::jlimit (0, numFormats - 1, index)];
}

std::array<int32_t, 32> IOConfigComponent::bestOrder (int format)
{
    std::array<int32_t, 32> order {};
    const auto& f = getSurroundFormat (format);

    // Rows past the format's own length run straight. "5.0 Music" gives 0 1 4 2 3 and then 5 6 7
    // up to 31, so the result can overwrite all 32 entries of a map.
    for (int i = 0; i < (int) order.size(); ++i)
        order[(size_t) i] = i < f.orderLength ? f.order[(size_t) i] : i;

    return order;
}

// The result is a count from the top of the table, so smaller formats stay available: 4 channels
// allow "Standard", "4.0" and "Quadra", and 5 channels add the three 5.0 entries. A count of 0
// falls through to the last return and allows all of them, as 8 and more do.
int IOConfigComponent::enabledFormatsFor (int channels) noexcept
{
    if (channels >= 1 && channels <= 3)
        return 1;

    if (channels == 4)
        return 3;

    if (channels == 5)
        return 6;

    if (channels == 6 || channels == 7)
        return 8;

    return numFormats;
}

//==============================================================================
IOConfigComponent::IOConfigComponent()
{
    DialogStyle::styleLabel (inputCaption, 11.0f);
    DialogStyle::styleLabel (outputCaption, 11.0f);
    styleSelector (inputFormatSelector);
    styleSelector (outputFormatSelector);

    EditorStyle::setUpButtons ({ { cancelButton, "Cancel", "Cancel changes and exit" },
                                 { okButton, "OK", "Save changes and exit" },
                                 { resetButton, "Reset", "Reset to best choice" } },
                               *this);

    for (auto* child : std::initializer_list<juce::Component*> { &inputCaption, &outputCaption, &inputGrid, &outputGrid, &inputFormatSelector, &outputFormatSelector, &cancelButton, &okButton, &resetButton })
        addAndMakeVisible (child);

    // The grids' mouse events are handled here. They arrive with the grid as eventComponent and
    // positions relative to it, which updateHover relies on.
    inputGrid.addMouseListener (this, false);
    outputGrid.addMouseListener (this, false);
    inputFormatSelector.addChangeListener (this);
    outputFormatSelector.addChangeListener (this);

    EditorStyle::setMenuColours (menuLookAndFeel);

    resetLabels();
    setSize (600, 400);
}

IOConfigComponent::~IOConfigComponent()
{
    // The window goes first because it shows the viewport without owning it, and the viewport in
    // turn shows this panel without owning it.
    dialogWindow.reset();
    viewport.reset();
    inputGrid.removeMouseListener (this);
    outputGrid.removeMouseListener (this);
}

//==============================================================================
void IOConfigComponent::setCount (Side side, int count)
{
    // The limit keeps the painting and mouse loops, which run up to the count, within the maps.
    counts[side] = juce::jlimit (0, RoutingMatrix::maxChannels, count);
    enabledFormats[side] = enabledFormatsFor (counts[side]);
}

void IOConfigComponent::setRoutingMatrix (RoutingMatrix& routing)
{
    matrix = &routing;
    // These point into the matrix's own arrays, so edits reach it immediately and it must outlive
    // its use here.
    maps = { routing.inputMap.data(), routing.outputMap.data() };
    saveMaps();
    setCount (inputSide, routing.getHostInputs());
    setCount (outputSide, routing.getHostOutputs());

    const auto wi = cell * counts[inputSide], wo = cell * counts[outputSide];
    setSize (wi + wo + 154, juce::jmax (wi, wo) + 109);
    // setSize calls resized only when the size changes. Going from 2 inputs and 6 outputs to 6 and
    // 2 keeps the same size but moves both grids, so the layout is redone explicitly.
    resized();
    repaint();
}

void IOConfigComponent::setMaps (int32_t* inputMap, int32_t* outputMap)
{
    // Without a matrix, resetMaps falls back to straight routing. The channel counts stay as they
    // were, since bare arrays carry none.
    matrix = nullptr;
    maps = { inputMap, outputMap };
    saveMaps();
    repaint();
}

void IOConfigComponent::saveMaps()
{
    for (int side = 0; side < 2; ++side)
        if (maps[(size_t) side] != nullptr)
            std::copy (maps[(size_t) side], maps[(size_t) side] + savedEntries, savedMaps[(size_t) side].begin());
}

// Writes back the entries beyond the visible channels too, because a format choice overwrites
// those as well. An unbound side is skipped.
void IOConfigComponent::restoreMaps()
{
    for (int side = 0; side < 2; ++side)
        if (maps[(size_t) side] != nullptr)
            std::copy (savedMaps[(size_t) side].begin(), savedMaps[(size_t) side].end(), maps[(size_t) side]);
}

void IOConfigComponent::resetLabels()
{
    for (int side = 0; side < 2; ++side)
    {
        auto& sideLabels = labels[(size_t) side];
        sideLabels.clearQuick();

        for (int i = 1; i <= RoutingMatrix::maxChannels; ++i)
            sideLabels.add (juce::String (i));

        // Format 0 keeps the plain numbers; its label text would otherwise put "....." on the
        // seventh row.
        if (formats[(size_t) side] != 0)
        {
            const auto named = juce::StringArray::fromTokens (getSurroundFormat (formats[(size_t) side]).labels, " ", "");

            // Names replace the numbers from the top and the remaining rows keep theirs: "Quadra"
            // gives L R Ls Rs 5 6 and so on.
            for (int i = 0; i < named.size(); ++i)
                sideLabels.set (i, named[i]);
        }
    }
}

void IOConfigComponent::resetMaps()
{
    if (matrix != nullptr)
    {
        matrix->resetToDefault();
        return;
    }

    // Bound maps without a matrix have no default order of their own.
    for (auto* map : maps)
        if (map != nullptr)
            for (int i = 0; i < RoutingMatrix::maxChannels; ++i)
                map[i] = i;
}

void IOConfigComponent::chooseFormat (Side side, int format)
{
    // Refused here because getSurroundFormat would clamp a bad index to a valid entry and hide the
    // mistake.
    if (format < 0 || format >= numFormats)
        return;

    // Stored before resetLabels, which reads the format from here. The labels change even when the
    // side has no map bound.
    formats[side] = format;
    (side == inputSide ? inputFormatSelector : outputFormatSelector).setText (getSurroundFormat (format).name, juce::dontSendNotification);
    resetLabels();

    if (auto* map = maps[side])
    {
        const auto order = bestOrder (format);
        std::copy (order.begin(), order.end(), map);
    }

    repaint();
}

void IOConfigComponent::cancel()
{
    // The maps are put back before the modal state ends, so onClosed already finds the old
    // routing.
    restoreMaps();

    if (dialogWindow != nullptr)
        dialogWindow->exitModalState (0);
}

//==============================================================================
void IOConfigComponent::showDialog (juce::Component* parent, std::function<void (bool)> onClosed)
{
    // An earlier window must go before its viewport is replaced below, as it still refers to that
    // viewport.
    dialogWindow.reset();
    // Taken afresh at each opening, so Cancel undoes only what was changed in this dialog.
    saveMaps();

    viewport = std::make_unique<juce::Viewport>();
    viewport->setViewedComponent (this, false);
    viewport->setScrollBarThickness (12);
    viewport->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (gridInk));
    viewport->getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (gridInk));

    dialogWindow = std::make_unique<PanelDialog> ("I/O Configuration", juce::Colour (0xffd3d3d3));
    // The window's own cancel takes the same path as the Cancel button, so both restore the maps.
    dialogWindow->onCancel = [this]
    { cancel(); };
    dialogWindow->setContentNonOwned (viewport.get(), true);
    dialogWindow->setTitleBarHeight (20);
    dialogWindow->setTitleBarButtonsRequired (0, false);
    dialogWindow->setResizable (true, false);

    // A panel wider than its parent less 100 is cut and scrolled: 1200 in a parent of 1000 gives
    // 900 + 12 = 912. The same size is the upper resize limit below, so the window can shrink but
    // not grow past its content.
    const auto w = juce::jmin (dialogWindow->getParentWidth() - 100, getWidth()) + 12;
    const auto h = juce::jmin (dialogWindow->getParentHeight() - 100, getHeight()) + 32;
    dialogWindow->setResizeLimits (100, 100, w, h);
    dialogWindow->centreAroundComponent (parent, w, h);
    dialogWindow->keepAboveHostWindows();

    juce::Component::SafePointer<IOConfigComponent> panel (this);
    // OK ends with 1 and Cancel with 0, which onClosed receives as true and false. If the panel
    // was deleted meanwhile, onClosed is not called.
    dialogWindow->runModal ([panel, onClosed = std::move (onClosed)] (int result)
                            {
        if (panel != nullptr && onClosed)
            onClosed (result != 0); });
}

//==============================================================================
void IOConfigComponent::resized()
{
    const auto wi = cell * counts[inputSide], hi = wi;
    const auto wo = cell * counts[outputSide], ho = wo;
    // The taller grid decides where the buttons go. With their height of 14 they end 6 above the
    // bottom edge that setRoutingMatrix allows for.
    const auto y = juce::jmax (hi, ho) + 89;

    inputCaption.setBounds (wi / 2 + 28, 6, 53, 14);
    outputCaption.setBounds (wi + wo / 2 + 88, 6, 64, 14);
    // The 48 to the left leaves room for the row names paintGrid draws from 34 before the grid,
    // and the 39 above for column numbers 20 high.
    inputGrid.setBounds (48, 39, wi, hi);
    outputGrid.setBounds (wi + 104, 39, wo, ho);
    inputFormatSelector.setBounds (wi / 2 + 18, hi + 55, 64, 16);
    outputFormatSelector.setBounds (wi + wo / 2 + 74, ho + 55, 64, 16);
    resetButton.setBounds (wi + wo - 24, y, 40, 14);
    cancelButton.setBounds (wi + wo + 29, y, 40, 14);
    okButton.setBounds (wi + wo + 83, y, 40, 14);
}

void IOConfigComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffbcbcc2));
    g.setColour (juce::Colours::white);
    g.fillRect (inputGrid.getBounds());
    g.fillRect (outputGrid.getBounds());

    paintGrid (g, inputSide);
    paintGrid (g, outputSide);
}

void IOConfigComponent::paintGrid (juce::Graphics& g, Side side)
{
    const auto area = gridOf (side).getBounds();
    const auto gx = area.getX(), gy = area.getY();
    const auto n = counts[side];

    if (hover.side == side)
    {
        g.setColour (juce::Colour (0xffd3d3d3));

        // The bar joins the hovered cell to its row's name: from the left edge for inputs, out to
        // the right edge for outputs. The output width loses the 4 by which its start is shifted,
        // so it ends exactly at the grid's edge.
        if (side == inputSide)
            g.fillRect (gx, gy + cell * hover.row + 4, cell * hover.column + 12, 8);
        else
            g.fillRect (gx + cell * hover.column + 4, gy + cell * hover.row + 4, cell * (n - hover.column) - 4, 8);

        g.fillRect (gx + cell * hover.column + 4, gy, 8, cell * hover.row + 12);
    }

    g.setFont (SharedFont::makeFont (10.0f, false));
    const auto* map = maps[side];

    for (int i = 0; i < n; ++i)
    {
        g.setColour (juce::Colour (gridInk));

        if (i != 0)
        {
            g.drawHorizontalLine (gy + cell * i, (float) gx, (float) (gx + area.getWidth()));
            g.drawVerticalLine (gx + cell * i, (float) gy, (float) (gy + area.getHeight()));
        }

        if (side == inputSide)
            g.drawText (labels[side][i] + " ->", gx - 34, gy + cell * i, 30, cell, juce::Justification::centredRight, false);
        else
            g.drawText ("-> " + labels[side][i], gx + cell * n + 4, gy + cell * i, 60, cell, juce::Justification::centredLeft, false);

        g.drawText (juce::String (i + 1), gx + cell * i, gy - 20, cell, 20, juce::Justification::centred, false);

        // An entry pointing outside the visible columns is kept in the map but gets no square:
        // with 6 channels, a value of 7 leaves its row empty.
        if (map != nullptr && map[i] >= 0 && map[i] < n)
        {
            g.setColour (juce::Colour (0xff000000));
            g.fillRect (gx + cell * map[i] + 2, gy + cell * i + 2, 12, 12);
        }
    }
}

//==============================================================================
void IOConfigComponent::updateHover (const juce::MouseEvent& e)
{
    // Cleared first, so an event outside a grid does not leave the previous cell selected for
    // painting or for a press.
    hover = {};

    for (auto side : { inputSide, outputSide })
    {
        if (e.eventComponent == &gridOf (side))
        {
            const auto p = e.getPosition();

            // The bounds check keeps both quotients within the grid's rows and columns, so
            // mouseDown can use them as indices without testing again.
            if (gridOf (side).getLocalBounds().contains (p))
                hover = { side, p.x / cell, p.y / cell };
        }
    }
}

void IOConfigComponent::mouseMove (const juce::MouseEvent& e)
{
    updateHover (e);
    repaint();
}

void IOConfigComponent::mouseDown (const juce::MouseEvent& e)
{
    updateHover (e);

    if (hover.side < 0)
        return;

    auto* map = maps[(size_t) hover.side];

    if (map == nullptr)
        return;

    // An exchange: the row that held the column takes the pressed row's channel.
    const auto n = counts[(size_t) hover.side];

    // Pressing column 2 in row 0 of 0 1 2 3 gives row 2 the old 0 and then row 0 the 2, leaving 2
    // 1 0 3. Each channel thus stays in use once if it was before. Pressing a filled cell changes
    // nothing.
    for (int i = 0; i < n; ++i)
        if (map[i] == hover.column)
            map[i] = map[hover.row];

    // Must follow the loop: written earlier, the row's old channel would be lost and both rows
    // would end on the same column.
    map[hover.row] = hover.column;
    repaint();
}

void IOConfigComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (auto side : { inputSide, outputSide })
    {
        auto& selector = side == inputSide ? inputFormatSelector : outputFormatSelector;

        if (source == &selector && selector.gestureCode == 2.0f)
            showFormatMenu (side);
    }
}

void IOConfigComponent::showFormatMenu (Side side)
{
    juce::PopupMenu menu;

    for (int i = 0; i < numFormats; ++i)
    {
        const auto& f = getSurroundFormat (i);
        // Ids start at 1 because a menu closed without a choice reports 0. Formats beyond the
        // enabled ones are listed but cannot be picked.
        menu.addItem (i + 1, juce::String (f.name) + " : " + f.labels, i < enabledFormats[side]);
    }

    menu.setLookAndFeel (&menuLookAndFeel);
    juce::Component::SafePointer<IOConfigComponent> panel (this);
    auto& selector = side == inputSide ? inputFormatSelector : outputFormatSelector;

    WidgetMenu::show (menu, WidgetMenu::optionsFor (selector, 1, 15), [panel, side] (int item)
                      {
        // The enabled count is read again here because the channel counts may have changed while
        // the menu was open.
        if (panel != nullptr && item > 0 && item - 1 < panel->enabledFormats[side])
            panel->chooseFormat (side, item - 1); });
}

void IOConfigComponent::buttonClicked (juce::Button* button)
{
    // Each acts on the release; the click reported at the press is ignored.
    if (DialogStyle::isPress (*button))
        return;

    if (button == &cancelButton)
    {
        cancel();
    }
    else if (button == &okButton)
    {
        // The edits are already in the maps, so only the result is reported.
        if (dialogWindow != nullptr)
            dialogWindow->exitModalState (1);
    }
    else if (button == &resetButton)
    {
        // Cleared before resetLabels so that it goes back to plain numbers. The snapshot is left
        // alone, so Cancel still undoes a Reset.
        formats = { 0, 0 };
        resetLabels();
        resetMaps();
        inputFormatSelector.setText ("Surround", juce::dontSendNotification);
        outputFormatSelector.setText ("Surround", juce::dontSendNotification);
        repaint();
    }
}
