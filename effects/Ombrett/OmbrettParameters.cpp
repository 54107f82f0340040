// The parameter table of the spectral drift effect: its rows as data, the
// value of each row of its own, and the texts that follow other rows.

#include <cstddef>
#include <cstring>

#include "OmbrettParams.h"
#include "OmbrettStereo.h"
#include "parameters/ParameterRows.h"
#include "values/SpectralValues.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
using R = ParameterRow;
using P = OmbrettParams;

// The table pads most names with blanks to ten characters.
R named (R row, const char* name)
{
    row.name = name;
    return row;
}

R percentRow (const char* name)
{
    return R::continuous (name, percentToText, textToPercent).steppedBy (stepPercentUp, stepPercentDown);
}

void writeWord (const char* word, char* text, size_t textSize) noexcept
{
    if (text != nullptr && textSize > 0)
    {
        std::strncpy (text, word, textSize - 1);
        text[textSize - 1] = 0;
    }
}

// The current value's texts of the lock and scale switches: the letter of
// the state they are in.
void lockText (float x, char* text, size_t textSize) noexcept
{
    writeWord (x > 0.5f ? "L" : "U", text, textSize);
}

void musicScaleText (float x, char* text, size_t textSize) noexcept
{
    writeWord (x > 0.5f ? "C" : "D", text, textSize);
}

constexpr size_t bankAgitation (size_t field) { return offsetof (OmbrettBank, agitation) + field; }
} // namespace

//==============================================================================
ParameterRows OmbrettStereo::makeParameterRows()
{
    // Texts that a row does not read leave its value as it is.
    ParameterRows rows (ParameterRows::UnreadText::currentValue);

    // The defaults of the sound rows are the texts of factory preset 0.
    rows.add (named (R::preset().meta().readBy (ParameterRows::presetFromText), "Preset    "));
    rows.add (named (R::superSlider().meta().storedInBankAt (offsetof (OmbrettBank, superSlider)), "Super Slider"));
    rows.add (R::interSpeed (1.0f / 15.0f).syncTextForEveryValue().storedInBankAt (offsetof (OmbrettBank, interSpeed)));
    rows.add (named (R::loadSpeed().storedInBankAt (offsetof (OmbrettBank, loadSpeed)), "Load Speed"));
    rows.add (R::multiway ("Mode      ", P::numModes, P::modeToText));
    rows.add (R::multiway ("Bands     ", P::numBandsSteps, P::bandsToText).readBy (P::textToBands).defaultsTo (P::textToBands (" 8192")));
    rows.add (R::continuous ("Speed     ", P::speedToText, P::textToSpeed).synchronisable().inStatistics().steppedBy (P::stepSpeedUp, P::stepSpeedDown).defaultsTo (P::textToSpeed ("  3")));
    rows.add (percentRow ("Purity    ").inStatistics().defaultsTo (textToPercent ("    0")));
    rows.add (percentRow ("Grain     ").inStatistics().defaultsTo (textToPercent ("  0")));
    rows.add (R::continuous ("Gain      ", levelToText, textToLevel).steppedBy (stepLevelUp, stepLevelDown).defaultsTo (textToLevel ("  0")));
    rows.add (percentRow ("Mix       ").defaultsTo (textToPercent ("100")));
    rows.add (R::switchOf ("Ombrett   ", "bypass", "ombrett", SwitchTextRule::onAboveHalf));
    rows.add (R::switchOf ("Sample    ", "sample", "sample"));
    rows.add (R::continuous ("Threshold ", P::thresholdToText, P::textToThreshold).steppedBy (P::stepThresholdUp, P::stepThresholdDown).defaultsTo (P::textToThreshold ("    1")));
    rows.add (R::continuous ("Freq Shift", offsetToText, textToOffset).inStatistics().steppedBy (stepOffsetUp, stepOffsetDown).defaultsTo (textToOffset ("  0")));

    // Its text (getTextForParameterValue) and its steps (the editor's) follow Music Scale.
    rows.add (R::continuous ("Freq Scale", nullptr, P::textToFreqScale).inStatistics().defaultsTo (P::textToFreqScale ("  0")));

    // A value's text is "L" (or "C") below 0.5, the current one is the
    // letter of the state the switch is in.
    rows.add (R::switchOf ("Lock Shift", "L", "U").currentTextBy (lockText));
    rows.add (R::switchOf ("Lock Scale", "L", "U").currentTextBy (lockText));
    rows.add (R::switchOf ("Music Scale", "C", "D").currentTextBy (musicScaleText));

    rows.addFirstGenerator (bankAgitation (offsetof (OmbrettAgitationFields, amplitude1)), bankAgitation (offsetof (OmbrettAgitationFields, speed1)));
    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero).storedInBankAt (bankAgitation (offsetof (OmbrettAgitationFields, switchValue))));
    rows.addSelectors ({ { "Scale Agit", freqScaleIndex },
                         { "Shift Agit", freqShiftIndex },
                         { "Speed Agit", speedIndex },
                         { "Purity Agit", purityIndex },
                         { "Grain Agit", grainIndex },
                         { "Threshold Agit", thresholdIndex },
                         { "Gain Agit", gainIndex },
                         { "Mix Agit", mixIndex } },
                       bankAgitation (offsetof (OmbrettAgitationFields, selectors)));
    rows.addLaterGenerators (bankAgitation (offsetof (OmbrettAgitationFields, amplitudes)), bankAgitation (offsetof (OmbrettAgitationFields, speeds)));

    rows.add (R::switchOf ("Freeze    ", "freeze off", "freeze on", SwitchTextRule::onAboveHalf));
    rows.add (R::switchOf ("Silence   ", "silence", "silence"));
    jassert (rows.size() == numParameters);
    return rows;
}

float OmbrettStereo::getOwnParameterValue (int index)
{
    if (index < 0 || index >= numParameters)
        return 0.0f;

    const auto v = values[(size_t) index].load();

    // The switches and the momentary rows read as on or off.
    switch (index)
    {
        case ombrettIndex:
        case sampleIndex:
        case freezeIndex:
        case silenceIndex:
            return v > 0.5f ? 1.0f : 0.0f;
        default:
            return v;
    }
}

//==============================================================================
juce::String OmbrettStereo::getTextForParameterValue (int index, float value, int maxLength)
{
    // In random mode Threshold is the longest interval between targets.
    if (index == thresholdIndex && isRandomMode())
        return valueTextOf (P::speedToText, value);

    if (index == freqScaleIndex)
    {
        char text[32];
        P::freqScaleToText (value, values[musicScaleIndex].load() > 0.5f, text, sizeof (text));
        return text;
    }

    return MyEffect::getTextForParameterValue (index, value, maxLength);
}

float OmbrettStereo::getParameterValueFromText (int index, const juce::String& text)
{
    if (index == thresholdIndex && isRandomMode())
        return P::textToSpeed (text.toRawUTF8());

    return MyEffect::getParameterValueFromText (index, text);
}
