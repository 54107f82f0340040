// The parameter table of the 3-D spatialiser: its rows as data, where the
// program's head and a preset keep each value, and the texts that need the
// stores.

#include <cstddef>
#include <cstring>

#include "Halvor3D.h"
#include "effects/SpatialiserRows.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

namespace
{
using R = ParameterRow;
using H = Halvor3D;

// These four rows pick a slot in a store, so their texts are names rather than numbers. The two
// text methods below hand this record to the shared slot helpers, which find the rows by these
// indices.
constexpr SpatialiserRows::SlotRows slotRows { H::trajAIndex, H::trajBIndex, H::speakersSetIndex, H::sourcesSetIndex };

// Tells the shared sync conversions how to treat a row. The two conversion methods at the end of
// the table code pass the result on and turn to the base class when the shared helper returns
// false.
SpatialiserRows::Rate rateOf (int index)
{
    using Rate = SpatialiserRows::Rate;

    if (index == H::speedIndex)
        return Rate::speed;

    // The range test relies on the three rotation rows standing together in the order Z, X, Y. A
    // row inserted between them would be taken for a rotation rate too.
    return index >= H::rotationZIndex && index <= H::rotationYIndex ? Rate::rotation : Rate::none;
}

// Adds a field's place inside the sound block to the block's place inside the program's head. The
// result is a signed int so that the table can use -1 for a row without a place.
constexpr int soundAt (size_t field) { return (int) (offsetof (Halvor3DProgramHeader, sound) + field); }
// Goes one level deeper, to the selectors inside the sound block. The first 13 selectors are
// addressed by plain numbers, 4 bytes apart: Speed Agit is the fourth, hence selectorAt (12).
constexpr int selectorAt (size_t field) { return soundAt (offsetof (Halvor3DSoundFields, selectors) + field); }

void selectorText (float x, char* text, size_t) noexcept { agitationSelectorToText (x, text, 64); }

// The slider's position itself, not the presets it blends; a host's text carries a percent sign.
void superSliderText (float x, char* text, size_t size) noexcept { formatFloat (text, size, "%6.4f", x); }
// The value isn't scaled by 100: 0.25 reads "0.2500 %". The doubled sign in the format prints a
// single one.
void superSliderHostText (float x, char* text, size_t size) noexcept { formatFloat (text, size, "%6.4f %%", x); }

// Position uses this row directly and so gets no step functions; the other percentage rows go
// through steppedPercentRow.
R percentRow (const char* name, float value) { return R::continuous (name, percentToText, textToPercent).defaultsTo (value); }

// A percentage that the editor's value labels step by 1 % (5 % with Ctrl).
R steppedPercentRow (const char* name, float value) { return percentRow (name, value).steppedBy (stepPercentUp, stepPercentDown); }
} // namespace

