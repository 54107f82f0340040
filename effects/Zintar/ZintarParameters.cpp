// The parameter table of the comb bank: names, steps, defaults and value
// texts, row by row.

#include "Zintar.h"
#include "ZintarParams.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
constexpr size_t textSize = 72;

bool isSelectorRow (int index)
{
    return index >= Zintar::masterFreqAgitIndex && index <= Zintar::gainAgitIndex;
}

// The comb (0 … 4) of a row of five starting at first, or -1.
int combOf (int index, int first)
{
    return index >= first && index < first + Zintar::numCombs ? index - first : -1;
}

using Writer = void (*) (float, char*, size_t);

// The writer of a row whose text follows its value alone, or null.
Writer valueWriterOf (int index)
{
    if (combOf (index, Zintar::frequency1Index) >= 0)
        return ZintarParams::frequencyToText;

    if (combOf (index, Zintar::resonance1Index) >= 0)
        return ZintarParams::resonanceToText;

    if (combOf (index, Zintar::lowPass1Index) >= 0)
        return ZintarParams::lowPassToText;

    if (Zintar::agitationRows.isAmplitude (index))
        return agitationAmountToText;

    if (Zintar::agitationRows.isSpeed (index))
        return agitationSpeedToText;

    switch (index)
    {
        case Zintar::interSpeedIndex:
            return interpolationTimeToText;
        case Zintar::mixIndex:
            return ZintarParams::mixToText;
        case Zintar::gainIndex:
            return ZintarParams::combGainToText;
        case Zintar::masterFrequencyIndex:
            return ZintarParams::masterFrequencyToText;
        case Zintar::masterResonanceIndex:
            return ZintarParams::masterResonanceToText;
        case Zintar::masterLowPassIndex:
            return ZintarParams::masterLowPassToText;
        default:
            return nullptr;
    }
}
} // namespace

//==============================================================================
juce::String Zintar::getParameterDisplayName (int index)
{
    if (const auto comb = combOf (index, frequency1Index); comb >= 0)
        return "Frequency " + juce::String (comb + 1);

    if (const auto comb = combOf (index, resonance1Index); comb >= 0)
        return "Resonance " + juce::String (comb + 1) + "   ";

    if (const auto comb = combOf (index, lowPass1Index); comb >= 0)
        return "Low-pass " + juce::String (comb + 1);

    if (const auto comb = combOf (index, freqAgit1Index); comb >= 0)
        return "Freq" + juce::String (comb + 1) + " Agit";

    if (const auto comb = combOf (index, resAgit1Index); comb >= 0)
        return "Res" + juce::String (comb + 1) + " Agit";

    if (const auto comb = combOf (index, lpAgit1Index); comb >= 0)
        return "LP" + juce::String (comb + 1) + " Agit";

    if (index >= agitation2AmplIndex && index <= agitation4AmplIndex)
        return "Agitation " + juce::String (index - agitation2AmplIndex + 2) + " Ampl";

    if (index >= agitation2SpeedIndex && index <= agitation4SpeedIndex)
        return "Agitation " + juce::String (index - agitation2SpeedIndex + 2) + " Speed";

    switch (index)
    {
        case presetIndex:
            return "Preset";
        case superSliderIndex:
            return "SuperSlider";
        case interSpeedIndex:
            return "InterSpeed";
        case mixIndex:
            return "Mix";
        case gainIndex:
            return "Gain    ";
        case masterFrequencyIndex:
            return "Master Frequency";
        case masterResonanceIndex:
            return "Master Resonance";
        case masterLowPassIndex:
            return "Master Low-pass";
        case loadSpeedIndex:
            return "LoadSpeed";
        case agitation1AmplIndex:
            return "Agitation 1 Ampl";
        case agitation1SpeedIndex:
            return "Agitation 1 Speed";
        case agitationIndex:
            return "Agitation";
        case masterFreqAgitIndex:
            return "Master Freq Agit";
        case masterResAgitIndex:
            return "Master Res Agit";
        case masterLPAgitIndex:
            return "Master LP Agit";
        case mixAgitIndex:
            return "Mix Agit";
        case gainAgitIndex:
            return "Gain Agit";
        default:
            return "";
    }
}

bool Zintar::isDiscreteParameter (int index)
{
    return index == presetIndex || index == loadSpeedIndex || index == agitationIndex || isSelectorRow (index);
}

int Zintar::getNumStepsOfParameter (int index)
{
    if (index == presetIndex)
        return 16;

    if (index == loadSpeedIndex || index == agitationIndex)
        return 2;

    return isSelectorRow (index) ? 8 : 1024;
}

