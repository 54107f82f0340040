// The parameter table of the pitch shifter: names, steps, flags, defaults
// and value texts, row by row.

#include "Pelmora.h"
#include "PelmoraParams.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
const char* const parameterNames[Pelmora::numParameters] = {
    "Preset",
    "SuperSlider",
    "InterSpeed",
    "Transpose 1",
    "Delay 1",
    "Gain  1",
    "Transpose 2",
    "Delay 2",
    "Gain  2",
    "Periodic: Frequency",
    "Periodic: Amplitude",
    "Periodic: Phase",
    "Random: Frequency",
    "Random: Amplitude",
    "Random: Smooth",
    "Feedback",
    "Stereo",
    "Direct",
    "Xfade",
    "Window",
    "Pitch Detector",
    "Transpose",
    "Transpose Difference",
    "LoadSpeed",
    "Agitation 1 Ampl",
    "Agitation 1 Speed",
    "Agitation",
    "Transpose1 Agit",
    "Delay1 Agit",
    "Gain1 Agit",
    "Transpose2 Agit",
    "Delay2 Agit",
    "Gain2 Agit",
    "Period Freq Agit",
    "Period Ampl Agit",
    "Period Phase Agit",
    "Rnd  Freq Agit",
    "Rnd Ampl Agit",
    "Rnd Smooth Agit",
    "Feedback Agit",
    "Stereo Agit",
    "Direct Agit",
    "Xfade Agit",
    "Window Agit",
    "Agitation 2 Ampl",
    "Agitation 3 Ampl",
    "Agitation 4 Ampl",
    "Agitation 2 Speed",
    "Agitation 3 Speed",
    "Agitation 4 Speed",
    "Modulation Waveform"
};

constexpr size_t textSize = 64;

using P = Pelmora;

bool isAmplitudeRow (int index)
{
    return index == P::agitation1AmplIndex || (index >= P::agitation2AmplIndex && index <= P::agitation4AmplIndex);
}

bool isSpeedRow (int index)
{
    return index == P::agitation1SpeedIndex || (index >= P::agitation2SpeedIndex && index <= P::agitation4SpeedIndex);
}

bool isSelectorRow (int index)
{
    return index >= P::transpose1AgitIndex && index <= P::windowAgitIndex;
}

bool isPercentRow (int index)
{
    switch (index)
    {
        case P::periodicAmplitudeIndex:
        case P::randomAmplitudeIndex:
        case P::randomSmoothIndex:
        case P::feedbackIndex:
        case P::stereoIndex:
        case P::xfadeIndex:
            return true;
        default:
            return false;
    }
}

bool isSynchronisable (int index)
{
    switch (index)
    {
        case P::interSpeedIndex:
        case P::delay1Index:
        case P::delay2Index:
        case P::periodicFrequencyIndex:
        case P::randomFrequencyIndex:
            return true;
        default:
            return isSpeedRow (index);
    }
}

juce::String onOff (bool on)
{
    return on ? "on" : "off";
}

// The table does not read the switches', selectors' and waveform's texts;
// the words it writes are read here, anything else leaves the value as it is.
float wordFromText (int index, const juce::String& text, float current)
{
    const auto word = text.trim();

    if (index == P::waveformIndex)
    {
        for (int table = 0; table < 5; ++table)
            if (word.equalsIgnoreCase (PelmoraParams::waveformName (table)))
                return stepIndexToValue (table, 5);

        return current;
    }

    return switchValueFromText (text, current);
}
} // namespace

//==============================================================================
juce::String Pelmora::getParameterDisplayName (int index)
{
    return index >= 0 && index < numParameters ? parameterNames[index] : "";
}

bool Pelmora::isDiscreteParameter (int index)
{
    return index == presetIndex || index == pitchDetectorIndex || index == loadSpeedIndex || index == agitationIndex
           || index == waveformIndex || isSelectorRow (index);
}

int Pelmora::getNumStepsOfParameter (int index)
{
    switch (index)
    {
        case presetIndex:
            return 16;
        case pitchDetectorIndex:
        case loadSpeedIndex:
        case agitationIndex:
            return 2;
        case waveformIndex:
            return 5;
        default:
            return isSelectorRow (index) ? 8 : 1024;
    }
}

bool Pelmora::isParameterMeta (int index)
{
    return index == presetIndex || index == superSliderIndex || index == transpose1Index || index == transpose2Index;
}

bool Pelmora::isStatisticsParameter (int index)
{
    return (index >= transpose1Index && index <= windowIndex) || index == transposeIndex || index == transposeDifferenceIndex;
}

float Pelmora::getParameterDefault (int index)
{
    switch (index)
    {
        case interSpeedIndex:
            return 1.0f / 15.0f;
        case transpose1Index:
        case transpose2Index:
            return PelmoraParams::textToTranspose ("    0");
        case delay1Index:
        case delay2Index:
            return PelmoraParams::textToDelay ("   0", getDelayRangeMs());
        case gain1Index:
        case gain2Index:
        case directIndex:
            return PelmoraParams::textToLevelGain ("   0");
        case periodicFrequencyIndex:
            return PelmoraParams::textToModulationFrequency ("   1");
        case periodicAmplitudeIndex:
        case randomAmplitudeIndex:
        case feedbackIndex:
            return textToPercent ("   0");
        case periodicPhaseIndex:
            return 0.5f;
        case randomFrequencyIndex:
            return textToPercent ("   1");
        case randomSmoothIndex:
            return textToPercent (" 50");
        case stereoIndex:
            return 1.0f;
        case xfadeIndex:
            return textToPercent (" 100");
        case windowIndex:
            return PelmoraParams::textToWindow ("  12");
        case transposeIndex:
            return (getParameterDefault (transpose1Index) + getParameterDefault (transpose2Index)) * 0.5f;
        case transposeDifferenceIndex:
            return juce::jmax (0.0f, getParameterDefault (transpose2Index) - getParameterDefault (transpose1Index));
        default:
            return 0.0f;
    }
}

