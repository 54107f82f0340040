// The parameter table of the multi-tap delay: names, steps, flags, defaults
// and value texts, row by row.

#include "Tessils.h"
#include "TessilsParams.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
const char* const parameterNames[Tessils::numParameters] = {
    "Preset",
    "SuperSlider",
    "InterSpeed",
    "Mix",
    "Gain",
    "First",
    "Range",
    "Center",
    "Width",
    "Nr of Delays",
    "Amp Distribution",
    "Del Distribution",
    "Random Delays",
    "Variation Rate",
    "Feedback",
    "Stereo",
    "LoadSpeed",
    "Agitation 1 Ampl",
    "Agitation 1 Speed",
    "Agitation",
    "First Agit",
    "Range Agit",
    "Nr Agit",
    "Amp Agit",
    "Del Agit",
    "Random Agit",
    "Rate Agit",
    "Feedback Agit",
    "Sterero Agit",
    "Gain Agit",
    "Mix Agit",
    "Agitation 2 Ampl",
    "Agitation 3 Ampl",
    "Agitation 4 Ampl",
    "Agitation 2 Speed",
    "Agitation 3 Speed",
    "Agitation 4 Speed"
};

constexpr size_t textSize = 18;

bool isSelectorRow (int index)
{
    return index >= Tessils::firstAgitIndex && index <= Tessils::mixAgitIndex;
}
} // namespace

//==============================================================================
juce::String Tessils::getParameterDisplayName (int index)
{
    return index >= 0 && index < numParameters ? parameterNames[index] : "";
}

bool Tessils::isDiscreteParameter (int index)
{
    return index == presetIndex || index == loadSpeedIndex || index == agitationIndex || isSelectorRow (index);
}

int Tessils::getNumStepsOfParameter (int index)
{
    if (index == presetIndex)
        return 16;

    if (index == loadSpeedIndex || index == agitationIndex)
        return 2;

    return isSelectorRow (index) ? 8 : 1024;
}

bool Tessils::isParameterMeta (int index)
{
    return index == presetIndex || index == superSliderIndex || index == firstIndex || index == rangeIndex;
}

float Tessils::getParameterDefault (int index)
{
    switch (index)
    {
        case interSpeedIndex:
            return 0.0666667f;
        case mixIndex:
            return textToLevel (" 100");
        case gainIndex:
            return textToLevel ("   0");
        case firstIndex:
            return TessilsParams::textToDelayTime ("   0");
        case rangeIndex:
            return TessilsParams::textToDelayTime (" 200");
        case centerIndex:
            return (getParameterDefault (firstIndex) + getParameterDefault (rangeIndex)) / 2.0f;
        case widthIndex:
            return getParameterDefault (rangeIndex) - getParameterDefault (firstIndex);
        case tapCountIndex:
            return TessilsParams::textToTapCount ("  14");
        case ampDistributionIndex:
        case delDistributionIndex:
            return TessilsParams::textToDistribution ("    1");
        case randomDelaysIndex:
            return TessilsParams::textToRandomDepth ("   0");
        case variationRateIndex:
            return TessilsParams::textToVariationPeriod ("   0");
        case feedbackIndex:
            return getParameterValueFromText (index, "  0");
        case stereoIndex:
            return getParameterValueFromText (index, " 100");
        default:
            return 0.0f;
    }
}

