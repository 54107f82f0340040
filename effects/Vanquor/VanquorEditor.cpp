#include "VanquorEditor.h"

#include "Vanquor.h"
#include "VanquorParams.h"
#include "values/SpectralValues.h"
#include "values/ValueHelpers.h"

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
    mainComponent.refresh();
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

void VanquorEditor::stepParameterUp (int index)
{
    stepParameter (index, true);
}

void VanquorEditor::stepParameterDown (int index)
{
    stepParameter (index, false);
}

void VanquorEditor::stepParameter (int index, bool up)
{
    using V = Vanquor;
    using VP = VanquorParams;

    const auto step = [this, index, up] (const TextStepper& stepUp, const TextStepper& stepDown, const TextReader& reader)
    { stepParameterText (index, up, up ? stepUp : stepDown, reader); };

    switch (index)
    {
        case V::interSpeedIndex:
            return step (stepSecondsTenthUp, stepSecondsTenthDown, textToInterpolationTime);
        case V::freqShiftIndex:
            return step (stepOffsetUp, stepOffsetDown, textToOffset);
        case V::freqScaleIndex:
            return step (VP::stepScaleUp, VP::stepScaleDown, VP::textToScale);
        case V::mixIndex:
            return step (stepPercentUp, stepPercentDown, textToPercent);
        case V::agitation1AmplIndex:
        case V::agitation2AmplIndex:
        case V::agitation3AmplIndex:
        case V::agitation4AmplIndex:
            return step (stepPercentTenthUp, stepPercentTenthDown, textToAgitationAmount);
        case V::agitation1SpeedIndex:
        case V::agitation2SpeedIndex:
        case V::agitation3SpeedIndex:
        case V::agitation4SpeedIndex:
            return step (stepSecondsHundredthUp, stepSecondsHundredthDown, textToAgitationSpeed);
        default:
            return; // no value label steps the others
    }
}
