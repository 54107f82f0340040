#include "MarvoshEditor.h"

#include "Marvosh.h"
#include "MarvoshParams.h"
#include "values/ValueHelpers.h"

MarvoshEditor::MarvoshEditor (Marvosh& effect)
    : MyEditor (effect),
      marvosh (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);

    // A stored height above the framework's bound is no size.
    initialiseEditorSize (mainComponent);
}

MarvoshEditor::~MarvoshEditor() = default;

void MarvoshEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int MarvoshEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void MarvoshEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.highlightParameter (index, on, colourIndex);
}

void MarvoshEditor::timerUpdate()
{
    mainComponent.updateViews();
}

void MarvoshEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refresh();
}

void MarvoshEditor::stepParameterUp (int index)
{
    stepParameter (index, true);
}

void MarvoshEditor::stepParameterDown (int index)
{
    stepParameter (index, false);
}

void MarvoshEditor::stepParameter (int index, bool up)
{
    using M = Marvosh;
    using MP = MarvoshParams;

    const auto step = [this, index, up] (const TextStepper& stepUp, const TextStepper& stepDown, const TextReader& reader)
    { stepParameterText (index, up, up ? stepUp : stepDown, reader); };

    switch (index)
    {
        case M::interSpeedIndex:
            return step (stepSecondsTenthUp, stepSecondsTenthDown, textToInterpolationTime);
        case M::mixIndex:
        case M::randomPitchIndex:
        case M::feedbackIndex:
        case M::densityIndex:
        case M::stereoIndex:
            return step (MP::stepPercentTenUp, MP::stepPercentTenDown, textToPercent);
        case M::gainIndex:
            return step (MP::stepLevel96Up, MP::stepLevel96Down, MP::level96FromText);
        case M::fragmentIndex:
            return step (MP::stepFragmentTimeUp, MP::stepFragmentTimeDown, MP::fragmentTimeFromText);
        case M::envelopeIndex:
            return step (MP::stepEnvelopeUp, MP::stepEnvelopeDown, textToPercent);
        case M::delayIndex:
            return step (MP::stepDelayTimeUp, MP::stepDelayTimeDown, MP::delayTimeFromText);
        case M::initialPitchIndex:
        case M::finalPitchIndex:
            return step (MP::stepSemitonesUp, MP::stepSemitonesDown, MP::pitchFromText);
        case M::agitation1AmplIndex:
        case M::agitation2AmplIndex:
        case M::agitation3AmplIndex:
        case M::agitation4AmplIndex:
            return step (stepPercentTenthUp, stepPercentTenthDown, textToAgitationAmount);
        case M::agitation1SpeedIndex:
        case M::agitation2SpeedIndex:
        case M::agitation3SpeedIndex:
        case M::agitation4SpeedIndex:
            return step (stepSecondsHundredthUp, stepSecondsHundredthDown, textToAgitationSpeed);
        default:
            return; // no value label steps the others
    }
}
