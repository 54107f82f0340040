// The parameter table of the sound-holding effect: its rows as data, the
// value of each row of its own, and the texts of the loop region, which
// convert with this instance's rate and capture length.

#include <cstddef>
#include <cstring>

#include "Glaskor.h"
#include "GlaskorParams.h"
#include "parameters/ParameterRows.h"
#include "values/ValueHelpers.h"

namespace
{
using G = Glaskor;
using R = ParameterRow;
using P = GlaskorParams;
using Bank = GlaskorPresetBank;

// Holds a position text with room to spare: "11.89 s" needs eight bytes with its terminator.
constexpr size_t textSize = 32;

// Freeze's current value reads "on" only above 0.5.
void onAboveHalfText (float x, char* text, size_t size) noexcept
{
    // strncpy writes no terminator when the source fills the buffer, so the last byte is set
    // afterwards; size must therefore be at least 1. Exactly 0.5 reads "off".
    std::strncpy (text, x > 0.5f ? "on" : "off", size);
    text[size - 1] = 0;
}

// Sets no default itself, so a row that needs one chains defaultsTo, as Mix and Stereo do with
// 1.0.
R percentRow (const juce::String& name)
{
    return R::continuous (name, P::percentToText, P::textToPercent).steppedBy (P::stepPercentUp, P::stepPercentDown);
}

// Begin, End, Center and Duration: their texts, reader and default are the
// effect's own (getTextForParameterValue and the others below).
R positionRow (const juce::String& name)
{
    // The converters are null because seconds depend on the instance's scale, which a static
    // function in the table cannot reach. The steppers can stay static, since they work on the
    // seconds already in the text.
    return R::continuous (name, nullptr, nullptr).steppedBy (P::stepPositionUp, P::stepPositionDown).inStatistics();
}

bool isPositionRow (int index)
{
    // Relies on the indices of Begin, End, Center and Duration being consecutive, in that order. A
    // row inserted between them would be converted as a time as well.
    return index >= G::beginIndex && index <= G::durationIndex;
}

// The selectors show only whether they agitate, not with which generator.
void showAsSwitches (ParameterRows& rows, int first, int count)
{
    for (int i = first; i < first + count; ++i)
        rows.at (i).shownAsSwitch ("off", "on", SwitchTextRule::onAboveHalf);
}
} // namespace

