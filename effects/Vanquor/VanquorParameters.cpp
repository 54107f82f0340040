// The parameter table of the spectral transposer: its rows as data, the
// value of each row of its own, and the words that "Bands" and the
// selectors read back.

#include <cstddef>

#include "FrameSizeSteps.h"
#include "Vanquor.h"
#include "VanquorParams.h"
#include "parameters/ParameterRows.h"
#include "values/SpectralValues.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
using R = ParameterRow;
using P = VanquorParams;
using Bank = VanquorPresetBank;

float shiftDefault() { return textToOffset ("    0"); }
float scaleDefault() { return P::ratioTextToScale ("  1"); }
float mixDefault() { return textToPercent ("100"); }
} // namespace

//==============================================================================
ParameterRows Vanquor::makeParameterRows()
{
    // Texts that a row does not read leave its value as it is.
    ParameterRows rows (ParameterRows::UnreadText::currentValue);

    rows.add (R::preset().meta().readBy (ParameterRows::presetFromText));
    rows.add (R::superSlider().meta().readBy (ParameterRows::numberFromText).storedInBankAt (offsetof (Bank, superSlider)));
    rows.add (R::interSpeed (1.0f / 15.0f).syncTextForEveryValue().storedInBankAt (offsetof (Bank, interSpeed)));
    rows.add (R::loadSpeed().storedInBankAt (offsetof (Bank, loadSpeed)));
    rows.add (R::continuous ("Bands", FrameSizeSteps::toText, nullptr).defaultsTo (0.5f));
    rows.add (R::continuous ("Freq Shift", offsetToText, textToOffset).steppedBy (stepOffsetUp, stepOffsetDown).defaultsTo (shiftDefault));
    rows.add (R::continuous ("Freq Scale", P::scaleToText, P::textToScale).steppedBy (P::stepScaleUp, P::stepScaleDown).defaultsTo (scaleDefault));
    rows.add (R::continuous ("Mix", percentToText, textToPercent).steppedBy (stepPercentUp, stepPercentDown).defaultsTo (mixDefault));
    rows.add (R::switchOf ("Lock Scale", "U", "L", SwitchTextRule::onAboveHalf));
    rows.add (R::switchOf ("Lock Shift", "U", "L", SwitchTextRule::onAboveHalf));
    rows.addFirstGenerator (offsetof (Bank, agitationAmplitude1), offsetof (Bank, agitationSpeed1));
    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero).storedInBankAt (offsetof (Bank, agitationSwitch)));

    const auto firstSelector = rows.addSelectors ({ { "Scale Agit", freqScaleIndex }, { "Shift Agit", freqShiftIndex }, { "Mix Agit", mixIndex } }, offsetof (Bank, selectors));

    // A selector shows whether it agitates, not with which generator.
    for (int s = firstSelector; s < rows.size(); ++s)
        rows.at (s).shownAsSwitch ("off", "on", SwitchTextRule::onAboveHalf);

    rows.addLaterGenerators (offsetof (Bank, agitationAmplitudes), offsetof (Bank, agitationSpeeds));
    jassert (rows.size() == numParameters);
    return rows;
}

float Vanquor::getOwnParameterValue (int index)
{
    return index >= bandsIndex && index <= lockShiftIndex ? valueOf (index).load() : 0.0f;
}

float Vanquor::getParameterValueFromText (int index, const juce::String& text)
{
    // "Bands" reads back the band counts it shows, a selector "on" and
    // "off"; any other text keeps the value.
    if (index == bandsIndex)
    {
        const auto word = text.trim();

        for (int k = 0; k < FrameSizeSteps::count; ++k)
            if (word == juce::String (1 << (FrameSizeSteps::smallestOrder - 1 + k)))
                return FrameSizeSteps::valueOfStep (k);

        return getParameterValue (index);
    }

    if (index >= scaleAgitIndex && index <= mixAgitIndex)
        return switchValueFromText (text, getParameterValue (index));

    return MyEffect::getParameterValueFromText (index, text);
}

float Vanquor::midiValueToParameter (int index, int value, int reference)
{
    if (index == freqScaleIndex)
        return juce::jlimit (0.0f, 1.0f, (float) (value - reference) / 24.0f + 0.5f);

    return MyEffect::midiValueToParameter (index, value, reference);
}
