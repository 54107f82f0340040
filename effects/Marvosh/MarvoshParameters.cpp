// The parameter table of the fragment scrambler: its rows as data, and the
// Delay texts, which follow the instance's rate.

#include <cstddef>

#include "Marvosh.h"
#include "MarvoshParams.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
using M = Marvosh;
using MP = MarvoshParams;
using R = ParameterRow;
using Bank = MarvoshPresetBank;

R percentRow (const juce::String& name)
{
    return R::continuous (name, percentToText, textToPercent).steppedBy (MP::stepPercentTenUp, MP::stepPercentTenDown);
}

R pitchRow (const juce::String& name)
{
    return R::continuous (name, MP::pitchToText, MP::pitchFromText).steppedBy (MP::stepSemitonesUp, MP::stepSemitonesDown).inStatistics().defaultsTo (0.5f);
}

// The defaults are row 0 of the factory presets, read as the factory
// presets read their texts.
float fragmentDefault() { return MP::fragmentTimeFromText (" 100"); }
} // namespace

//==============================================================================
ParameterRows Marvosh::makeParameterRows()
{
    // Texts that a row does not read leave its value as it is.
    ParameterRows rows (ParameterRows::UnreadText::currentValue);

    rows.add (R::preset().meta().readBy (ParameterRows::presetFromText));
    rows.add (R::superSlider().meta().readBy (ParameterRows::numberFromText).storedInBankAt (offsetof (Bank, superSlider)));
    rows.add (R::interSpeed (1.0f / 15.0f).syncTextForEveryValue().storedInBankAt (offsetof (Bank, interSpeed)));
    rows.add (percentRow ("Mix").defaultsTo (1.0f));
    rows.add (R::continuous ("Gain", MP::level96ToText, MP::level96FromText).currentTextBy (MP::level96ToText).zeroText ("-INF").steppedBy (MP::stepLevel96Up, MP::stepLevel96Down).defaultsTo (1.0f));
    rows.add (R::continuous ("Fragment", MP::fragmentTimeToText, MP::fragmentTimeFromText).steppedBy (MP::stepFragmentTimeUp, MP::stepFragmentTimeDown).inStatistics().defaultsTo (fragmentDefault));
    rows.add (R::continuous ("Envelope", MP::envelopeToText, textToPercent).steppedBy (MP::stepEnvelopeUp, MP::stepEnvelopeDown).inStatistics().defaultsTo (0.5f));

    // Its texts at 44.1 kHz; the effect writes and reads them at its own
    // rate (getTextForParameterValue, getParameterValueFromText), stepped
    // texts too.
    rows.add (R::continuous ("Delay", MP::delayTimeToText, nullptr).steppedBy (MP::stepDelayTimeUp, MP::stepDelayTimeDown).inStatistics().defaultsTo (0.0f));
    rows.add (pitchRow ("Initial Pitch"));
    rows.add (pitchRow ("Final Pitch"));
    rows.add (percentRow ("Random Pitch").inStatistics().defaultsTo (0.0f));
    rows.add (percentRow ("Feedback").inStatistics().defaultsTo (0.0f));
    rows.add (percentRow ("Density").inStatistics().defaultsTo (1.0f));
    rows.add (percentRow ("Stereo").inStatistics().defaultsTo (1.0f));
    rows.add (R::loadSpeed().storedInBankAt (offsetof (Bank, loadSpeed)));
    rows.addFirstGenerator (offsetof (Bank, agitationAmplitude1), offsetof (Bank, agitationSpeed1));

    // Hosts are shown no text of an "Agitation" value; the current one reads "on" or "off".
    rows.add (R::agitationSwitch (" ", " ", SwitchTextRule::onAboveHalf).storedInBankAt (offsetof (Bank, agitationSwitch)));

    // The selectors show only whether they agitate, not with which generator.
    const auto firstSelector = rows.addSelectors ({ { "Gain Agit", gainIndex },
                                                    { "Mix Agit", mixIndex },
                                                    { "Fragment Agit", fragmentIndex },
                                                    { "Envelope Agit", envelopeIndex },
                                                    { "Delay Agit", delayIndex },
                                                    { "Initial Agit", initialPitchIndex },
                                                    { "Final Agit", finalPitchIndex },
                                                    { "Random Agit", randomPitchIndex },
                                                    { "Feedback Agit", feedbackIndex },
                                                    { "Density Agit", densityIndex },
                                                    { "Stereo Agit", stereoIndex } },
                                                  offsetof (Bank, selectors));

    for (int s = 0; s < numSelectors; ++s)
        rows.at (firstSelector + s).shownAsSwitch ("off", "on", SwitchTextRule::onAboveHalf);

    rows.add (R::switchOf ("Marvosh Pause", "active", "paused", SwitchTextRule::onAboveHalf));
    rows.addLaterGenerators (offsetof (Bank, agitationAmplitudes), offsetof (Bank, agitationSpeeds));
    jassert (rows.size() == numParameters);
    return rows;
}

//==============================================================================
juce::String Marvosh::getTextForParameterValue (int index, float x, int maxLength)
{
    if (index != delayIndex)
        return MyEffect::getTextForParameterValue (index, x, maxLength);

    char text[64];
    MP::delayTimeToText (x, getEffectSampleRate(), text, sizeof (text));
    return text;
}

float Marvosh::getParameterValueFromText (int index, const juce::String& text)
{
    if (index != delayIndex)
        return MyEffect::getParameterValueFromText (index, text);

    return MP::delayTimeFromText (text.toRawUTF8(), getEffectSampleRate());
}

float Marvosh::midiValueToParameter (int index, int value, int reference)
{
    // A note plays its semitone distance from the binding's reference note
    // (what the pitch text of that number reads; the audio thread asks).
    if (index == initialPitchIndex || index == finalPitchIndex)
        return MP::semitonesToPitch (value - reference);

    return MyEffect::midiValueToParameter (index, value, reference);
}