float Pelmora::getParameterValue (int index)
{
    if (index < 0 || index >= numParameters)
        return 0.0f;

    if (isAmplitudeRow (index))
        return agitationAmounts[agitationGeneratorOf (index)];

    if (isSpeedRow (index))
        return agitationSpeeds[agitationGeneratorOf (index)];

    if (index == loadSpeedIndex)
        return loadSpeed ? 1.0f : 0.0f;

    if (index == agitationIndex)
        return agitationSwitch;

    return values[(size_t) index];
}

float Pelmora::midiValueToParameter (int index, int value, int reference)
{
    // A note transposes by its distance from the reference note.
    if (index == transpose1Index || index == transpose2Index)
        return PelmoraParams::semitonesToTranspose ((double) (value - reference));

    return (float) value / 127.0f;
}

//==============================================================================
juce::String Pelmora::getTextForParameterValue (int index, float x, int maxLength)
{
    char text[textSize];

    if (isAmplitudeRow (index))
        return valueTextOf (agitationAmountToText, x);

    if (isSpeedRow (index))
        return valueTextOf (agitationSpeedToText, x);

    if (isSelectorRow (index))
    {
        agitationSelectorToText (x, text, juce::jlimit (0, 64, maxLength));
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
            return valueTextOf (interpolationTimeToText, x);
        case transpose1Index:
        case transpose2Index:
        case transposeIndex:
            return valueTextOf (PelmoraParams::transposeToText, x);
        case transposeDifferenceIndex:
            return valueTextOf (PelmoraParams::transposeToText, 0.5f + x / 2.0f);
        case delay1Index:
        case delay2Index:
            PelmoraParams::delayToText (x, getDelayRangeMs(), text, sizeof (text));
            return text;
        case gain1Index:
        case gain2Index:
        case directIndex:
            return valueTextOf (PelmoraParams::levelGainToText, x);
        case periodicFrequencyIndex:
        case randomFrequencyIndex:
            return valueTextOf (PelmoraParams::modulationFrequencyToText, x);
        case periodicPhaseIndex:
            return valueTextOf (PelmoraParams::phaseToText, x);
        case windowIndex:
            return valueTextOf (PelmoraParams::windowToText, x);
        case pitchDetectorIndex:
        case agitationIndex:
            return onOff (x != 0.0f);
        case loadSpeedIndex:
            return onOff (x >= 0.5f);
        case waveformIndex:
            return PelmoraParams::waveformName (PelmoraParams::waveformTable (x));
        default:
            return isPercentRow (index) ? valueTextOf (percentToText, x) : juce::String (" ");
    }
}

juce::String Pelmora::getParameterValueText (int index)
{
    if (index < 0 || index >= numParameters)
        return " ";

    // Tempo-synchronised rows show their note length.
    if (isSynchronisable (index) && isSyncOn (index))
    {
        char text[textSize];
        getSyncText (index, text, sizeof (text));
        return text;
    }

    switch (index)
    {
        case transposeDifferenceIndex:
        {
            char text[textSize];
            PelmoraParams::transposeDifferenceToText (values[transpose1Index], values[transpose2Index], text, sizeof (text));
            return text;
        }
        case pitchDetectorIndex:
            return onOff (values[pitchDetectorIndex] != 0.0f);
        case loadSpeedIndex:
            return onOff (loadSpeed);
        case agitationIndex:
            return onOff (agitationOn);
        default:
            return getTextForParameterValue (index, getParameterValue (index), 64);
    }
}

float Pelmora::getParameterValueFromText (int index, const juce::String& string)
{
    const auto* text = string.toRawUTF8();

    if (isAmplitudeRow (index))
        return textToAgitationAmount (text);

    if (isSpeedRow (index))
        return textToAgitationSpeed (text);

    if (isPercentRow (index))
        return textToPercent (text);

    if (isSelectorRow (index) || index == pitchDetectorIndex || index == loadSpeedIndex || index == agitationIndex || index == waveformIndex)
        return wordFromText (index, string, getParameterValue (index));

    switch (index)
    {
        case presetIndex:
            return (parseFloat (text) - 1.0f) / 15.0f;
        case superSliderIndex:
            return parseFloat (text);
        case interSpeedIndex:
            return textToInterpolationTime (text);
        case transpose1Index:
        case transpose2Index:
        case transposeIndex:
            return PelmoraParams::textToTranspose (text);
        case transposeDifferenceIndex:
            return (PelmoraParams::textToTranspose (text) - 0.5f) * 2.0f;
        case delay1Index:
        case delay2Index:
            return PelmoraParams::textToDelay (text, getDelayRangeMs());
        case gain1Index:
        case gain2Index:
        case directIndex:
            return PelmoraParams::textToLevelGain (text);
        case periodicFrequencyIndex:
        case randomFrequencyIndex:
            return PelmoraParams::textToModulationFrequency (text);
        case periodicPhaseIndex:
            return PelmoraParams::textToPhase (text);
        case windowIndex:
            return PelmoraParams::textToWindow (text);
        default:
            return 0.0f;
    }
}
