// The parameter table of the 2-D spatialiser: its rows as data, where the
// program's head and a preset keep each value, and the texts that need the
// stores.

#include <cstddef>
#include <cstring>

#include "Halvor.h"
#include "effects/SpatialiserRows.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

namespace
{
using R = ParameterRow;
using H = Halvor;

// The four rows whose value picks a slot in a store. Both text methods below try them first and
// fall back to the rows' own texts.
constexpr SpatialiserRows::SlotRows slotRows { H::trajAIndex, H::trajBIndex, H::speakersLayoutIndex, H::sourcesLayoutIndex };

// Speed and Source Rotation have sync conversions of their own; any other index gets Rate::none.
// Both directions of the sync conversion ask here, so they agree on which rows are special.
SpatialiserRows::Rate rateOf (int index)
{
    using Rate = SpatialiserRows::Rate;
    return index == H::speedIndex ? Rate::speed : (index == H::sourceRotationIndex ? Rate::rotation : Rate::none);
}

// Adds the place of the sound block to a field's place inside it: dynamics lies 124 bytes into the
// block, which starts at 24, so its offset in the head is 148.
constexpr int soundAt (size_t field) { return (int) (offsetof (HalvorProgramHeader, sound) + field); }
// The selectors start at byte 188, so selectorAt (36), the last of the ten in the array, gives
// 224. The later ones go by field name because the record's order differs from the rows':
// Bottom/Top is row 50 but lies after Following Time, at 188 + 56 = 244.
constexpr int selectorAt (size_t field) { return (int) (offsetof (HalvorProgramHeader, selectors) + field); }
#define SOUND(field) soundAt (offsetof (HalvorSoundFields, field))

R percentRow (const char* name, float value)
{
    // A percent value steps up by the percent step and down by the wider one.
    return R::continuous (name, percentToText, textToPercent).defaultsTo (value).steppedBy (stepPercentUp, stepPercent200Down);
}
} // namespace

//==============================================================================
// Where the program's head keeps each row; -1 for none. A preset keeps the
// same values 8 bytes earlier from Interpolation on.
static const int headerOffsets[Halvor::numParameters] = {
    -1,
    (int) offsetof (HalvorProgramHeader, superSlider),
    (int) offsetof (HalvorProgramHeader, interSpeed),
    (int) offsetof (HalvorProgramHeader, loadSpeed),
    (int) offsetof (HalvorProgramHeader, mix),
    (int) offsetof (HalvorProgramHeader, gain),
    SOUND (interpolation),
    SOUND (speed),
    SOUND (spread),
    SOUND (distance),
    SOUND (trajectoriesMode),
    -1,
    SOUND (sourceRotation),
    SOUND (sourceSize),
    SOUND (sourceOrientation),
    SOUND (absRelPosition),
    SOUND (leftRight),
    SOUND (backFront),
    SOUND (bottomTop),
    SOUND (dravikVariation),
    SOUND (dopplerMode),
    SOUND (editMode),
    SOUND (trajA),
    SOUND (trajB),
    SOUND (speakersLayout),
    SOUND (sourcesLayout),
    SOUND (dynamics),
    SOUND (position),
    SOUND (followingTime),
    SOUND (sourceAperture),
    SOUND (agitationAmplitudes),
    SOUND (agitationAmplitudes) + 4,
    SOUND (agitationAmplitudes) + 8,
    SOUND (agitationAmplitudes) + 12,
    SOUND (agitationSpeeds),
    SOUND (agitationSpeeds) + 4,
    SOUND (agitationSpeeds) + 8,
    SOUND (agitationSpeeds) + 12,
    SOUND (agitation),
    selectorAt (0),
    selectorAt (4),
    selectorAt (8),
    selectorAt (12),
    selectorAt (16),
    selectorAt (20),
    selectorAt (24),
    selectorAt (28),
    selectorAt (32),
    selectorAt (36),
    selectorAt (offsetof (HalvorSelectorFields, backFrontAgit)),
    selectorAt (offsetof (HalvorSelectorFields, bottomTopAgit)),
    selectorAt (offsetof (HalvorSelectorFields, dravikAgit)),
    selectorAt (offsetof (HalvorSelectorFields, positionAgit)),
    selectorAt (offsetof (HalvorSelectorFields, followingTimeAgit)),
    selectorAt (offsetof (HalvorSelectorFields, apertureAgit)),
};

