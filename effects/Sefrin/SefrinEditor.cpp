/*
 * Passes the editor's callbacks for layout, parameter highlighting, refresh and metering on to its
 * one main component, which does the actual work.
 */
#include "SefrinEditor.h"

#include "Sefrin.h"

SefrinEditor::SefrinEditor (Sefrin& effect)
    : MyEditor (effect),
      sefrin (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);

    // A restored height is bounded like the width.
    initialiseEditorSize (mainComponent, nullptr, 4000);
}

SefrinEditor::~SefrinEditor() = default;

void SefrinEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int SefrinEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void SefrinEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void SefrinEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}

bool SefrinEditor::updateMetersAt (juce::uint32 now)
{
    // The interval must be exceeded: after an update at 1000, a call at 1080 returns false and one
    // at 1081 updates. Unsigned subtraction keeps this right when the counter wraps.
    if (now - lastMeterUpdate <= meterIntervalMs)
        return false;

    mainComponent.updateBandLevels();
    lastMeterUpdate = now;
    return true;
}