//==============================================================================
// Where the program's head keeps each row; -1 for none. A preset keeps the
// same values 8 bytes earlier from Interpolation on.
static const int headerOffsets[Halvor3D::numParameters] = {
    -1,
    8,
    12,
    16,
    20,
    4,
    soundAt (offsetof (Halvor3DSoundFields, interpolation)),
    soundAt (offsetof (Halvor3DSoundFields, speed)),
    soundAt (offsetof (Halvor3DSoundFields, spread)),
    soundAt (offsetof (Halvor3DSoundFields, distance)),
    soundAt (offsetof (Halvor3DSoundFields, trajectoriesMode)),
    -1,
    soundAt (offsetof (Halvor3DSoundFields, rotation)),
    soundAt (offsetof (Halvor3DSoundFields, rotation) + 4),
    soundAt (offsetof (Halvor3DSoundFields, rotation) + 8),
    soundAt (offsetof (Halvor3DSoundFields, sourceSize)),
    soundAt (offsetof (Halvor3DSoundFields, orientation)),
    soundAt (offsetof (Halvor3DSoundFields, orientation) + 4),
    soundAt (offsetof (Halvor3DSoundFields, orientation) + 8),
    soundAt (offsetof (Halvor3DSoundFields, followTangent)),
    soundAt (offsetof (Halvor3DSoundFields, sourceX)),
    soundAt (offsetof (Halvor3DSoundFields, sourceY)),
    soundAt (offsetof (Halvor3DSoundFields, sourceZ)),
    soundAt (offsetof (Halvor3DSoundFields, dravikVariation)),
    soundAt (offsetof (Halvor3DSoundFields, dopplerMode)),
    soundAt (offsetof (Halvor3DSoundFields, editMode)),
    soundAt (offsetof (Halvor3DSoundFields, trajA)),
    soundAt (offsetof (Halvor3DSoundFields, trajB)),
    soundAt (offsetof (Halvor3DSoundFields, speakersSet)),
    soundAt (offsetof (Halvor3DSoundFields, sourcesSet)),
    soundAt (offsetof (Halvor3DSoundFields, easing)),
    soundAt (offsetof (Halvor3DSoundFields, position)),
    soundAt (offsetof (Halvor3DSoundFields, followingTime)),
    soundAt (offsetof (Halvor3DSoundFields, sourceAperture)),
    soundAt (offsetof (Halvor3DSoundFields, horizontalPriority)),
    soundAt (offsetof (Halvor3DSoundFields, agitationAmplitudes)),
    soundAt (offsetof (Halvor3DSoundFields, agitationAmplitudes) + 4),
    soundAt (offsetof (Halvor3DSoundFields, agitationAmplitudes) + 8),
    soundAt (offsetof (Halvor3DSoundFields, agitationAmplitudes) + 12),
    soundAt (offsetof (Halvor3DSoundFields, agitationSpeeds)),
    soundAt (offsetof (Halvor3DSoundFields, agitationSpeeds) + 4),
    soundAt (offsetof (Halvor3DSoundFields, agitationSpeeds) + 8),
    soundAt (offsetof (Halvor3DSoundFields, agitationSpeeds) + 12),
    soundAt (offsetof (Halvor3DSoundFields, agitation)),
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
    selectorAt (40),
    selectorAt (44),
    selectorAt (48),
    selectorAt (offsetof (Halvor3DSelectorFields, xAgit)),
    selectorAt (offsetof (Halvor3DSelectorFields, yAgit)),
    selectorAt (offsetof (Halvor3DSelectorFields, zAgit)),
    selectorAt (offsetof (Halvor3DSelectorFields, dravikAgit)),
    selectorAt (offsetof (Halvor3DSelectorFields, positionAgit)),
    selectorAt (offsetof (Halvor3DSelectorFields, followingTimeAgit)),
    selectorAt (offsetof (Halvor3DSelectorFields, apertureAgit)),
    selectorAt (offsetof (Halvor3DSelectorFields, horizontalPriorityAgit)),
};

// The table is indexed by parameter, so its entries must keep the order of the rows. An entry too
// many fails to compile, but a missing one at the end is silently filled with 0, which reads as a
// real offset and not as "none".
int halvor3DHeaderOffset (int index) noexcept
{
    // A negative or too large index gives -1, the same answer as for Preset and Start, which have
    // no place in the head. Callers can't tell the two cases apart.
    return juce::isPositiveAndBelow (index, (int) Halvor3D::numParameters) ? headerOffsets[index] : -1;
}

int halvor3DPresetOffset (int index) noexcept
{
    // Inter Speed, Gain and Mix are named separately because they stand before Interpolation,
    // where the constant shift of 8 bytes between head and preset begins.
    return SpatialiserRows::presetOffsetOf<Halvor3DPreset, Halvor3DProgramHeader> (index, halvor3DHeaderOffset (index), H::interSpeedIndex, H::gainIndex, H::mixIndex);
}

