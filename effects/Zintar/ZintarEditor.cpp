#include "ZintarEditor.h"

#include "Zintar.h"
#include "ZintarParams.h"
#include "gui/WidgetColours.h"
#include "values/ValueHelpers.h"

ZintarEditor::ZintarEditor (Zintar& effect)
    : MyEditor (effect),
      zintar (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent, nullptr, maxStoredSize);
}

ZintarEditor::~ZintarEditor() = default;

void ZintarEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int ZintarEditor::colourIndexOf (juce::Colour suggested)
{
    const auto index = highlightIndexOf (suggested, imageButtonHighlightPalette());
    return index <= 3 ? index : 0;
}

void ZintarEditor::setControlHighlight (ParameterControlHighlightInfo info)
{
    highlightParameter (info.parameterIndex, info.isHighlighted, colourIndexOf (info.suggestedColour));
}

int ZintarEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void ZintarEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.setVisible (true);
    mainComponent.setParameterHighlight (index, on, colourIndex);
}

void ZintarEditor::timerUpdate()
{
    mainComponent.updateMeterAndSpectrum();
}

void ZintarEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.updateControls();
}

void ZintarEditor::stepParameterUp (int index)
{
    stepParameter (index, true);
}

void ZintarEditor::stepParameterDown (int index)
{
    stepParameter (index, false);
}

void ZintarEditor::stepParameter (int index, bool up)
{
    using P = ZintarParams;
    const auto step = [this, index, up] (TextStepper stepUp, TextStepper stepDown, TextReader reader)
    { stepParameterText (index, up, up ? stepUp : stepDown, reader); };

    if (Zintar::agitationRows.isAmplitude (index))
        return step (stepPercentTenthUp, stepPercentTenthDown, textToAgitationAmount);

    if (Zintar::agitationRows.isSpeed (index))
        return step (stepSecondsHundredthUp, stepSecondsHundredthDown, textToAgitationSpeed);

    if (index >= Zintar::frequency1Index && index < Zintar::frequency1Index + Zintar::numCombs)
        return step (P::stepFrequencyUp, P::stepFrequencyDown, P::textToFrequency);

    if (index >= Zintar::resonance1Index && index < Zintar::resonance1Index + Zintar::numCombs)
        return step (P::stepResonanceUp, P::stepResonanceDown, P::textToResonance);

    if (index >= Zintar::lowPass1Index && index < Zintar::lowPass1Index + Zintar::numCombs)
        return step (P::stepLowPassUp, P::stepLowPassDown, P::textToLowPass);

    switch (index)
    {
        case Zintar::interSpeedIndex:
            return step (stepSecondsTenthUp, stepSecondsTenthDown, textToInterpolationTime);
        case Zintar::mixIndex:
            return step (P::stepMixUp, P::stepMixDown, P::textToMix);
        case Zintar::gainIndex:
            return step (P::stepCombGainUp, P::stepCombGainDown, P::textToCombGain);
        case Zintar::masterFrequencyIndex:
            return step (P::stepMasterFrequencyUp, P::stepMasterFrequencyDown, P::textToMasterFrequency);
        case Zintar::masterResonanceIndex:
            return step (P::stepMasterResonanceUp, P::stepMasterResonanceDown, P::textToMasterResonance);
        case Zintar::masterLowPassIndex:
            return step (P::stepMasterLowPassUp, P::stepMasterLowPassDown, P::textToMasterLowPass);
        default:
            return; // not stepped
    }
}