#undef SOUND

int halvorHeaderOffset (int index) noexcept
{
    // An index outside the table gives -1, the same answer as for Preset and Start, which have no
    // place in the head. Callers must test for it before using the result as an offset.
    return juce::isPositiveAndBelow (index, (int) Halvor::numParameters) ? headerOffsets[index] : -1;
}

int halvorPresetOffset (int index) noexcept
{
    // The three rows passed by index don't follow the 8-byte shift: interSpeed, gain and mix lie
    // at 12, 4 and 20 in the head but at 4, 8 and 12 in a preset. Interpolation shows the shift,
    // 24 against 16.
    return SpatialiserRows::presetOffsetOf<HalvorPreset, HalvorProgramHeader> (index, halvorHeaderOffset (index), H::interSpeedIndex, H::gainIndex, H::mixIndex);
}

//==============================================================================
ParameterRows Halvor::makeParameterRows()
{
    // The order of the add calls gives each row its index, and headerOffsets and the index
    // constants count on that order. A row added or moved here has to move in the table as well,
    // or its value is kept in another row's field.
    ParameterRows rows;

    rows.add (R::preset().readBy (ParameterRows::presetFromText));
    rows.add (R::superSlider().readBy (ParameterRows::numberFromText));
    rows.add (R::interSpeed (0.0666667f));
    rows.add (R::loadSpeed());
    rows.add (percentRow ("Mix", 1.0f));
    // The default is whatever textToGain makes of the text 0, so it stays in step with the
    // conversion used for typed text.
    rows.add (R::continuous ("Gain", gainToText, textToGain).steppedBy (stepGainUp, stepGainDown).defaultsTo ([]
                                                                                                              { return textToGain ("0"); }));
    rows.add (percentRow ("Interpolation", 0.0f));
    // The steps go in crossed, the period's down step as the up step: the text is a period, and a
    // period shortens as the frequency rises.
    rows.add (R::continuous ("Speed", signedFrequencyToPeriodText, periodTextToUnit).steppedBy (stepPeriodDown, stepPeriodUp).defaultsTo (0.55f).synchronisable());
    rows.add (percentRow ("Spread", 0.25f));
    rows.add (R::continuous ("Distance", signedPercentToText, signedPercentFromText).steppedBy (stepSignedPercentUp, stepSignedPercentDown).defaultsTo (0.5f));
    rows.add (R::multiway ("Trajectories Mode", 4, trajectoryModeToText));
    rows.add (R::switchOf ("Start", "start", "start").currentTextBy (startButtonText));
    rows.add (R::continuous ("Source Rotation", rotationSpeedToText, rotationSpeedFromText).steppedBy (stepRotationSpeedUp, stepRotationSpeedDown).defaultsTo (0.500001f).synchronisable());
    rows.add (percentRow ("Source Size", 0.5f));
    rows.add (R::continuous ("Source Orientation", degreesToText, degreesFromText).steppedBy (stepDegreesUp, stepDegreesDown));
    rows.add (R::switchOf ("Abs/Rel Position", "relative", "absolute", SwitchTextRule::onAboveHalf));
    rows.add (R::continuous ("Left/Right", bipolarToText, bipolarFromText).steppedBy (stepBipolarUp, stepBipolarDown).defaultsTo (0.5f));
    // The mirrored pair serves typed text and the text of a given value. The current value's text
    // is the plain bipolar one, and the steps are handed its partner, bipolarFromText.
    rows.add (R::continuous ("Back/Front", mirroredBipolarToText, mirroredBipolarFromText).currentTextBy (bipolarToText).steppedBy (stepBipolarUp, stepBipolarDown, bipolarFromText).defaultsTo (0.5f));
    rows.add (R::continuous ("Bottom/Top", bipolarToText, bipolarFromText).steppedBy (stepBipolarUp, stepBipolarDown));
    rows.add (percentRow ("Dravik Variation", 0.0f));
    rows.add (R::switchOf ("Doppler Mode", "global doppler", "independant doppler"));
    rows.add (R::switchOf ("Edit Mode", "Sources", "Trajectories", SwitchTextRule::onAboveHalf).defaultsTo (1.0f));
    // The four slot rows pass no text function, since their text comes from the stores. TrajA
    // defaults to step 1 and TrajB to step 2 of the 32, counted from 0, so the two start on
    // different trajectories.
    rows.add (R::multiway ("TrajA", 32, nullptr).defaultsTo (stepIndexToValue (1, 32)));
    rows.add (R::multiway ("TrajB", 32, nullptr).defaultsTo (stepIndexToValue (2, 32)));
    rows.add (R::multiway ("Speakers layout", 32, nullptr));
    rows.add (R::multiway ("Sources layout", 32, nullptr));
    rows.add (R::multiway ("Dynamics", 40, easingSelectorToText));
    rows.add (R::continuous ("Position", percentToText, textToPercent).steppedBy (stepPercentUp, stepPercent200Down));
    rows.add (R::continuous ("Following Time", tenSecondsToText, tenSecondsFromText).steppedBy (stepSmallPercentUp, stepSmallPercentDown).synchronisable());
    rows.add (R::continuous ("Source Aperture", percent200ToText, percent200FromText).steppedBy (stepPercent200Up, stepPercent200Down).defaultsTo (0.5f));

    // All four amplitudes come before the four speeds, filling rows 30 to 33 and 34 to 37. Other
    // code reaches group g as agitation1AmplIndex + g, so the two loops can't be merged into one.
    for (int g = 0; g < 4; ++g)
        rows.add (R::agitationAmplitude (g));

    for (int g = 0; g < 4; ++g)
        rows.add (R::agitationSpeed (g));

    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero));

    // Each entry pairs a selector's name with the row it acts on. The list's order makes them rows
    // 39 to 54, which is the order headerOffsets expects.
    rows.addSelectors ({ { "Gain Agit", gainIndex },
                         { "Mix Agit", mixIndex },
                         { "Interpolation Agit", interpolationIndex },
                         { "Speed Agit", speedIndex },
                         { "Spread Agit", spreadIndex },
                         { "Distance Agit", distanceIndex },
                         { "Rotation Agit", sourceRotationIndex },
                         { "Size Agit", sourceSizeIndex },
                         { "Orientation Agit", sourceOrientationIndex },
                         { "Left/Right Agit", leftRightIndex },
                         { "Back/Front Agit", backFrontIndex },
                         { "Bottom/Top Agit", bottomTopIndex },
                         { "Dravik Agit", dravikVariationIndex },
                         { "Position Agit", positionIndex },
                         { "Following Time Agit", followingTimeIndex },
                         { "Aperture Agit", sourceApertureIndex } },
                       0);

    // Runs once the list is complete, because the offsets and the statistics ranges go by a row's
    // final index.
    for (int i = 0; i < rows.size(); ++i)
    {
        auto& row = rows.at (i);
        row.meta();

        // The roles left out must cover the rows without a place in the head: their -1, cast to
        // size_t, would become the largest value of that type.
        if (row.role != RowRole::own && row.role != RowRole::preset)
            row.storedInBankAt ((size_t) halvorHeaderOffset (i));

        // The two ranges take in rows 6 to 9 and 12 to 14, and four single rows follow. A row
        // inserted inside a range would join the statistics without being named here.
        row.inStatistics ((i >= interpolationIndex && i <= distanceIndex) || (i >= sourceRotationIndex && i <= sourceOrientationIndex)
                          || i == leftRightIndex || i == backFrontIndex || i == dravikVariationIndex || i == sourceApertureIndex);
    }

    // Catches a missing or surplus row in debug builds; two rows in swapped places still pass.
    jassert (rows.size() == numParameters);
    return rows;
}

