// The parameter table of the spatial granulator: its rows as data, where the
// program's head and a preset keep each value, and its own texts.

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "HalvorGrain.h"
#include "effects/SpatialiserRows.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

namespace
{
using R = ParameterRow;
using H = HalvorGrain;

// Each scale makes its curve end at the top of its range: at v = 1 the duration is 0.001 + 9.999 =
// 10 s and the delay is 10 s. The exponents 5 and 4 appear again in the conversions below and have
// to agree with these.
const double durationScale = 9.999 / (std::exp (5.0) - 1.0);
const double delayScale = 10.0 / (std::exp (4.0) - 1.0);

float unitClamped (double v) { return (float) juce::jlimit (0.0, 1.0, v); }

// The width of 6 pads with spaces: the default 0.6 gives " 1.296" and the maximum "10.000".
void durationToText (float v, char* text, size_t size) noexcept { std::snprintf (text, size, "%6.3f", (double) halvorGrainDurationSecondsOf (v)); }
float durationFromText (const char* text) noexcept
{
    // The inverse curve runs past both ends: "0" gives about -0.003 and "20" about 1.14, which
    // become 0 and 1.
    return unitClamped (halvorGrainDurationPositionOf ((double) parseFloat (text)));
}

// Unlike the duration, the delay reaches zero, so v = 0 reads " 0.000"; the default 0.3 reads "
// 0.433".
void delayToText (float v, char* text, size_t size) noexcept { std::snprintf (text, size, "%6.3f", (double) halvorGrainDelaySecondsOf (v)); }
float delayFromText (const char* text) noexcept
{
    return unitClamped (halvorGrainDelayPositionOf ((double) parseFloat (text)));
}

// Maps 0..1 to 1..50 grains. The cast truncates, so the added 0.5 makes it round to the nearest:
// 0.2 gives 9.8 + 1.5 = 11.3, shown as 11. Without it, a value read back from text could fall just
// under its whole number and show one grain less.
void grainsToText (float v, char* text, size_t size) noexcept { std::snprintf (text, size, "%3d", (int) (49.0f * v + 1.0f + 0.5f)); }
float grainsFromText (const char* text) noexcept { return unitClamped (((double) parseFloat (text) - 1.0) / 49.0); }

// The range is -12 to +12 with 0 at the middle; "7" is read back as 19 / 24, about 0.792.
void pitchToText (float v, char* text, size_t size) noexcept { formatFloat (text, size, "%4.1f", -12.0f + 24.0f * v); }
float pitchFromText (const char* text) noexcept { return unitClamped (((double) parseFloat (text) + 12.0) / 24.0); }

// Shows the unit position as -1..1, so the default 0.5 reads as 0.
void centreToText (float v, char* text, size_t size) noexcept { formatFloat (text, size, "%5.2f", 2.0f * v - 1.0f); }
float centreFromText (const char* text) noexcept { return unitClamped (((double) parseFloat (text) + 1.0) / 2.0); }

void blankText (float, char* text, size_t size) noexcept { std::snprintf (text, size, " "); }

// Hold shows its state as "on" or "off"; a host is given a blank for any value.
void holdText (float v, char* text, size_t size) noexcept { std::snprintf (text, size, "%s", v > 0.5f ? "on" : "off"); }

// A percentage row whose label steps up and down. Motion is built by hand further down because it
// has no stepping, so a change to the percent texts has to be made there too.
R percentRow (const char* name, float value)
{
    return R::continuous (name, percentToText, textToPercent).defaultsTo (value).steppedBy (stepPercentUp, stepPercentDown);
}

// Adds a field's offset inside the nested struct to the place of that struct in the head. With
// sound at byte 16 and duration 32 bytes into it, SOUND (duration) is 48. The result is an int
// because the table also holds -1.
constexpr int soundAt (size_t field) { return (int) (offsetof (HalvorGrainProgramHeader, sound) + field); }
constexpr int agitationAt (size_t field) { return (int) (offsetof (HalvorGrainProgramHeader, agitation) + field); }
// These are macros because offsetof needs the name of a field, which a function cannot take as an
// argument.
#define SOUND(field) soundAt (offsetof (HalvorGrainSoundFields, field))
#define AGIT(field) agitationAt (offsetof (HalvorGrainAgitationFields, field))
// k counts the selectors as the head stores them, not as the rows run: SELECTOR (0) is byte 188,
// and SELECTOR (9), byte 224, belongs to row 49.
#define SELECTOR(k) (AGIT (selectors) + 4 * (k))
} // namespace

