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

bool OmbrettEditor::stepThresholdAsTime (int index, bool up)
{
    if (index != OmbrettStereo::thresholdIndex || ! ombrett.isRandomMode())
        return false;

    stepParameterText (index, up, up ? OmbrettParams::stepSpeedUp : OmbrettParams::stepSpeedDown, OmbrettParams::textToSpeed);
    return true;
}

void OmbrettEditor::stepParameterUp (int index)
{
    if (! stepThresholdAsTime (index, true))
        MyEditor::stepParameterUp (index);
}

void OmbrettEditor::stepParameterDown (int index)
{
    if (! stepThresholdAsTime (index, false))
        MyEditor::stepParameterDown (index);
}

void OmbrettEditor::setParameterFromText (int index, const juce::String& text)
{
    const auto value = ombrett.getParameterValueFromText (index, text);

    if (value >= 0.0f && value <= 1.0f)
    {
        ombrett.setParameterFromEditor (index, value);
        return;
    }

    ombrett.setParameterChanged (index, true);
    ombrett.requestChangeNotification();
}
