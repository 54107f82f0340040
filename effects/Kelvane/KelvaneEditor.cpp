/*
 * Hosts the main component and passes the framework's calls on to it: timer ticks refresh the
 * filter view, processor changes refresh the controls.
 */
#include "KelvaneEditor.h"

#include "Kelvane.h"

// The main component's constructor asks this editor for its effect, so kelvane must stay declared
// before mainComponent.
KelvaneEditor::KelvaneEditor (Kelvane& effect)
    : MyEditor (effect),
      kelvane (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
}

KelvaneEditor::~KelvaneEditor() = default;

void KelvaneEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int KelvaneEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void KelvaneEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void KelvaneEditor::timerUpdate()
{
    mainComponent.updateFilterView();
}

void KelvaneEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}
