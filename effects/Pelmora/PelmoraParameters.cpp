// The parameter table of the pitch shifter: its rows as data, the value of
// each row of its own, and the answers that follow this instance's delay
// range or the two transpositions.

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "Pelmora.h"
#include "PelmoraParams.h"
#include "parameters/ParameterRows.h"
#include "values/ValueHelpers.h"

namespace
{
using P = Pelmora;
using PP = PelmoraParams;
using R = ParameterRow;
using Bank = PelmoraPresetBank;

// The waveform count appears again as the literals 5 and 4 in PelmoraParams (waveformTable,
// waveformName) and as numLfoTables in the engine. They have to change together, or the steps no
// longer match the tables.
constexpr int numWaveforms = 5;

// The spread of a given value in semitones: half the range of a transposition.
void transposeDifferenceToText (float x, char* text, size_t textSize) noexcept
{
    // Places the spread on the upper half of the transposition curve, so that 0..1 covers 0 to 24
    // semitones with the same bend: x = 0.5 becomes 0.75, which is written as 6.45.
    PP::transposeToText (0.5f + x / 2.0f, text, textSize);
}

float textToTransposeDifference (const char* text) noexcept
{
    // Undoes transposeDifferenceToText: 24 semitones read as 1.0, and (1.0 - 0.5) * 2 gives 1; 0
    // semitones read as 0.5 and give 0.
    return (PP::textToTranspose (text) - 0.5f) * 2.0f;
}

// The value is turned into a table number first, so all values of one step share a word.
// getParameterValueFromText compares against these same words.
void waveformToText (float x, char* text, size_t textSize) noexcept
{
    std::snprintf (text, textSize, "%s", PP::waveformName (PP::waveformTable (x)));
}

// 0 semitones lie in the middle of the range, at 0.5, whereas the 0 dB of levelGainDefault lie at
// its top, at 1.
float transposeDefault() { return PP::textToTranspose ("    0"); }
float levelGainDefault() { return PP::textToLevelGain ("   0"); }

// Sets no step functions: the two voice rows chain theirs in makeParameterRows, and the centre row
// goes without.
R transposeRow (const juce::String& name)
{
    return R::continuous (name, PP::transposeToText, PP::textToTranspose).inStatistics().defaultsTo (transposeDefault);
}

// The delays' texts follow this instance's range: getTextForParameterValue
// and getParameterValueFromText answer them, PelmoraEditor steps them.
R delayRow (const juce::String& name)
{
    return R::continuous (name, nullptr, nullptr).synchronisable().inStatistics().defaultsTo (0.0f);
}

// Shared by both voice gains and the direct level, so a default changed here moves all three.
R levelGainRow (const juce::String& name)
{
    return R::continuous (name, PP::levelGainToText, PP::textToLevelGain).steppedBy (PP::stepLevelGainUp, PP::stepLevelGainDown).inStatistics().defaultsTo (levelGainDefault);
}

// The default is left to the caller, because the two rows built from this differ: the periodic one
// starts at a rate, the random one at a share of the range.
R modulationFrequencyRow (const juce::String& name)
{
    return R::continuous (name, PP::modulationFrequencyToText, PP::textToModulationFrequency).steppedBy (PP::stepModulationFrequencyUp, PP::stepModulationFrequencyDown).synchronisable().inStatistics();
}

// Each caller chains its own default, since the percentages start at different values.
R percentRow (const juce::String& name)
{
    return R::continuous (name, percentToText, textToPercent).steppedBy (stepPercentUp, stepPercentDown).inStatistics();
}

// Names the rows built without either text function. Another row of that kind has to be added here
// too, because both text directions test this before they hand over to MyEffect.
constexpr bool isDelayRow (int index) noexcept
{
    return index == P::delay1Index || index == P::delay2Index;
}
} // namespace

