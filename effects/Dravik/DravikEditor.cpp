#include "DravikEditor.h"

#include "Dravik.h"
#include "DravikParams.h"
#include "values/ValueHelpers.h"

DravikEditor::DravikEditor (Dravik& effect)
    : MyEditor (effect),
      dravik (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);

    // A Shift drag of the corner keeps the pad's proportions.
    initialiseEditorSize (mainComponent, mainComponent.pad, maxStoredHeight);
}

DravikEditor::~DravikEditor() = default;

void DravikEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int DravikEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void DravikEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void DravikEditor::timerUpdate()
{
    mainComponent.updateSourceMarkers();
}

void DravikEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refresh();
}

void DravikEditor::stepParameterUp (int index)
{
    stepParameter (index, true);
}

void DravikEditor::stepParameterDown (int index)
{
    stepParameter (index, false);
}

void DravikEditor::stepParameter (int index, bool up)
{
    using D = Dravik;
    using P = DravikParams;

    const auto step = [this, index, up] (TextStepper stepUp, TextStepper stepDown, TextReader reader)
    { stepParameterText (index, up, up ? stepUp : stepDown, reader); };

    switch (index)
    {
        case D::interSpeedIndex:
            return step (stepSecondsTenthUp, stepSecondsTenthDown, textToInterpolationTime);
        case D::mixIndex:
        case D::amplitudeVariationIndex:
        case D::dravikVariationIndex:
        case D::circleAmplitudeIndex:
            return step (P::stepAmountUp, P::stepAmountDown, P::textToAmount);
        case D::gainIndex:
            return step (P::stepOutputGainUp, P::stepOutputGainDown, P::textToOutputGain);
        case D::followingTimeIndex:
            return step (P::stepFollowingTimeUp, P::stepFollowingTimeDown, P::textToFollowingTime);
        case D::circleFrequencyIndex:
            return step (P::stepCircleFrequencyUp, P::stepCircleFrequencyDown, P::textToCircleFrequency);
        case D::xPosIndex:
        case D::yPosIndex:
        case D::separationIndex:
            return step (P::stepPositionUp, P::stepPositionDown, P::textToPosition);
        case D::phaseIndex:
            return step (P::stepPhaseUp, P::stepPhaseDown, P::textToPhase);
        case D::agitation1AmplIndex:
        case D::agitation2AmplIndex:
        case D::agitation3AmplIndex:
        case D::agitation4AmplIndex:
            return step (stepPercentTenthUp, stepPercentTenthDown, textToAgitationAmount);
        case D::agitation1SpeedIndex:
        case D::agitation2SpeedIndex:
        case D::agitation3SpeedIndex:
        case D::agitation4SpeedIndex:
            return step (stepSecondsHundredthUp, stepSecondsHundredthDown, textToAgitationSpeed);
        default:
            return; // no value label steps the others
    }
}
