/*
 * Passes the editor's events on to its single main component: layout, parameter lookup and
 * highlighting, the tap display on the timer, and the controls when the processor changes.
 */
#include "TessilsEditor.h"

#include "Tessils.h"

// The main component gets this editor while it is still being built, after tessils is bound.
TessilsEditor::TessilsEditor (Tessils& effect)
    : MyEditor (effect),
      tessils (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
    minimumContentWidth = designWidth;
    minimumContentHeight = designHeight;
}

TessilsEditor::~TessilsEditor() = default;

void TessilsEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int TessilsEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void TessilsEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.highlightParameter (index, on, colourIndex);
}

void TessilsEditor::timerUpdate()
{
    mainComponent.updateTapDisplay();
}

void TessilsEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}
