// The parameter table of the moving-source effect: names, steps, flags,
// defaults and value texts, parameter by parameter.

#include "Dravik.h"
#include "DravikParams.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
const char* const parameterNames[Dravik::numParameters] = {
    "Preset",
    "SuperSlider",
    "InterSpeed",
    "Mix",
    "Gain",
    "Amplitude Variation",
    "Dravik Variation",
    "Following Time",
    "Circle Amplitude",
    "Circle Frequency",
    "X pos",
    "Y pos",
    "Separation",
    "Phase",
    "LoadSpeed",
    "Agitation 1 Ampl",
    "Agitation 1 Speed",
    "Agitation",
    "Gain Agit",
    "Mix Agit",
    "Y pos Agit",
    "X pos Agit",
    "Amplitude Agit",
    "Dravik Agit",
    "Time Agit",
    "Circle Amp Agit",
    "Circle Freq Agit",
    "Separation Agit",
    "Phase Agit",
    "Agitation 2 Ampl",
    "Agitation 3 Ampl",
    "Agitation 4 Ampl",
    "Agitation 2 Speed",
    "Agitation 3 Speed",
    "Agitation 4 Speed"
};

constexpr size_t textSize = 24;

bool isAmplitudeParameter (int index)
{
    return index == Dravik::agitation1AmplIndex || (index >= Dravik::agitation2AmplIndex && index <= Dravik::agitation4AmplIndex);
}

bool isSpeedParameter (int index)
{
    return index == Dravik::agitation1SpeedIndex || (index >= Dravik::agitation2SpeedIndex && index <= Dravik::agitation4SpeedIndex);
}

bool isSelectorParameter (int index)
{
    return index >= Dravik::gainAgitIndex && index <= Dravik::phaseAgitIndex;
}

// The parameters whose live text shows the sync length while synchronised.
bool showsSyncText (int index)
{
    return index == Dravik::interSpeedIndex || index == Dravik::followingTimeIndex || index == Dravik::circleFrequencyIndex || isSpeedParameter (index);
}

// The text functions of the parameters that share one, by index.
void (*sharedWriterOf (int index)) (float, char*, size_t)
{
    switch (index)
    {
        case Dravik::mixIndex:
        case Dravik::amplitudeVariationIndex:
        case Dravik::dravikVariationIndex:
        case Dravik::circleAmplitudeIndex:
            return DravikParams::amountToText;
        case Dravik::gainIndex:
            return DravikParams::outputGainToText;
        case Dravik::followingTimeIndex:
            return DravikParams::followingTimeToText;
        case Dravik::circleFrequencyIndex:
            return DravikParams::circleFrequencyToText;
        case Dravik::xPosIndex:
        case Dravik::yPosIndex:
        case Dravik::separationIndex:
            return DravikParams::positionToText;
        case Dravik::phaseIndex:
            return DravikParams::phaseToText;
        case Dravik::interSpeedIndex:
            return interpolationTimeToText;
        default:
            return isAmplitudeParameter (index) ? agitationAmountToText : (isSpeedParameter (index) ? agitationSpeedToText : nullptr);
    }
}

} // namespace

//==============================================================================
int Dravik::agitationGeneratorOf (int index) noexcept
{
    if (index == agitation1AmplIndex || index == agitation1SpeedIndex)
        return 0;

    return isAmplitudeParameter (index) ? index - agitation2AmplIndex + 1 : index - agitation2SpeedIndex + 1;
}

juce::String Dravik::getParameterDisplayName (int index)
{
    return index >= 0 && index < numParameters ? parameterNames[index] : "";
}

bool Dravik::isDiscreteParameter (int index)
{
    return index == presetIndex || index == loadSpeedIndex || index == agitationIndex || isSelectorParameter (index);
}

int Dravik::getNumStepsOfParameter (int index)
{
    if (index == presetIndex)
        return 16;

    if (index == loadSpeedIndex || index == agitationIndex)
        return 2;

    return isSelectorParameter (index) ? 8 : 1024;
}

float Dravik::getParameterDefault (int index)
{
    // The motion defaults are the first factory preset's texts.
    switch (index)
    {
        case interSpeedIndex:
            return 0.06666667f;
        case mixIndex:
            return 1.0f;
        case gainIndex:
            return DravikParams::textToOutputGain ("   0");
        case amplitudeVariationIndex:
            return DravikParams::textToAmount ("  10");
        case dravikVariationIndex:
            return DravikParams::textToAmount ("  50");
        case followingTimeIndex:
            return DravikParams::textToFollowingTime ("   1");
        case circleAmplitudeIndex:
            return DravikParams::textToAmount ("   0");
        case circleFrequencyIndex:
            return DravikParams::textToCircleFrequency ("   1");
        case xPosIndex:
        case yPosIndex:
            return DravikParams::textToPosition ("   0");
        case separationIndex:
        case phaseIndex:
            return 0.5f;
        default:
            return 0.0f;
    }
}

