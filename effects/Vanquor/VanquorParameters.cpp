// The parameter table of the spectral transposer: names, steps, flags,
// defaults and value texts, row by row.

#include "FrameSizeSteps.h"
#include "Vanquor.h"
#include "VanquorParams.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
const char* const parameterNames[Vanquor::numParameters] = {
    "Preset",
    "SuperSlider",
    "InterSpeed",
    "LoadSpeed",
    "Bands",
    "Freq Shift",
    "Freq Scale",
    "Mix",
    "Lock Scale",
    "Lock Shift",
    "Agitation 1 Ampl",
    "Agitation 1 Speed",
    "Agitation",
    "Scale Agit",
    "Shift Agit",
    "Mix Agit",
    "Agitation 2 Ampl",
    "Agitation 3 Ampl",
    "Agitation 4 Ampl",
    "Agitation 2 Speed",
    "Agitation 3 Speed",
    "Agitation 4 Speed"
};

constexpr size_t textSize = 64;

using V = Vanquor;

bool isAmplitudeRow (int index)
{
    return V::agitationRows.isAmplitude (index);
}

bool isSpeedRow (int index)
{
    return V::agitationRows.isSpeed (index);
}

bool isSelectorRow (int index)
{
    return index >= V::scaleAgitIndex && index <= V::mixAgitIndex;
}

bool isLockRow (int index)
{
    return index == V::lockScaleIndex || index == V::lockShiftIndex;
}

juce::String onOff (bool on)
{
    return on ? "on" : "off";
}

juce::String lockText (bool locked)
{
    return locked ? "L" : "U";
}

// The table does not read the texts of the switches, the locks and "Bands";
// the texts it writes are read back here, anything else leaves the value.
float wordFromText (int index, const juce::String& text, float current)
{
    const auto word = text.trim();

    if (isLockRow (index))
        return word == "L" ? 1.0f : (word == "U" ? 0.0f : current);

    if (index == V::bandsIndex)
    {
        for (int k = 0; k < FrameSizeSteps::count; ++k)
            if (word == juce::String (1 << (FrameSizeSteps::smallestOrder - 1 + k)))
                return FrameSizeSteps::valueOfStep (k);

        return current;
    }

    return switchValueFromText (text, current);
}
} // namespace

//==============================================================================
juce::String Vanquor::getParameterDisplayName (int index)
{
    return index >= 0 && index < numParameters ? parameterNames[index] : "";
}

bool Vanquor::isDiscreteParameter (int index)
{
    return index == presetIndex || index == loadSpeedIndex || isLockRow (index) || index == agitationIndex || isSelectorRow (index);
}

int Vanquor::getNumStepsOfParameter (int index)
{
    if (index == presetIndex)
        return 16;

    if (index == loadSpeedIndex || isLockRow (index) || index == agitationIndex)
        return 2;

    return isSelectorRow (index) ? 8 : 1024;
}

float Vanquor::getParameterDefault (int index)
{
    switch (index)
    {
        case interSpeedIndex:
            return 1.0f / 15.0f;
        case bandsIndex:
            return 0.5f;
        case freqShiftIndex:
            return VanquorParams::textToShift ("    0");
        case freqScaleIndex:
            return VanquorParams::ratioTextToScale ("  1");
        case mixIndex:
            return textToPercent ("100");
        default:
            return 0.0f;
    }
}

float Vanquor::getParameterValue (int index)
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

//==============================================================================
juce::String Vanquor::getTextForParameterValue (int index, float x, int)
{
    if (isAmplitudeRow (index))
        return valueTextOf (agitationAmountToText, x);

    if (isSpeedRow (index))
        return valueTextOf (agitationSpeedToText, x);

    if (isSelectorRow (index))
        return onOff (x > 0.5f);

    if (isLockRow (index))
        return lockText (x > 0.5f);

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
        case loadSpeedIndex:
            return onOff (x >= 0.5f);
        case bandsIndex:
            return valueTextOf (FrameSizeSteps::toText, x);
        case freqShiftIndex:
            return valueTextOf (VanquorParams::shiftToText, x);
        case freqScaleIndex:
            return valueTextOf (VanquorParams::scaleToText, x);
        case mixIndex:
            return valueTextOf (percentToText, x);
        case agitationIndex:
            return onOff (x != 0.0f);
        default:
            return " ";
    }
}

juce::String Vanquor::getParameterValueText (int index)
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
        case loadSpeedIndex:
            return onOff (loadSpeed);
        case lockScaleIndex:
            return lockText (scaleLocked);
        case lockShiftIndex:
            return lockText (shiftLocked);
        case agitationIndex:
            return onOff (agitationOn);
        default:
            return getTextForParameterValue (index, getParameterValue (index), 64);
    }
}

float Vanquor::getParameterValueFromText (int index, const juce::String& string)
{
    const auto* text = string.toRawUTF8();

    if (isAmplitudeRow (index))
        return textToAgitationAmount (text);

    if (isSpeedRow (index))
        return textToAgitationSpeed (text);

    switch (index)
    {
        case presetIndex:
            return (parseFloat (text) - 1.0f) / 15.0f;
        case superSliderIndex:
            return parseFloat (text);
        case interSpeedIndex:
            return textToInterpolationTime (text);
        case freqShiftIndex:
            return VanquorParams::textToShift (text);
        case freqScaleIndex:
            return VanquorParams::textToScale (text);
        case mixIndex:
            return textToPercent (text);
        default:
            return index >= 0 && index < numParameters ? wordFromText (index, string, getParameterValue (index)) : 0.0f;
    }
}