//==============================================================================
ParameterRows Pelmora::makeParameterRows()
{
    // Texts that a row does not read leave its value as it is.
    ParameterRows rows (ParameterRows::UnreadText::currentValue);

    // The order of the add calls decides each row's index. The index constants used by the
    // selectors and the text methods must name the same positions, so a row inserted here shifts
    // all that follow.
    rows.add (R::preset().meta().readBy (ParameterRows::presetFromText));
    // offsetof takes the field's place from Bank itself, so a changed layout is followed without
    // an edit here. Bank has to stay a standard-layout type for this to be portable.
    rows.add (R::superSlider().meta().readBy (ParameterRows::numberFromText).storedInBankAt (offsetof (Bank, superSlider)));
    rows.add (R::interSpeed (1.0f / 15.0f).storedInBankAt (offsetof (Bank, interSpeed)));

    // Gives transposition, delay and gain of voice 1, then the same three of voice 2; two loops,
    // one for each kind, would produce another index order.
    for (const auto* voice : { "1", "2" })
    {
        rows.add (transposeRow (juce::String ("Transpose ") + voice).meta().steppedBy (PP::stepTransposeUp, PP::stepTransposeDown));
        rows.add (delayRow (juce::String ("Delay ") + voice));
        rows.add (levelGainRow (juce::String ("Gain  ") + voice));
    }

    // 1 Hz lies at ln (1 + 1 / 1.048) / 3, about 0.223 of the range.
    rows.add (modulationFrequencyRow ("Periodic: Frequency").defaultsTo ([]
                                                                         { return PP::textToModulationFrequency ("   1"); }));
    rows.add (percentRow ("Periodic: Amplitude").defaultsTo ([]
                                                             { return textToPercent ("   0"); }));
    // 0.5 is 180 degrees, the half cycle between the voices that the engine also starts with.
    rows.add (R::continuous ("Periodic: Phase", PP::phaseToText, PP::textToPhase).steppedBy (PP::stepPhaseUp, PP::stepPhaseDown).inStatistics().defaultsTo (0.5f));

    // Its default is a share of the range, not a rate.
    rows.add (modulationFrequencyRow ("Random: Frequency").defaultsTo ([]
                                                                       { return textToPercent ("   1"); }));
    rows.add (percentRow ("Random: Amplitude").defaultsTo ([]
                                                           { return textToPercent ("   0"); }));
    rows.add (percentRow ("Random: Smooth").defaultsTo ([]
                                                        { return textToPercent (" 50"); }));
    rows.add (percentRow ("Feedback").defaultsTo ([]
                                                  { return textToPercent ("   0"); }));
    rows.add (percentRow ("Stereo").defaultsTo (1.0f));
    rows.add (levelGainRow ("Direct"));
    rows.add (percentRow ("Xfade").defaultsTo ([]
                                               { return textToPercent (" 100"); }));
    // 12 ms lie at ln ((12 - 1 + 6.783) / 6.783) / 5, about 0.193 of the range.
    rows.add (R::continuous ("Window", PP::windowToText, PP::textToWindow).steppedBy (PP::stepWindowUp, PP::stepWindowDown).inStatistics().defaultsTo ([]
                                                                                                                                                       { return PP::textToWindow ("  12"); }));
    rows.add (R::switchOf ("Pitch Detector", "off", "on", SwitchTextRule::offAtZero));

    // The centre and the spread of the two transpositions; the spread's
    // current text is that of the two shown (getParameterValueText).
    rows.add (transposeRow ("Transpose").defaultsTo ([]
                                                     { return (transposeDefault() + transposeDefault()) * 0.5f; }));
    // Both transpositions default to 0.5, so the spread starts at 0. The lower bound of 0 matches
    // the shown difference, which does not go negative either.
    rows.add (R::continuous ("Transpose Difference", transposeDifferenceToText, textToTransposeDifference).inStatistics().defaultsTo ([]
                                                                                                                                      { return std::max (0.0f, transposeDefault() - transposeDefault()); }));

    rows.add (R::loadSpeed().storedInBankAt (offsetof (Bank, loadSpeed)));
    // The first generator comes before the switch and the selectors, the later ones after them, so
    // the generators' rows do not form one unbroken run of indices.
    rows.addFirstGenerator (offsetof (Bank, agitationAmplitude1), offsetof (Bank, agitationSpeed1));
    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero).storedInBankAt (offsetof (Bank, agitationSwitch)));

    // The selectors, each named after the row it agitates.
    rows.addSelectors ({ { "Transpose1 Agit", transpose1Index },
                         { "Delay1 Agit", delay1Index },
                         { "Gain1 Agit", gain1Index },
                         { "Transpose2 Agit", transpose2Index },
                         { "Delay2 Agit", delay2Index },
                         { "Gain2 Agit", gain2Index },
                         { "Period Freq Agit", periodicFrequencyIndex },
                         { "Period Ampl Agit", periodicAmplitudeIndex },
                         { "Period Phase Agit", periodicPhaseIndex },
                         { "Rnd  Freq Agit", randomFrequencyIndex },
                         { "Rnd Ampl Agit", randomAmplitudeIndex },
                         { "Rnd Smooth Agit", randomSmoothIndex },
                         { "Feedback Agit", feedbackIndex },
                         { "Stereo Agit", stereoIndex },
                         { "Direct Agit", directIndex },
                         { "Xfade Agit", xfadeIndex },
                         { "Window Agit", windowIndex } },
                       offsetof (Bank, selectors),
                       true);

    rows.addLaterGenerators (offsetof (Bank, agitationAmplitudes), offsetof (Bank, agitationSpeeds));

    // Five steps (isDiscreteParameter, getNumStepsOfParameter); its words are
    // read by getParameterValueFromText.
    rows.add (R::continuous ("Modulation Waveform", waveformToText, nullptr));
    // Compares the count only, and only in debug builds: two rows in swapped order would pass
    // unnoticed.
    jassert (rows.size() == numParameters);
    return rows;
}

