/*
 * Connects the effect to its one panel: resizing, parameter lookups and highlights are passed
 * straight to the main component. A change message from the effect rewrites all its controls,
 * whichever value changed.
 */
#include "LorimetMonoEditor.h"

#include "LorimetMono.h"

// The effect reference is declared before mainComponent, so it is bound when the component's
// constructor receives this editor.
LorimetMonoEditor::LorimetMonoEditor (LorimetMono& effect)
    : MyEditor (effect),
      lorimetMono (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);

    // The corner resizes freely: no proportions are kept, Shift or not.
    constrainer.setComponents (nullptr, nullptr);
}

LorimetMonoEditor::~LorimetMonoEditor() = default;

void LorimetMonoEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int LorimetMonoEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void LorimetMonoEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void LorimetMonoEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}
