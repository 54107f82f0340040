// The parameter table of the sound-holding effect: names, steps, flags,
// defaults and value texts, row by row.

#include "Glaskor.h"
#include "GlaskorParams.h"
#include "values/ValueHelpers.h"

namespace
{
const char* const parameterNames[Glaskor::numParameters] = {
    "Preset",
    "SuperSlider",
    "InterSpeed",
    "Mix",
    "Gain",
    "Begin",
    "End",
    "Center",
    "Duration",
    "Pitch",
    "Pitch Offset",
    "Random Pitch",
    "Random Dur",
    "Nr of loops",
    "Stereo",
    "Freeze",
    "Reset phases",
    "Random phases",
    "Loadspeed",
    "Agitation 1 Ampl",
    "Agitation 1 Speed",
    "Agitation",
    "Begin Agit",
    "End Agit",
    "Gain Agit",
    "Mix Agit",
    "Pitch Agit",
    "Offset Agit",
    "Random P Agit",
    "Random D Agit",
    "Loops Agit",
    "Stereo Agit",
    "Agitation 2 Ampl",
    "Agitation 3 Ampl",
    "Agitation 4 Ampl",
    "Agitation 2 Speed",
    "Agitation 3 Speed",
    "Agitation 4 Speed",
    "Center Agit",
    "Width Agit"
};

constexpr size_t textSize = 32;

bool isAmplitudeRow (int index)
{
    return index == Glaskor::agitation1AmplIndex || (index >= Glaskor::agitation2AmplIndex && index <= Glaskor::agitation4AmplIndex);
}

bool isSpeedRow (int index)
{
    return index == Glaskor::agitation1SpeedIndex || (index >= Glaskor::agitation2SpeedIndex && index <= Glaskor::agitation4SpeedIndex);
}

bool isSelectorRow (int index)
{
    return (index >= Glaskor::beginAgitIndex && index <= Glaskor::stereoAgitIndex) || index == Glaskor::centerAgitIndex
           || index == Glaskor::widthAgitIndex;
}

bool isSwitchRow (int index)
{
    return index == Glaskor::freezeIndex || index == Glaskor::resetPhasesIndex || index == Glaskor::randomPhasesIndex
           || index == Glaskor::loadSpeedIndex || index == Glaskor::agitationIndex;
}

bool isPercentRow (int index)
{
    return index == Glaskor::mixIndex || index == Glaskor::pitchOffsetIndex || index == Glaskor::randomPitchIndex
           || index == Glaskor::stereoIndex;
}

juce::String textOf (void (*writer) (float, char*, size_t), float x)
{
    char text[textSize];
    writer (x, text, sizeof (text));
    return text;
}

juce::String positionText (float x, const GlaskorScale& scale)
{
    char text[textSize];
    GlaskorParams::positionToText (x, scale, text, sizeof (text));
    return text;
}

const char* onOff (bool on)
{
    return on ? "on" : "off";
}
} // namespace

//==============================================================================
int Glaskor::agitationGeneratorOf (int index) noexcept
{
    if (index == agitation1AmplIndex || index == agitation1SpeedIndex)
        return 0;

    return isAmplitudeRow (index) ? index - agitation2AmplIndex + 1 : index - agitation2SpeedIndex + 1;
}

int Glaskor::selectorOf (int index) noexcept
{
    if (index == centerAgitIndex)
        return centerSelector;

    if (index == widthAgitIndex)
        return widthSelector;

    return juce::jlimit (0, (int) stereoSelector, index - beginAgitIndex);
}

juce::String Glaskor::getParameterDisplayName (int index)
{
    return index >= 0 && index < numParameters ? parameterNames[index] : "";
}

bool Glaskor::isDiscreteParameter (int index)
{
    return index == presetIndex || isSwitchRow (index) || isSelectorRow (index);
}

int Glaskor::getNumStepsOfParameter (int index)
{
    if (index == presetIndex)
        return 16;

    if (isSwitchRow (index))
        return 2;

    return isSelectorRow (index) ? 8 : 1024;
}

bool Glaskor::isParameterMeta (int index)
{
    return index == presetIndex || index == superSliderIndex || index == beginIndex || index == endIndex;
}

float Glaskor::getParameterDefault (int index)
{
    const auto scale = getScale();

    switch (index)
    {
        case interSpeedIndex:
            return 0.06666667f;
        case mixIndex:
        case stereoIndex:
            return 1.0f;
        case gainIndex:
            return GlaskorParams::textToLevel ("   0");
        case beginIndex:
            return GlaskorParams::textToPosition ("05.0", scale);
        case endIndex:
            return GlaskorParams::textToPosition (" 7.0", scale);
        case centerIndex:
            return (getParameterDefault (beginIndex) + getParameterDefault (endIndex)) / 2.0f;
        case durationIndex:
            return getParameterDefault (endIndex) - getParameterDefault (beginIndex);
        case pitchIndex:
            return GlaskorParams::textToPitch ("   0");
        case randomDurIndex:
            return GlaskorParams::textToJitter ("   8");
        case loopsIndex:
            return GlaskorParams::textToVoiceCount ("   6");
        default:
            return 0.0f;
    }
}