//==============================================================================
float Halvor::getOwnParameterValue (int index)
{
    // Start is read from its request flag instead of the values array, and comes back as exactly 0
    // or 1; a request of 0.5 still counts as 0.
    if (index == startIndex)
        return startRequest.load() > 0.5f ? 1.0f : 0.0f;

    return juce::isPositiveAndBelow (index, (int) numParameters) ? values[(size_t) index].load() : 0.0f;
}

float Halvor::getParameterDefault (int index)
{
    // These defaults aren't constants: the speakers' follows the number of outputs and the
    // sources' the number of inputs. The layouts are read through storeWork because another thread
    // may be exchanging them.
    if (index == speakersLayoutIndex || index == sourcesLayoutIndex)
        return storeWork.read ([&]
                               { return SpatialiserRows::bestLayoutValue (layouts, index == speakersLayoutIndex ? numOutputs : numInputs); });

    return MyEffect::getParameterDefault (index);
}

juce::String Halvor::getParameterValueText (int index)
{
    // The lambda fills text by reference and its result tells whether the index was a slot row; if
    // not, text is dropped and the row answers.
    if (juce::String text; storeWork.read ([&]
                                           { return SpatialiserRows::currentSlotText (slotRows, index, trajectories, layouts, sources, text); }))
        return text;

    return juce::isPositiveAndBelow (index, (int) numParameters) ? MyEffect::getParameterValueText (index) : juce::String ("123");
}