//==============================================================================
ParameterRows Glaskor::makeParameterRows()
{
    // The order of the add calls fixes each row's index, so it must agree with the index constants
    // that the switch and the overrides below use. Moving a row here without its constant would
    // make it show another row's value.
    ParameterRows rows;

    rows.add (R::preset().meta().readBy (ParameterRows::presetFromText));
    // The offset is a byte position in GlaskorPresetBank, whose layout is fixed by the
    // static_asserts beside it.
    rows.add (R::superSlider().meta().readBy (textToUnit).storedInBankAt (offsetof (Bank, superSlider)));
    rows.add (R::interSpeed (0.06666667f).storedInBankAt (offsetof (Bank, interSpeed)));
    rows.add (percentRow ("Mix").defaultsTo (1.0f));
    // The default is taken from a text, so it follows the reader's scale: 0 dB becomes 96 / 102,
    // about 0.941.
    rows.add (R::continuous ("Gain", P::levelToText, P::textToLevel).currentTextBy (P::levelToText).zeroText ("-INF").steppedBy (P::stepLevelUp, P::stepLevelDown).defaultsTo ([]
                                                                                                                                                                               { return P::textToLevel ("   0"); }));
    rows.add (positionRow ("Begin").meta());
    rows.add (positionRow ("End").meta());
    rows.add (positionRow ("Center"));
    // The one loop region row that can follow the tempo; getParameterValueText therefore asks
    // isSyncOn for Duration alone.
    rows.add (positionRow ("Duration").synchronisable());
    // No transposition is not at the middle of the range: 0 semitones lies at 48 / 72, about
    // 0.667.
    rows.add (R::continuous ("Pitch", P::pitchToText, P::textToPitch).steppedBy (P::stepPitchUp, P::stepPitchDown).inStatistics().defaultsTo ([]
                                                                                                                                              { return P::textToPitch ("   0"); }));
    rows.add (percentRow ("Pitch Offset").inStatistics());
    rows.add (percentRow ("Random Pitch").inStatistics());

    // Random Dur has no step down of its own: the percent step's 1 or 10.
    rows.add (R::continuous ("Random Dur", P::jitterToText, P::textToJitter).steppedBy (P::stepJitterUp, P::stepPercentDown).inStatistics().defaultsTo ([]
                                                                                                                                                        { return P::textToJitter ("   8"); }));
    // Six voices are stored as (6 - 2) / 126, about 0.032.
    rows.add (R::continuous ("Nr of loops", P::voiceCountToText, P::textToVoiceCount).steppedBy (P::stepVoiceCountUp, P::stepVoiceCountDown).inStatistics().defaultsTo ([]
                                                                                                                                                                        { return P::textToVoiceCount ("   6"); }));
    rows.add (percentRow ("Stereo").inStatistics().defaultsTo (1.0f));
    rows.add (R::switchOf ("Freeze", "off", "on").currentTextBy (onAboveHalfText));
    rows.add (R::switchOf ("Reset phases", "off", "on"));
    rows.add (R::switchOf ("Random phases", "off", "on"));

    // The bank keeps this value in a single byte, while the other rows stored here lie in floats.
    // The row is built in a variable so that its name can be replaced before it is added.
    auto loadSpeed = R::loadSpeed().storedInBankAt (offsetof (Bank, loadSpeed));
    loadSpeed.name = "Loadspeed";
    rows.add (loadSpeed);

    // The first generator has two fields of its own in the bank; generators 2 to 4 lie in the
    // arrays passed to addLaterGenerators.
    rows.addFirstGenerator (offsetof (Bank, agitation1Ampl), offsetof (Bank, agitation1Speed));
    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero).switchStoredAsOnOrOff().storedInBankAt (offsetof (Bank, agitationSwitch)));

    // The selectors, each named after the row it agitates, in the bank's
    // order; Center's and Width's came last, after the later generators.
    const auto selectors = rows.addSelectors ({ { "Begin Agit", beginIndex },
                                                { "End Agit", endIndex },
                                                { "Gain Agit", gainIndex },
                                                { "Mix Agit", mixIndex },
                                                { "Pitch Agit", pitchIndex },
                                                { "Offset Agit", pitchOffsetIndex },
                                                { "Random P Agit", randomPitchIndex },
                                                { "Random D Agit", randomDurIndex },
                                                { "Loops Agit", loopsIndex },
                                                { "Stereo Agit", stereoIndex } },
                                              offsetof (Bank, selectors));
    // centerSelector is 10, which is also the number of selectors just added, because the enum
    // counts from 0 and Center follows these ten.
    showAsSwitches (rows, selectors, centerSelector);

    // These rows separate the two groups of selectors, so selector indices have a gap although
    // their bank fields are contiguous.
    rows.addLaterGenerators (offsetof (Bank, agitationAmpl), offsetof (Bank, agitationSpeed));

    // Continues in the same bank array behind the first ten floats: 140 + 4 × 10 gives byte 180.
    // Both groups must keep the order of GlaskorSelector.
    const auto laterSelectors = rows.addSelectors ({ { "Center Agit", centerIndex }, { "Width Agit", durationIndex } },
                                                   offsetof (Bank, selectors) + sizeof (float) * centerSelector);
    // Covers the remaining 12 - 10 = 2 selectors.
    showAsSwitches (rows, laterSelectors, numGlaskorSelectors - centerSelector);

    // Checks the number of rows only, and only in debug builds; two swapped rows would pass.
    jassert (rows.size() == numParameters);
    return rows;
}

