// The parameter table of the resonant filter bank: its rows as data, and
// the value of each row of its own.

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "Kelvane.h"
#include "KelvaneParams.h"
#include "parameters/ParameterRows.h"
#include "values/ValueHelpers.h"

namespace
{
using K = Kelvane;
using P = KelvaneParams;
using R = ParameterRow;
using Bank = KelvanePresetBank;

// The reader of the Mix row, for its default as well as for typed texts. The number is taken as a
// percentage, so " 100" becomes 1.0 and "50" becomes 0.5; nothing here limits the result, and
// "250" gives 2.5.
float percentNumberFromText (const char* text) noexcept
{
    return parseFloat (text) / 100.0f;
}

void widthToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%5.3f", x);
}

void resonanceToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%4.2f", x);
}

// The current Gain at its floor reads "-96"; a host's text of it, "-INF".
void gainToCurrentText (float x, char* text, size_t textSize) noexcept
{
    // The comparison is exact on purpose: only the floor itself takes the fixed text, while the
    // smallest value above it still goes through gainToText.
    if (x == 0.0f)
        std::snprintf (text, textSize, "%s", "-96");
    else
        P::gainToText (x, text, textSize);
}

// The host's text of Random and S&H Rate keeps four characters: "1.00", else ".076".
void randomAmountToHostText (float x, char* text, size_t textSize) noexcept
{
    char full[16];
    P::randomAmountToText (x, full, sizeof (full));
    // Skipping the first character turns "0.076" into ".076". Full level is compared beforehand
    // because the same cut would make "1.000" read ".000". The skip relies on randomAmountToText
    // having written at least one character.
    std::snprintf (text, textSize, "%s", std::strcmp (full, "1.000") == 0 ? "1.00" : full + 1);
}

void typeToText (float x, char* text, size_t textSize) noexcept
{
    std::snprintf (text, textSize, "%s", P::typeName (x));
}

// A MIDI note as its frequency on the scale of Low, High and Center.
float noteToFrequencyValue (int note)
{
    // Note 69 gives 440 Hz and note 81 gives 440 × 2^(12 ÷ 12) = 880 Hz. The divisor has to stay
    // 12.0: an integer division would drop the fraction and put neighbouring notes on the same
    // frequency.
    return P::frequencyToValue ((float) (440.0 * std::exp2 ((note - 69) / 12.0)));
}

R frequencyRow (const juce::String& name)
{
    return R::continuous (name, P::frequencyToText, P::textToFrequency).midiBy (noteToFrequencyValue);
}

// The reader is passed in because Mix and Stereo read their texts by different functions; the
// stepping gets textToPercent in both cases.
R percentRow (const juce::String& name, RowReader reader)
{
    return R::continuous (name, percentToText, reader).steppedBy (P::stepHundredUp, P::stepHundredDown, textToPercent);
}

// Two texts serve one value: the host gets the shortened four characters, the current text keeps
// the full form from randomAmountToText.
R randomAmountRow (const juce::String& name)
{
    return R::continuous (name, randomAmountToHostText, P::textToRandomAmount).currentTextBy (P::randomAmountToText).steppedBy (P::stepRandomUp, P::stepRandomDown).defaultsTo ([]
                                                                                                                                                                                { return P::textToRandomAmount ("0"); });
}

// The defaults are texts of the rows' own units.
float lowDefault() { return P::textToFrequency ("  215"); }
// Both edge defaults pass through the reader their rows use, so a default equals what typing the
// same text would set. Center and Width are derived from these two functions and follow any change
// to them.
float highDefault() { return P::textToFrequency (" 5413"); }

// Turns an offset within KelvaneAgitationFields into one within the whole bank, as storedInBankAt
// expects: with the agitation block at byte 40, a field at 8 lies at 48. It holds only while the
// bank's agitation member has that struct's layout.
constexpr size_t bankAgitation (size_t field) { return offsetof (Bank, agitation) + field; }
} // namespace

