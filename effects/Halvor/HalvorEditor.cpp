/*
 * Connects the editor's callbacks to the one main component: resizing, parameter lookup,
 * highlighting and control refreshes are passed straight on, while the timer also brings it the
 * effect's trajectory flag.
 */
#include "HalvorEditor.h"

#include "Halvor.h"

HalvorEditor::HalvorEditor (Halvor& effect)
    : MyEditor (effect),
      halvor (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);

    // The view keeps its proportions as the editor is resized.
    initialiseEditorSize (mainComponent, mainComponent.view);
}

HalvorEditor::~HalvorEditor() = default;

void HalvorEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int HalvorEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void HalvorEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void HalvorEditor::timerUpdate()
{
    // The call stands left of || so that it runs on every tick, even when the member is already
    // true, as on the first.
    trajectoryChanged = halvor.takeTrajectoryChanged() || trajectoryChanged;
    mainComponent.updateDisplays (trajectoryChanged);
    trajectoryChanged = false;
}

void HalvorEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}