// Answers for the rows whose values are members of this effect or requests held by its engine; an
// index without a case gives 0.
float Glaskor::getOwnParameterValue (int index)
{
    switch (index)
    {
        case mixIndex:
            return mix;
        case gainIndex:
            return gain;
        case beginIndex:
            return begin;
        case endIndex:
            return end;
        case centerIndex:
            return center;
        case durationIndex:
            return duration;
        case pitchIndex:
            return pitch;
        case pitchOffsetIndex:
            return pitchOffset;
        case randomPitchIndex:
            return randomPitch;
        case randomDurIndex:
            return randomDur;
        case loopsIndex:
            return loops;
        case stereoIndex:
            return stereo;
        case freezeIndex:
            return freeze;
        case resetPhasesIndex:
            // The two phase rows have no stored value. They read 1 while the engine still has the
            // request pending and 0 otherwise.
            return engine.isPhaseRequestPending (GlaskorEngine::PhaseRequest::reset) ? 1.0f : 0.0f;
        case randomPhasesIndex:
            return engine.isPhaseRequestPending (GlaskorEngine::PhaseRequest::randomise) ? 1.0f : 0.0f;
        default:
            return 0.0f;
    }
}

//==============================================================================
// The loop region's rows.

float Glaskor::getParameterDefault (int index)
{
    // The loop region's defaults cannot be constants in the table, because the same time is a
    // different fraction at another rate or capture length.
    if (! isPositionRow (index))
        return MyEffect::getParameterDefault (index);

    // Texts in seconds, read at this instance's rate and capture length.
    const auto scale = getScale();
    // At 44100 Hz and 524288 samples, 5 s becomes 220500 / 524288, about 0.421, and 7 s about
    // 0.589. Center is then about 0.505 and Duration 0.168. A capture shorter than 5 s clamps both
    // ends to 1 and leaves a Duration of 0.
    const auto first = P::textToPosition ("05.0", scale);
    const auto last = P::textToPosition (" 7.0", scale);

    switch (index)
    {
        case beginIndex:
            return first;
        case endIndex:
            return last;
        case centerIndex:
            return (first + last) / 2.0f;
        // Only Duration arrives here, since the test at the top has sent the other rows away.
        default:
            return last - first;
    }
}

juce::String Glaskor::getTextForParameterValue (int index, float x, int maxLength)
{
    if (! isPositionRow (index))
        return MyEffect::getTextForParameterValue (index, x, maxLength);

    // The returned String copies the characters, so the buffer may live on the stack.
    char text[textSize];
    P::positionToText (x, getScale(), text, sizeof (text));
    return text;
}

juce::String Glaskor::getParameterValueText (int index)
{
    // Center and Duration show what Begin and End span; a synchronised
    // Duration shows its note length (the framework's).
    if (index == centerIndex)
        return getTextForParameterValue (index, (begin + end) / 2.0f, (int) textSize);

    // Uses the current Begin and End rather than the duration member, so the text matches the
    // region even when only one end has moved.
    if (index == durationIndex && ! isSyncOn (index))
        return getTextForParameterValue (index, end - begin, (int) textSize);

    return MyEffect::getParameterValueText (index);
}

float Glaskor::getParameterValueFromText (int index, const juce::String& text)
{
    if (! isPositionRow (index))
        return MyEffect::getParameterValueFromText (index, text);

    // The inverse of the text above, at the same scale; times beyond the capture length clamp to
    // 1.
    return P::textToPosition (text.toRawUTF8(), getScale());
}

// For Pitch, a note 12 above baseNote gives 60 / 72, about 0.833. Notes more than 48 below or 24
// above it clamp to the ends of the range.
float Glaskor::midiValueToParameter (int index, int value, int baseNote)
{
    // Notes play Pitch in semitones from the reference note.
    if (index == pitchIndex)
        return P::semitonesToPitch ((double) (value - baseNote));

    return MyEffect::midiValueToParameter (index, value, baseNote);
}
