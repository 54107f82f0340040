// The parameter table of the one-channel band-pass filter: names, steps,
// flags, defaults and value texts, row by row. The scales and texts are the
// two-channel effect's.

#include "LorimetMono.h"
#include "LorimetParams.h"
#include "LorimetRows.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
using M = LorimetMono;

const char* const parameterNames[M::numParameters] = {
    "Preset",
    "SuperSlider",
    "InterSpeed",
    "Mix",
    "Gain",
    "High",
    "Low",
    "Center",
    "BandWidth",
    "Pass/Reject",
    "LoadSpeed",
    "Agitation 1 Ampl",
    "Agitation 1 Speed",
    "Agitation",
    "Center Agit",
    "Band Agit",
    "Mix Agit",
    "Gain Agit",
    "Agitation 2 Ampl",
    "Agitation 3 Ampl",
    "Agitation 4 Ampl",
    "Agitation 2 Speed",
    "Agitation 3 Speed",
    "Agitation 4 Speed"
};

// The band row of a parameter of the band (4 to 9).
bool bandRowOf (int index, LorimetChannel::Row& row)
{
    if (index < M::gainIndex || index > M::passRejectIndex)
        return false;

    row = (LorimetChannel::Row) (index - M::gainIndex);
    return true;
}

bool isSelectorRow (int index)
{
    return index >= M::centerAgitIndex && index <= M::gainAgitIndex;
}

bool isSwitchRow (int index)
{
    return index == M::passRejectIndex || index == M::loadSpeedIndex || index == M::agitationIndex;
}

juce::String selectorText (float x)
{
    char text[18];
    agitationSelectorToText (x, text, 64);
    return text;
}
} // namespace

//==============================================================================
juce::String LorimetMono::getParameterDisplayName (int index)
{
    return index >= 0 && index < numParameters ? parameterNames[index] : "";
}

bool LorimetMono::isDiscreteParameter (int index)
{
    return index == presetIndex || isSwitchRow (index) || isSelectorRow (index);
}

int LorimetMono::getNumStepsOfParameter (int index)
{
    if (index == presetIndex)
        return 16;

    if (isSwitchRow (index))
        return 2;

    return isSelectorRow (index) ? 8 : 1024;
}

bool LorimetMono::isParameterMeta (int index)
{
    return index == presetIndex || index == superSliderIndex || (index >= highIndex && index <= bandWidthIndex);
}

float LorimetMono::getParameterDefault (int index)
{
    if (LorimetChannel::Row row; bandRowOf (index, row))
        return LorimetChannel::defaultOf (row);

    switch (index)
    {
        case interSpeedIndex:
            return 0.06666667f;
        case mixIndex:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float LorimetMono::getParameterValue (int index)
{
    if (agitationRows.isAmplitude (index))
        return agitationAmounts[agitationRows.amplitudeGenerator (index)];

    if (agitationRows.isSpeed (index))
        return agitationSpeeds[agitationRows.speedGenerator (index)];

    if (isSelectorRow (index))
        return agitationSelectors[(size_t) (index - centerAgitIndex)];

    if (LorimetChannel::Row row; bandRowOf (index, row))
        return channel.get (row);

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
        case loadSpeedIndex:
            return loadSpeed ? 1.0f : 0.0f;
        case agitationIndex:
            return agitationSwitch;
        default:
            return 0.0f;
    }
}

//==============================================================================
juce::String LorimetMono::getTextForParameterValue (int index, float x, int)
{
    if (agitationRows.isAmplitude (index))
        return valueTextOf (agitationAmountToText, x);

    if (agitationRows.isSpeed (index))
        return valueTextOf (agitationSpeedToText, x);

    if (isSelectorRow (index))
        return selectorText (x);

    if (LorimetChannel::Row row; bandRowOf (index, row))
        return LorimetChannel::textOf (row, x);

    switch (index)
    {
        case presetIndex:
            return formattedValueText ("%2.0f", 15.0f * x + 1.0f);
        case superSliderIndex:
        {
            char text[18];
            getSuperSliderText (x, text, sizeof (text));
            return text;
        }
        case interSpeedIndex:
            return valueTextOf (interpolationTimeToText, x);
        case mixIndex:
            return valueTextOf (percentToText, x);
        case loadSpeedIndex:
            return x < 0.5f ? "off" : "on";
        case agitationIndex:
            return x == 0.0f ? "Off" : "On"; // unlike the switch itself, on above 0
        default:
            return " ";
    }
}

juce::String LorimetMono::getParameterValueText (int index)
{
    // Synchronised times show their note length.
    if ((index == interSpeedIndex || agitationRows.isSpeed (index)) && isSyncOn (index))
    {
        char text[18];
        getSyncText (index, text, sizeof (text));
        return text;
    }

    // The agitation switch by its flag.
    if (index == agitationIndex)
        return agitationOn ? "on" : "off";

    return getTextForParameterValue (index, getParameterValue (index), 64);
}

float LorimetMono::getParameterValueFromText (int index, const juce::String& string)
{
    const auto* text = string.toRawUTF8();

    if (agitationRows.isAmplitude (index))
        return textToAgitationAmount (text);

    if (agitationRows.isSpeed (index))
        return textToAgitationSpeed (text);

    if (LorimetChannel::Row row; bandRowOf (index, row))
        return LorimetChannel::fromText (row, text);

    switch (index)
    {
        case interSpeedIndex:
            return textToInterpolationTime (text);
        case mixIndex:
            return textToPercent (text);
        default:
            return 0.0f; // the preset, the super-slider, the switches and the selectors
    }
}
