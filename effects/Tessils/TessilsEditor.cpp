#include "TessilsEditor.h"

#include "Tessils.h"
#include "TessilsParams.h"
#include "values/ValueHelpers.h"

TessilsEditor::TessilsEditor (Tessils& effect)
    : MyEditor (effect),
      tessils (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
    minimumContentWidth = designWidth;
    minimumContentHeight = designHeight;
}

TessilsEditor::~TessilsEditor() = default;

void TessilsEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int TessilsEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void TessilsEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.highlightParameter (index, on, colourIndex);
}

void TessilsEditor::timerUpdate()
{
    mainComponent.updateTapDisplay();
}

void TessilsEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}

void TessilsEditor::stepParameterUp (int index)
{
    stepParameter (index, true);
}

void TessilsEditor::stepParameterDown (int index)
{
    stepParameter (index, false);
}

void TessilsEditor::stepParameter (int index, bool up)
{
    const auto step = [this, index, up] (TextStepper stepUp, TextStepper stepDown, TextReader reader)
    { stepParameterText (index, up, up ? stepUp : stepDown, reader); };

    switch (index)
    {
        case Tessils::interSpeedIndex:
            return step (stepSecondsTenthUp, stepSecondsTenthDown, textToInterpolationTime);
        case Tessils::mixIndex:
        case Tessils::feedbackIndex:
        case Tessils::stereoIndex:
            return step (TessilsParams::stepPercentByTenUp, TessilsParams::stepPercentByTenDown, textToPercent);
        case Tessils::gainIndex:
            return step (TessilsParams::stepGainLevelUp, TessilsParams::stepGainLevelDown, textToLevel);
        case Tessils::firstIndex:
        case Tessils::rangeIndex:
        case Tessils::centerIndex:
        case Tessils::widthIndex:
            return step (TessilsParams::stepDelayTimeUp, TessilsParams::stepDelayTimeDown, TessilsParams::textToDelayTime);
        case Tessils::tapCountIndex:
            return step (TessilsParams::stepTapCountUp, TessilsParams::stepTapCountDown, TessilsParams::textToTapCount);
        case Tessils::ampDistributionIndex:
        case Tessils::delDistributionIndex:
            return step (TessilsParams::stepDistributionUp, TessilsParams::stepDistributionDown, TessilsParams::textToDistribution);
        case Tessils::randomDelaysIndex:
            return step (TessilsParams::stepRandomDepthUp, TessilsParams::stepRandomDepthDown, TessilsParams::textToRandomDepth);
        case Tessils::variationRateIndex:
            return step (TessilsParams::stepVariationPeriodUp, TessilsParams::stepVariationPeriodDown, TessilsParams::textToVariationPeriod);
        case Tessils::agitation1AmplIndex:
        case Tessils::agitation2AmplIndex:
        case Tessils::agitation3AmplIndex:
        case Tessils::agitation4AmplIndex:
            return step (stepPercentTenthUp, stepPercentTenthDown, textToAgitationAmount);
        case Tessils::agitation1SpeedIndex:
        case Tessils::agitation2SpeedIndex:
        case Tessils::agitation3SpeedIndex:
        case Tessils::agitation4SpeedIndex:
            return step (stepSecondsHundredthUp, stepSecondsHundredthDown, textToAgitationSpeed);
        default:
            return; // not stepped
    }
}
