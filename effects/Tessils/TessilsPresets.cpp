// The banks and presets of the multi-tap delay: their layout as the
// framework sees it, the bank set-up, the factory presets, the random
// presets 14 and 15, the glide tick and the bank switch.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "Tessils.h"
#include "TessilsParams.h"
#include "dsp/SignalHelpers.h"
#include "presets/PresetMixing.h"
#include "values/ValueHelpers.h"

namespace
{
// The rows whose sync records the super-slider takes from the nearer preset.
constexpr int superSliderSyncRows[] = { Tessils::agitation1SpeedIndex, Tessils::agitation2SpeedIndex, Tessils::agitation3SpeedIndex, Tessils::agitation4SpeedIndex, Tessils::firstIndex, Tessils::rangeIndex };

// The first entry of this list and the next belongs to the single members amplitude1 and speed1;
// the other three belong to the arrays amplitudes and speeds. Array element g therefore goes with
// entry g + 1, and the order must stay 1 to 4.
constexpr int agitationAmplitudeRows[] = { Tessils::agitation1AmplIndex, Tessils::agitation2AmplIndex, Tessils::agitation3AmplIndex, Tessils::agitation4AmplIndex };
constexpr int agitationSpeedRows[] = { Tessils::agitation1SpeedIndex, Tessils::agitation2SpeedIndex, Tessils::agitation3SpeedIndex, Tessils::agitation4SpeedIndex };

// Values that are not finite are never stored on purpose; they apply as 0.
float finite (float v)
{
    // NaN and both infinities become 0 here; finite values pass unchanged, even outside 0 to 1, so
    // this is no replacement for clamp01.
    return std::isfinite (v) ? v : 0.0f;
}

float clamp01 (float v)
{
    return clampValue (0.0f, 1.0f, v);
}

// One factory row, as texts of the rows' own units.
struct FactoryRow
{
    const char* first;
    // A length, not an end point: readFactoryRow adds it to first to get last.
    const char* range;
    const char* taps;
    const char* ampDistribution;
    const char* delDistribution;
    const char* randomDelays;
    const char* variationRate;
    const char* feedback;
};

// The index is the preset number. Row 0 serves twice, as factory preset 0 and as the sound of a
// newly set up bank, so a change to it alters both.
constexpr FactoryRow factoryRows[16] = {
    { "   0", " 200", "  14", "    1", "    1", "   0", "   0", "  0" },
    { "   0", "3329", "  24", "0.829", "    1", "   0", "   0", "  0" },
    { "   0", "3229", "  24", "1.198", "    1", "   0", "   0", "  0" },
    { "   0", "3229", "  24", "1.198", "0.888", "   0", "   0", "  0" },
    { "   0", "3229", "  24", "0.764", "1.079", "   0", "   0", "  0" },
    { " 583", "4838", "  24", "0.835", "1.056", "96.1", "  11", "  0" },
    { " 583", "4838", "  24", "1.108", "0.937", "96.1", "  11", "100" },
    { "1137", "1244", "  24", "1.079", "1.557", "   0", "   0", "  0" },
    { "   0", " 200", "  50", "    1", "    1", " 0.6", "   0", "  0" },
    { "   0", " 200", "  40", "    1", "0.985", "   0", "   0", "  0" },
    { "   0", "1000", "  68", "    1", "0.989", "   0", "   0", "  0" },
    { "   0", "1000", "  68", "1.035", "0.989", "   0", "   0", "  0" },
    { "   0", "1000", "  68", "1.035", "0.916", "   0", "   0", "  0" },
    { "   0", "1000", "  68", "0.888", "1.003", "   0", "   0", "  0" },
    { "   0", "1000", "  68", "0.888", "1.003", "1000", "   0", "  0" },
    { "  10", "1000", "  68", "0.888", "1.003", "1000", "   0", "100" },
};

// The sound values and the mix of factory row k at the rate of the moment.
// A span that runs past the end of the lines (at high rates) ends there.
void readFactoryRow (int k, TessilsSoundFields& sound, float& mix)
{
    // A preset number outside 0 to 15 takes the nearest row, so the table is never read past its
    // ends.
    const auto& row = factoryRows[juce::jlimit (0, 15, k)];
    sound.first = TessilsParams::textToDelayTime (row.first);
    // Both texts are converted first and then added as normalised values: a first of 0.3 with a
    // range of 0.8 gives 1.1, which is stored as 1.0.
    sound.last = juce::jmin (1.0f, sound.first + TessilsParams::textToDelayTime (row.range));
    sound.tapCount = TessilsParams::textToTapCount (row.taps);
    sound.ampDistribution = TessilsParams::textToDistribution (row.ampDistribution);
    sound.delDistribution = TessilsParams::textToDistribution (row.delDistribution);
    sound.randomDelays = TessilsParams::textToRandomDepth (row.randomDelays);
    sound.variationRate = TessilsParams::textToVariationPeriod (row.variationRate);
    sound.feedback = textToPercent (row.feedback);
    // Stereo, gain and mix have no column in the table: all sixteen rows share these values.
    // Agitation is not touched, so it stays as the caller prepared it.
    sound.stereo = textToPercent (" 100");
    sound.gain = textToLevel ("   0");
    mix = textToLevel (" 100");
}

// Preset 14 walks by a little, preset 15 draws anew.
void walk (float& v, Random15& random)
{
    // The limit keeps a value in range however many steps are taken. At 0.98 a step of +0.05 gives
    // 1.0, and the next walk starts from there.
    v = clamp01 (v + 0.1f * randomCentred (random));
}

void draw (float& v, Random15& random)
{
    // The old value plays no part; the parameter is a reference only so that draw and walk fit the
    // same function pointer.
    v = randomUnit (random);
}

// The seven values that the random presets draw besides the tap span.
void forEachRandomisedValue (TessilsSoundFields& s, void (*change) (float&, Random15&), Random15& random)
{
    // The list holds pointers, so the change lands in the caller's record. Gain and mix are left
    // out and keep their values; first and last are set by randomisePreset, which must keep them
    // in order.
    for (auto* v : { &s.tapCount, &s.ampDistribution, &s.delDistribution, &s.randomDelays, &s.variationRate, &s.feedback, &s.stereo })
        change (*v, random);
}

// A span never ends before it starts.
void orderSpan (TessilsSoundFields& sound)
{
    // Only last moves: a span from 0.6 to 0.4 becomes 0.6 to 0.6, which is empty but in order.
    sound.last = juce::jmax (sound.first, sound.last);
}
} // namespace

