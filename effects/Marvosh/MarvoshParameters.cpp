// The parameter table of the fragment scrambler: names, steps, flags,
// defaults and value texts, row by row.

#include "Marvosh.h"
#include "MarvoshParams.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
const char* const parameterNames[Marvosh::numParameters] = {
    "Preset",
    "SuperSlider",
    "InterSpeed",
    "Mix",
    "Gain",
    "Fragment",
    "Envelope",
    "Delay",
    "Initial Pitch",
    "Final Pitch",
    "Random Pitch",
    "Feedback",
    "Density",
    "Stereo",
    "LoadSpeed",
    "Agitation 1 Ampl",
    "Agitation 1 Speed",
    "Agitation",
    "Gain Agit",
    "Mix Agit",
    "Fragment Agit",
    "Envelope Agit",
    "Delay Agit",
    "Initial Agit",
    "Final Agit",
    "Random Agit",
    "Feedback Agit",
    "Density Agit",
    "Stereo Agit",
    "Marvosh Pause",
    "Agitation 2 Ampl",
    "Agitation 3 Ampl",
    "Agitation 4 Ampl",
    "Agitation 2 Speed",
    "Agitation 3 Speed",
    "Agitation 4 Speed",
};

constexpr size_t textSize = 64;

using M = Marvosh;
using MP = MarvoshParams;

bool isAmplitudeRow (int index)
{
    return M::agitationRows.isAmplitude (index);
}

bool isSpeedRow (int index)
{
    return M::agitationRows.isSpeed (index);
}

bool isSelectorRow (int index)
{
    return index >= M::gainAgitIndex && index <= M::stereoAgitIndex;
}

bool isPercentRow (int index)
{
    return index == M::mixIndex || (index >= M::randomPitchIndex && index <= M::stereoIndex);
}

juce::String onOff (bool on)
{
    return on ? "on" : "off";
}

juce::String pauseText (float v)
{
    return v > 0.5f ? "paused" : "active";
}

// The table reads no text of the switches and selectors; the words they
// show are read back, anything else leaves the value as it is.
float wordFromText (int index, const juce::String& text, float current)
{
    if (index == M::pauseIndex)
    {
        const auto word = text.trim();
        return word.equalsIgnoreCase ("paused") ? 1.0f : word.equalsIgnoreCase ("active") ? 0.0f
                                                                                          : current;
    }

    return switchValueFromText (text, current);
}
} // namespace

//==============================================================================
juce::String Marvosh::getParameterDisplayName (int index)
{
    return index >= 0 && index < numParameters ? parameterNames[index] : "";
}

bool Marvosh::isDiscreteParameter (int index)
{
    return index == presetIndex || index == loadSpeedIndex || (index >= agitationIndex && index <= pauseIndex);
}

int Marvosh::getNumStepsOfParameter (int index)
{
    switch (index)
    {
        case presetIndex:
            return 16;
        case loadSpeedIndex:
        case agitationIndex:
        case pauseIndex:
            return 2;
        default:
            return isSelectorRow (index) ? 8 : 1024;
    }
}

bool Marvosh::isStatisticsParameter (int index)
{
    return index >= fragmentIndex && index <= stereoIndex;
}

float Marvosh::getParameterDefault (int index)
{
    switch (index)
    {
        case interSpeedIndex:
            return 1.0f / 15.0f;
        case mixIndex:
            return 1.0f;
        case gainIndex:
            return MP::level96FromText ("   0");
        case fragmentIndex:
            return MP::fragmentTimeFromText (" 100");
        case envelopeIndex:
            return textToPercent ("  50");
        case delayIndex:
            return MP::delayTimeFromText ("   0");
        case initialPitchIndex:
        case finalPitchIndex:
            return MP::pitchFromText ("   0");
        case randomPitchIndex:
            return textToPercent ("   0");
        case feedbackIndex:
            return textToPercent ("  0");
        case densityIndex:
        case stereoIndex:
            return textToPercent (" 100");
        default:
            return 0.0f;
    }
}