float Zintar::getParameterDefault (int index)
{
    // Factory preset 0, read as the texts it is stored as.
    if (combOf (index, frequency1Index) >= 0)
        return ZintarParams::textToFrequency (" 1000");

    if (combOf (index, resonance1Index) >= 0)
        return ZintarParams::textToResonance (" 90");

    if (combOf (index, lowPass1Index) >= 0)
        return ZintarParams::textToLowPass ("19000");

    switch (index)
    {
        case interSpeedIndex:
            return 0.06666667f;
        case mixIndex:
            return 1.0f;
        case gainIndex:
            return ZintarParams::textToCombGain ("   0");
        case masterFrequencyIndex:
            return ZintarParams::textToMasterFrequency ("0.5");
        case masterResonanceIndex:
            return ZintarParams::textToMasterResonance ("  1");
        case masterLowPassIndex:
            return ZintarParams::textToMasterLowPass ("  1");
        default:
            return 0.0f;
    }
}

float Zintar::getParameterValue (int index)
{
    if (Zintar::agitationRows.isAmplitude (index))
        return agitationAmounts[agitationRows.amplitudeGenerator (index)];

    if (Zintar::agitationRows.isSpeed (index))
        return agitationSpeeds[agitationRows.speedGenerator (index)];

    if (isSelectorRow (index))
        return agitationSelectors[(size_t) (index - masterFreqAgitIndex)];

    if (const auto comb = combOf (index, frequency1Index); comb >= 0)
        return combFrequency[(size_t) comb];

    if (const auto comb = combOf (index, resonance1Index); comb >= 0)
        return combResonance[(size_t) comb];

    if (const auto comb = combOf (index, lowPass1Index); comb >= 0)
        return combLowPass[(size_t) comb];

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
        case masterFrequencyIndex:
            return masterFrequency;
        case masterResonanceIndex:
            return masterResonance;
        case masterLowPassIndex:
            return masterLowPass;
        case loadSpeedIndex:
            return loadSpeed ? 1.0f : 0.0f;
        case agitationIndex:
            return agitationSwitch;
        default:
            return 0.0f;
    }
}

//==============================================================================
juce::String Zintar::getParameterValueText (int index)
{
    char text[textSize];

    // Tempo-synchronised rows show their note length.
    if ((index == interSpeedIndex || Zintar::agitationRows.isSpeed (index)) && isSyncOn (index))
    {
        getSyncText (index, text, sizeof (text));
        return text;
    }

    if (isSelectorRow (index))
    {
        agitationSelectorToText (getParameterValue (index), text, 64);
        return text;
    }

    if (auto* writer = valueWriterOf (index))
        return valueTextOf (writer, getParameterValue (index));

    switch (index)
    {
        case presetIndex:
            return formattedValueText ("%2.0f", 15.0f * presetValue + 1.0f);
        case superSliderIndex:
            getSuperSliderText (superSlider, text, sizeof (text));
            return text;
        case loadSpeedIndex:
            return loadSpeed ? "on" : "off";
        case agitationIndex:
            return agitationOn ? "on" : "off";
        default:
            return " ";
    }
}

juce::String Zintar::getTextForParameterValue (int index, float x, int maxLength)
{
    if (isSelectorRow (index))
    {
        char text[textSize];
        agitationSelectorToText (x, text, juce::jlimit (0, 64, maxLength));
        return text;
    }

    // Hosts read "-INF" for silence.
    if (index == gainIndex && x == 0.0f)
        return "-INF";

    if (auto* writer = valueWriterOf (index))
        return valueTextOf (writer, x);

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
        case loadSpeedIndex:
            return x < 0.5f ? "off" : "on";
        case agitationIndex:
            return x == 0.0f ? "off" : "on";
        default:
            return " ";
    }
}

float Zintar::getParameterValueFromText (int index, const juce::String& string)
{
    const auto* text = string.toRawUTF8();

    if (Zintar::agitationRows.isAmplitude (index))
        return textToAgitationAmount (text);

    if (Zintar::agitationRows.isSpeed (index))
        return textToAgitationSpeed (text);

    if (combOf (index, frequency1Index) >= 0)
        return ZintarParams::textToFrequency (text);

    if (combOf (index, resonance1Index) >= 0)
        return ZintarParams::textToResonance (text);

    if (combOf (index, lowPass1Index) >= 0)
        return ZintarParams::textToLowPass (text);

    switch (index)
    {
        case presetIndex:
            return (parseFloat (text) - 1.0f) / 15.0f;
        case interSpeedIndex:
            return textToInterpolationTime (text);
        case mixIndex:
            return ZintarParams::textToMix (text);
        case gainIndex: // the hosts' text for 0, "-INF", reads back as silence
            return string.trimStart().startsWithIgnoreCase ("-inf") ? 0.0f : ZintarParams::textToCombGain (text);
        case masterFrequencyIndex:
            return ZintarParams::textToMasterFrequency (text);
        case masterResonanceIndex:
            return ZintarParams::textToMasterResonance (text);
        case masterLowPassIndex:
            return ZintarParams::textToMasterLowPass (text);
        case loadSpeedIndex:
        case agitationIndex:
            return switchValueFromText (string, getParameterValue (index));
        default:
            return isSelectorRow (index) ? getParameterValue (index) : 0.0f;
    }
}
