#include "KelvaneEditor.h"

#include "Kelvane.h"
#include "KelvaneParams.h"
#include "values/ValueHelpers.h"

KelvaneEditor::KelvaneEditor (Kelvane& effect)
    : MyEditor (effect),
      kelvane (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
}

KelvaneEditor::~KelvaneEditor() = default;

void KelvaneEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int KelvaneEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void KelvaneEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void KelvaneEditor::timerUpdate()
{
    mainComponent.updateFilterView();
}

void KelvaneEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}

void KelvaneEditor::stepParameterUp (int index)
{
    stepParameter (index, true);
}

void KelvaneEditor::stepParameterDown (int index)
{
    stepParameter (index, false);
}

void KelvaneEditor::stepParameter (int index, bool up)
{
    using K = Kelvane;
    using P = KelvaneParams;

    const auto step = [this, index, up] (TextStepper stepUp, TextStepper stepDown, TextReader reader)
    { stepParameterText (index, up, up ? stepUp : stepDown, reader); };

    switch (index)
    {
        case K::interSpeedIndex:
            return step (stepSecondsTenthUp, stepSecondsTenthDown, textToInterpolationTime);
        case K::gainIndex:
            return step (stepLevelUp, stepLevelDown, textToLevel);
        case K::mixIndex:
        case K::stereoIndex:
            return step (P::stepHundredUp, P::stepHundredDown, textToPercent);
        case K::lowIndex:
        case K::highIndex:
            return step (P::stepFrequencyUp, P::stepFrequencyDown, P::textToFrequency);
        case K::distributionIndex:
            return step (P::stepCurveUp, P::stepCurveDown, P::textToCurve);
        case K::randomIndex:
        case K::sampleHoldIndex:
            return step (P::stepRandomUp, P::stepRandomDown, P::textToRandomAmount);
        case K::filtersIndex:
            return step (P::stepFilterCountUp, P::stepFilterCountDown, P::textToFilterCount);
        case K::resonanceIndex:
            return step (P::stepResonanceUp, P::stepResonanceDown, textToUnit);
        case K::typeIndex:
            return step (P::stepTypeUp, P::stepTypeDown, P::textToType);
        case K::agitation1AmplIndex:
        case K::agitation2AmplIndex:
        case K::agitation3AmplIndex:
        case K::agitation4AmplIndex:
            return step (stepPercentTenthUp, stepPercentTenthDown, textToAgitationAmount);
        case K::agitation1SpeedIndex:
        case K::agitation2SpeedIndex:
        case K::agitation3SpeedIndex:
        case K::agitation4SpeedIndex:
            return step (stepSecondsHundredthUp, stepSecondsHundredthDown, textToAgitationSpeed);
        default:
            return; // not stepped
    }
}