//==============================================================================
ParameterRows Halvor3D::makeParameterRows (int inputs, int outputs)
{
    // The rows are the same for any channel counts. The counts matter only later, when
    // getParameterDefault picks the default speaker and source sets.
    juce::ignoreUnused (inputs, outputs);
    // The order of the calls below gives each row its index. It must match the parameter enum and
    // headerOffsets, so a new row needs its entry at the same position in all three.
    ParameterRows rows;

    rows.add (R::preset().readBy (ParameterRows::presetFromText));
    rows.add (R::superSlider().readBy (ParameterRows::numberFromText).writtenBy (superSliderHostText).currentTextBy (superSliderText));
    rows.add (R::interSpeed (0.06666667f));
    rows.add (R::loadSpeed());
    rows.add (steppedPercentRow ("Mix", 1.0f));
    // The default is found by reading the text "0" through the gain's own converter, so it stays
    // right if the scale of the control changes.
    rows.add (R::continuous ("Gain", gainToText, textToGain).defaultsTo ([]
                                                                         { return textToGain ("0"); })
                  .steppedBy (stepGainUp, stepGainDown));
    rows.add (steppedPercentRow ("Interpolation", 0.0f));
    // A step up shortens a forward period (and lengthens a backward one).
    rows.add (R::continuous ("Speed", signedFrequencyToPeriodText, periodTextToUnit).defaultsTo (0.55f).synchronisable().steppedBy (stepPeriodDown, stepPeriodUp));
    rows.add (steppedPercentRow ("Spread", 0.25f));
    rows.add (R::continuous ("Distance", signedPercentToText, signedPercentFromText).defaultsTo (0.5f).steppedBy (stepSignedPercentUp, stepSignedPercentDown));
    // The row itself is continuous; isDiscreteParameter and getNumStepsOfParameter make it a
    // choice of four.
    rows.add (R::continuous ("Trajectories Mode", trajectoryModeToText, trajectoryModeFromText));
    // Start isn't kept in the program's head. Its value comes from startRequest, see
    // getOwnParameterValue.
    rows.add (R::switchOf ("Start", "start", "start").currentTextBy (startButtonText));

    // The order Z, X, Y matches the three floats of the rotation field (offsets 0, 4 and 8) and
    // the index ranges tested in rateOf and the sync methods.
    for (const auto* name : { "Source Rotation Z", "Source Rotation X", "Source Rotation Y" })
        rows.add (R::continuous (name, rotationSpeedToText, rotationSpeedFromText).defaultsTo (0.500001013f).synchronisable().steppedBy (stepRotationSpeedUp, stepRotationSpeedDown));

    rows.add (steppedPercentRow ("Source Size", 0.5f));

    // Again Z, X, Y, as the orientation field stores them.
    for (const auto* name : { "Source Orientation Z", "Source Orientation X", "Source Orientation Y" })
        rows.add (R::continuous (name, degreesToText, degreesFromText).steppedBy (stepDegreesUp, stepDegreesDown));

    rows.add (R::switchOf ("Follow Tangent", "off", "on", SwitchTextRule::onAboveHalf));
    rows.add (R::continuous ("Source X", bipolarToText, bipolarFromText).defaultsTo (0.5f).steppedBy (stepBipolarUp, stepBipolarDown));
    // Its label shows the value unmirrored, and steps it so.
    rows.add (R::continuous ("Source Y", mirroredBipolarToText, mirroredBipolarFromText).currentTextBy (bipolarToText).defaultsTo (0.5f).steppedBy (stepBipolarUp, stepBipolarDown, bipolarFromText));
    rows.add (R::continuous ("Source Z", bipolarToText, bipolarFromText).defaultsTo (0.5f).steppedBy (stepBipolarUp, stepBipolarDown));
    rows.add (steppedPercentRow ("Dravik Variation", 0.0f));
    rows.add (R::switchOf ("Doppler Mode", "global doppler", "independant doppler"));
    rows.add (R::switchOf ("Edit Mode", "Sources", "Trajectories", SwitchTextRule::onAboveHalf).defaultsTo (1.0f));
    // The two curves start on different slots, 1 and 2 of 32. There are no converters here because
    // the text is looked up in the trajectory store.
    rows.add (R::continuous ("TrajA", nullptr, nullptr).defaultsTo (stepIndexToValue (1, 32)));
    rows.add (R::continuous ("TrajB", nullptr, nullptr).defaultsTo (stepIndexToValue (2, 32)));
    // No fixed default is given for this row and the next: getParameterDefault chooses one from
    // the layouts by channel count.
    rows.add (R::continuous ("Speakers Set", nullptr, nullptr));
    rows.add (R::continuous ("Sources Set", nullptr, nullptr));
    rows.add (R::continuous ("Easing", ParameterRows::blankText, nullptr));
    rows.add (percentRow ("Position", 0.0f));
    rows.add (R::continuous ("Following Time", tenSecondsToText, tenSecondsFromText).steppedBy (stepSmallPercentUp, stepSmallPercentDown));
    rows.add (R::continuous ("Source Aperture", percent200ToText, percent200FromText).defaultsTo (0.5f).steppedBy (stepPercent200Up, stepPercent200Down));
    rows.add (steppedPercentRow ("Horizontal Priority", 0.0f));

    // All four amplitudes come before the four speeds, as the head stores them. A single loop
    // adding both in turn would pair rows with the wrong offsets.
    for (int g = 0; g < 4; ++g)
        rows.add (R::agitationAmplitude (g));

    for (int g = 0; g < 4; ++g)
        rows.add (R::agitationSpeed (g));

    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero));

    // Each selector is paired with the row it belongs to. The list follows the order of the
    // selector offsets in headerOffsets, and the Dravik lookup below counts on it as well.
    rows.addSelectors ({ { "Gain Agit", gainIndex },
                         { "Mix Agit", mixIndex },
                         { "Interpolation Agit", interpolationIndex },
                         { "Speed Agit", speedIndex },
                         { "Spread Agit", spreadIndex },
                         { "Distance Agit", distanceIndex },
                         { "Rotation Z Agit", rotationZIndex },
                         { "Rotation X Agit", rotationXIndex },
                         { "Rotation Y Agit", rotationYIndex },
                         { "Size Agit", sourceSizeIndex },
                         { "Orientation Z Agit", orientationZIndex },
                         { "Orientation X Agit", orientationXIndex },
                         { "Orientation Y Agit", orientationYIndex },
                         { "X Agit", sourceXIndex },
                         { "Y Agit", sourceYIndex },
                         { "Z Agit", sourceZIndex },
                         { "Dravik Agit", dravikVariationIndex },
                         { "Position Agit", positionIndex },
                         { "Following Time Agit", followingTimeIndex },
                         { "Aperture Agit", sourceApertureIndex },
                         { "Horizontl Priority Agit", horizontalPriorityIndex } },
                       0);

    // The Dravik selector moves in 1024 steps.
    auto& dravik = rows.at (gainAgitIndex + 16);
    // Counting from Gain Agit as 0, Dravik Agit is number 16. Inserting a selector before it would
    // apply these two changes to the wrong row.
    dravik.kind = RowKind::continuous;
    // The text has to follow the changed kind, so the writer is replaced as well.
    dravik.writer = selectorText;

    // Runs once all rows exist, since the bank offset and the statistics flag both depend on the
    // final index.
    for (int i = 0; i < rows.size(); ++i)
    {
        auto& row = rows.at (i);
        row.meta();

        // The cast turns -1 into the largest size_t, so a row that gets here needs a real entry in
        // headerOffsets.
        if (row.role != RowRole::own && row.role != RowRole::preset)
            row.storedInBankAt ((size_t) halvor3DHeaderOffset (i));

        // The ranges take in whatever lies between their ends: Source Size sits between the
        // rotations and the orientations and is counted with them. Trajectories Mode, Start and
        // Follow Tangent fall in the gaps and stay out.
        row.inStatistics ((i >= interpolationIndex && i <= distanceIndex) || (i >= rotationZIndex && i <= orientationYIndex)
                          || (i >= sourceXIndex && i <= dravikVariationIndex) || i == sourceApertureIndex);
    }

    // Checked in debug builds only. It catches a missing or surplus row, but not two rows in the
    // wrong order.
    jassert (rows.size() == numParameters);
    return rows;
}