juce::String Halvor::getTextForParameterValue (int index, float value, int maxLength)
{
    // Asks for the slot that the given value would select, which need not be the current one.
    if (juce::String text; storeWork.read ([&]
                                           { return SpatialiserRows::slotTextFor (slotRows, index, value, trajectories, layouts, text); }))
        return text;

    return juce::isPositiveAndBelow (index, (int) numParameters) ? MyEffect::getTextForParameterValue (index, value, maxLength) : juce::String (" ");
}

float Halvor::getParameterValueFromText (int index, const juce::String& text)
{
    switch (index)
    {
        // The conversion is clamped here, so a text that converts to 1.5 gives 1.
        case positionIndex:
            return juce::jlimit (0.0f, 1.0f, textToPercent (text.toRawUTF8()));

        case loadSpeedIndex:
        case trajectoriesModeIndex:
        case startIndex:
        case absRelPositionIndex:
        case dopplerModeIndex:
        case editModeIndex:
        case trajAIndex:
        case trajBIndex:
        case speakersLayoutIndex:
        case sourcesLayoutIndex:
        case dynamicsIndex:
        case agitationIndex:
            return SpatialiserRows::findOwnTextValue (*this, index, text);

        default:
            break;
    }

    // The selectors are the last rows, so one range check covers all sixteen; a row added after
    // them would be caught by it too.
    if (index >= gainAgitIndex && index < numParameters)
        return SpatialiserRows::findOwnTextValue (*this, index, text);

    return MyEffect::getParameterValueFromText (index, text);
}

//==============================================================================
float Halvor::getSyncRangeTop (int index)
{
    // The conditional binds loosest, so 0.5 applies to both rows and 1 to the rest.
    return index == speedIndex || index == sourceRotationIndex ? 0.5f : 1.0f;
}

bool Halvor::isSyncedRate (int index)
{
    return index == sourceRotationIndex;
}

bool Halvor::valueToSyncNumber (int index, float value, float& number)
{
    // The base class is asked only when the rate conversion returns false.
    return SpatialiserRows::rateToSyncNumber (rateOf (index), value, number) || MyEffect::valueToSyncNumber (index, value, number);
}

bool Halvor::syncNumberToValue (int index, float number, float& value)
{
    // The inverse of valueToSyncNumber, with the same order of attempts; change the two together
    // so that a value survives the round trip.
    return SpatialiserRows::syncNumberToRate (rateOf (index), number, value) || MyEffect::syncNumberToValue (index, number, value);
}
