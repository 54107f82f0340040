/*
 * Passes the editor's layout, lookup, highlight, timer and change callbacks on to one main
 * component.
 */
#include "DravikEditor.h"

#include "Dravik.h"

// The main component receives this before the constructor body runs; dravik is declared ahead of
// it, so getDravik() already works then.
DravikEditor::DravikEditor (Dravik& effect)
    : MyEditor (effect),
      dravik (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);

    // A Shift drag of the corner keeps the pad's proportions.
    initialiseEditorSize (mainComponent, mainComponent.pad, maxStoredHeight);
}

DravikEditor::~DravikEditor() = default;

void DravikEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int DravikEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void DravikEditor::highlightParameter (int index, bool on, int colourIndex)
{
    // A highlight also shows the main component again if it was hidden.
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void DravikEditor::timerUpdate()
{
    mainComponent.updateSourceMarkers();
}

// The sender is ignored, so any broadcaster's change refreshes the controls.
void DravikEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}