float Dravik::getParameterValue (int index)
{
    if (isAmplitudeParameter (index))
        return agitationAmounts[agitationGeneratorOf (index)];

    if (isSpeedParameter (index))
        return agitationSpeeds[agitationGeneratorOf (index)];

    if (isSelectorParameter (index))
        return agitationSelectors[(size_t) (index - gainAgitIndex)];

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
        case amplitudeVariationIndex:
            return amplitudeVariation;
        case dravikVariationIndex:
            return dravikVariation;
        case followingTimeIndex:
            return followingTime;
        case circleAmplitudeIndex:
            return circleAmplitude;
        case circleFrequencyIndex:
            return circleFrequency;
        case xPosIndex:
            return xPos;
        case yPosIndex:
            return yPos;
        case separationIndex:
            return separation;
        case phaseIndex:
            return phase;
        case loadSpeedIndex:
            return loadSpeed ? 1.0f : 0.0f;
        case agitationIndex:
            return agitationSwitch;
        default:
            return 0.0f;
    }
}

//==============================================================================
juce::String Dravik::getParameterValueText (int index)
{
    char text[textSize];

    if (index < 0 || index >= numParameters)
        return " ";

    // Tempo-synchronised times and rates show their note length.
    if (showsSyncText (index) && isSyncOn (index))
    {
        getSyncText (index, text, sizeof (text));
        return text;
    }

    // Gain shows "-96 dB" at 0 here, where hosts get "-INF".
    if (auto* writer = sharedWriterOf (index))
        return valueTextOf (writer, getParameterValue (index));

    switch (index)
    {
        case loadSpeedIndex:
            return loadSpeed ? "on" : "off";
        case agitationIndex:
            return agitationOn ? "on" : "off";
        default:
            return getTextForParameterValue (index, getParameterValue (index), 64);
    }
}

juce::String Dravik::getTextForParameterValue (int index, float x, int)
{
    char text[textSize];

    // Only the glide time shows its sync length here; the others show the
    // value they stand for.
    if (index == interSpeedIndex && isSyncOn (index))
    {
        getSyncText (index, text, sizeof (text));
        return text;
    }

    if (isSelectorParameter (index))
    {
        agitationSelectorToText (x, text, 64);
        return text;
    }

    if (auto* writer = sharedWriterOf (index))
        return index == gainIndex && x == 0.0f ? juce::String ("-INF") : valueTextOf (writer, x);

    switch (index)
    {
        case presetIndex:
            printFloat (text, sizeof (text), "%2.0f", 15.0f * x + 1.0f);
            return text;
        case superSliderIndex:
            getSuperSliderText (x, text, sizeof (text));
            return text;
        case loadSpeedIndex:
            return x >= 0.5f ? "on" : "off";
        case agitationIndex:
            return x == 0.0f ? "off" : "on";
        default:
            return " ";
    }
}

float Dravik::getParameterValueFromText (int index, const juce::String& string)
{
    const auto* text = string.toRawUTF8();

    if (isAmplitudeParameter (index))
        return textToAgitationAmount (text);

    if (isSpeedParameter (index))
        return textToAgitationSpeed (text);

    if (isSelectorParameter (index))
        return getParameterValue (index);

    switch (index)
    {
        case presetIndex:
            return (parseFloat (text) - 1.0f) / 15.0f;
        case superSliderIndex:
            return parseFloat (text);
        case interSpeedIndex:
            return textToInterpolationTime (text);
        case mixIndex:
        case amplitudeVariationIndex:
        case dravikVariationIndex:
        case circleAmplitudeIndex:
            return DravikParams::textToAmount (text);
        case gainIndex:
            return DravikParams::textToOutputGain (text);
        case followingTimeIndex:
            return DravikParams::textToFollowingTime (text);
        case circleFrequencyIndex:
            return DravikParams::textToCircleFrequency (text);
        case xPosIndex:
        case yPosIndex:
        case separationIndex:
            return DravikParams::textToPosition (text);
        case phaseIndex:
            return DravikParams::textToPhase (text);
        case loadSpeedIndex:
        case agitationIndex:
            return switchValueFromText (string, getParameterValue (index));
        default:
            return 0.0f;
    }
}
