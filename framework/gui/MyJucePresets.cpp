/*
 * Shows 16 preset cells in two columns with a progress bar between them and a status field below,
 * and turns mouse gestures into actions. mouseDown fixes the action from the modifier keys, moving
 * or dragging changes the current cell, and mouseUp records lastCell and lastAction and sends a
 * change message for the owner to carry out. A right press instead opens a copy and paste menu
 * that calls the effect directly; menuShown then holds off the other mouse handlers until the next
 * press.
 */
#include "MyJucePresets.h"

#include "../effect/MyEffect.h"
#include "../platform/KeyState.h"
#include "SharedFont.h"

MyJucePresets::MyJucePresets (const juce::String& componentName)
    : juce::Component (componentName)
{
    setTooltip ("16 presets for storage and interpolation");
    setWantsKeyboardFocus (false);
}

void MyJucePresets::setBoundsAndLayout (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);

    // Eight rows of cells and one for the status field. At 100 × 180, rowHeight is 20 and
    // columnWidth 48; cell 8, the top of the right column, starts at x = 52 + 1 = 53, y = 1 and
    // measures 46 × 18. The jmax calls keep very small sizes from going negative.
    rowHeight = (float) height / 9.0f;
    columnWidth = (float) width / 2.0f - 2.0f;

    for (int column = 0; column < 2; ++column)
    {
        for (int row = 0; row < 8; ++row)
        {
            cellBounds[8 * column + row] = juce::Rectangle<int> ((int) ((columnWidth + 4.0f) * (float) column) + 1,
                                                                 (int) ((float) row * rowHeight) + 1,
                                                                 juce::jmax ((int) columnWidth - 2, 0),
                                                                 juce::jmax ((int) rowHeight - 2, 0))
                                               .toFloat();
        }
    }

    statusBounds = juce::Rectangle<int> (0, (int) (8.0f * rowHeight + 1.0f), width, (int) rowHeight).toFloat();

    // The bar stands in the middle of the gap between the columns. In the same example barX is 50
    // and the bar runs from y = 159 up to 159 - 157 = 2.
    barX = columnWidth + 2.0f;
    barBottom = 8.0f * rowHeight - 1.0f;
    barLength = 8.0f * rowHeight - 3.0f;
}

void MyJucePresets::setPresetStates (const int states[16])
{
    auto changed = false;

    for (int i = 0; i < 16; ++i)
    {
        // The comparison has to come before the copy, and the loop runs on after a difference so
        // that the remaining states are copied too.
        changed = changed || presetStates[i] != states[i];
        presetStates[i] = states[i];
    }

    if (changed)
        repaint();
}

void MyJucePresets::showLoadedPreset (float value, bool show)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, is turned
    // away as well.
    if (! show || ! (value >= 0.0f && value <= 1.0f))
        return;

    // Maps 0 … 1 to the numbers 1 … 16: 0 gives 1, 1 gives 16, and 0.5 gives 7.5 + 1 = 8.5, cut to
    // 8.
    const auto text = "Load " + juce::String ((int) (15.0f * value + 1.0f));

    if (text != statusText)
    {
        statusText = text;
        repaint();
    }
}

void MyJucePresets::setInterpolationProgress (float progress)
{
    if (progress == interpolationProgress)
        return;

    interpolationProgress = progress;
    repaint();
}

void MyJucePresets::setHighlight (bool on, int index)
{
    highlightColour.set (on, index);
    repaint();
}

void MyJucePresets::setColours (juce::Colour empty, juce::Colour stored, juce::Colour hot)
{
    emptyColour = empty;
    storedColour = stored;
    hotColour = hot;
    repaint();
}

int MyJucePresets::getCellAt (juce::Point<float> position) const
{
    for (int i = 0; i < 16; ++i)
        if (cellBounds[i].contains (position))
            return i;

    // The position lies in a gap between cells, on the status field or outside.
    return -1;
}

//==============================================================================
void MyJucePresets::makeCellCurrent (int cell)
{
    // A position without a cell keeps the current one, so crossing a gap does not make the marking
    // flicker, and a release in a gap acts on the last cell touched.
    if (cell < 0 || cell == currentCell)
        return;

    if (currentCell >= 0)
        cellHot[currentCell] = false;

    currentCell = cell;
    cellHot[cell] = true;
    repaint();
}