float Marvosh::getParameterValue (int index)
{
    if (index < 0 || index >= numParameters)
        return 0.0f;

    if (isAmplitudeRow (index))
        return agitationAmounts[agitationRows.amplitudeGenerator (index)];

    if (isSpeedRow (index))
        return agitationSpeeds[agitationRows.speedGenerator (index)];

    if (index == loadSpeedIndex)
        return loadSpeed ? 1.0f : 0.0f;

    if (index == agitationIndex)
        return agitationSwitch;

    return values[(size_t) index];
}

float Marvosh::midiValueToParameter (int index, int value, int reference)
{
    // A note plays its semitone distance from the binding's reference note
    // (what the pitch text of that number reads; the audio thread asks).
    if (index == initialPitchIndex || index == finalPitchIndex)
        return clampValue (0.0f, 1.0f, mapToUnit ((float) (value - reference), -12.0f, 12.0f));

    return (float) value / 127.0f;
}

//==============================================================================
juce::String Marvosh::getTextForParameterValue (int index, float x, int maxLength)
{
    juce::ignoreUnused (maxLength);

    if (isAmplitudeRow (index))
        return valueTextOf (agitationAmountToText, x);

    if (isSpeedRow (index))
        return valueTextOf (agitationSpeedToText, x);

    if (isSelectorRow (index))
        return onOff (x > 0.5f);

    if (isPercentRow (index))
        return valueTextOf (percentToText, x);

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
        case interSpeedIndex:
            if (isSyncOn (interSpeedIndex))
            {
                char text[textSize];
                getSyncText (interSpeedIndex, text, sizeof (text));
                return text;
            }

            return valueTextOf (interpolationTimeToText, x);
        case gainIndex:
            // Hosts show the floor as silence.
            return x == 0.0f ? juce::String ("-INF") : valueTextOf (MP::level96ToText, x);
        case fragmentIndex:
            return valueTextOf (MP::fragmentTimeToText, x);
        case envelopeIndex:
            return valueTextOf (MP::envelopeToText, x);
        case delayIndex:
            return valueTextOf (MP::delayTimeToText, x);
        case initialPitchIndex:
        case finalPitchIndex:
            return valueTextOf (MP::pitchToText, x);
        case loadSpeedIndex:
            return onOff (x >= 0.5f);
        case pauseIndex:
            return pauseText (x);
        default:
            return " "; // "Agitation", and rows beyond the table
    }
}

juce::String Marvosh::getParameterValueText (int index)
{
    if (index < 0 || index >= numParameters)
        return " ";

    // Tempo-synchronised rows show their note length.
    if ((index == interSpeedIndex || isSpeedRow (index)) && isSyncOn (index))
    {
        char text[textSize];
        getSyncText (index, text, sizeof (text));
        return text;
    }

    switch (index)
    {
        case gainIndex:
            return valueTextOf (MP::level96ToText, values[gainIndex]);
        case loadSpeedIndex:
            return onOff (loadSpeed);
        case agitationIndex:
            return onOff (agitationOn);
        default:
            return getTextForParameterValue (index, getParameterValue (index), (int) textSize);
    }
}

float Marvosh::getParameterValueFromText (int index, const juce::String& string)
{
    const auto* text = string.toRawUTF8();

    if (isAmplitudeRow (index))
        return textToAgitationAmount (text);

    if (isSpeedRow (index))
        return textToAgitationSpeed (text);

    if (isPercentRow (index) || index == envelopeIndex)
        return textToPercent (text);

    if (isSelectorRow (index) || index == loadSpeedIndex || index == agitationIndex || index == pauseIndex)
        return wordFromText (index, string, getParameterValue (index));

    switch (index)
    {
        case presetIndex:
            return (parseFloat (text) - 1.0f) / 15.0f;
        case superSliderIndex:
            return parseFloat (text);
        case interSpeedIndex:
            return textToInterpolationTime (text);
        case gainIndex:
            return MP::level96FromText (text);
        case fragmentIndex:
            return MP::fragmentTimeFromText (text);
        case delayIndex:
            return MP::delayTimeFromText (text);
        case initialPitchIndex:
        case finalPitchIndex:
            return MP::pitchFromText (text);
        default:
            return 0.0f;
    }
}
