/*
 * Wraps one main component as the effect's editor: the constructor shows it and takes the size
 * from it, and layout, parameter highlighting, timer ticks and change messages are passed on to
 * it.
 */
#include "MarvoshEditor.h"

#include "Marvosh.h"

// mainComponent receives this while the editor is still under construction.
MarvoshEditor::MarvoshEditor (Marvosh& effect)
    : MyEditor (effect),
      marvosh (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);

    // A stored height above the framework's bound is no size.
    initialiseEditorSize (mainComponent);
}

MarvoshEditor::~MarvoshEditor() = default;

void MarvoshEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int MarvoshEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void MarvoshEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.highlightParameter (index, on, colourIndex);
}

void MarvoshEditor::timerUpdate()
{
    mainComponent.updateViews();
}

void MarvoshEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}