// Exponential, so short grains get most of the travel: v = 0 is 1 ms, 0.5 is about 0.76 s and 1 is
// 10 s.
float halvorGrainDurationSecondsOf (float v) noexcept
{
    return (float) (0.001 + (std::exp (5.0 * v) - 1.0) * durationScale);
}

// The same kind of curve without the 1 ms floor: 0 is no delay, 0.5 about 1.19 s and 1 is 10 s.
float halvorGrainDelaySecondsOf (float v) noexcept
{
    return (float) ((std::exp (4.0 * v) - 1.0) * delayScale);
}

// Solves the duration curve for v. The result is not limited to 0..1; that is left to the caller.
double halvorGrainDurationPositionOf (double seconds) noexcept
{
    // The quotient reaches zero or less once seconds falls below about -0.067. The floor of 1.0e-9
    // keeps the logarithm finite there, and the result is then far below 0.
    return std::log (juce::jmax (1.0e-9, (seconds - 0.001 + durationScale) / durationScale)) / 5.0;
}

double halvorGrainDelayPositionOf (double seconds) noexcept
{
    // As for the duration, the floor matters only for negative times, here from about -0.187 s
    // down; 0 s gives exactly 0 and 2 s about 0.615.
    return std::log (juce::jmax (1.0e-9, (seconds + delayScale) / delayScale)) / 4.0;
}

//==============================================================================
// Where the program's head keeps each row; -1 for none.
static const int headerOffsets[HalvorGrain::numParameters] = {
    -1,
    (int) offsetof (HalvorGrainProgramHeader, superSlider),
    (int) offsetof (HalvorGrainProgramHeader, interSpeed),
    (int) offsetof (HalvorGrainProgramHeader, loadSpeed),
    (int) offsetof (HalvorGrainProgramHeader, mix),
    (int) offsetof (HalvorGrainProgramHeader, gain),
    SOUND (randomGain),
    SOUND (leftRight),
    SOUND (backFront),
    SOUND (spread),
    SOUND (numberOfGrains),
    SOUND (grainEnvelope),
    SOUND (randomPosition),
    SOUND (duration),
    SOUND (randomDuration),
    SOUND (delay),
    SOUND (randomDelay),
    SOUND (density),
    SOUND (pitch),
    SOUND (randomPitch),
    SOUND (speakersLayout),
    SOUND (sourcesLayout),
    SOUND (hold),
    SOUND (pitchMode),
    SOUND (randomPitchMode),
    AGIT (amplitudes),
    AGIT (amplitudes) + 4,
    AGIT (amplitudes) + 8,
    AGIT (amplitudes) + 12,
    AGIT (speeds),
    AGIT (speeds) + 4,
    AGIT (speeds) + 8,
    AGIT (speeds) + 12,
    AGIT (agitation),
    SELECTOR (0),
    SELECTOR (1),
    SELECTOR (2),
    SELECTOR (3),
    SELECTOR (4),
    SELECTOR (5),
    SELECTOR (6),
    SELECTOR (7),
    SELECTOR (8), // 34..42
    SELECTOR (10),
    SELECTOR (11),
    SELECTOR (12),
    SELECTOR (13),
    SELECTOR (14),
    SELECTOR (15), // 43..48
    SELECTOR (9), // 49
    AGIT (motion),
    AGIT (forwardBackward),
    SELECTOR (16),
    SELECTOR (17),
};

int halvorGrainHeaderOffset (int index) noexcept
{
    // An index outside the table gives the same -1 as a row without a place, so one test covers
    // both.
    return juce::isPositiveAndBelow (index, (int) HalvorGrain::numParameters) ? headerOffsets[index] : -1;
}