void MyJucePresets::mouseMove (const juce::MouseEvent& e)
{
    if (! menuShown)
        makeCellCurrent (getCellAt (e.position));
}

void MyJucePresets::mouseExit (const juce::MouseEvent&)
{
    if (menuShown || currentCell < 0)
        return;

    cellHot[currentCell] = false;
    currentCell = -1;
    repaint();
}

void MyJucePresets::mouseDown (const juce::MouseEvent& e)
{
    // A press starts a new cycle, so also the cell that the hover had marked is let go.
    if (currentCell >= 0)
        cellHot[currentCell] = false;

    currentCell = -1;
    pendingAction = 0;
    menuShown = false;

    if (e.mods.isRightButtonDown())
    {
        // Blocks the other handlers until the next press, also without an
        // effect, so that a right drag never becomes a load.
        menuShown = true;

        // A right press beside the cells gives -1, which jmax turns into the first preset.
        if (effect != nullptr)
            showCopyPasteMenu (juce::jmax (0, getCellAt (e.position)));

        repaint();
        return;
    }

    if (statusBounds.contains (e.position))
    {
        // Action 4 stands for a click on the status field. lastCell keeps its old value, and since
        // currentCell is -1, a plain release afterwards sends nothing more.
        lastAction = 4;
        repaint();
        sendChangeMessage();
        return;
    }

    const auto& keys = KeyState::current();
    // The action is settled at the press, so letting go of a key before the mouse button changes
    // nothing. Ctrl (save) goes before Alt (reset), and Alt before Shift, the second kind of load.
    pendingAction = keys.isCtrlDown() ? 1 : (keys.isAltDown() ? 2 : (keys.isShiftDown() ? 3 : 0));
    makeCellCurrent (getCellAt (e.position));
    repaint();
}

void MyJucePresets::mouseDrag (const juce::MouseEvent& e)
{
    if (menuShown)
        return;

    // Leaving the component cancels the action, because mouseUp needs a current cell. Dragging
    // back in before the release picks a cell again with the same pending action.
    if (! getLocalBounds().toFloat().contains (e.position))
    {
        if (currentCell >= 0)
            cellHot[currentCell] = false;

        currentCell = -1;
        repaint();
        return;
    }

    makeCellCurrent (getCellAt (e.position));
}

void MyJucePresets::mouseUp (const juce::MouseEvent&)
{
    if (menuShown || currentCell < 0)
        return;

    const auto cell = currentCell;
    cellHot[cell] = false;

    // Both tables are indexed by the action. Actions 0 and 3 share the word but preview different
    // cell states.
    static const char* const texts[] = { "Load ", "Save ", "Reset ", "Load " };
    static const int previewStates[] = { 0, 1, 0, 3 };
    const auto action = juce::jlimit (0, 3, pendingAction);

    // Only a preview: the owner's refresh replaces the state.
    statusText = texts[action] + juce::String (cell + 1);
    presetStates[cell] = previewStates[action];

    // sendChangeMessage delivers later, so the result is kept in lastCell and lastAction, while
    // the pending fields are cleared for the next press.
    lastCell = cell;
    lastAction = action;
    pendingAction = 0;
    currentCell = -1;
    repaint();
    sendChangeMessage();
}

//==============================================================================
bool MyJucePresets::isWellFormedPresetText (const juce::String& text)
{
    // The expected form is a word, a decimal number and pairs of hex digits, separated by single
    // blanks. In "abc 12 0F A0" the blanks are at 3 and 6, and "0F A0" remains as the bytes.
    const auto firstBlank = text.indexOfChar (' ');
    const auto secondBlank = firstBlank > 0 ? text.indexOfChar (firstBlank + 1, ' ') : -1;

    // Catches a missing blank, where secondBlank is -1, as well as an empty number between two
    // adjacent blanks.
    if (secondBlank <= firstBlank + 1)
        return false;

    if (! text.substring (firstBlank + 1, secondBlank).containsOnly ("0123456789"))
        return false;

    const auto bytes = text.substring (secondBlank + 1);
    const auto length = bytes.length();

    // n pairs with blanks between them take 3n - 1 characters, so the remainder is 2: two pairs
    // make 5. A trailing blank or half a pair fails here.
    if (length < 2 || length % 3 != 2)
        return false;

    for (int i = 0; i < length; ++i)
    {
        const auto c = bytes[i];

        // Every third character must be a blank and the others hex digits; getHexDigitValue
        // returns -1 for anything else.
        if (i % 3 == 2 ? c != ' ' : juce::CharacterFunctions::getHexDigitValue (c) < 0)
            return false;
    }

    return true;
}

