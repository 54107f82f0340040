// The parameter table of the comb bank: its rows as data, and the value of
// each row of its own.

#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "Zintar.h"
#include "ZintarParams.h"
#include "parameters/ParameterRows.h"
#include "values/ValueHelpers.h"

namespace
{
using R = ParameterRow;
using P = ZintarParams;
using Bank = ZintarPresetBank;

constexpr size_t bankAgitation (size_t field) { return offsetof (Bank, agitation) + field; }

// The super-slider's text is not read.
float noValueOfText (const char*) noexcept { return 0.0f; }

// A key sets Frequency 1 to its pitch.
float keyToFrequency (int note)
{
    return P::frequencyToValue (440.0 * std::pow (2.0, (note - 69) / 12.0));
}

// The defaults are factory preset 0's texts, read at every call.
float gainDefault() { return P::textToCombGain ("   0"); }
float masterFrequencyDefault() { return P::textToMasterFrequency ("0.5"); }
float frequencyDefault() { return P::textToFrequency (" 1000"); }
float masterResonanceDefault() { return P::textToMasterResonance ("  1"); }
float resonanceDefault() { return P::textToResonance (" 90"); }
float masterLowPassDefault() { return P::textToMasterLowPass ("  1"); }
float lowPassDefault() { return P::textToLowPass ("19000"); }

// A row of the sound, counted by the statistics.
R soundRow (const juce::String& name, RowWriter writer, RowReader reader, RowStepper up, RowStepper down, float (*defaultValue)())
{
    return R::continuous (name, writer, reader).steppedBy (up, down).inStatistics().defaultsTo (defaultValue);
}

R frequencyRow (int comb)
{
    auto row = soundRow ("Frequency " + juce::String (comb + 1), P::frequencyToText, P::textToFrequency, P::stepFrequencyUp, P::stepFrequencyDown, frequencyDefault);
    return comb == 0 ? row.midiBy (keyToFrequency) : row;
}

R resonanceRow (int comb)
{
    return soundRow ("Resonance " + juce::String (comb + 1) + "   ", P::resonanceToText, P::textToResonance, P::stepResonanceUp, P::stepResonanceDown, resonanceDefault);
}

R lowPassRow (int comb)
{
    return soundRow ("Low-pass " + juce::String (comb + 1), P::lowPassToText, P::textToLowPass, P::stepLowPassUp, P::stepLowPassDown, lowPassDefault);
}
} // namespace

//==============================================================================
ParameterRows Zintar::makeParameterRows()
{
    // Texts that a row does not read leave its value as it is.
    ParameterRows rows (ParameterRows::UnreadText::currentValue);

    rows.add (R::preset().meta().readBy (ParameterRows::presetFromText));
    rows.add (R::superSlider().meta().readBy (noValueOfText).storedInBankAt (offsetof (Bank, superSlider)));
    rows.add (R::interSpeed (0.06666667f).storedInBankAt (offsetof (Bank, interSpeed)));
    rows.add (R::continuous ("Mix", P::mixToText, P::textToMix).steppedBy (P::stepMixUp, P::stepMixDown).defaultsTo (1.0f));

    // The current value's text knows no "-INF": hosts read it for silence.
    rows.add (R::continuous ("Gain    ", P::combGainToText, P::textToCombGain).currentTextBy (P::combGainToText).zeroText ("-INF").steppedBy (P::stepCombGainUp, P::stepCombGainDown).defaultsTo (gainDefault));

    // Each column: its master, then the five combs.
    rows.add (soundRow ("Master Frequency", P::masterFrequencyToText, P::textToMasterFrequency, P::stepMasterFrequencyUp, P::stepMasterFrequencyDown, masterFrequencyDefault));
    rows.addRun (numCombs, frequencyRow);
    rows.add (soundRow ("Master Resonance", P::masterResonanceToText, P::textToMasterResonance, P::stepMasterResonanceUp, P::stepMasterResonanceDown, masterResonanceDefault));
    rows.addRun (numCombs, resonanceRow);
    rows.add (soundRow ("Master Low-pass", P::masterLowPassToText, P::textToMasterLowPass, P::stepMasterLowPassUp, P::stepMasterLowPassDown, masterLowPassDefault));
    rows.addRun (numCombs, lowPassRow);

    rows.add (R::loadSpeed().storedInBankAt (offsetof (Bank, loadSpeed)));
    rows.addFirstGenerator (bankAgitation (offsetof (ZintarAgitationFields, amplitude1)), bankAgitation (offsetof (ZintarAgitationFields, speed1)));
    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero).storedInBankAt (bankAgitation (offsetof (ZintarAgitationFields, switchValue))));

    // The selectors of the three columns (the master, then the combs), then
    // Mix's and Gain's, each named after the row it agitates.
    std::vector<std::pair<juce::String, int>> selectors;
    const std::pair<const char*, const char*> columns[] = { { "Master Freq Agit", "Freq" }, { "Master Res Agit", "Res" }, { "Master LP Agit", "LP" } };

    for (size_t g = 0; g < std::size (columns); ++g)
    {
        const auto master = masterFrequencyIndex + (int) g * (numCombs + 1);
        selectors.emplace_back (columns[g].first, master);

        for (int comb = 0; comb < numCombs; ++comb)
            selectors.emplace_back (columns[g].second + juce::String (comb + 1) + " Agit", master + 1 + comb);
    }

    selectors.emplace_back ("Mix Agit", mixIndex);
    selectors.emplace_back ("Gain Agit", gainIndex);
    rows.addSelectors (selectors, bankAgitation (offsetof (ZintarAgitationFields, selectors)), true);

    rows.addLaterGenerators (bankAgitation (offsetof (ZintarAgitationFields, amplitudes)), bankAgitation (offsetof (ZintarAgitationFields, speeds)));
    jassert (rows.size() == numParameters);
    return rows;
}

float Zintar::getOwnParameterValue (int index)
{
    const auto comb = [index] (int first)
    { return index >= first && index < first + numCombs ? (size_t) (index - first) : (size_t) numCombs; };

    if (const auto k = comb (frequency1Index); k < (size_t) numCombs)
        return combFrequency[k];

    if (const auto k = comb (resonance1Index); k < (size_t) numCombs)
        return combResonance[k];

    if (const auto k = comb (lowPass1Index); k < (size_t) numCombs)
        return combLowPass[k];

    switch (index)
    {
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
        default:
            return 0.0f;
    }
}

float Zintar::midiValueToParameter (int index, int value, int baseNote)
{
    // A key sets the master factor to its interval from the reference key.
    if (index == masterFrequencyIndex)
        return juce::jlimit (0.0f, 1.0f, (float) (0.5 * std::pow (2.0, (value - baseNote) / 12.0)));

    return MyEffect::midiValueToParameter (index, value, baseNote);
}
