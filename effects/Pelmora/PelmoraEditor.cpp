#include "PelmoraEditor.h"

#include "Pelmora.h"
#include "PelmoraParams.h"
#include "values/ValueHelpers.h"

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
    mainComponent.refresh();
}

void PelmoraEditor::stepParameterUp (int index)
{
    stepParameter (index, true);
}

void PelmoraEditor::stepParameterDown (int index)
{
    stepParameter (index, false);
}

void PelmoraEditor::stepParameter (int index, bool up)
{
    using P = Pelmora;
    using PP = PelmoraParams;

    const auto step = [this, index, up] (const TextStepper& stepUp, const TextStepper& stepDown, const TextReader& reader)
    { stepParameterText (index, up, up ? stepUp : stepDown, reader); };

    switch (index)
    {
        case P::interSpeedIndex:
            return step (stepSecondsTenthUp, stepSecondsTenthDown, textToInterpolationTime);
        case P::transpose1Index:
        case P::transpose2Index:
            return step (PP::stepTransposeUp, PP::stepTransposeDown, PP::textToTranspose);
        case P::delay1Index:
        case P::delay2Index:
        {
            // The delays' texts follow this instance's own range.
            const auto range = pelmora.getDelayRangeMs();
            return step ([range] (char* text, size_t size, bool coarse)
                         { PP::stepDelayUp (text, size, coarse, range); },
                         PP::stepDelayDown,
                         [range] (const char* text)
                         { return PP::textToDelay (text, range); });
        }
        case P::gain1Index:
        case P::gain2Index:
        case P::directIndex:
            return step (PP::stepLevelGainUp, PP::stepLevelGainDown, PP::textToLevelGain);
        case P::periodicFrequencyIndex:
        case P::randomFrequencyIndex:
            return step (PP::stepModulationFrequencyUp, PP::stepModulationFrequencyDown, PP::textToModulationFrequency);
        case P::periodicPhaseIndex:
            return step (PP::stepPhaseUp, PP::stepPhaseDown, PP::textToPhase);
        case P::windowIndex:
            return step (PP::stepWindowUp, PP::stepWindowDown, PP::textToWindow);
        case P::periodicAmplitudeIndex:
        case P::randomAmplitudeIndex:
        case P::randomSmoothIndex:
        case P::feedbackIndex:
        case P::stereoIndex:
        case P::xfadeIndex:
            return step (stepPercentUp, stepPercentDown, textToPercent);
        case P::agitation1AmplIndex:
        case P::agitation2AmplIndex:
        case P::agitation3AmplIndex:
        case P::agitation4AmplIndex:
            return step (stepPercentTenthUp, stepPercentTenthDown, textToAgitationAmount);
        case P::agitation1SpeedIndex:
        case P::agitation2SpeedIndex:
        case P::agitation3SpeedIndex:
        case P::agitation4SpeedIndex:
            return step (stepSecondsHundredthUp, stepSecondsHundredthDown, textToAgitationSpeed);
        default:
            return; // no value label steps the others
    }
}