int halvorGrainPresetOffset (int index) noexcept
{
    // A preset keeps the head's values 4 bytes earlier (no super slider),
    // Interpolation speed in the place of Load speed.
    if (index == H::interSpeedIndex)
        return (int) offsetof (HalvorGrainPreset, interSpeed);

    // Interpolation speed lies below Load speed in the row order, so it has to be answered before
    // this test, which would otherwise give it -1. Preset, Super slider and Load speed have no
    // field in a preset.
    if (index <= H::loadSpeedIndex)
        return -1;

    // Gain, for example, is at byte 8 of the head and byte 4 of a preset.
    return halvorGrainHeaderOffset (index) - 4;
}

//==============================================================================
ParameterRows HalvorGrain::makeParameterRows()
{
    ParameterRows rows;

    // A row's index is its place in this sequence, and the index constants, the offset table and
    // stored presets all count on it. A row added or moved here needs the same change in each of
    // them.
    rows.add (R::preset().readBy (ParameterRows::presetFromText));
    rows.add (R::superSlider().named ("Super slider").readBy (ParameterRows::numberFromText));
    rows.add (R::interSpeed (0.0f).named ("Interpolation speed"));
    rows.add (R::loadSpeed().named ("Load speed"));
    rows.add (percentRow ("Mix", 1.0f));
    // The default is given as the position whose text is "0", so it follows the level scale
    // instead of repeating a number from it.
    rows.add (R::continuous ("Gain", levelToText, textToLevel).steppedBy (stepLevelUp, stepLevelDown).defaultsTo ([]
                                                                                                                  { return textToLevel ("0"); }));
    rows.add (percentRow ("Random Gain", 0.0f));
    rows.add (R::continuous ("Left/Right", centreToText, centreFromText).defaultsTo (0.5f));
    rows.add (R::continuous ("Back/Front", centreToText, centreFromText).defaultsTo (0.5f));
    rows.add (percentRow ("Spread", 0.3f));
    rows.add (R::continuous ("Number of Grains", grainsToText, grainsFromText).defaultsTo (0.2f));
    rows.add (percentRow ("Grain Envelope", 0.8f));
    rows.add (percentRow ("Random Position", 0.3f));
    rows.add (R::continuous ("Duration", durationToText, durationFromText).defaultsTo (0.6f).synchronisable());
    rows.add (percentRow ("Random Duration", 0.5f));
    rows.add (R::continuous ("Delay", delayToText, delayFromText).defaultsTo (0.3f).synchronisable());
    rows.add (percentRow ("Random Delay", 0.5f));
    rows.add (percentRow ("Density", 1.0f));
    rows.add (R::continuous ("Pitch", pitchToText, pitchFromText).defaultsTo (0.5f));
    rows.add (percentRow ("Random Pitch", 0.0f));
    // Both layout rows choose among 32 layouts. Their names can change, so the text methods below
    // look them up in the store instead of taking them from the row.
    rows.add (R::multiway ("Speakers Layout", 32, nullptr));
    rows.add (R::multiway ("Sources Layout", 32, nullptr));
    rows.add (R::switchOf ("Hold", "off", "on", SwitchTextRule::onAboveHalf).writtenBy (blankText).currentTextBy (holdText));
    rows.add (R::switchOf ("Pitch Mode", "continuous pitch", "chromatic pitch"));
    rows.add (R::switchOf ("Random Pitch Mode", "continuous random pitch", "chromatic random pitch"));

    // The four amplitudes come first, then the four speeds, so that the first index of a group
    // plus g reaches generator g.
    for (int g = 0; g < 4; ++g)
        rows.add (R::agitationAmplitude (g));

    for (int g = 0; g < 4; ++g)
        rows.add (R::agitationSpeed (g));

    rows.add (R::agitationSwitch ("off", "on", SwitchTextRule::offAtZero));

    // This order fixes rows 34 to 49, and other code counts from the first of them, such as
    // mixAgitIndex + 4 for the number of grains. Random Pitch is last here although the head
    // stores it tenth.
    rows.addSelectors ({ { "Mix Agit", mixIndex },
                         { "Gain Agit", gainIndex },
                         { "Random Gain Agit", randomGainIndex },
                         { "Spread Agit", spreadIndex },
                         { "Number of grains Agit", numberOfGrainsIndex },
                         { "Grain Envelope Agit", grainEnvelopeIndex },
                         { "Left/Right Agit", leftRightIndex },
                         { "Back/Front Agit", backFrontIndex },
                         { "Random Position Agit", randomPositionIndex },
                         { "Duration Agit", durationIndex },
                         { "Random Duration Agit", randomDurationIndex },
                         { "Delay Agit", delayIndex },
                         { "Random Delay Agit", randomDelayIndex },
                         { "Density Agit", densityIndex },
                         { "Pitch Agit", pitchIndex },
                         { "Random Pitch Agit", randomPitchIndex } },
                       0);
    rows.add (R::continuous ("Motion", percentToText, textToPercent).defaultsTo (0.0f)); // its label does not step
    rows.add (percentRow ("Forward/Backward", 0.0f));
    rows.add (R::selector ("Motion Agit", motionIndex));
    rows.add (R::selector ("Forward Agit", forwardBackwardIndex));

    for (int i = 0; i < rows.size(); ++i)
    {
        auto& row = rows.at (i);
        row.meta (i == presetIndex || i == superSliderIndex || i == pitchModeIndex || i == randomPitchModeIndex);

        // The preset row has the offset -1, which would turn into a huge number as a size_t, so
        // its role is kept out of the bank here.
        if (row.role != RowRole::own && row.role != RowRole::preset)
            row.storedInBankAt ((size_t) halvorGrainHeaderOffset (i));

        // Covers the unbroken run from Random Gain to Random Pitch; Mix and Gain lie before it,
        // the layouts and switches after it.
        row.inStatistics (i >= randomGainIndex && i <= randomPitchIndex);
    }

    // Checks the count alone: two rows exchanged by mistake would pass.
    jassert (rows.size() == numParameters);
    return rows;
}

