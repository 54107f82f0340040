#include "GlaskorEditor.h"

#include "Glaskor.h"
#include "GlaskorParams.h"
#include "values/ValueHelpers.h"

GlaskorEditor::GlaskorEditor (Glaskor& effect)
    : MyEditor (effect),
      glaskor (effect),
      mainComponent (this)
{
    addAndMakeVisible (mainComponent);
    initialiseEditorSize (mainComponent);
}

GlaskorEditor::~GlaskorEditor() = default;

void GlaskorEditor::resized()
{
    layOutMainComponent (mainComponent);
}

int GlaskorEditor::getControlParameterIndex (juce::Component& component)
{
    return mainComponent.getControlParameterIndex (component);
}

void GlaskorEditor::highlightParameter (int index, bool on, int colourIndex)
{
    mainComponent.highlightParameter (index, on, colourIndex);
}

void GlaskorEditor::timerUpdate()
{
    mainComponent.updateDisplay();
}

void GlaskorEditor::processorChanged (juce::ChangeBroadcaster*)
{
    mainComponent.refreshControls();
}

void GlaskorEditor::stepParameterUp (int index)
{
    stepParameter (index, true);
}

void GlaskorEditor::stepParameterDown (int index)
{
    stepParameter (index, false);
}

void GlaskorEditor::stepParameter (int index, bool up)
{
    const auto step = [this, index, up] (const TextStepper& stepUp, const TextStepper& stepDown, const TextReader& reader)
    { stepParameterText (index, up, up ? stepUp : stepDown, reader); };

    // The position texts read with this instance's rate and capture length.
    const auto readPosition = [this] (const char* text)
    { return GlaskorParams::textToPosition (text, glaskor.getScale()); };

    switch (index)
    {
        case Glaskor::interSpeedIndex:
            return step (stepSecondsTenthUp, stepSecondsTenthDown, textToInterpolationTime);
        case Glaskor::mixIndex:
        case Glaskor::pitchOffsetIndex:
        case Glaskor::randomPitchIndex:
        case Glaskor::stereoIndex:
            return step (GlaskorParams::stepPercentUp, GlaskorParams::stepPercentDown, GlaskorParams::textToPercent);
        case Glaskor::gainIndex:
            return step (GlaskorParams::stepLevelUp, GlaskorParams::stepLevelDown, GlaskorParams::textToLevel);
        case Glaskor::beginIndex:
        case Glaskor::endIndex:
        case Glaskor::centerIndex:
        case Glaskor::durationIndex:
            return step (GlaskorParams::stepPositionUp, GlaskorParams::stepPositionDown, readPosition);
        case Glaskor::pitchIndex:
            return step (GlaskorParams::stepPitchUp, GlaskorParams::stepPitchDown, GlaskorParams::textToPitch);
        case Glaskor::randomDurIndex: // there is no step down of its own: the percent step's 1 or 10
            return step (GlaskorParams::stepJitterUp, GlaskorParams::stepPercentDown, GlaskorParams::textToJitter);
        case Glaskor::loopsIndex:
            return step (GlaskorParams::stepVoiceCountUp, GlaskorParams::stepVoiceCountDown, GlaskorParams::textToVoiceCount);
        case Glaskor::agitation1AmplIndex:
        case Glaskor::agitation2AmplIndex:
        case Glaskor::agitation3AmplIndex:
        case Glaskor::agitation4AmplIndex:
            return step (stepPercentTenthUp, stepPercentTenthDown, textToAgitationAmount);
        case Glaskor::agitation1SpeedIndex:
        case Glaskor::agitation2SpeedIndex:
        case Glaskor::agitation3SpeedIndex:
        case Glaskor::agitation4SpeedIndex:
            return step (stepSecondsHundredthUp, stepSecondsHundredthDown, textToAgitationSpeed);
        default:
            return; // not stepped
    }
}
