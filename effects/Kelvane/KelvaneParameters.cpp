// The parameter table of the resonant filter bank: names, steps, flags,
// defaults and value texts, row by row.

#include "Kelvane.h"
#include "KelvaneParams.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
const char* const parameterNames[Kelvane::numParameters] = {
    "Preset",
    "SuperSlider",
    "InterSpeed",
    "Gain",
    "Mix",
    "Low",
    "High",
    "Center",
    "Width",
    "Distribution Curve",
    "Random",
    "S&H Rate",
    "Nr of Filters",
    "Resonance",
    "Type",
    "Stereo",
    "LoadSpeed",
    "Agitation 1 Ampl",
    "Agitation 1 Speed",
    "Agitation",
    "Low Agit",
    "High Agit",
    "Gain Agit",
    "Mix Agit",
    "Filters Agit",
    "Distribution Agit",
    "Random Agit",
    "S&H Agit",
    "Resonance Agit",
    "Stereo Agit",
    "Agitation 2 Ampl",
    "Agitation 3 Ampl",
    "Agitation 4 Ampl",
    "Agitation 2 Speed",
    "Agitation 3 Speed",
    "Agitation 4 Speed"
};

constexpr size_t textSize = 18;

bool isAmplitudeRow (int index)
{
    return index == Kelvane::agitation1AmplIndex || (index >= Kelvane::agitation2AmplIndex && index <= Kelvane::agitation4AmplIndex);
}

bool isSpeedRow (int index)
{
    return index == Kelvane::agitation1SpeedIndex || (index >= Kelvane::agitation2SpeedIndex && index <= Kelvane::agitation4SpeedIndex);
}

bool isSelectorRow (int index)
{
    return index >= Kelvane::lowAgitIndex && index <= Kelvane::stereoAgitIndex;
}

bool isFrequencyRow (int index)
{
    return index == Kelvane::lowIndex || index == Kelvane::highIndex || index == Kelvane::centerIndex;
}

// The texts of the defaults, read through each row's own text rule.
constexpr const char* defaultTexts[] = {
    nullptr,
    nullptr,
    nullptr,
    "   0",
    " 100",
    "  215",
    " 5413",
    nullptr,
    nullptr,
    " 100",
    "0",
    "0",
    "22",
    "0.32",
    "band-pass",
    "100"
};
} // namespace

//==============================================================================
int Kelvane::agitationGeneratorOf (int index) noexcept
{
    if (index == agitation1AmplIndex || index == agitation1SpeedIndex)
        return 0;

    return isAmplitudeRow (index) ? index - agitation2AmplIndex + 1 : index - agitation2SpeedIndex + 1;
}

juce::String Kelvane::getParameterDisplayName (int index)
{
    return index >= 0 && index < numParameters ? parameterNames[index] : "";
}

bool Kelvane::isDiscreteParameter (int index)
{
    return index == presetIndex || index == loadSpeedIndex || index == agitationIndex || isSelectorRow (index);
}

int Kelvane::getNumStepsOfParameter (int index)
{
    if (index == presetIndex)
        return 16;

    if (index == loadSpeedIndex || index == agitationIndex)
        return 2;

    return isSelectorRow (index) ? 8 : 1024;
}

bool Kelvane::isParameterMeta (int index)
{
    return index == presetIndex || index == superSliderIndex || index == lowIndex || index == highIndex;
}

float Kelvane::getParameterDefault (int index)
{
    switch (index)
    {
        case interSpeedIndex:
            return 1.0f / 15.0f;
        case centerIndex:
            return (getParameterDefault (lowIndex) + getParameterDefault (highIndex)) / 2.0f;
        case widthIndex:
            return getParameterDefault (highIndex) - getParameterDefault (lowIndex);
        default:
            break;
    }

    if (index < 0 || index >= (int) std::size (defaultTexts) || defaultTexts[index] == nullptr)
        return 0.0f;

    return getParameterValueFromText (index, defaultTexts[index]);
}

float Kelvane::getParameterValue (int index)
{
    if (isAmplitudeRow (index))
        return agitationAmounts[agitationGeneratorOf (index)];

    if (isSpeedRow (index))
        return agitationSpeeds[agitationGeneratorOf (index)];

    if (isSelectorRow (index))
        return agitationSelectors[(size_t) (index - lowAgitIndex)];

    switch (index)
    {
        case presetIndex:
            return presetValue;
        case superSliderIndex:
            return superSlider;
        case interSpeedIndex:
            return interSpeed;
        case gainIndex:
            return gain;
        case mixIndex:
            return mix;
        case lowIndex:
            return low;
        case highIndex:
            return high;
        case centerIndex:
            return center;
        case widthIndex:
            return width;
        case distributionIndex:
            return distribution;
        case randomIndex:
            return randomValue;
        case sampleHoldIndex:
            return sampleHoldRate;
        case filtersIndex:
            return nrOfFilters;
        case resonanceIndex:
            return resonance;
        case typeIndex:
            return type;
        case stereoIndex:
            return stereo;
        case loadSpeedIndex:
            return loadSpeed ? 1.0f : 0.0f;
        case agitationIndex:
            return agitationSwitch;
        default:
            return 0.0f;
    }
}

