/*
 * Hosts the main component and passes on to it what reaches the editor: resizing, parameter
 * lookup, highlighting, and the effect's change messages, which end in refreshControls().
 */
#include "LorimetEditor.h"

#include "Lorimet.h"

LorimetEditor::LorimetEditor (Lorimet& effect)
    : MyEditor (effect),
      lorimet (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
}

LorimetEditor::~LorimetEditor() = default;

void LorimetEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int LorimetEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void LorimetEditor::highlightParameter (int index, bool on, int colourIndex)
{
    // Shown first, since a highlight on a hidden component would not be seen.
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void LorimetEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}