//==============================================================================
float Halvor3D::getOwnParameterValue (int index)
{
    // The stored request is reduced to a clean 0 or 1; exactly 0.5 still counts as 0.
    if (index == startIndex)
        return startRequest.load() > 0.5f ? 1.0f : 0.0f;

    // An index outside the table reads as 0 instead of touching the array.
    return juce::isPositiveAndBelow (index, (int) numParameters) ? values[(size_t) index].load() : 0.0f;
}

float Halvor3D::getParameterDefault (int index)
{
    // Both sets are chosen from the layout store, speakers by the number of outputs and sources by
    // the number of inputs. The default can therefore differ between instances with different
    // channel counts. The lookup runs inside storeWork.read, like the text lookups below.
    if (index == speakersSetIndex || index == sourcesSetIndex)
        return storeWork.read ([&]
                               { return SpatialiserRows::bestLayoutValue (layouts, index == speakersSetIndex ? numOutputs : numInputs); });

    return MyEffect::getParameterDefault (index);
}

bool Halvor3D::isDiscreteParameter (int index)
{
    // Must agree with getNumStepsOfParameter, which gives the step count for this same row.
    return index == trajectoriesModeIndex || MyEffect::isDiscreteParameter (index);
}

int Halvor3D::getNumStepsOfParameter (int index)
{
    return index == trajectoriesModeIndex ? 4 : MyEffect::getNumStepsOfParameter (index);
}