// The range test comes before the cast, since a negative index would turn into a huge size_t. Each
// value is loaded atomically by itself, so two calls do not give a matched pair.
float Pelmora::getOwnParameterValue (int index)
{
    return juce::isPositiveAndBelow (index, numParameters) ? values[(size_t) index].load() : 0.0f;
}

//==============================================================================
bool Pelmora::isDiscreteParameter (int index)
{
    // The waveform row is built as a continuous one, so its steps have to be declared here and in
    // getNumStepsOfParameter; the two answers belong together.
    return index == waveformIndex || MyEffect::isDiscreteParameter (index);
}

int Pelmora::getNumStepsOfParameter (int index)
{
    return index == waveformIndex ? numWaveforms : MyEffect::getNumStepsOfParameter (index);
}

// Delay rows carry no text function of their own, because one value means different times as the
// range changes: 0.5 is 1000 ms in a range of 2000 ms but 500 ms in one of 1000 ms.
juce::String Pelmora::getTextForParameterValue (int index, float x, int maxLength)
{
    if (isDelayRow (index))
    {
        char text[64];
        PP::delayToText (x, getDelayRangeMs(), text, sizeof (text));
        return text;
    }

    return MyEffect::getTextForParameterValue (index, x, maxLength);
}

// The current text of the spread is worked out from the two stored transpositions, not from the
// spread's own value. A text for an arbitrary value still comes from the row's function through
// getTextForParameterValue.
juce::String Pelmora::getParameterValueText (int index)
{
    if (index == transposeDifferenceIndex)
    {
        char text[64];
        PP::transposeDifferenceToText (values[transpose1Index], values[transpose2Index], text, sizeof (text));
        return text;
    }

    return MyEffect::getParameterValueText (index);
}

// Counterpart of the two text methods: delays are read against the present range, and waveform
// words are matched without regard to case or outer spaces, so " Saw Up " selects table 4.
float Pelmora::getParameterValueFromText (int index, const juce::String& text)
{
    if (isDelayRow (index))
        return PP::textToDelay (text.toRawUTF8(), getDelayRangeMs());

    if (index == waveformIndex)
    {
        // The words it writes; any other text leaves the value as it is.
        for (int table = 0; table < numWaveforms; ++table)
            if (text.trim().equalsIgnoreCase (PP::waveformName (table)))
                return stepIndexToValue (table, numWaveforms);

        return getParameterValue (index);
    }

    return MyEffect::getParameterValueFromText (index, text);
}

// Note 67 against reference 60 is +7 semitones, which semitonesToTranspose turns into about 0.763;
// the reference note itself gives 0.5, no transposition.
float Pelmora::midiValueToParameter (int index, int value, int reference)
{
    // A note transposes by its distance from the reference note.
    if (index == transpose1Index || index == transpose2Index)
        return PP::semitonesToTranspose ((double) (value - reference));

    return MyEffect::midiValueToParameter (index, value, reference);
}
