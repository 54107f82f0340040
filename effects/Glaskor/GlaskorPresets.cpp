// The banks and presets of the sound-holding effect: their layout as the
// framework sees it, the bank set-up, the factory presets, the random
// presets 14 and 15, the glide tick and the bank switch.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "Glaskor.h"
#include "GlaskorParams.h"
#include "dsp/SignalHelpers.h"
#include "values/ValueHelpers.h"

namespace
{
// The rows whose sync records the super-slider takes from the nearer preset.
constexpr int superSliderSyncRows[] = { Glaskor::endIndex, Glaskor::durationIndex, Glaskor::agitation1SpeedIndex, Glaskor::agitation2SpeedIndex, Glaskor::agitation3SpeedIndex, Glaskor::agitation4SpeedIndex };

// Element 0 is the first agitation, which has fields of its own in the records. Elements 1 to 3
// pair with elements 0 to 2 of the record arrays, hence the g + 1 where the layout is built.
constexpr int agitationAmplitudeRows[] = { Glaskor::agitation1AmplIndex, Glaskor::agitation2AmplIndex, Glaskor::agitation3AmplIndex, Glaskor::agitation4AmplIndex };
constexpr int agitationSpeedRows[] = { Glaskor::agitation1SpeedIndex, Glaskor::agitation2SpeedIndex, Glaskor::agitation3SpeedIndex, Glaskor::agitation4SpeedIndex };

// The selector rows in GlaskorSelector order.
constexpr int selectorRows[numGlaskorSelectors] = {
    Glaskor::beginAgitIndex,
    Glaskor::endAgitIndex,
    Glaskor::gainAgitIndex,
    Glaskor::mixAgitIndex,
    Glaskor::pitchAgitIndex,
    Glaskor::offsetAgitIndex,
    Glaskor::randomPitchAgitIndex,
    Glaskor::randomDurAgitIndex,
    Glaskor::loopsAgitIndex,
    Glaskor::stereoAgitIndex,
    Glaskor::centerAgitIndex,
    Glaskor::widthAgitIndex
};

// Values that are not finite are never stored on purpose; they apply as 0.
float finite (float v)
{
    // An infinity becomes 0 too, not the end of the range it lies beyond, so this has to run
    // before clamp01 and not after it.
    return std::isfinite (v) ? v : 0.0f;
}

float clamp01 (float v)
{
    return clampValue (0.0f, 1.0f, v);
}

// One factory row, as texts of the rows' own units, and its glide time in
// thirtieths of the InterSpeed range.
struct FactoryRow
{
    // Begin and End are the two texts that are converted with the scale of the moment. The table
    // therefore keeps text and not ready parameter values.
    const char* begin;
    const char* end;
    const char* pitch;
    const char* pitchOffset;
    const char* randomPitch;
    const char* randomDur;
    const char* loops;
    const char* stereo;
    const char* gain;
    const char* glide;
};

// Indexed by preset number. Rows 12 and 13 start beyond their end ("11.5" against "11.0", "11.0"
// against " 6.0"). Rows 14 and 15 are equal and give the random presets ordinary values to hold
// until a recall draws new ones.
constexpr FactoryRow factoryRows[16] = {
    { "05.0", " 7.0", "   0", "   0", "   0", "   8", "   6", " 100", "   0", "  2" },
    { "0.10", " 7.0", "   0", "   0", "   0", "   8", "  20", " 100", "   0", "  2" },
    { "0.10", " 7.0", "   0", "   0", "   0", "  60", "  20", " 100", "   0", "  2" },
    { " 7.0", "12.0", "   0", "   0", "   0", "  60", "  20", " 100", "   0", "  2" },
    { "0.10", " 7.0", "   0", "  .6", "   0", "   5", "  10", " 100", "   0", "  2" },
    { " 7.0", "12.0", "   0", "  .6", "   0", "   5", "  10", " 100", "   0", "  2" },
    { "0.10", " 7.0", "  10", "   0", "   0", " 100", "   6", " 100", "   0", "  2" },
    { " 7.0", "12.0", "  10", "   0", "   0", " 100", "   6", " 100", "   0", "  2" },
    { "0.10", " 7.0", " -10", "   0", "   0", " 150", "   6", " 100", "   0", "  2" },
    { "07.0", "12.0", " -10", "   0", "   0", " 150", "   6", " 100", "   0", "  2" },
    { "10.0", "11.0", "  15", "   0", "   0", "   8", "  20", " 100", "   0", "  2" },
    { " 1.5", " 3.0", "  15", "   0", "   0", "   8", "  20", " 100", "   0", "  2" },
    { "11.5", "11.0", "  15", "  .1", "   0", "   0", "  30", " 100", " -15", "  2" },
    { "11.0", " 6.0", "  15", "  .1", "   0", "   0", "  30", " 100", " -15", "  2" },
    { "0.10", "1.00", "   0", "   0", "   0", "   8", "   6", " 100", "   0", "  2" },
    { "0.10", "1.00", "   0", "   0", "   0", "   8", "   6", " 100", "   0", "  2" },
};

// The values of factory row k at the rate and capture length of the moment.
// A preset may hold a Begin beyond its End: applying it settles both.
void readFactoryRow (int k, const GlaskorScale& scale, GlaskorPreset& p)
{
    // A number outside the table reads its nearest row: -1 gives row 0 and 20 gives row 15.
    const auto& row = factoryRows[juce::jlimit (0, 15, k)];
    p.begin = GlaskorParams::textToPosition (row.begin, scale);
    p.end = GlaskorParams::textToPosition (row.end, scale);
    p.pitch = GlaskorParams::textToPitch (row.pitch);
    p.pitchOffset = GlaskorParams::textToPercent (row.pitchOffset);
    p.randomPitch = GlaskorParams::textToPercent (row.randomPitch);
    p.randomDur = GlaskorParams::textToJitter (row.randomDur);
    p.loops = GlaskorParams::textToVoiceCount (row.loops);
    p.stereo = GlaskorParams::textToPercent (row.stereo);
    p.gain = GlaskorParams::textToLevel (row.gain);
    // Mix has no column and is full in each factory preset. The agitation values, selectors, state
    // word and sync records are not written here, so they keep what the caller's record held.
    p.mix = 1.0f;
    // The text counts thirtieths: "  2" gives 2 / 30, about 0.067 of the range.
    p.interSpeed = parseFloat (row.glide) / 30.0f;
}

// Copies the bytes out instead of casting the pointer, so they need no particular alignment.
// Record must be trivially copyable, and bytes must hold at least sizeof (Record).
template <typename Record>
Record readRecord (const uint8_t* bytes)
{
    Record r;
    std::memcpy (&r, bytes, sizeof (r));
    return r;
}

// Stores the whole record, untouched fields included. A caller that changes only some fields must
// therefore start from readRecord on the same bytes, or it overwrites the rest.
template <typename Record>
void writeRecord (uint8_t* bytes, const Record& r)
{
    std::memcpy (bytes, &r, sizeof (r));
}
} // namespace