//==============================================================================
float HalvorGrain::getOwnParameterValue (int index)
{
    // Each value is loaded on its own, so reading several rows gives no common snapshot.
    return juce::isPositiveAndBelow (index, (int) numParameters) ? values[(size_t) index].load() : 0.0f;
}

float HalvorGrain::getParameterDefault (int index)
{
    // The default layout depends on the channel count, outputs for the speakers and inputs for the
    // sources, so it is worked out on request. The read goes through storeWork because another
    // thread may be exchanging the stores.
    if (index == speakersLayoutIndex || index == sourcesLayoutIndex)
        return storeWork.read ([&]
                               { return SpatialiserRows::bestLayoutValue (layouts, index == speakersLayoutIndex ? numOutputs : numInputs); });

    return MyEffect::getParameterDefault (index);
}

juce::String HalvorGrain::getParameterValueText (int index)
{
    // The current names come from two places: the speakers' from the layout list at its current
    // index, the sources' from the sources object.
    if (index == speakersLayoutIndex || index == sourcesLayoutIndex)
        return storeWork.read ([&]
                               { return index == speakersLayoutIndex ? layouts.getLayoutName (layouts.getCurrentIndex()) : sources.getLayoutName(); });

    return juce::isPositiveAndBelow (index, (int) numParameters) ? MyEffect::getParameterValueText (index) : juce::String();
}

juce::String HalvorGrain::getTextForParameterValue (int index, float value, int maxLength)
{
    // For a value that need not be the current one, both rows look in the same list of 32. The
    // name is returned whole; maxLength reaches only the base class.
    if (index == speakersLayoutIndex || index == sourcesLayoutIndex)
        return storeWork.read ([&]
                               { return layouts.getLayoutName (valueToStepIndex (value, 32)); });

    return juce::isPositiveAndBelow (index, (int) numParameters) ? MyEffect::getTextForParameterValue (index, value, maxLength) : juce::String();
}

float HalvorGrain::getParameterValueFromText (int index, const juce::String& text)
{
    // Selectors are found by role because they do not form one run of indices: Motion Agit and
    // Forward Agit come after Motion and Forward/Backward.
    const auto role = getParameterRows()->roleOf (index);

    // The index range covers five neighbouring rows: the two layouts, Hold and the two pitch
    // modes.
    if (index == loadSpeedIndex || (index >= speakersLayoutIndex && index <= randomPitchModeIndex) || index == agitationIndex || role == RowRole::agitationSelector)
        return SpatialiserRows::findOwnTextValue (*this, index, text);

    return MyEffect::getParameterValueFromText (index, text);
}
