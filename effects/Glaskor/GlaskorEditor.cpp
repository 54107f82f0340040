#include "GlaskorEditor.h"

#include "Glaskor.h"

GlaskorEditor::GlaskorEditor (Glaskor& effect)
    : MyEditor (effect),
      glaskor (effect)
{
    mainComponent.setSize (570, 383);
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
}

GlaskorEditor::~GlaskorEditor() = default;

void GlaskorEditor::resized()
{
    layOutMainComponent (mainComponent);
}

void GlaskorEditor::processorChanged (juce::ChangeBroadcaster*) {}
