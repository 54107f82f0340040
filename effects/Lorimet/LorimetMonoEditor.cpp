#include "LorimetMonoEditor.h"

#include "LorimetMono.h"
#include "LorimetParams.h"
#include "values/ValueHelpers.h"

LorimetMonoEditor::LorimetMonoEditor (LorimetMono& effect)
    : MyEditor (effect),
      lorimetMono (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);

    // The corner resizes freely: no proportions are kept, Shift or not.
    constrainer.setComponents (nullptr, nullptr);
}

LorimetMonoEditor::~LorimetMonoEditor() = default;

void LorimetMonoEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int LorimetMonoEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.parameterIndexOf (component);
}

void LorimetMonoEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void LorimetMonoEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}

void LorimetMonoEditor::stepParameterUp (int index)
{
    stepParameter (index, true);
}

void LorimetMonoEditor::stepParameterDown (int index)
{
    stepParameter (index, false);
}

void LorimetMonoEditor::stepParameter (int index, bool up)
{
    using M = LorimetMono;
    const auto step = [this, index, up] (TextStepper stepUp, TextStepper stepDown, TextReader reader)
    { stepParameterText (index, up, up ? stepUp : stepDown, reader); };

    switch (index)
    {
        case M::interSpeedIndex:
            return step (stepSecondsTenthUp, stepSecondsTenthDown, textToInterpolationTime);
        case M::mixIndex:
            return step (stepPercentUp, stepPercentDown, textToPercent);
        case M::gainIndex:
            return step (LorimetParams::stepGainUp, LorimetParams::stepGainDown, LorimetParams::gainFromText);
        case M::highIndex:
        case M::lowIndex:
        case M::centerIndex:
            return step (LorimetParams::stepFrequencyUp, LorimetParams::stepFrequencyDown, LorimetParams::frequencyFromText);
        case M::bandWidthIndex:
            return step (LorimetParams::stepBandwidthUp, LorimetParams::stepBandwidthDown, LorimetParams::bandwidthFromText);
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
            return; // not stepped
    }
}
