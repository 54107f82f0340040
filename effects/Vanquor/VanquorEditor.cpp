#include "VanquorEditor.h"

#include "Vanquor.h"

VanquorEditor::VanquorEditor (Vanquor& effect)
    : MyEditor (effect),
      vanquor (effect),
      mainComponent (this),
      spectrum ((size_t) VanquorEngine::maxBins + 1, 0.0f)
{
    addAndMakeVisible (mainComponent);

    // A restored height is bounded like the width.
    initialiseEditorSize (mainComponent, nullptr, 4000);
}

VanquorEditor::~VanquorEditor() = default;

void VanquorEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int VanquorEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void VanquorEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.highlightParameter (index, on, colourIndex);
}

void VanquorEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}

void VanquorEditor::timerUpdate()
{
    // The 50 ms tick hands the pad a spectrum every second time.
    if (juce::Time::getMillisecondCounter() - lastSpectrumTime <= 80)
        return;

    const auto bins = vanquor.getEngine().readSpectrum (spectrum.data(), VanquorEngine::maxBins);

    // The pad's top edge stands for a bin power of 20 × bins, the display's
    // for 200 × bins; the display reads one value past the last bin.
    juce::FloatVectorOperations::multiply (spectrum.data(), 10.0f, bins);
    spectrum[(size_t) bins] = 0.0f;
    mainComponent.view->setSpectrum (spectrum.data(), bins);
    lastSpectrumTime = juce::Time::getMillisecondCounter();
}
