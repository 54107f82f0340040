// The parameter table of the two-channel band-pass filter: names, steps,
// flags, defaults and value texts, row by row.

#include "Lorimet.h"
#include "LorimetParams.h"
#include "LorimetRows.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
const char* const parameterNames[Lorimet::numParameters] = {
    "Preset",
    "SuperSlider",
    "InterSpeed",
    "Mix",
    "L Gain",
    "L High",
    "L Low",
    "L Center",
    "L BandWidth",
    "L Pass/Reject",
    "R Gain",
    "R High",
    "R Low",
    "R Center",
    "R BandWidth",
    "R Pass/Reject",
    "Link",
    "Copy L->R",
    "Copy R->L",
    "Flip",
    "LoadSpeed",
    "Agitation 1 Ampl",
    "Agitation 1 Speed",
    "Agitation",
    "Left Center Agit",
    "Left Band Agit",
    "Right Center Agit",
    "Right Band Agit",
    "Mix Agit",
    "Left Gain Agit",
    "Right Gain Agit",
    "Agitation 2 Ampl",
    "Agitation 3 Ampl",
    "Agitation 4 Ampl",
    "Agitation 2 Speed",
    "Agitation 3 Speed",
    "Agitation 4 Speed"
};

// The words of the switches: off (below 0.5) and on.
struct SwitchWords
{
    int index;
    const char* off;
    const char* on;
};

constexpr SwitchWords switchWords[] = {
    { Lorimet::lPassRejectIndex, "pass", "reject" },
    { Lorimet::rPassRejectIndex, "pass", "reject" },
    { Lorimet::linkIndex, "unlinked", "linked" },
    { Lorimet::copyLToRIndex, "no", "yes" },
    { Lorimet::copyRToLIndex, "no", "yes" },
    { Lorimet::flipIndex, "no", "flipped" },
    { Lorimet::loadSpeedIndex, "off", "on" },
};

const SwitchWords* switchWordsOf (int index)
{
    for (const auto& w : switchWords)
        if (w.index == index)
            return &w;

    return nullptr;
}

constexpr size_t textSize = 18;

bool isSelectorRow (int index)
{
    return index >= Lorimet::leftCenterAgitIndex && index <= Lorimet::rightGainAgitIndex;
}

// The band row and the channel of a channel parameter (4 to 15).
struct BandRow
{
    bool valid = false;
    LorimetChannel::Row row = LorimetChannel::Row::gain;
    size_t channel = 0;
};

BandRow bandRowOf (int index)
{
    if (index < Lorimet::lGainIndex || index > Lorimet::rPassRejectIndex)
        return {};

    const auto channel = index >= Lorimet::rGainIndex ? 1 : 0;
    return { true, (LorimetChannel::Row) (index - Lorimet::lGainIndex - channel * Lorimet::channelStride), (size_t) channel };
}

juce::String selectorText (float x)
{
    char text[textSize];
    agitationSelectorToText (x, text, 64);
    return text;
}
} // namespace

//==============================================================================
juce::String Lorimet::getParameterDisplayName (int index)
{
    return index >= 0 && index < numParameters ? parameterNames[index] : "";
}

bool Lorimet::isDiscreteParameter (int index)
{
    return index == presetIndex || switchWordsOf (index) != nullptr || index == agitationIndex || isSelectorRow (index);
}

int Lorimet::getNumStepsOfParameter (int index)
{
    if (index == presetIndex)
        return 16;

    if (switchWordsOf (index) != nullptr || index == agitationIndex)
        return 2;

    return isSelectorRow (index) ? 8 : 1024;
}

bool Lorimet::isParameterMeta (int index)
{
    // As the table has it: the right gain but not the left one, and only the
    // first agitation generator.
    switch (index)
    {
        case presetIndex:
        case superSliderIndex:
        case lHighIndex:
        case lLowIndex:
        case lCenterIndex:
        case lBandWidthIndex:
        case rGainIndex:
        case rHighIndex:
        case rLowIndex:
        case rCenterIndex:
        case rBandWidthIndex:
        case agitation1AmplIndex:
        case agitation1SpeedIndex:
        case agitationIndex:
            return true;
        default:
            return false;
    }
}

float Lorimet::getParameterDefault (int index)
{
    if (const auto band = bandRowOf (index); band.valid)
        return LorimetChannel::defaultOf (band.row);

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

float Lorimet::getParameterValue (int index)
{
    if (agitationRows.isAmplitude (index))
        return agitationAmounts[agitationRows.amplitudeGenerator (index)];

    if (agitationRows.isSpeed (index))
        return agitationSpeeds[agitationRows.speedGenerator (index)];

    if (isSelectorRow (index))
        return agitationSelectors[(size_t) (index - leftCenterAgitIndex)];

    if (const auto band = bandRowOf (index); band.valid)
        return channels[band.channel].get (band.row);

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
        case linkIndex:
            return link ? 1.0f : 0.0f;
        case copyLToRIndex:
            return copyLToR ? 1.0f : 0.0f;
        case copyRToLIndex:
            return copyRToL ? 1.0f : 0.0f;
        case flipIndex:
            return flip ? 1.0f : 0.0f;
        case loadSpeedIndex:
            return loadSpeed ? 1.0f : 0.0f;
        case agitationIndex:
            return agitationSwitch;
        default:
            return 0.0f;
    }
}

//==============================================================================
juce::String Lorimet::getTextForParameterValue (int index, float x, int)
{
    if (agitationRows.isAmplitude (index))
        return valueTextOf (agitationAmountToText, x);

    if (agitationRows.isSpeed (index))
        return valueTextOf (agitationSpeedToText, x);

    if (isSelectorRow (index))
        return selectorText (x);

    if (const auto* words = switchWordsOf (index))
        return x < 0.5f ? words->off : words->on;

    if (const auto band = bandRowOf (index); band.valid)
        return LorimetChannel::textOf (band.row, x);

    switch (index)
    {
        case presetIndex:
            return formattedValueText ("%2.0f", x * 15.0f + 1.0f);
        case superSliderIndex:
        {
            char text[textSize];
            getSuperSliderText (x, text, sizeof (text));
            return text;
        }
        case interSpeedIndex:
            return valueTextOf (interpolationTimeToText, x);
        case mixIndex:
            return valueTextOf (percentToText, x);
        case agitationIndex:
            return x > 0.5f ? "on" : "off";
        default:
            return " ";
    }
}

juce::String Lorimet::getParameterValueText (int index)
{
    // Synchronised times show their note length.
    if ((index == interSpeedIndex || agitationRows.isSpeed (index)) && isSyncOn (index))
    {
        char text[textSize];
        getSyncText (index, text, sizeof (text));
        return text;
    }

    // Switches by their stored flag.
    if (index == agitationIndex)
        return agitationOn ? "on" : "off";

    return getTextForParameterValue (index, getParameterValue (index), 64);
}

float Lorimet::getParameterValueFromText (int index, const juce::String& string)
{
    const auto* text = string.toRawUTF8();

    if (agitationRows.isAmplitude (index))
        return textToAgitationAmount (text);

    if (agitationRows.isSpeed (index))
        return textToAgitationSpeed (text);

    if (const auto band = bandRowOf (index); band.valid)
        return LorimetChannel::fromText (band.row, text);

    switch (index)
    {
        case superSliderIndex:
            return parseFloat (text); // the only reading left unclamped
        case interSpeedIndex:
            return textToInterpolationTime (text);
        case mixIndex:
            return textToPercent (text);
        default:
            return 0.0f; // the preset, the switches and the selectors
    }
}