//==============================================================================
PresetLayout Glaskor::makePresetLayout (const ParameterRows& rows)
{
    PresetLayout layout;

    auto word = [] (size_t offset)
    { return (int) offset; };

    // Begin and End are each kept by an edit of Center or Duration, which move both.
    layout.presetFields.push_back ({ word (offsetof (GlaskorPreset, begin)), beginIndex, false, { centerIndex, durationIndex } });
    layout.presetFields.push_back ({ word (offsetof (GlaskorPreset, end)), endIndex, false, { centerIndex, durationIndex } });

    // The rows whose value is a single float of its own in the record. The first agitation belongs
    // here, since only the other three sit in arrays.
    const std::pair<size_t, int> continuous[] = {
        { offsetof (GlaskorPreset, pitch), pitchIndex },
        { offsetof (GlaskorPreset, pitchOffset), pitchOffsetIndex },
        { offsetof (GlaskorPreset, randomPitch), randomPitchIndex },
        { offsetof (GlaskorPreset, randomDur), randomDurIndex },
        { offsetof (GlaskorPreset, loops), loopsIndex },
        { offsetof (GlaskorPreset, stereo), stereoIndex },
        { offsetof (GlaskorPreset, gain), gainIndex },
        { offsetof (GlaskorPreset, mix), mixIndex },
        { offsetof (GlaskorPreset, agitation1Ampl), agitation1AmplIndex },
        { offsetof (GlaskorPreset, agitation1Speed), agitation1SpeedIndex },
        { offsetof (GlaskorPreset, agitationSwitch), agitationIndex },
    };

    // The pair of -1 stands where Begin and End name Center and Duration: no other row's edit
    // keeps these fields.
    for (const auto& [offset, row] : continuous)
        layout.presetFields.push_back ({ word (offset), row, false, { -1, -1 } });

    // Offsets advance by 4 bytes, the size of a float. With g = 2 the field is at byte 8 of each
    // array and belongs to the fourth agitation's rows.
    for (int g = 0; g < 3; ++g)
    {
        layout.presetFields.push_back ({ word (offsetof (GlaskorPreset, agitationAmpl) + 4 * (size_t) g), agitationAmplitudeRows[g + 1], false, { -1, -1 } });
        layout.presetFields.push_back ({ word (offsetof (GlaskorPreset, agitationSpeed) + 4 * (size_t) g), agitationSpeedRows[g + 1], false, { -1, -1 } });
    }

    // The same s picks the record slot and the row, so selectorRows must stay in enumerator order.
    // applyPresetValues reads the slots by enumerator, and a swapped entry would send one row's
    // selector to another.
    for (int s = 0; s < numGlaskorSelectors; ++s)
        layout.presetFields.push_back ({ word (offsetof (GlaskorPreset, selectors) + 4 * (size_t) s), selectorRows[s], true, { -1, -1 } });

    // The sync records and the glide time are not among presetFields; the framework gets their
    // places as separate offsets.
    layout.presetSyncOffset = (int) offsetof (GlaskorPreset, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (GlaskorPreset, interSpeed);
    layout.factoryPresetsHoldInterSpeed = true; // the factory table's tenth number

    // Every float of the bank head, for the framework's range checks and
    // byte order; applyBankValues applies them.
    for (auto offset : { offsetof (GlaskorPresetBank, begin), offsetof (GlaskorPresetBank, end), offsetof (GlaskorPresetBank, center), offsetof (GlaskorPresetBank, duration), offsetof (GlaskorPresetBank, pitch), offsetof (GlaskorPresetBank, pitchOffset), offsetof (GlaskorPresetBank, randomPitch), offsetof (GlaskorPresetBank, randomDur), offsetof (GlaskorPresetBank, loops), offsetof (GlaskorPresetBank, stereo), offsetof (GlaskorPresetBank, gain), offsetof (GlaskorPresetBank, superSlider), offsetof (GlaskorPresetBank, interSpeed), offsetof (GlaskorPresetBank, mix), offsetof (GlaskorPresetBank, agitation1Ampl), offsetof (GlaskorPresetBank, agitation1Speed), offsetof (GlaskorPresetBank, agitationSwitch) })
        layout.bankFields.push_back ({ (int) offset, -1 });

    // As for the head's other floats, -1 takes the place of a row: bank fields are listed by
    // offset alone.
    for (int g = 0; g < 3; ++g)
    {
        layout.bankFields.push_back ({ (int) (offsetof (GlaskorPresetBank, agitationAmpl) + 4 * (size_t) g), -1 });
        layout.bankFields.push_back ({ (int) (offsetof (GlaskorPresetBank, agitationSpeed) + 4 * (size_t) g), -1 });
    }

    for (int s = 0; s < numGlaskorSelectors; ++s)
        layout.bankFields.push_back ({ (int) (offsetof (GlaskorPresetBank, selectors) + 4 * (size_t) s), -1 });

    layout.bankSlotsOffset = (int) offsetof (GlaskorPresetBank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (GlaskorPresetBank, superSlider);
    layout.bankSyncOffset = (int) offsetof (GlaskorPresetBank, syncRecords);
    // This flag is missing from the float list above because it is kept as 0 or 1 and applied by a
    // test against 0, not as a range value.
    layout.bankLoadSpeedOffset = (int) offsetof (GlaskorPresetBank, loadSpeed);
    layout.syncableParameters = rows.syncableRows();
    layout.superSliderSyncParameters.assign (std::begin (superSliderSyncRows), std::end (superSliderSyncRows));
    layout.loadSpeedParameter = loadSpeedIndex;
    layout.randomPresets = true;
    return layout;
}

//==============================================================================
void Glaskor::initialiseBank (GlaskorPresetBank& bank)
{
    // Starts from a fresh bank, so nothing of the former contents survives. What is not assigned
    // below, such as agitation, selectors, slots and the presets, keeps the defaults of the type;
    // convertOldFormatBank relies on this for what its source lacks.
    bank = GlaskorPresetBank();
    bank.marker = 1;

    GlaskorPreset values;
    readFactoryRow (0, getScale(), values);
    bank.begin = values.begin;
    bank.end = values.end;
    // Center and Duration are derived so that the four range values agree: a Begin of 0.2 and an
    // End of 0.5 give 0.35 and 0.3. A Begin beyond End would give a Duration of 0.
    bank.center = clamp01 ((values.begin + values.end) / 2.0f);
    bank.duration = clamp01 (values.end - values.begin);
    bank.pitch = values.pitch;
    bank.pitchOffset = values.pitchOffset;
    bank.randomPitch = values.randomPitch;
    bank.randomDur = values.randomDur;
    bank.loops = values.loops;
    bank.stereo = values.stereo;
    bank.gain = values.gain;
    bank.mix = 1.0f;
    // The glide time in factory row 0 is not used for the bank; its own glide starts at the
    // parameter's default.
    bank.interSpeed = getParameterDefault (interSpeedIndex);
    // strncpy adds no terminator to a text that fills its count. Stopping one byte short leaves
    // the last byte as the fresh bank has it.
    std::strncpy (bank.name, "Init GlaskorStereo", sizeof (bank.name) - 1);

    // Every bank switch and every chunk read marks the same rows.
    resetSyncRecordsForLayout (bank.syncRecords);
}

// Reads the record before filling it, so fields without a factory text, such as agitation and
// selectors, stay at the zeros handed over.
void Glaskor::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<GlaskorPreset> (record);
    readFactoryRow (preset, getScale(), p);
    resetSyncRecordsForLayout (p.syncRecords);

    writeRecord (record, p);
}

// Returns the live record itself, not a copy, so a write through the pointer changes the preset at
// once. Numbers outside 0 to 15 give a null pointer, which callers must expect.
uint8_t* Glaskor::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

uint8_t* Glaskor::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void Glaskor::capturePresetValues (uint8_t* record)
{
    // Runs with the glide records locked: members only, no setter.
    auto p = readRecord<GlaskorPreset> (record);
    // The record's state word and glide time are left as they were, since neither is assigned
    // here. Center and Duration are not stored either: Begin and End already fix them.
    p.begin = begin;
    p.end = end;
    p.pitch = pitch;
    p.pitchOffset = pitchOffset;
    p.randomPitch = randomPitch;
    p.randomDur = randomDur;
    p.loops = loops;
    p.stereo = stereo;
    p.gain = gain;
    p.mix = mix;
    p.agitation1Ampl = agitationAmounts[0];
    p.agitation1Speed = agitationSpeeds[0];
    p.agitationSwitch = agitationSwitch;

    for (int g = 0; g < 3; ++g)
    {
        p.agitationAmpl[g] = agitationAmounts[g + 1];
        p.agitationSpeed[g] = agitationSpeeds[g + 1];
    }

    for (int s = 0; s < numGlaskorSelectors; ++s)
        p.selectors[s] = getFrameworkRowValue (selectorRows[s]);

    // The size is that of the record's array, so the member must hold at least as many sync
    // records.
    std::memcpy (p.syncRecords, syncRecords.data(), sizeof (p.syncRecords));
    writeRecord (record, p);
}

void Glaskor::applyPresetValues (const uint8_t* record)
{
    // Works from a copy, so a setter that writes to the record's memory cannot alter values still
    // waiting in the list.
    const auto p = readRecord<GlaskorPreset> (record);

    setParameterSyncOn (endIndex, isSyncOn (endIndex));
    setParameterSyncOn (durationIndex, isSyncOn (durationIndex));

    // Begin goes twice, so that its limits at End settle whichever way the
    // range moves.
    const std::pair<int, float> rows[] = {
        { beginIndex, p.begin },
        { endIndex, p.end },
        { beginIndex, p.begin },
        { pitchIndex, p.pitch },
        { pitchOffsetIndex, p.pitchOffset },
        { randomPitchIndex, p.randomPitch },
        { randomDurIndex, p.randomDur },
        { loopsIndex, p.loops },
        { stereoIndex, p.stereo },
        { gainIndex, p.gain },
        { mixIndex, p.mix },
        { agitation1AmplIndex, p.agitation1Ampl },
        { agitation2AmplIndex, p.agitationAmpl[0] },
        { agitation3AmplIndex, p.agitationAmpl[1] },
        { agitation4AmplIndex, p.agitationAmpl[2] },
        { agitation1SpeedIndex, p.agitation1Speed },
        { agitation2SpeedIndex, p.agitationSpeed[0] },
        { agitation3SpeedIndex, p.agitationSpeed[1] },
        { agitation4SpeedIndex, p.agitationSpeed[2] },
        { agitationIndex, p.agitationSwitch },
        { beginAgitIndex, p.selectors[beginSelector] },
        { endAgitIndex, p.selectors[endSelector] },
        { centerAgitIndex, p.selectors[centerSelector] },
        { widthAgitIndex, p.selectors[widthSelector] },
        { gainAgitIndex, p.selectors[gainSelector] },
        { mixAgitIndex, p.selectors[mixSelector] },
        { pitchAgitIndex, p.selectors[pitchSelector] },
        { offsetAgitIndex, p.selectors[offsetSelector] },
        { randomPitchAgitIndex, p.selectors[randomPitchSelector] },
        { randomDurAgitIndex, p.selectors[randomDurSelector] },
        { loopsAgitIndex, p.selectors[loopsSelector] },
        { stereoAgitIndex, p.selectors[stereoSelector] },
    };

    // Rows are set in list order. Take a move from 0.1–0.3 to 0.6–0.8: a first Begin stopped at
    // the old End of 0.3 reaches 0.6 on its second turn, after End has become 0.8. A stored 1.7
    // applies as 1.
    for (const auto& [index, value] : rows)
        setParameterValue (index, clamp01 (finite (value)));
}

// Repacks the bank's head as a preset record, so that a bank's values take the same route as a
// preset's, then sets the rows a preset record does not bring. The bank's Center and Duration are
// not passed on, as Begin and End carry the range.
void Glaskor::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply a copy.
    const auto bank = readRecord<GlaskorPresetBank> (bytes);
    GlaskorPreset values;
    values.begin = bank.begin;
    values.end = bank.end;
    values.pitch = bank.pitch;
    values.pitchOffset = bank.pitchOffset;
    values.randomPitch = bank.randomPitch;
    values.randomDur = bank.randomDur;
    values.loops = bank.loops;
    values.stereo = bank.stereo;
    values.gain = bank.gain;
    values.mix = bank.mix;
    values.agitation1Ampl = bank.agitation1Ampl;
    values.agitation1Speed = bank.agitation1Speed;
    values.agitationSwitch = bank.agitationSwitch;
    // std::copy checks no sizes: each array in the preset must be at least as long as its
    // counterpart in the bank.
    std::copy (std::begin (bank.agitationAmpl), std::end (bank.agitationAmpl), values.agitationAmpl);
    std::copy (std::begin (bank.agitationSpeed), std::end (bank.agitationSpeed), values.agitationSpeed);
    std::copy (std::begin (bank.selectors), std::end (bank.selectors), values.selectors);

    applyPresetRecord (reinterpret_cast<const uint8_t*> (&values));
    // applyPresetValues has no row for the glide time, so the bank's own is set here, with the
    // same treatment of values that are not finite or out of range.
    setParameterValue (interSpeedIndex, clamp01 (finite (bank.interSpeed)));
    setParameterValue (loadSpeedIndex, bank.loadSpeed != 0 ? 1.0f : 0.0f);
    setParameterValue (agitationIndex, clamp01 (finite (bank.agitationSwitch)));
}

