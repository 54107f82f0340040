#include "SefrinMonoEditor.h"

#include "SefrinMono.h"

SefrinMonoEditor::SefrinMonoEditor (SefrinMono& effect)
    : MyEditor (effect),
      sefrinMono (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);

    // The value labels' steps reach the host as well as the effect.
    stepsNotifyHost = true;

    // A restored height is bounded like the width.
    initialiseEditorSize (mainComponent, nullptr, 4000);
}

SefrinMonoEditor::~SefrinMonoEditor() = default;

void SefrinMonoEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int SefrinMonoEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void SefrinMonoEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void SefrinMonoEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}