//==============================================================================
ParameterRows Kelvane::makeParameterRows()
{
    // Texts that a row does not read leave its value as it is.
    ParameterRows rows (ParameterRows::UnreadText::currentValue);

    // Rows are addressed by index elsewhere, in the selectors below and in getOwnParameterValue,
    // so the order of these calls has to match the index constants.
    rows.add (R::preset().meta().readBy (ParameterRows::presetFromText));
    rows.add (R::superSlider().meta().readBy (P::textToSuperSlider).storedInBankAt (offsetof (Bank, superSlider)));
    // Written as floats because 1 / 15 in integers would be 0.
    rows.add (R::interSpeed (1.0f / 15.0f).syncTextForEveryValue().storedInBankAt (offsetof (Bank, interSpeed)));
    rows.add (R::continuous ("Gain", P::gainToText, textToLevel).zeroText ("-INF").currentTextBy (gainToCurrentText).steppedBy (stepLevelUp, stepLevelDown).defaultsTo ([]
                                                                                                                                                                        { return textToLevel ("   0"); }));
    rows.add (percentRow ("Mix", percentNumberFromText).defaultsTo ([]
                                                                    { return percentNumberFromText (" 100"); }));
    rows.add (frequencyRow ("Low").meta().steppedBy (P::stepFrequencyUp, P::stepFrequencyDown).defaultsTo (lowDefault));
    rows.add (frequencyRow ("High").meta().steppedBy (P::stepFrequencyUp, P::stepFrequencyDown).defaultsTo (highDefault));
    // The midpoint is taken between the two row values, not between 215 and 5413 Hz.
    rows.add (frequencyRow ("Center").currentTextBy (nullptr).defaultsTo ([]
                                                                          { return (lowDefault() + highDefault()) / 2.0f; }));
    // Agrees with the defaults of the other three rows: Center minus half of this width gives Low
    // again, and Center plus half gives High.
    rows.add (R::continuous ("Width", widthToText, ParameterRows::numberFromText).currentTextBy (nullptr).defaultsTo ([]
                                                                                                                      { return highDefault() - lowDefault(); }));
    rows.add (R::continuous ("Distribution Curve", P::curveToText, P::textToCurve).steppedBy (P::stepCurveUp, P::stepCurveDown).defaultsTo ([]
                                                                                                                                            { return P::textToCurve (" 100"); }));
    rows.add (randomAmountRow ("Random"));
    rows.add (randomAmountRow ("S&H Rate"));

    // A text without a leading count keeps the value (getParameterValueFromText).
    rows.add (R::continuous ("Nr of Filters", P::filterCountToText, P::textToFilterCount).steppedBy (P::stepFilterCountUp, P::stepFilterCountDown).defaultsTo ([]
                                                                                                                                                               { return P::textToFilterCount ("22"); }));
    rows.add (R::continuous ("Resonance", resonanceToText, textToUnit).steppedBy (P::stepResonanceUp, P::stepResonanceDown).defaultsTo ([]
                                                                                                                                        { return textToUnit ("0.32"); }));
    // Looking the default up by name keeps it right if the values assigned to the types change.
    rows.add (R::continuous ("Type", typeToText, P::textToType).steppedBy (P::stepTypeUp, P::stepTypeDown).defaultsTo ([]
                                                                                                                       { return P::textToType ("band-pass"); }));
    rows.add (percentRow ("Stereo", textToPercent).defaultsTo ([]
                                                               { return textToPercent ("100"); }));
    rows.add (R::loadSpeed().storedInBankAt (offsetof (Bank, loadSpeed)));
    rows.addFirstGenerator (bankAgitation (offsetof (KelvaneAgitationFields, amplitude1)), bankAgitation (offsetof (KelvaneAgitationFields, speed1)));
    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero).storedInBankAt (bankAgitation (offsetof (KelvaneAgitationFields, switchValue))));

    // The selectors, each named after the row it agitates.
    rows.addSelectors ({ { "Low Agit", lowIndex },
                         { "High Agit", highIndex },
                         { "Gain Agit", gainIndex },
                         { "Mix Agit", mixIndex },
                         { "Filters Agit", filtersIndex },
                         { "Distribution Agit", distributionIndex },
                         { "Random Agit", randomIndex },
                         { "S&H Agit", sampleHoldIndex },
                         { "Resonance Agit", resonanceIndex },
                         { "Stereo Agit", stereoIndex } },
                       bankAgitation (offsetof (KelvaneAgitationFields, selectors)),
                       true);

    // The first generator has fields of its own and stands before the switch; the others are
    // passed as the starts of the amplitude and speed arrays, after the selectors.
    rows.addLaterGenerators (bankAgitation (offsetof (KelvaneAgitationFields, amplitudes)), bankAgitation (offsetof (KelvaneAgitationFields, speeds)));
    // Catches a missing or surplus row in debug builds, but compares only the count: two rows in
    // swapped order would pass.
    jassert (rows.size() == numParameters);
    return rows;
}

float Kelvane::getParameterValueFromText (int index, const juce::String& text)
{
    // Returning the present value makes an unreadable count such as "abc" leave the filters alone.
    // The index is tested first, so other rows never have their text checked for an integer.
    if (index == filtersIndex && ! P::beginsWithInteger (text.toRawUTF8()))
        return getParameterValue (index);

    return MyEffect::getParameterValueFromText (index, text);
}

// Serves the rows whose value lives in a member of the effect. Rows stored in the bank have no
// case here, and a new row with its own member needs one, or it reads as 0.
float Kelvane::getOwnParameterValue (int index)
{
    switch (index)
    {
        case gainIndex:
            return gain;
        case mixIndex:
            return mix;
        case lowIndex:
            return low;
        case highIndex:
            return high;
        case centerIndex:
            return center;
        case widthIndex:
            return width;
        case distributionIndex:
            return distribution;
        case randomIndex:
            return randomValue;
        case sampleHoldIndex:
            return sampleHoldRate;
        case filtersIndex:
            return nrOfFilters;
        case resonanceIndex:
            return resonance;
        case typeIndex:
            return type;
        case stereoIndex:
            return stereo;
        default:
            return 0.0f;
    }
}