//==============================================================================
void Glaskor::makeGlideTarget (int preset, const uint8_t* from, uint8_t* to)
{
    // A random preset that the user stored is recalled like any other.
    if (! isRandomPresetRecall (preset))
    {
        MyEffect::makeGlideTarget (preset, from, to);
        return;
    }

    // The target begins as a copy of the starting values, so whatever is not drawn, such as gain,
    // mix, agitation and selectors, stays put during the glide. The copy is complete before
    // anything is written to the destination.
    auto target = readRecord<GlaskorPreset> (from);
    randomisePresetTarget (preset, target);
    writeRecord (to, target);
}

void Glaskor::randomisePresetTarget (int preset, GlaskorPreset& target)
{
    // Held by reference, so each draw advances the effect's own generator and not a copy that
    // would repeat itself.
    auto& random = getRandom();
    float centre, width;
    // Pointers into the target: the loops below read and write its fields in place.
    float* drawn[] = { &target.pitch, &target.pitchOffset, &target.randomPitch, &target.randomDur, &target.loops, &target.stereo };

    if (preset == 14)
    {
        // A small random walk from the values held.
        centre = clamp01 (0.1f * randomCentred (random) + (target.begin + target.end) / 2.0f);
        // With 0.4 to 0.6 held and draws of 0.5, the centre becomes 0.55 and the width 0.25,
        // giving 0.425 to 0.675. If Begin is held beyond End the difference is negative, and
        // unless the draw outweighs it the width ends at 0.
        width = clamp01 (0.1f * randomCentred (random) + (target.end - target.begin));

        for (auto* v : drawn)
            *v = clamp01 (0.1f * randomCentred (random) + *v);
    }
    else if (preset == 15)
    {
        // Nothing held enters these draws: centre, width and the six values are all new, unlike
        // the walk of preset 14.
        centre = randomUnit (random);
        width = randomUnit (random);

        for (auto* v : drawn)
            *v = randomUnit (random);
    }
    else
    {
        // Leaves before centre and width are read, as neither has a value on this path; the target
        // stays unchanged.
        return;
    }

    // A range that reaches over an edge is cut, not shifted: centre 0.9 with width 0.6 gives 0.6
    // to 1.0, so the width heard is 0.4.
    target.begin = clamp01 (centre - width / 2.0f);
    target.end = clamp01 (centre + width / 2.0f);
}