//==============================================================================
PresetLayout Tessils::makePresetLayout (const ParameterRows& rows)
{
    PresetLayout layout;

    // The field lists hold byte offsets from the start of the whole record. The two helpers add
    // the place of the nested struct to the place of a field within it.
    auto presetWord = [] (size_t offset)
    { return (int) (offsetof (TessilsPreset, sound) + offset); };
    auto agitationWord = [] (size_t offset)
    { return (int) (offsetof (TessilsPreset, agitation) + offset); };

    // First and last are each kept by an edit of Center or Width, which move
    // both; last stands for Range, the row that sets it.
    layout.presetFields.push_back ({ presetWord (offsetof (TessilsSoundFields, first)), firstIndex, false, { centerIndex, widthIndex } });
    layout.presetFields.push_back ({ presetWord (offsetof (TessilsSoundFields, last)), rangeIndex, false, { centerIndex, widthIndex } });

    // One list serves both layouts: the preset loop uses offset and row, the bank loop below only
    // the offset. A sound value added here reaches both records.
    const std::pair<size_t, int> sound[] = {
        { offsetof (TessilsSoundFields, tapCount), tapCountIndex },
        { offsetof (TessilsSoundFields, ampDistribution), ampDistributionIndex },
        { offsetof (TessilsSoundFields, delDistribution), delDistributionIndex },
        { offsetof (TessilsSoundFields, randomDelays), randomDelaysIndex },
        { offsetof (TessilsSoundFields, variationRate), variationRateIndex },
        { offsetof (TessilsSoundFields, feedback), feedbackIndex },
        { offsetof (TessilsSoundFields, stereo), stereoIndex },
        { offsetof (TessilsSoundFields, gain), gainIndex },
    };

    // The pair of -1 stands where first and last name Center and Width: no second row is tied to
    // these fields.
    for (const auto& [offset, row] : sound)
        layout.presetFields.push_back ({ presetWord (offset), row, false, { -1, -1 } });

    layout.presetFields.push_back ({ (int) offsetof (TessilsPreset, mix), mixIndex, false, { -1, -1 } });
    layout.presetFields.push_back ({ agitationWord (offsetof (TessilsAgitationFields, amplitude1)), agitation1AmplIndex, false, { -1, -1 } });
    layout.presetFields.push_back ({ agitationWord (offsetof (TessilsAgitationFields, speed1)), agitation1SpeedIndex, false, { -1, -1 } });
    layout.presetFields.push_back ({ agitationWord (offsetof (TessilsAgitationFields, switchValue)), agitationIndex, false, { -1, -1 } });

    for (int g = 0; g < 3; ++g)
    {
        // The offset counts bytes, 4 for each float. For g = 1 it is amplitudes + 8, the third
        // agitation's amplitude, and the row is entry 2 of the list, agitation3AmplIndex.
        layout.presetFields.push_back ({ agitationWord (offsetof (TessilsAgitationFields, amplitudes) + 4 * (size_t) g), agitationAmplitudeRows[g + 1], false, { -1, -1 } });
        layout.presetFields.push_back ({ agitationWord (offsetof (TessilsAgitationFields, speeds) + 4 * (size_t) g), agitationSpeedRows[g + 1], false, { -1, -1 } });
    }

    // Selector s belongs to row firstAgitIndex + s, here and in the capture and apply methods, so
    // the selector rows must stay consecutive and in the order of the stored array.
    for (int s = 0; s < numSelectors; ++s)
        layout.presetFields.push_back ({ agitationWord (offsetof (TessilsAgitationFields, selectors) + 4 * (size_t) s), firstAgitIndex + s, true, { -1, -1 } });

    layout.presetSyncOffset = (int) offsetof (TessilsPreset, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (TessilsPreset, interSpeed);

    // Every float of the bank head, for the framework's range checks and
    // byte order; applyBankValues applies them.
    auto bankWord = [] (size_t offset)
    { return BankField { (int) offset, -1 }; };
    // Bank offsets count from the start of the bank, where sound and agitation lie at other places
    // than in a preset. The preset helpers above would give wrong offsets here.
    auto bankAgitation = [] (size_t offset)
    { return offsetof (TessilsPresetBank, agitation) + offset; };
    auto bankSound = [] (size_t offset)
    { return offsetof (TessilsPresetBank, sound) + offset; };

    layout.bankFields = {
        bankWord (offsetof (TessilsPresetBank, center)),
        bankWord (offsetof (TessilsPresetBank, width)),
        bankWord (bankSound (offsetof (TessilsSoundFields, first))),
        bankWord (bankSound (offsetof (TessilsSoundFields, last))),
        bankWord (offsetof (TessilsPresetBank, superSlider)),
        bankWord (offsetof (TessilsPresetBank, interSpeed)),
        bankWord (offsetof (TessilsPresetBank, mix)),
        bankWord (bankAgitation (offsetof (TessilsAgitationFields, amplitude1))),
        bankWord (bankAgitation (offsetof (TessilsAgitationFields, speed1))),
        bankWord (bankAgitation (offsetof (TessilsAgitationFields, switchValue))),
    };

    for (const auto& [offset, row] : sound)
        layout.bankFields.push_back (bankWord (bankSound (offset)));

    for (int g = 0; g < 3; ++g)
    {
        layout.bankFields.push_back (bankWord (bankAgitation (offsetof (TessilsAgitationFields, amplitudes) + 4 * (size_t) g)));
        layout.bankFields.push_back (bankWord (bankAgitation (offsetof (TessilsAgitationFields, speeds) + 4 * (size_t) g)));
    }

    // These loops must name each float of the nested structs; one left out would miss the range
    // checks and the byte order handling.
    for (int s = 0; s < numSelectors; ++s)
        layout.bankFields.push_back (bankWord (bankAgitation (offsetof (TessilsAgitationFields, selectors) + 4 * (size_t) s)));

    layout.bankLayoutWordOffset = (int) offsetof (TessilsPresetBank, layoutVersion);
    layout.bankSlotsOffset = (int) offsetof (TessilsPresetBank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (TessilsPresetBank, superSlider);
    layout.bankSyncOffset = (int) offsetof (TessilsPresetBank, syncRecords);
    layout.bankLoadSpeedOffset = (int) offsetof (TessilsPresetBank, loadSpeed);
    layout.syncableParameters = rows.syncableRows();
    layout.superSliderSyncParameters.assign (std::begin (superSliderSyncRows), std::end (superSliderSyncRows));
    layout.loadSpeedParameter = loadSpeedIndex;
    // Goes with randomiseGlideTarget, which gives presets 14 and 15 new values.
    layout.randomPresets = true;
    return layout;
}

//==============================================================================
void Tessils::initialiseBank (TessilsPresetBank& bank)
{
    // Assigning a new bank first clears what the old one held, its presets included.
    // convertOldFormatBank relies on this for everything the old format has no value for, so the
    // assignment must stay ahead of the other steps.
    bank = TessilsPresetBank();
    bank.layoutVersion = 1;
    readFactoryRow (0, bank.sound, bank.mix);
    // Unlike a factory preset, whose glide time stays 0, the bank starts with the row's default.
    bank.interSpeed = getParameterDefault (interSpeedIndex);
    // The copy stops one byte short of the array, so a longer name could not overwrite the final
    // byte, which stays as the new bank set it.
    std::strncpy (bank.name, "Init Tessil", sizeof (bank.name) - 1);

    resetSyncRecordsForLayout (bank.syncRecords);
}

void Tessils::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word;
    // InterSpeed (word 12) stays 0: a factory preset has no glide time.
    auto p = readRecord<TessilsPreset> (record);
    // Only sound and mix come from the table. The agitation values stay 0 because the record
    // arrives zeroed; a record with old contents would keep its old agitation.
    readFactoryRow (preset, p.sound, p.mix);
    resetSyncRecordsForLayout (p.syncRecords);

    writeRecord (record, p);
}

uint8_t* Tessils::getLivePresetData (int preset)
{
    // The pointer leads to the live preset itself, not to a copy, so writing through it changes
    // the preset. Any number outside 0 to 15 gives null, which callers must expect.
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

uint8_t* Tessils::getPresetBankData (int bank)
{
    // As with the live presets, this is the bank in place. The limit is the present size of the
    // container, so before any bank exists every number gives null.
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void Tessils::capturePresetValues (uint8_t* record)
{
    // Runs with the glide records locked: members only, no setter.
    auto p = readRecord<TessilsPreset> (record);
    // The record was read before being filled, and goes back whole at the end. Words not set here,
    // such as the state and the glide time, thus keep what the record held.
    auto& s = p.sound;
    s.first = first;
    s.last = last;
    s.tapCount = tapCountValue;
    s.ampDistribution = ampDistribution;
    s.delDistribution = delDistribution;
    s.randomDelays = randomDelays;
    s.variationRate = variationRate;
    s.feedback = feedback;
    s.stereo = stereo;
    s.gain = gain;
    p.mix = mix;

    auto& a = p.agitation;
    // Agitation 1 sits in its own two members and agitations 2 to 4 in the arrays, so live index 0
    // goes here and indices 1 to 3 go to elements 0 to 2 below.
    a.amplitude1 = agitationAmounts[0];
    a.speed1 = agitationSpeeds[0];
    a.switchValue = agitationSwitch;

    for (int g = 0; g < 3; ++g)
    {
        a.amplitudes[g] = agitationAmounts[g + 1];
        a.speeds[g] = agitationSpeeds[g + 1];
    }

    // The selectors are read from the framework's rows, by number, while the other values come
    // from this class's members.
    for (int k = 0; k < numSelectors; ++k)
        a.selectors[k] = getFrameworkRowValue (firstAgitIndex + k);

    // The size is that of the record's array, so the live syncRecords must hold at least as many
    // entries.
    std::memcpy (p.syncRecords, syncRecords.data(), sizeof (p.syncRecords));
    writeRecord (record, p);
}

// The counterpart of capturePresetValues, but each value goes through the setter. The record's
// sync records and glide time are not applied here.
void Tessils::applyPresetValues (const uint8_t* record)
{
    const auto p = readRecord<TessilsPreset> (record);
    const auto& s = p.sound;
    const auto& a = p.agitation;

    // Each call hands back the state just read, so sync is neither switched on nor off; both calls
    // come before the values of the two rows.
    setParameterSyncOn (firstIndex, isSyncOn (firstIndex));
    setParameterSyncOn (rangeIndex, isSyncOn (rangeIndex));

    setParameterValue (firstIndex, finite (s.first));
    // The record stores the end, the row takes the length: 0.2 to 0.7 sets Range to 0.5. Each side
    // is made finite before the subtraction, since infinity minus infinity would give NaN. First
    // is set ahead of Range, which counts from it.
    setParameterValue (rangeIndex, finite (s.last) - finite (s.first));

    // Amplitudes and speeds 2 to 4 come from array elements 0 to 2, the same shift as in the
    // capture. The two must agree, or a stored preset would come back with its agitations
    // exchanged.
    const std::pair<int, float> rows[] = {
        { tapCountIndex, s.tapCount },
        { ampDistributionIndex, s.ampDistribution },
        { delDistributionIndex, s.delDistribution },
        { randomDelaysIndex, s.randomDelays },
        { variationRateIndex, s.variationRate },
        { feedbackIndex, s.feedback },
        { stereoIndex, s.stereo },
        { gainIndex, s.gain },
        { mixIndex, p.mix },
        { agitation1AmplIndex, a.amplitude1 },
        { agitation2AmplIndex, a.amplitudes[0] },
        { agitation3AmplIndex, a.amplitudes[1] },
        { agitation4AmplIndex, a.amplitudes[2] },
        { agitation1SpeedIndex, a.speed1 },
        { agitation2SpeedIndex, a.speeds[0] },
        { agitation3SpeedIndex, a.speeds[1] },
        { agitation4SpeedIndex, a.speeds[2] },
        { agitationIndex, a.switchValue },
    };

    for (const auto& [index, value] : rows)
        setParameterValue (index, finite (value));

    for (int k = 0; k < numSelectors; ++k)
        setParameterValue (firstAgitIndex + k, finite (a.selectors[k]));
}

// Applies the bank's own sound, mix and agitation by dressing them as a preset, then its glide
// time and load speed. The bank's center, width and super-slider words are not read here.
void Tessils::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    auto field = [bytes] (auto& value, size_t offset)
    { std::memcpy (&value, bytes + offset, sizeof (value)); };

    // All reads are done before the first setter runs. Reading a field between two setter calls
    // could pick up a value that the setter had just written into the same bank.
    TessilsPreset values;
    float interSpeedValue;
    uint8_t loadSpeedByte;
    field (values.sound, offsetof (TessilsPresetBank, sound));
    field (values.mix, offsetof (TessilsPresetBank, mix));
    field (values.agitation, offsetof (TessilsPresetBank, agitation));
    field (interSpeedValue, offsetof (TessilsPresetBank, interSpeed));
    field (loadSpeedByte, offsetof (TessilsPresetBank, loadSpeed));

    applyPresetRecord (reinterpret_cast<const uint8_t*> (&values));
    setParameterValue (interSpeedIndex, finite (interSpeedValue));
    // The bank stores this switch as one byte: 0 gives 0.0 and any other value gives 1.0.
    setParameterValue (loadSpeedIndex, loadSpeedByte != 0 ? 1.0f : 0.0f);
    setParameterValue (agitationIndex, finite (values.agitation.switchValue));
}

bool Tessils::checkPresetRecord (uint8_t* record)
{
    // The record is plain bytes, so the sound part is copied out, put in order and copied back.
    // The answer is always true: a reversed span is mended, never a reason to refuse the record.
    TessilsSoundFields sound;
    std::memcpy (&sound, record + offsetof (TessilsPreset, sound), sizeof (sound));
    orderSpan (sound);
    std::memcpy (record + offsetof (TessilsPreset, sound), &sound, sizeof (sound));
    return true;
}

bool Tessils::checkBankRecord (uint8_t* bank)
{
    // Only the bank's own sound is put in order here; the presets stored inside the bank are not
    // touched.
    TessilsSoundFields sound;
    std::memcpy (&sound, bank + offsetof (TessilsPresetBank, sound), sizeof (sound));
    orderSpan (sound);
    std::memcpy (bank + offsetof (TessilsPresetBank, sound), &sound, sizeof (sound));
    return true;
}

//==============================================================================
void Tessils::randomiseGlideTarget (int preset, uint8_t* record)
{
    // For a preset other than 14 or 15 the record is written back with the values it came with.
    auto target = readRecord<TessilsPreset> (record);
    randomisePreset (preset, target);
    writeRecord (record, target);
}

void Tessils::randomisePreset (int preset, TessilsPreset& target)
{
    auto& random = getRandom();
    auto& s = target.sound;
    // Both stay unset until a branch fills them; the last branch returns before they are used. A
    // new branch must set both or return.
    float centre, span;

    if (preset == 14)
    {
        // A small random walk from the values held.
        centre = clamp01 ((s.first + s.last) / 2.0f + 0.1f * randomCentred (random));
        // Centre and span walk separately, so the taps can shift and spread independently. From
        // 0.2 to 0.6, a step of +0.05 for the centre and -0.05 for the span give 0.45 and 0.35,
        // hence 0.275 to 0.625.
        span = clamp01 (s.last - s.first + 0.1f * randomCentred (random));
        forEachRandomisedValue (s, walk, random);
    }
    else if (preset == 15)
    {
        centre = randomUnit (random);
        span = randomUnit (random);
        forEachRandomisedValue (s, draw, random);
    }
    else
    {
        return;
    }

    // Each end is limited by itself, so near an edge the span gets shorter instead of shifting:
    // centre 0.9 with span 0.6 gives 0.6 to 1.2, stored as 0.6 to 1.0. As long as span is not
    // below 0, first cannot pass last.
    s.first = clamp01 (centre - span / 2.0f);
    s.last = clamp01 (centre + span / 2.0f);
}
