// The spatial granulator's part of recalls, glides, the super-slider and
// program changes: its sixteen factory presets, the order in which a
// preset's values go in and the random presets 14 and 15. Recall, glide,
// mixing and bank switching are the framework's.

#include <cstring>

#include "HalvorGrain.h"
#include "effects/SpatialiserRows.h"
#include "presets/PresetMixing.h"
#include "values/ValueHelpers.h"

namespace
{
using H = HalvorGrain;

// The columns of the factory table: a row's value as its own text, or as a
// plain number (the switches) or a selector on generator 1 (0 or 1).
enum class Column
{
    text,
    number,
    selector
};

struct FactoryColumn
{
    // The parameter index, which also leads to the field in the preset record.
    int row;
    Column kind;
};

// The order here is the order of the texts in each table row, so a column can only be moved or
// added together with its texts in all sixteen rows.
constexpr FactoryColumn columns[] = {
    { H::gainIndex, Column::text },
    { H::randomGainIndex, Column::text },
    { H::numberOfGrainsIndex, Column::text },
    { H::grainEnvelopeIndex, Column::text },
    { H::randomPositionIndex, Column::text },
    { H::durationIndex, Column::text },
    { H::randomDurationIndex, Column::text },
    { H::delayIndex, Column::text },
    { H::randomDelayIndex, Column::text },
    { H::densityIndex, Column::text },
    { H::pitchIndex, Column::text },
    { H::randomPitchIndex, Column::text },
    { H::pitchModeIndex, Column::number },
    { H::randomPitchModeIndex, Column::number },
    { H::leftRightIndex, Column::text },
    { H::backFrontIndex, Column::text },
    { H::agitationIndex, Column::number },
    { H::agitation1AmplIndex, Column::text },
    { H::agitation1SpeedIndex, Column::text },
    { H::mixAgitIndex + 4, Column::selector }, // Number of grains Agit
    { H::mixAgitIndex + 6, Column::selector }, // Left/Right Agit
    { H::mixAgitIndex + 7, Column::selector }, // Back/Front Agit
    { H::mixAgitIndex + 1, Column::selector }, // Gain Agit
};

constexpr int numColumns = (int) std::size (columns);

// Texts are in the units the editor shows: seconds for duration and delay, a count for grains. A
// row with a text too many does not compile, but one with too few does and ends in null pointers.
// Rows 14 and 15 repeat row 0.
const char* const factoryTable[16][numColumns] = {
    { "0", "0", "1", "79", "0", "2", "32", "0", "80", "100", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" },
    { "0", "0", "1", "79", "98", "2", "32", "0", "80", "100", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" },
    { "0", "0", "5", "79", "98", "2", "32", "2", "80", "100", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" },
    { "0", "86", "50", "79", "98", "2", "32", "2", "80", "100", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" },
    { "0", "86", "50", "79", "98", "2", "32", "2", "80", "100", "0", "98", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" },
    { "0", "0", "12", "7", "98", "0.2", "32", "2", "80", "12", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" },
    { "0", "86", "12", "7", "98", "0.1", "92", "2", "80", "15", "0", "98", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" },
    { "0", "0", "1", "35", "93", "1", "0", "0", "0", "100", "0", "83", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0" },
    { "0", "0", "18", "79", "5", "3", "32", "1", "50", "100", "0", "0", "0", "0", "0", "0", "1", "100", "2", "0", "1", "1", "0" },
    { "0", "0", "6", "79", "74", ".7", "32", ".3", "93", "100", "0", "0", "0", "0", "0", "0", "1", "30", ".5", "1", "0", "0", "0" },
    { "0", "50", "6", "79", "74", ".7", "32", ".3", "93", "100", "0", "0", "0", "0", "0", "0", "1", "30", ".5", "1", "0", "0", "0" },
    { "-9", "0", "21", "50", "13", ".005", "25", ".3", "80", "100", "0", "0", "0", "0", "0", "0", "1", "30", ".5", "0", "1", "1", "1" },
    { "0", "0", "1", "50", "13", ".005", "25", ".3", "80", "100", "0", "0", "0", "0", "0", "0", "1", "30", ".5", "0", "1", "1", "0" },
    { "0", "0", "1", "100", "13", ".001", "25", ".01", "13", "100", "0", "0", "0", "0", "0", "0", "1", "30", ".5", "0", "1", "1", "0" },
    { "0", "0", "1", "79", "0", "2", "32", "0", "80", "100", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" },
    { "0", "0", "1", "79", "0", "2", "32", "0", "80", "100", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" },
};

// Copies the bytes because the record is a plain byte array, which need not be aligned for a
// float. The row must have a field in the preset: for Preset, Super slider or Load speed the
// offset would be -1, just before the record.
void setField (uint8_t* record, int row, float v) noexcept
{
    std::memcpy (record + halvorGrainPresetOffset (row), &v, sizeof (v));
}
} // namespace

//==============================================================================
void HalvorGrain::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // Every value the table does not give is 0.
    HalvorGrainPreset p;
    resetSyncRecordsForLayout (p.syncRecords);
    // The blank record goes in whole before any single field is set; written later, it would wipe
    // them out.
    writeRecord (record, p);

    // These five values are the same in all the factory presets, so they are not in the table. Mix
    // and Spread match the rows' own defaults.
    setField (record, mixIndex, 1.0f);
    setField (record, spreadIndex, 0.3f);
    // With 32 layouts spread evenly over 0..1, k / 31 is the one at index k: 4 for the speakers
    // and 1 for the sources.
    setField (record, speakersLayoutIndex, 4.0f / 31.0f);
    setField (record, sourcesLayoutIndex, 1.0f / 31.0f);
    setField (record, interSpeedIndex, 1.0f / 15.0f);

    // A preset number outside 0..15 takes the nearest end of the table.
    const auto& texts = factoryTable[juce::jlimit (0, 15, preset)];

    for (int c = 0; c < numColumns; ++c)
    {
        // Parsed for every column, though the text columns do not use it.
        const auto number = juce::String (texts[c]).getFloatValue();
        const auto row = columns[c].row;

        switch (columns[c].kind)
        {
            case Column::text:
                // Goes through the same conversion as typed text, so the table keeps no positions
                // of its own: "12" grains is stored as 11 / 49, about 0.224. A changed scale
                // changes the stored factory values with it.
                setField (record, row, getParameterValueFromText (row, texts[c]));
                break;
            case Column::number:
                // The switches' 0 or 1 is already the normalised value; as text, these rows would
                // be looked up by their wording.
                setField (record, row, number);
                break;
            case Column::selector:
                // Generators count from 0 here, so the 0 stands for generator 1.
                setField (record, row, agitationSelectorValue (number > 0.5f, 0));
                break;
        }
    }
}

// Gives the framework two lists of different kinds: presetOrder holds parameter indices,
// randomFields byte offsets into a preset record. The sixteen random fields leave out Gain, Mix,
// Hold, the layouts, the pitch modes and all agitation values, so a random draw does not touch
// those.
void HalvorGrain::describePresets (Shape& shape)
{
    using A = HalvorGrain;
    // Selectors are written as s + k in row order. Random Pitch Agit, the last of the sixteen, is
    // named separately after s + 8, which is where the records keep it.
    constexpr auto s = mixAgitIndex;

    // The layouts are held while agitation runs. Pitch Mode goes in just
    // before Pitch, so that a chromatic mode left from before never rounds
    // the preset's pitch.
    shape.presetOrder = {
        { A::gainIndex, A::mixIndex, A::randomGainIndex, A::leftRightIndex, A::backFrontIndex },
        -1,
        { A::speakersLayoutIndex, A::sourcesLayoutIndex },
        { A::holdIndex, A::spreadIndex, A::numberOfGrainsIndex, A::grainEnvelopeIndex, A::randomPositionIndex, A::randomPitchIndex, A::durationIndex, A::randomDurationIndex, A::delayIndex, A::randomDelayIndex, A::densityIndex, A::pitchModeIndex, A::pitchIndex, A::randomPitchModeIndex, A::forwardBackwardIndex, A::motionIndex, A::agitation1AmplIndex, A::agitation1AmplIndex + 1, A::agitation1AmplIndex + 2, A::agitation1AmplIndex + 3, A::agitation1SpeedIndex, A::agitation1SpeedIndex + 1, A::agitation1SpeedIndex + 2, A::agitation1SpeedIndex + 3, A::agitationIndex, s, s + 1, s + 2, s + 3, s + 4, s + 5, s + 6, s + 7, s + 8, A::randomPitchAgitIndex, s + 9, s + 10, s + 11, s + 12, s + 13, s + 14, A::motionAgitIndex, A::forwardAgitIndex }
    };

    // The fields that random presets 14 and 15 draw.
    for (const auto row : { randomGainIndex, leftRightIndex, backFrontIndex, spreadIndex, numberOfGrainsIndex, grainEnvelopeIndex, randomPositionIndex, randomPitchIndex, durationIndex, randomDurationIndex, delayIndex, densityIndex, pitchIndex, randomDelayIndex, motionIndex, forwardBackwardIndex })
        shape.randomFields.push_back (halvorGrainPresetOffset (row));
}

void HalvorGrain::applyBankValues (const uint8_t* bank)
{
    // Both record types are passed because the same values lie at different offsets in a head and
    // in a preset.
    applyBankAsPreset<HalvorGrainProgramHeader, HalvorGrainPreset> (bank);
}
