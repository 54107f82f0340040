/*
 * Passes layout, highlighting, timer ticks and change messages on to the main component, and
 * decides how the value labels step and take typed text. A step first goes to stepByOtherRow,
 * which serves Threshold in random mode and Freq Scale with steppers of their own; whatever it
 * declines falls through to MyEditor. Typed text is turned into a value by the effect before its
 * range is checked.
 */
#include "OmbrettEditor.h"

#include "OmbrettParams.h"
#include "OmbrettStereo.h"

OmbrettEditor::OmbrettEditor (OmbrettStereo& effect)
    : MyEditor (effect),
      ombrett (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
}

OmbrettEditor::~OmbrettEditor() = default;

void OmbrettEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int OmbrettEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void OmbrettEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void OmbrettEditor::timerUpdate()
{
    mainComponent.updateMeters();
}

void OmbrettEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}

bool OmbrettEditor::stepByOtherRow (int index, bool up)
{
    using O = OmbrettStereo;
    using P = OmbrettParams;

    // Outside random mode Threshold runs on to the final return, so MyEditor steps it.
    if (index == O::thresholdIndex && ombrett.isRandomMode())
    {
        stepParameterText (index, up, up ? P::stepSpeedUp : P::stepSpeedDown, P::textToSpeed);
        return true;
    }

    if (index == O::freqScaleIndex)
    {
        const auto musicScale = ombrett.getParameterValue (O::musicScaleIndex) > 0.5f;
        const auto stepper = [up, musicScale] (char* text, size_t textSize, bool coarse)
        {
            if (up)
                P::stepFreqScaleUp (text, textSize, coarse, musicScale);
            else
                P::stepFreqScaleDown (text, textSize, coarse, musicScale);
        };

        stepParameterText (index, up, stepper, P::textToFreqScale);
        return true;
    }

    return false;
}

void OmbrettEditor::stepParameterUp (int index)
{
    if (! stepByOtherRow (index, true))
        MyEditor::stepParameterUp (index);
}

void OmbrettEditor::stepParameterDown (int index)
{
    if (! stepByOtherRow (index, false))
        MyEditor::stepParameterDown (index);
}

void OmbrettEditor::setParameterFromText (int index, const juce::String& text)
{
    const auto value = ombrett.getParameterValueFromText (index, text);

    // A value that is not a number fails these comparisons and is refused like one outside the
    // range.
    if (value >= 0.0f && value <= 1.0f)
    {
        ombrett.setParameterFromEditor (index, value);
        return;
    }

    // No value was stored, so the row is marked as changed to have its text written again from the
    // value still held.
    ombrett.setParameterChanged (index, true);
    ombrett.requestChangeNotification();
}
