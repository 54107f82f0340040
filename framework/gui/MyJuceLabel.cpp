/*
 * Translates mouse events on a value label into gesture codes and reports each one with a
 * synchronous message, so a listener reads gestureCode before the next event overwrites it.
 * mouseDown chooses the mode: a Shift-click on a toggleable label sets code 0, which silences the
 * drag and release that follow. paint brings the text colour into line with the on state.
 */
#include "MyJuceLabel.h"

#include "../platform/KeyState.h"

MyJuceLabel::MyJuceLabel (const juce::String& componentName, const juce::String& initialText)
    : juce::Label (componentName, initialText)
{
    editorLookAndFeel.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xff808080));
    resetLook();
}

MyJuceLabel::~MyJuceLabel()
{
    // The editor belongs to juce::Label and outlives this class's members.
    if (auto* editor = getCurrentTextEditor())
        editor->setLookAndFeel (nullptr);
}

// Also switches numericOnly back on, so an owner that wants free text has to clear it again after
// this call.
void MyJuceLabel::resetLook()
{
    setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
    setColour (juce::Label::textColourId, juce::Colour (WidgetColours::valueText));
    setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00999999));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffc8c8c8));

    const auto border = getBorderSize();
    // The order is top, left, bottom, right: just the two sides are set to 1 pixel.
    setBorderSize ({ border.getTop(), 1, border.getBottom(), 1 });
    setWantsKeyboardFocus (false);
    numericOnly = true;
}

void MyJuceLabel::setHighlight (bool on, int index)
{
    highlightColour.set (on, index);
    repaint();
}

void MyJuceLabel::setTextIfChanged (const juce::String& newText, juce::NotificationType notification)
{
    if (newText != getText())
        setText (newText, notification);
}

//==============================================================================
void MyJuceLabel::mouseDown (const juce::MouseEvent& e)
{
    lastDragY = e.position.y;

    if (toggleable && KeyState::current().isShiftDown())
    {
        const auto wasOn = onState;
        onState = ! onState;
        // Double-click editing follows the old state: switching the label on stops typing,
        // switching it off allows typing again.
        setEditable (false, wasOn, false);
        gestureCode = 0.0f;
    }
    else
    {
        gestureCode = 2.0f;
    }

    sendSynchronousChangeMessage();
}

void MyJuceLabel::mouseDrag (const juce::MouseEvent& e)
{
    if (gestureCode == 0.0f)
        return;

    const auto y = e.position.y;

    // Screen y grows downwards. With dragStep 5 and the last step at 100, y = 94 gives +1, y = 106
    // gives -1, and 95 to 105 gives nothing. The reference then moves to y itself, so a jump of 20
    // pixels is still one step.
    if (y < lastDragY - dragStep)
        gestureCode = 1.0f;
    else if (y > lastDragY + dragStep)
        gestureCode = -1.0f;
    else
        return;

    lastDragY = y;
    sendSynchronousChangeMessage();
}

void MyJuceLabel::mouseUp (const juce::MouseEvent&)
{
    if (gestureCode == 0.0f)
        return;

    gestureCode = -2.0f;
    sendSynchronousChangeMessage();
}

void MyJuceLabel::paint (juce::Graphics& g)
{
    const auto textColour = findColour (juce::Label::textColourId);
    const juce::Colour onColour (WidgetColours::valueTextOn), offColour (WidgetColours::valueText);

    // A label that is on but not toggleable takes neither branch and keeps its colour.
    if (toggleable && onState)
    {
        if (textColour != onColour)
            setColour (juce::Label::textColourId, onColour);
    }
    else if (! onState && textColour != offColour)
    {
        setColour (juce::Label::textColourId, offColour);
    }

    juce::Label::paint (g);
    highlightColour.paintFrame (g, getLocalBounds());
}

juce::TextEditor* MyJuceLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();

    if (numericOnly)
        editor->setInputRestrictions (0, "-0123456789.");

    editor->setScrollToShowCursor (false);
    editor->setIndents (2, 0);
    // The editor only borrows this look, which is why the destructor detaches it from an editor
    // that is still open.
    editor->setLookAndFeel (&editorLookAndFeel);
    return editor;
}
