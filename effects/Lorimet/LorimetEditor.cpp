#include "LorimetEditor.h"

#include "Lorimet.h"
#include "LorimetParams.h"
#include "values/ValueHelpers.h"

LorimetEditor::LorimetEditor (Lorimet& effect)
    : MyEditor (effect),
      lorimet (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
}

LorimetEditor::~LorimetEditor() = default;

void LorimetEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int LorimetEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void LorimetEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.highlightParameter (index, on, colourIndex);
}

void LorimetEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}

void LorimetEditor::stepParameterUp (int index)
{
    stepParameter (index, true);
}

void LorimetEditor::stepParameterDown (int index)
{
    stepParameter (index, false);
}

void LorimetEditor::stepParameter (int index, bool up)
{
    const auto step = [this, index, up] (TextStepper stepUp, TextStepper stepDown, TextReader reader)
    { stepParameterText (index, up, up ? stepUp : stepDown, reader); };

    // The right channel's parameters step as the left one's.
    const auto row = index >= Lorimet::rGainIndex && index <= Lorimet::rBandWidthIndex ? index - Lorimet::channelStride : index;

    switch (row)
    {
        case Lorimet::interSpeedIndex:
            return step (stepSecondsTenthUp, stepSecondsTenthDown, textToInterpolationTime);
        case Lorimet::mixIndex:
            return step (stepPercentUp, stepPercentDown, textToPercent);
        case Lorimet::lGainIndex:
            return step (LorimetParams::stepGainUp, LorimetParams::stepGainDown, LorimetParams::gainFromText);
        case Lorimet::lHighIndex:
        case Lorimet::lLowIndex:
        case Lorimet::lCenterIndex:
            return step (LorimetParams::stepFrequencyUp, LorimetParams::stepFrequencyDown, LorimetParams::frequencyFromText);
        case Lorimet::lBandWidthIndex:
            return step (LorimetParams::stepBandwidthUp, LorimetParams::stepBandwidthDown, LorimetParams::bandwidthFromText);
        case Lorimet::agitation1AmplIndex:
        case Lorimet::agitation2AmplIndex:
        case Lorimet::agitation3AmplIndex:
        case Lorimet::agitation4AmplIndex:
            return step (stepPercentTenthUp, stepPercentTenthDown, textToAgitationAmount);
        case Lorimet::agitation1SpeedIndex:
        case Lorimet::agitation2SpeedIndex:
        case Lorimet::agitation3SpeedIndex:
        case Lorimet::agitation4SpeedIndex:
            return step (stepSecondsHundredthUp, stepSecondsHundredthDown, textToAgitationSpeed);
        default:
            return; // not stepped
    }
}
