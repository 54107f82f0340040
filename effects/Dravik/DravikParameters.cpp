// The parameter table of the moving-source effect: its rows as data, and the
// value of each row of its own.

#include <cstddef>

#include "Dravik.h"
#include "DravikParams.h"
#include "parameters/ParameterRows.h"

namespace
{
using R = ParameterRow;
using P = DravikParams;
using Bank = DravikPresetBank;

R amountRow (const juce::String& name)
{
    return R::continuous (name, P::amountToText, P::textToAmount).steppedBy (P::stepAmountUp, P::stepAmountDown);
}

R positionRow (const juce::String& name)
{
    return R::continuous (name, P::positionToText, P::textToPosition).steppedBy (P::stepPositionUp, P::stepPositionDown).inStatistics();
}

constexpr size_t bankAgitation (size_t field) { return offsetof (Bank, agitation) + field; }
} // namespace

//==============================================================================
ParameterRows Dravik::makeParameterRows()
{
    // Texts that a row does not read leave its value as it is.
    ParameterRows rows (ParameterRows::UnreadText::currentValue);

    rows.add (R::preset().meta().readBy (ParameterRows::presetFromText));
    rows.add (R::superSlider().meta().readBy (ParameterRows::numberFromText).storedInBankAt (offsetof (Bank, superSlider)));

    // Only the glide time shows its sync length for any value; the other
    // synchronisable rows show the value they stand for.
    rows.add (R::interSpeed (0.06666667f).syncTextForEveryValue().storedInBankAt (offsetof (Bank, interSpeed)));
    rows.add (amountRow ("Mix").defaultsTo (1.0f));

    // The live text says "-96 dB" at 0, where hosts get "-INF".
    rows.add (R::continuous ("Gain", P::outputGainToText, P::textToOutputGain).currentTextBy (P::outputGainToText).zeroText ("-INF").steppedBy (P::stepOutputGainUp, P::stepOutputGainDown).defaultsTo (P::textToOutputGain ("   0")));

    // The motion defaults are the first factory preset's texts.
    rows.add (amountRow ("Amplitude Variation").inStatistics().defaultsTo (P::textToAmount ("  10")));
    rows.add (amountRow ("Dravik Variation").inStatistics().defaultsTo (P::textToAmount ("  50")));
    rows.add (R::continuous ("Following Time", P::followingTimeToText, P::textToFollowingTime).steppedBy (P::stepFollowingTimeUp, P::stepFollowingTimeDown).inStatistics().synchronisable().defaultsTo (P::textToFollowingTime ("   1")));
    rows.add (amountRow ("Circle Amplitude").inStatistics().defaultsTo (P::textToAmount ("   0")));
    rows.add (R::continuous ("Circle Frequency", P::circleFrequencyToText, P::textToCircleFrequency).steppedBy (P::stepCircleFrequencyUp, P::stepCircleFrequencyDown).inStatistics().synchronisable().defaultsTo (P::textToCircleFrequency ("   1")));
    rows.add (positionRow ("X pos").defaultsTo (P::textToPosition ("   0")));
    rows.add (positionRow ("Y pos").defaultsTo (P::textToPosition ("   0")));
    rows.add (positionRow ("Separation").defaultsTo (0.5f));
    rows.add (R::continuous ("Phase", P::phaseToText, P::textToPhase).steppedBy (P::stepPhaseUp, P::stepPhaseDown).inStatistics().defaultsTo (0.5f));

    rows.add (R::loadSpeed().storedInBankAt (offsetof (Bank, loadSpeed)));
    rows.addFirstGenerator (bankAgitation (offsetof (DravikAgitationFields, amplitude1)), bankAgitation (offsetof (DravikAgitationFields, speed1)));

    // Kept in the bank too, so that a saved program keeps its switch.
    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero).storedInBankAt (bankAgitation (offsetof (DravikAgitationFields, switchValue))));

    // "Y pos Agit" comes before "X pos Agit", the reverse of the rows they agitate.
    rows.addSelectors ({ { "Gain Agit", gainIndex },
                         { "Mix Agit", mixIndex },
                         { "Y pos Agit", yPosIndex },
                         { "X pos Agit", xPosIndex },
                         { "Amplitude Agit", amplitudeVariationIndex },
                         { "Dravik Agit", dravikVariationIndex },
                         { "Time Agit", followingTimeIndex },
                         { "Circle Amp Agit", circleAmplitudeIndex },
                         { "Circle Freq Agit", circleFrequencyIndex },
                         { "Separation Agit", separationIndex },
                         { "Phase Agit", phaseIndex } },
                       bankAgitation (offsetof (DravikAgitationFields, selectors)));

    rows.addLaterGenerators (bankAgitation (offsetof (DravikAgitationFields, amplitudes)), bankAgitation (offsetof (DravikAgitationFields, speeds)));
    jassert (rows.size() == numParameters);
    return rows;
}

float Dravik::getOwnParameterValue (int index)
{
    switch (index)
    {
        case mixIndex:
            return mix;
        case gainIndex:
            return gain;
        case amplitudeVariationIndex:
            return amplitudeVariation;
        case dravikVariationIndex:
            return dravikVariation;
        case followingTimeIndex:
            return followingTime;
        case circleAmplitudeIndex:
            return circleAmplitude;
        case circleFrequencyIndex:
            return circleFrequency;
        case xPosIndex:
            return xPos;
        case yPosIndex:
            return yPos;
        case separationIndex:
            return separation;
        case phaseIndex:
            return phase;
        default:
            return 0.0f;
    }
}