float Tessils::getParameterValue (int index)
{
    if (Tessils::agitationRows.isAmplitude (index))
        return agitationAmounts[agitationRows.amplitudeGenerator (index)];

    if (Tessils::agitationRows.isSpeed (index))
        return agitationSpeeds[agitationRows.speedGenerator (index)];

    if (isSelectorRow (index))
        return agitationSelectors[(size_t) (index - firstAgitIndex)];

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
        case firstIndex:
            return first;
        case rangeIndex:
            return last - first;
        case centerIndex:
            return center;
        case widthIndex:
            return width;
        case tapCountIndex:
            return tapCountValue;
        case ampDistributionIndex:
            return ampDistribution;
        case delDistributionIndex:
            return delDistribution;
        case randomDelaysIndex:
            return randomDelays;
        case variationRateIndex:
            return variationRate;
        case feedbackIndex:
            return feedback;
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
juce::String Tessils::getParameterValueText (int index)
{
    char text[textSize];

    // Tempo-synchronised rows show their note length.
    if ((index == interSpeedIndex || index == firstIndex || index == rangeIndex || Tessils::agitationRows.isSpeed (index)) && isSyncOn (index))
    {
        getSyncText (index, text, sizeof (text));
        return text;
    }

    if (Tessils::agitationRows.isAmplitude (index))
        return valueTextOf (agitationAmountToText, agitationAmounts[agitationRows.amplitudeGenerator (index)]);

    if (Tessils::agitationRows.isSpeed (index))
        return valueTextOf (agitationSpeedToText, agitationSpeeds[agitationRows.speedGenerator (index)]);

    if (isSelectorRow (index))
    {
        agitationSelectorToText (agitationSelectors[(size_t) (index - firstAgitIndex)], text, 64);
        return text;
    }

    switch (index)
    {
        case presetIndex:
            return formattedValueText ("%2.0f", 15.0f * presetValue + 1.0f);
        case superSliderIndex:
            getSuperSliderText (superSlider, text, sizeof (text));
            return text;
        case interSpeedIndex:
            return valueTextOf (interpolationTimeToText, interSpeed);
        case mixIndex:
            return valueTextOf (percentToText, mix);
        case gainIndex:
            return valueTextOf (levelToText, gain);
        case firstIndex:
            return valueTextOf (TessilsParams::delayTimeToText, first);
        case rangeIndex:
            return valueTextOf (TessilsParams::delayTimeToText, last - first);
        case tapCountIndex:
            return valueTextOf (TessilsParams::tapCountToText, tapCountValue);
        case ampDistributionIndex:
            return valueTextOf (TessilsParams::distributionToText, ampDistribution);
        case delDistributionIndex:
            return valueTextOf (TessilsParams::distributionToText, delDistribution);
        case randomDelaysIndex:
            return valueTextOf (TessilsParams::randomDepthToText, randomDelays);
        case variationRateIndex:
            return valueTextOf (TessilsParams::variationPeriodToText, variationRate);
        case feedbackIndex:
            return valueTextOf (percentToText, feedback);
        case stereoIndex:
            return valueTextOf (percentToText, stereo);
        case loadSpeedIndex:
            return loadSpeed ? "on" : "off";
        case agitationIndex:
            return agitationOn ? "on" : "off";
        default:
            return " "; // Center, Width and indices outside the table
    }
}

juce::String Tessils::getTextForParameterValue (int index, float x, int maxLength)
{
    if (index == interSpeedIndex)
    {
        if (isSyncOn (index))
        {
            char text[textSize];
            getSyncText (index, text, sizeof (text));
            return text;
        }

        return valueTextOf (interpolationTimeToText, x);
    }

    if (Tessils::agitationRows.isAmplitude (index))
        return valueTextOf (agitationAmountToText, x);

    if (Tessils::agitationRows.isSpeed (index))
        return valueTextOf (agitationSpeedToText, x);

    if (isSelectorRow (index))
    {
        char text[textSize];
        agitationSelectorToText (x, text, juce::jmin (maxLength, 64));
        return text;
    }

    switch (index)
    {
        case presetIndex:
            return formattedValueText ("%2.0f", 15.0f * x + 1.0f);
        case superSliderIndex:
        {
            char text[textSize];
            getSuperSliderText (x, text, sizeof (text));
            return text;
        }
        case mixIndex:
        case feedbackIndex:
        case stereoIndex:
            return formattedValueText ("%3.0f", 100.0f * x);
        case gainIndex:
            return x == 0.0f ? juce::String ("-INF") : valueTextOf (levelToText, x);
        case firstIndex:
        case rangeIndex:
        case centerIndex:
        case widthIndex:
            return valueTextOf (TessilsParams::delayTimeToText, x);
        case tapCountIndex:
            return valueTextOf (TessilsParams::tapCountToText, x);
        case ampDistributionIndex:
        case delDistributionIndex:
            return valueTextOf (TessilsParams::distributionToText, x);
        case randomDelaysIndex:
            return valueTextOf (TessilsParams::randomDepthToText, x);
        case variationRateIndex:
            return valueTextOf (TessilsParams::variationPeriodToText, x);
        case loadSpeedIndex:
            return x < 0.5f ? "off" : "on";
        case agitationIndex:
            return x == 0.0f ? "Off" : "On";
        default:
            return " ";
    }
}

float Tessils::getParameterValueFromText (int index, const juce::String& string)
{
    const auto* text = string.toRawUTF8();

    if (Tessils::agitationRows.isAmplitude (index))
        return textToAgitationAmount (text);

    if (Tessils::agitationRows.isSpeed (index))
        return textToAgitationSpeed (text);

    if (isSelectorRow (index))
        return getParameterValue (index);

    switch (index)
    {
        case presetIndex:
            return (parseFloat (text) - 1.0f) / 15.0f;
        case superSliderIndex:
            return TessilsParams::textToSuperSlider (text);
        case interSpeedIndex:
            return textToInterpolationTime (text);
        case mixIndex:
        case feedbackIndex:
        case stereoIndex:
            return parseFloat (text) / 100.0f;
        case gainIndex: // the hosts' text for 0, "-INF", reads back as 0 rather than as 0 dB
            return string.trimStart().startsWithIgnoreCase ("-inf") ? 0.0f : textToLevel (text);
        case firstIndex:
        case rangeIndex:
        case centerIndex:
        case widthIndex:
            return TessilsParams::textToDelayTime (text);
        case tapCountIndex:
            return TessilsParams::textToTapCount (text);
        case ampDistributionIndex:
        case delDistributionIndex:
            return TessilsParams::textToDistribution (text);
        case randomDelaysIndex:
            return TessilsParams::textToRandomDepth (text);
        case variationRateIndex:
            return TessilsParams::textToVariationPeriod (text);
        case loadSpeedIndex:
        case agitationIndex:
            return switchValueFromText (string, getParameterValue (index));
        default:
            return 0.0f;
    }
}