//==============================================================================
juce::String Kelvane::getParameterValueText (int index)
{
    char text[textSize];

    // Tempo-synchronised rows show their note length.
    if ((index == interSpeedIndex || isSpeedRow (index)) && isSyncOn (index))
    {
        getSyncText (index, text, sizeof (text));
        return text;
    }

    switch (index)
    {
        case gainIndex:
            return gain == 0.0f ? juce::String ("-96") : getTextForParameterValue (index, gain, 64);
        case randomIndex:
            return valueTextOf (KelvaneParams::randomAmountToText, randomValue);
        case sampleHoldIndex:
            return valueTextOf (KelvaneParams::randomAmountToText, sampleHoldRate);
        case loadSpeedIndex:
            return loadSpeed ? "on" : "off";
        case agitationIndex:
            return agitationOn ? "on" : "off";
        case centerIndex:
        case widthIndex:
            return " ";
        default:
            return index >= 0 && index < numParameters ? getTextForParameterValue (index, getParameterValue (index), 64) : " ";
    }
}

juce::String Kelvane::getTextForParameterValue (int index, float x, int maxLength)
{
    char text[textSize];

    if (isFrequencyRow (index))
        return valueTextOf (KelvaneParams::frequencyToText, x);

    if (isAmplitudeRow (index))
        return valueTextOf (agitationAmountToText, x);

    if (isSpeedRow (index))
        return valueTextOf (agitationSpeedToText, x);

    if (isSelectorRow (index))
    {
        agitationSelectorToText (x, text, juce::jmin (maxLength, 64));
        return text;
    }

    switch (index)
    {
        case presetIndex:
            return formattedValueText ("%2.0f", 15.0f * x + 1.0f);
        case superSliderIndex:
            getSuperSliderText (x, text, sizeof (text));
            return text;
        case interSpeedIndex:
            if (isSyncOn (index))
            {
                getSyncText (index, text, sizeof (text));
                return text;
            }

            return valueTextOf (interpolationTimeToText, x);
        case gainIndex:
            return x == 0.0f ? juce::String ("-INF") : valueTextOf (KelvaneParams::gainToText, x);
        case mixIndex:
        case stereoIndex:
            return formattedValueText ("%3.0f %%", 100.0f * x);
        case widthIndex:
            return formattedValueText ("%5.3f", x);
        case distributionIndex:
            return valueTextOf (KelvaneParams::curveToText, x);
        case randomIndex:
        case sampleHoldIndex:
        {
            // The host's text keeps four characters: "1.00", else ".076".
            const auto full = valueTextOf (KelvaneParams::randomAmountToText, x);
            return full == "1.000" ? juce::String ("1.00") : full.substring (1);
        }
        case filtersIndex:
            return valueTextOf (KelvaneParams::filterCountToText, x);
        case resonanceIndex:
            return formattedValueText ("%4.2f", x);
        case typeIndex:
            return KelvaneParams::typeName (x);
        case loadSpeedIndex:
            return x >= 0.5f ? "on" : "off";
        case agitationIndex:
            return x == 0.0f ? "off" : "on";
        default:
            return " ";
    }
}

float Kelvane::getParameterValueFromText (int index, const juce::String& string)
{
    const auto* text = string.toRawUTF8();

    if (isFrequencyRow (index))
        return KelvaneParams::textToFrequency (text);

    if (isAmplitudeRow (index))
        return textToAgitationAmount (text);

    if (isSpeedRow (index))
        return textToAgitationSpeed (text);

    switch (index)
    {
        case presetIndex:
            return (parseFloat (text) - 1.0f) / 15.0f;
        case superSliderIndex:
            return KelvaneParams::textToSuperSlider (text);
        case interSpeedIndex:
            return textToInterpolationTime (text);
        case gainIndex: // the hosts' text for 0, "-INF", reads back as 0 rather than as 0 dB
            return string.trimStart().startsWithIgnoreCase ("-inf") ? 0.0f : textToLevel (text);
        case mixIndex:
            return parseFloat (text) / 100.0f;
        case widthIndex:
            return parseFloat (text);
        case distributionIndex:
            return KelvaneParams::textToCurve (text);
        case randomIndex:
        case sampleHoldIndex:
            return KelvaneParams::textToRandomAmount (text);
        case filtersIndex:
            return KelvaneParams::beginsWithInteger (text) ? KelvaneParams::textToFilterCount (text) : getParameterValue (index);
        case resonanceIndex:
            return textToUnit (text);
        case typeIndex:
            return KelvaneParams::textToType (text);
        case stereoIndex:
            return textToPercent (text);
        default:
            // The switches and the selectors read no text: they keep their value.
            return getParameterValue (index);
    }
}
