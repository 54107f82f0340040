/*
 * Hosts the main component and passes the editor's calls on to it: layout, parameter lookup,
 * highlighting and the refresh after a change message. Stepping a value goes through stepDelay
 * first, which handles the two delay rows, and falls back to the base class for the others.
 */
#include "PelmoraEditor.h"

#include "Pelmora.h"
#include "PelmoraParams.h"

// The main component's constructor calls getPelmora on this editor while it is still being built,
// so pelmora must stay declared before mainComponent.
PelmoraEditor::PelmoraEditor (Pelmora& effect)
    : MyEditor (effect),
      pelmora (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
}

PelmoraEditor::~PelmoraEditor() = default;

void PelmoraEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int PelmoraEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void PelmoraEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.highlightParameter (index, on, colourIndex);
}

void PelmoraEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}

void PelmoraEditor::stepParameterUp (int index)
{
    if (! stepDelay (index, true))
        MyEditor::stepParameterUp (index);
}

void PelmoraEditor::stepParameterDown (int index)
{
    if (! stepDelay (index, false))
        MyEditor::stepParameterDown (index);
}

bool PelmoraEditor::stepDelay (int index, bool up)
{
    using PP = PelmoraParams;

    if (index != Pelmora::delay1Index && index != Pelmora::delay2Index)
        return false;

    // The delays' texts follow this instance's own range.
    const auto range = pelmora.getDelayRangeMs();
    const auto stepUp = [range] (char* text, size_t size, bool coarse)
    { PP::stepDelayUp (text, size, coarse, range); };

    // Both branches are wrapped in TextStepper because a lambda and a function have no common type
    // for the conditional.
    stepParameterText (index, up, up ? TextStepper (stepUp) : TextStepper (PP::stepDelayDown), [range] (const char* text)
                       { return PP::textToDelay (text, range); });
    return true;
}
