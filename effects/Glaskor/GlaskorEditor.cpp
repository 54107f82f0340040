/*
 * Hosts the main component and passes the framework's calls on to it: layout, parameter lookup and
 * highlighting, the timer's update of the capture view, and the refresh of the controls whenever
 * the effect reports a change.
 */
#include "GlaskorEditor.h"

#include "Glaskor.h"

GlaskorEditor::GlaskorEditor (Glaskor& effect)
    : MyEditor (effect),
      glaskor (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
}

GlaskorEditor::~GlaskorEditor() = default;

void GlaskorEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int GlaskorEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void GlaskorEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.highlightParameter (index, on, colourIndex);
}

void GlaskorEditor::timerUpdate()
{
    mainComponent.updateDisplay();
}

void GlaskorEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}