float Glaskor::getParameterValue (int index)
{
    if (isAmplitudeRow (index))
        return agitationAmounts[agitationGeneratorOf (index)];

    if (isSpeedRow (index))
        return agitationSpeeds[agitationGeneratorOf (index)];

    if (isSelectorRow (index))
        return agitationSelectors[(size_t) selectorOf (index)];

    switch (index)
    {
        case presetIndex:
            return presetValue;
        case superSliderIndex:
            return superSlider;
        case interSpeedIndex:
            return interSpeed;
        case mixIndex:
            return mix;
        case gainIndex:
            return gain;
        case beginIndex:
            return begin;
        case endIndex:
            return end;
        case centerIndex:
            return center;
        case durationIndex:
            return duration;
        case pitchIndex:
            return pitch;
        case pitchOffsetIndex:
            return pitchOffset;
        case randomPitchIndex:
            return randomPitch;
        case randomDurIndex:
            return randomDur;
        case loopsIndex:
            return loops;
        case stereoIndex:
            return stereo;
        case freezeIndex:
            return freeze;
        case resetPhasesIndex:
            return engine.isPhaseRequestPending (GlaskorEngine::PhaseRequest::reset) ? 1.0f : 0.0f;
        case randomPhasesIndex:
            return engine.isPhaseRequestPending (GlaskorEngine::PhaseRequest::randomise) ? 1.0f : 0.0f;
        case loadSpeedIndex:
            return loadSpeed ? 1.0f : 0.0f;
        case agitationIndex:
            return agitationSwitch;
        default:
            return 0.0f;
    }
}

//==============================================================================
juce::String Glaskor::getParameterValueText (int index)
{
    char text[textSize];

    // Tempo-synchronised rows show their note length.
    if ((index == interSpeedIndex || index == endIndex || index == durationIndex || isSpeedRow (index)) && isSyncOn (index))
    {
        getSyncText (index, text, sizeof (text));
        return text;
    }

    if (isAmplitudeRow (index) || isSpeedRow (index))
        return getTextForParameterValue (index, getParameterValue (index), (int) textSize);

    if (isSelectorRow (index))
        return onOff (getParameterValue (index) > 0.5f);

    switch (index)
    {
        case centerIndex:
            return positionText ((begin + end) / 2.0f, getScale());
        case durationIndex:
            return positionText (end - begin, getScale());
        case freezeIndex:
        case resetPhasesIndex:
        case randomPhasesIndex:
        case loadSpeedIndex:
            return onOff (getParameterValue (index) > 0.5f);
        case agitationIndex:
            return onOff (agitationOn);
        case gainIndex:
            return textOf (GlaskorParams::levelToText, gain);
        default:
            return getTextForParameterValue (index, getParameterValue (index), (int) textSize);
    }
}

juce::String Glaskor::getTextForParameterValue (int index, float x, int maxLength)
{
    char text[textSize];

    if (isAmplitudeRow (index))
        return textOf (agitationAmountToText, x);

    if (isSpeedRow (index))
        return textOf (agitationSpeedToText, x);

    if (isSelectorRow (index))
        return onOff (x > 0.5f);

    if (isPercentRow (index))
        return textOf (GlaskorParams::percentToText, x);

    switch (index)
    {
        case presetIndex:
            printFloat (text, sizeof (text), "%2.0f", 15.0f * x + 1.0f);
            return text;
        case superSliderIndex:
            getSuperSliderText (x, text, sizeof (text));
            return text;
        case interSpeedIndex:
            return textOf (interpolationTimeToText, x);
        case gainIndex: // the hosts' text for silence
            return x == 0.0f ? juce::String ("-INF") : textOf (GlaskorParams::levelToText, x);
        case beginIndex:
        case endIndex:
        case centerIndex:
        case durationIndex:
            return positionText (x, getScale());
        case pitchIndex:
            return textOf (GlaskorParams::pitchToText, x);
        case randomDurIndex:
            return textOf (GlaskorParams::jitterToText, x);
        case loopsIndex:
            return textOf (GlaskorParams::voiceCountToText, x);
        case freezeIndex:
        case resetPhasesIndex:
        case randomPhasesIndex:
        case loadSpeedIndex:
            return onOff (x >= 0.5f);
        case agitationIndex:
            return onOff (x != 0.0f);
        default:
            return " ";
    }
}

float Glaskor::getParameterValueFromText (int index, const juce::String& string)
{
    const auto* text = string.toRawUTF8();

    if (isAmplitudeRow (index))
        return textToAgitationAmount (text);

    if (isSpeedRow (index))
        return textToAgitationSpeed (text);

    if (isPercentRow (index))
        return GlaskorParams::textToPercent (text);

    switch (index)
    {
        case presetIndex:
            return (parseFloat (text) - 1.0f) / 15.0f;
        case superSliderIndex:
            return textToUnit (text);
        case interSpeedIndex:
            return textToInterpolationTime (text);
        case gainIndex: // "-INF" reads back as silence, not as 0 dB
            return string.trimStart().startsWithIgnoreCase ("-inf") ? 0.0f : GlaskorParams::textToLevel (text);
        case beginIndex:
        case endIndex:
        case centerIndex:
        case durationIndex:
            return GlaskorParams::textToPosition (text, getScale());
        case pitchIndex:
            return GlaskorParams::textToPitch (text);
        case randomDurIndex:
            return GlaskorParams::textToJitter (text);
        case loopsIndex:
            return GlaskorParams::textToVoiceCount (text);
        default: // the switches and selectors have no text to read
            return 0.0f;
    }
}
