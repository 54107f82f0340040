/*
 * Hosts the main component and passes the framework's calls on to it: layout, parameter lookup,
 * highlighting and refreshes after a change in the effect.
 */
#include "HalvorFilterEditor.h"

#include "HalvorFilter.h"

// The filter reference is declared before mainComponent and so is already bound when that
// component is constructed with this editor.
HalvorFilterEditor::HalvorFilterEditor (HalvorFilter& effect)
    : MyEditor (effect),
      filter (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);

    // With Shift held, the resize corner keeps the placement view's proportions.
    initialiseEditorSize (mainComponent, mainComponent.placementView);
}

HalvorFilterEditor::~HalvorFilterEditor() = default;

void HalvorFilterEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int HalvorFilterEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void HalvorFilterEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.highlightParameter (index, on, colourIndex);
}

void HalvorFilterEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshFromEffect();
}
