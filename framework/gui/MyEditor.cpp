/*
 * Ties an editor window to its effect. The constructor registers for change messages; after that,
 * typed text, step requests and host highlights come in here and go on as calls to the effect or
 * to the virtual highlightParameter. initialiseEditorSize makes the resize corner and opens the
 * window at the size stored in the effect, and layOutMainComponent writes each laid-out size back.
 * The look and feel and the tooltip window are shared between open editors through
 * reference-counted pointers.
 */
#include "MyEditor.h"

#include "../effect/MyEffect.h"
#include "../parameters/ParameterRows.h"
#include "../parameters/TrevantParameter.h"
#include "../platform/KeyState.h"
#include "../values/ValueHelpers.h"
#include "WidgetColours.h"

/** The process default look and feel while any editor is open. Shared by
    the open editors, so that closing one does not take the look away from
    the others; the last one restores JUCE's default. */
class MyEditor::SharedLookAndFeel : public juce::LookAndFeel_V3
{
public:
    ~SharedLookAndFeel() override
    {
        // The test leaves a default look alone that other code has installed in the meantime.
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
};

class MyEditor::SharedTooltipWindow : public juce::TooltipWindow
{
public:
    // The null parent puts the tips on the desktop instead of inside one editor, so the window can
    // outlive the editor that opened first.
    SharedTooltipWindow() : juce::TooltipWindow (nullptr, 5000) {}
};

MyEditor::MyEditor (MyEffect& owner)
    : juce::AudioProcessorEditor (owner),
      effect (owner)
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel.get());
    effect.addChangeListener (this);
    // Marking the parameters as changed makes the first processorChanged fill the controls, not
    // just those whose values move later.
    effect.setAllParametersChanged (true);
}

MyEditor::~MyEditor()
{
    effect.removeChangeListener (this);
    // The corner keeps a pointer to constrainer, which is declared after it and would therefore be
    // destroyed first, so the corner has to go here.
    resizeCorner.reset();
}

juce::TooltipWindow& MyEditor::getTooltipWindow() const noexcept
{
    return tooltipWindow.get();
}

void MyEditor::setParameterFromText (int index, const juce::String& text)
{
    effect.setParameterFromEditor (index, clampValue (0.0f, 1.0f, effect.getParameterValueFromText (index, text)));
}

void MyEditor::setEditorSize (int width, int height)
{
    if (width != 0 && height != 0)
        setSize (width, height);
}

int MyEditor::colourIndexOf (juce::Colour suggested)
{
    const auto index = highlightIndexOf (suggested, imageButtonHighlightPalette());
    return index <= 3 ? index : 0;
}

void MyEditor::setControlHighlight (ParameterControlHighlightInfo info)
{
    highlightParameter (info.parameterIndex, info.isHighlighted, colourIndexOf (info.suggestedColour));
}

void MyEditor::initialiseEditorSize (juce::Component& mainComponent, juce::Component* content, int maxStoredHeight)
{
    if (! effect.hasFixedEditorSize())
    {
        resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
        addAndMakeVisible (*resizeCorner);
        resizeCorner->setSize (12, 12);
    }

    constrainer.setMinimumSize (mainComponent.getWidth(), mainComponent.getHeight());

    // A host resizes the plug-in's window only when the editor says it may,
    // within the same limits as the corner.
    if (! effect.hasFixedEditorSize())
    {
        // The second argument declines JUCE's own corner, because resizeCorner already serves as
        // one.
        setResizable (true, false);
        setConstrainer (&constrainer);
    }

    // The size differences are measured here, before setEditorSize below can lead to a new layout
    // of the main component.
    constrainer.setComponents (content != nullptr ? content : &mainComponent, &mainComponent);

    designWidth = mainComponent.getWidth();
    designHeight = mainComponent.getHeight();

    auto width = effect.editorWidth;
    auto height = effect.editorHeight;

    // Both values are dropped together. With a design size of 600 × 400 and a limit of 10000, a
    // stored 5000 × 500 gives 600 × 400, while 700 × 0 passes this test and becomes 700 × 400
    // through the jmax lines.
    if (width < 1 || width > 4000 || height > maxStoredHeight)
    {
        width = designWidth;
        height = designHeight;
    }

    width = juce::jmax (width, designWidth);
    height = juce::jmax (height, designHeight);
    // The effect holds the unscaled size: with uiScale 1.5, 600 × 400 is stored and the window
    // gets 900 × 600.
    effect.editorWidth = width;
    effect.editorHeight = height;

    setEditorSize (juce::roundToInt ((float) width * uiScale), juce::roundToInt ((float) height * uiScale));
}

void MyEditor::layOutMainComponent (juce::Component& mainComponent)
{
    mainComponent.setBounds (getLocalBounds());

    if (resizeCorner != nullptr)
    {
        resizeCorner->setBounds (getWidth() - 12, getHeight() - 12, 12, 12);
        // The main component covers the whole editor, so the corner must lie in front of it to
        // receive the mouse; false leaves the keyboard focus alone.
        resizeCorner->toFront (false);
    }

    effect.editorWidth = juce::roundToInt ((float) getWidth() / uiScale);
    effect.editorHeight = juce::roundToInt ((float) getHeight() / uiScale);
}

void MyEditor::stepParameterUp (int index)
{
    stepParameterByRow (index, true);
}

void MyEditor::stepParameterDown (int index)
{
    stepParameterByRow (index, false);
}

// Picks the stepper for the direction and a reader for the result: stepReader first, then reader,
// then the effect's own conversion. A row with just one of the two steppers counts as not
// steppable.
void MyEditor::stepParameterByRow (int index, bool up)
{
    const auto* rows = effect.getParameterRows();
    const auto* row = rows != nullptr ? rows->find (index) : nullptr;

    if (row == nullptr || row->stepUp == nullptr || row->stepDown == nullptr)
        return;

    // A row without a reader of its own reads the stepped text as the
    // effect reads any typed text.
    if (const auto reader = row->stepReader != nullptr ? row->stepReader : row->reader; reader != nullptr)
        stepParameterText (index, up, up ? row->stepUp : row->stepDown, reader);
    else
        stepParameterText (index, up, up ? row->stepUp : row->stepDown, [this, index] (const char* text)
                           { return effect.getParameterValueFromText (index, text); });
}

void MyEditor::stepParameterText (int index, bool up, const TextStepper& stepper, const TextReader& reader)
{
    if (effect.isSyncOn (index))
    {
        if (up)
            effect.lengthenSync (index);
        else
            effect.shortenSync (index);

        // The effect has made the whole step, so neither the text path nor the listener message
        // below applies.
        return;
    }

    // The stepper edits this buffer in place. It holds 17 bytes of text and the terminator;
    // copyToUTF8 cuts off a longer value text.
    char text[18] = {};
    effect.getParameterValueText (index).copyToUTF8 (text, sizeof (text));
    stepper (text, sizeof (text), KeyState::current().isCtrlDown());
    const auto value = TrevantParameter::sanitise (reader (text));
    effect.setParameterFromEditor (index, value);

    // A held edit is sent with the value it will take after the block.
    if (auto* parameter = stepsNotifyHost ? effect.getTrevantParameter (index) : nullptr)
        parameter->sendValueChangedMessageToListeners (value);
}