juce::String Halvor3D::getParameterValueText (int index)
{
    // The slot lookup comes first and fills text only through the captured reference; its result
    // decides whether that text is used or the ordinary row text is asked for.
    if (juce::String text; storeWork.read ([&]
                                           { return SpatialiserRows::currentSlotText (slotRows, index, trajectories, layouts, sources, text); }))
        return text;

    // An index outside the table yields the fixed text "123" and never reaches the base class.
    return juce::isPositiveAndBelow (index, (int) numParameters) ? MyEffect::getParameterValueText (index) : juce::String ("123");
}

juce::String Halvor3D::getTextForParameterValue (int index, float value, int maxLength)
{
    // Works on the value passed in rather than the current one. The source set isn't handed over
    // here, unlike in getParameterValueText.
    if (juce::String text; storeWork.read ([&]
                                           { return SpatialiserRows::slotTextFor (slotRows, index, value, trajectories, layouts, text); }))
        return text;

    return MyEffect::getTextForParameterValue (index, value, maxLength);
}

float Halvor3D::getParameterValueFromText (int index, const juce::String& text)
{
    // Start and Doppler Mode read no text.
    if (index == startIndex || index == dopplerModeIndex)
        return 0.0f;

    return MyEffect::getParameterValueFromText (index, text);
}

//==============================================================================
float Halvor3D::getSyncRangeTop (int index)
{
    // These are the same four rows that rateOf gives a rate; a change to one list belongs in the
    // other too.
    return index == speedIndex || (index >= rotationZIndex && index <= rotationYIndex) ? 0.5f : 1.0f;
}

bool Halvor3D::isSyncedRate (int index)
{
    // Speed is left out, although it is synchronisable and shares the range top of 0.5 with the
    // rotations.
    return index >= rotationZIndex && index <= rotationYIndex;
}

bool Halvor3D::valueToSyncNumber (int index, float value, float& number)
{
    // The base class is asked only if the shared conversion returns false, so number is taken from
    // the first one that succeeds.
    return SpatialiserRows::rateToSyncNumber (rateOf (index), value, number) || MyEffect::valueToSyncNumber (index, value, number);
}

bool Halvor3D::syncNumberToValue (int index, float number, float& value)
{
    // The reverse of valueToSyncNumber, with the same order of attempts. Both must use the same
    // rate for a row, or a value wouldn't survive the way there and back.
    return SpatialiserRows::syncNumberToRate (rateOf (index), number, value) || MyEffect::syncNumberToValue (index, number, value);
}
