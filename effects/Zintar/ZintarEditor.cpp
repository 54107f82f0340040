/*
 * Passes layout, parameter lookup, highlighting, timer ticks and change messages on to the one
 * main component, which does the work.
 */
#include "ZintarEditor.h"

#include "Zintar.h"

// The main component's constructor calls getZintar() on this half-built editor, so zintar has to
// stay declared before mainComponent in the class.
ZintarEditor::ZintarEditor (Zintar& effect)
    : MyEditor (effect),
      zintar (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent, nullptr, maxStoredSize);
}

ZintarEditor::~ZintarEditor() = default;

void ZintarEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int ZintarEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void ZintarEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void ZintarEditor::timerUpdate()
{
    mainComponent.updateMeterAndSpectrum();
}

void ZintarEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}