bool MyJucePresets::canPaste (const juce::String& text) const
{
    // The order matters: the null test protects the call at the end, and the effect is asked only
    // about texts that have the right form.
    return effect != nullptr && isWellFormedPresetText (text) && effect->isPresetText (text);
}

void MyJucePresets::showCopyPasteMenu (int preset)
{
    juce::PopupMenu menu;
    menu.addItem (1, "Copy preset " + juce::String (preset + 1));

    const auto clipboard = juce::SystemClipboard::getTextFromClipboard();

    if (canPaste (clipboard))
    {
        menu.addSeparator();
        menu.addItem (2, "Paste " + effect->presetTextTitle (clipboard));
    }

    menu.setLookAndFeel (&menuLookAndFeel);

    juce::Component::SafePointer<MyJucePresets> safeThis (this);
    auto onResult = [safeThis, preset] (int result)
    {
        // While the menu was open, the component may have been deleted or its effect taken away,
        // and copyPreset uses the effect without a test of its own.
        if (safeThis == nullptr || safeThis->effect == nullptr)
            return;

        if (result == 1)
            safeThis->copyPreset (preset);
        else if (result == 2)
            safeThis->pastePreset (preset);
    };

    WidgetMenu::show (menu, WidgetMenu::optionsFor (*this, 1, 15), std::move (onResult));
}

void MyJucePresets::copyPreset (int preset)
{
    const auto text = effect->presetToText (preset);

    // An empty text from the effect leaves the clipboard as it was.
    if (text.isNotEmpty())
        juce::SystemClipboard::copyTextToClipboard (text);
}

void MyJucePresets::pastePreset (int preset)
{
    // The clipboard may have changed while the menu was open: check it again.
    const auto text = juce::SystemClipboard::getTextFromClipboard();

    if (canPaste (text))
        effect->pastePresetFromText (preset, text);
}

//==============================================================================
void MyJucePresets::paint (juce::Graphics& g)
{
    g.setFont (SharedFont::makeFont (11.0f, false));
    // Declared outside the loop: a cell whose state is not 0 … 3 gets no background, and its
    // number takes the colour of the cell before it.
    auto textColour = juce::Colour (0xff000000);

    for (int i = 0; i < 16; ++i)
    {
        const auto state = presetStates[i];
        const auto& cell = cellBounds[i];

        // States 2 and 3 look like an empty cell. Among these, the last two cells, 15 and 16, have
        // a number colour of their own.
        if (state == 0 || state == 2 || state == 3)
        {
            g.setColour (cellHot[i] ? hotColour : emptyColour);
            g.fillRoundedRectangle (cell, 2.0f);
            textColour = juce::Colour (i >= 14 ? 0xfffaea9c : 0xff000000);
        }
        else if (state == 1)
        {
            g.setColour (cellHot[i] ? hotColour : storedColour);
            g.fillRoundedRectangle (cell, 2.0f);
            textColour = juce::Colour (0xffffffff);
        }

        g.setColour (textColour);
        g.drawFittedText (juce::String::formatted ("%2d", i + 1), (int) cell.getX(), (int) cell.getY() + 2, (int) cell.getWidth(), (int) cell.getHeight() - 2, juce::Justification::centred, 1);
    }

    g.setColour (storedColour);
    g.fillRoundedRectangle (statusBounds, 2.0f);
    g.setColour (juce::Colour (0xffffffff));
    g.drawFittedText (statusText, statusBounds.toNearestInt().reduced (4, 0), juce::Justification::centred, 1);

    // The red part grows upwards from the bottom: with barBottom 159 and barLength 157, a progress
    // of 0.5 ends at 80.5. At exactly 1 the end falls back to the bottom, so a finished
    // interpolation shows no red.
    const auto end = interpolationProgress == 1.0f ? barBottom : barBottom - interpolationProgress * barLength;
    g.setColour (juce::Colour (0xffff0000));
    g.drawLine (barX, barBottom, barX, end, 2.0f);
    g.setColour (emptyColour);
    g.drawLine (barX, end, barX, barBottom - barLength, 2.0f);

    highlightColour.paintFrame (g, getLocalBounds());
}
