// The banks and presets of the pitch shifter: their layout as the framework
// sees it, the bank set-up, the factory presets, the random presets 14 and
// 15, the glide tick and the values a bank switch applies.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "Pelmora.h"
#include "PelmoraParams.h"
#include "dsp/SignalHelpers.h"
#include "values/ValueHelpers.h"

namespace
{
using P = Pelmora;

// The rows whose sync records the super-slider takes from the nearer preset.
constexpr int superSliderSyncRows[] = { P::delay1Index, P::delay2Index, P::periodicFrequencyIndex, P::randomFrequencyIndex, P::agitation1SpeedIndex, P::agitation2SpeedIndex, P::agitation3SpeedIndex, P::agitation4SpeedIndex };

// The sound fields in record order, with their rows.
struct SoundField
{
    // A pointer to member rather than an offset, so one table serves both the preset and the bank:
    // each embeds the same PelmoraSoundFields block, at its own base offset.
    float PelmoraSoundFields::*member;
    int row;
};

// Offsets come from the member pointers, not from an entry's position. The order here still
// matters, because it becomes the layout order in which the framework applies the fields. A sound
// field without an entry here would reach neither the preset layout nor the bank layout.
constexpr SoundField soundFields[] = {
    { &PelmoraSoundFields::transpose1, P::transpose1Index },
    { &PelmoraSoundFields::delay1, P::delay1Index },
    { &PelmoraSoundFields::gain1, P::gain1Index },
    { &PelmoraSoundFields::transpose2, P::transpose2Index },
    { &PelmoraSoundFields::delay2, P::delay2Index },
    { &PelmoraSoundFields::gain2, P::gain2Index },
    { &PelmoraSoundFields::periodicFrequency, P::periodicFrequencyIndex },
    { &PelmoraSoundFields::periodicAmplitude, P::periodicAmplitudeIndex },
    { &PelmoraSoundFields::periodicPhase, P::periodicPhaseIndex },
    { &PelmoraSoundFields::randomFrequency, P::randomFrequencyIndex },
    { &PelmoraSoundFields::randomAmplitude, P::randomAmplitudeIndex },
    { &PelmoraSoundFields::randomSmooth, P::randomSmoothIndex },
    { &PelmoraSoundFields::feedback, P::feedbackIndex },
    { &PelmoraSoundFields::stereo, P::stereoIndex },
    { &PelmoraSoundFields::direct, P::directIndex },
    { &PelmoraSoundFields::xfade, P::xfadeIndex },
    { &PelmoraSoundFields::window, P::windowIndex },
    { &PelmoraSoundFields::pitchDetector, P::pitchDetectorIndex },
    { &PelmoraSoundFields::waveform, P::waveformIndex },
};

// Indexed by generator from 0. Records keep generator 1 in a field of its own and generators 2 to
// 4 in arrays of three, so array element g belongs to entry g + 1 here.
constexpr int amplitudeRows[] = { P::agitation1AmplIndex, P::agitation2AmplIndex, P::agitation3AmplIndex, P::agitation4AmplIndex };
constexpr int speedRows[] = { P::agitation1SpeedIndex, P::agitation2SpeedIndex, P::agitation3SpeedIndex, P::agitation4SpeedIndex };

// One factory row, as texts of the rows' own units.
struct FactoryRow
{
    // The rows below are filled by position, and this order differs from PelmoraSoundFields: both
    // transpositions come first, then both delays. Moving a member here silently reassigns texts
    // in all sixteen rows.
    const char* transpose1;
    const char* transpose2;
    const char* delay1;
    const char* delay2;
    const char* feedback;
    const char* window;
    const char* direct;
    const char* periodicFrequency;
    const char* periodicAmplitude;
    const char* randomAmplitude;
    const char* randomFrequency; // a percentage of its range, not hertz
    const char* randomSmooth;
    const char* xfade;
};

// "-\xe2\x88\x9e" is "-∞": it does not begin with a number, so it reads as 0 dB.
constexpr FactoryRow factoryRows[16] = {
    { "0", "0", "0", "0", "0", "12", "0", "1", "0", "0", "1", "50", "100" },
    { "0.23", "-0.23", "0", "0", "0", "12", "0", "1", "0", "0", "1", "50", "100" },
    { "4", "-5", "0", "0", "0", "12", "0", "1", "0", "0", "1", "50", "100" },
    { "-6", "-6", "0", "0", "0", "12", "-\xe2\x88\x9e", "1", "0", "0", "1", "50", "100" },
    { "2", "-2", "0", "0", "74", "100", "-\xe2\x88\x9e", "1", "0", "0", "1", "50", "100" },
    { "-12", "-24", "0", "0", "100", "60", "-\xe2\x88\x9e", "1", "0", "0", "1", "50", "100" },
    { "0", "0", "0", "0", "50", "36", "-\xe2\x88\x9e", "15", "15", "0", "1", "50", "100" },
    { "0", "0", "0", "0", "0", "12", "-\xe2\x88\x9e", "1", "0", "100", "25", "0", "100" },
    { "24", "20", "270", "534", "66", "148", "-\xe2\x88\x9e", "0.37", "100", "98", "100", "0", "9" },
    { "24", "24", "123", "83", "30", "560", "-\xe2\x88\x9e", "0.11", "100", "0", "1", "50", "10" },
    { "0.54", "0", "54", "95", "20", "6", "-\xe2\x88\x9e", "100", "18", "64", "7", "0", "100" },
    { "-12", "-12.1", "23", "0", "0", "659", "-\xe2\x88\x9e", "100", "41", "0", "1", "50", "100" },
    { "0", "0", "0", "0", "0", "683", "-\xe2\x88\x9e", "1", "0", "0", "1", "50", "100" },
    { "0", "0", "178", "230", "0", "452", "-24", "0.5", "81", "98", "0.11", "0", "100" },
    { "-12", "-24", "23", "0", "0", "155", "-\xe2\x88\x9e", "1", "0", "0", "1", "50", "100" },
    { "0", "0", "0", "0", "0", "9", "-\xe2\x88\x9e", "100", "80", "75", "56", "50", "100" },
};

// The sound values of factory row k; delays at the instance's range of the moment.
PelmoraSoundFields readFactoryRow (int k, float delayRangeMs)
{
    using PP = PelmoraParams;
    // An index outside 0 to 15 is clamped instead of reading past the table: 20 gives row 15, -1
    // gives row 0.
    const auto& row = factoryRows[juce::jlimit (0, 15, k)];
    PelmoraSoundFields s;
    s.transpose1 = PP::textToTranspose (row.transpose1);
    // Delay texts are milliseconds, while the stored value is a fraction of one delay line. The
    // same row therefore yields different normalised delays on instances whose ranges differ.
    s.delay1 = PP::textToDelay (row.delay1, delayRangeMs);
    // The table has no voice gains: both voices start at 0 dB, the top of the level range.
    s.gain1 = PP::textToLevelGain ("0");
    s.transpose2 = PP::textToTranspose (row.transpose2);
    s.delay2 = PP::textToDelay (row.delay2, delayRangeMs);
    s.gain2 = PP::textToLevelGain ("0");
    s.periodicFrequency = PP::textToModulationFrequency (row.periodicFrequency);
    s.periodicAmplitude = textToPercent (row.periodicAmplitude);
    s.periodicPhase = 0.5f;
    // Read as a percentage, unlike the periodic rate above, which is in hertz: "25" here means a
    // quarter of the range, not 25 Hz.
    s.randomFrequency = textToPercent (row.randomFrequency);
    s.randomAmplitude = textToPercent (row.randomAmplitude);
    s.randomSmooth = textToPercent (row.randomSmooth);
    s.feedback = textToPercent (row.feedback);
    s.stereo = 1.0f;
    s.direct = PP::textToLevelGain (row.direct);
    s.xfade = textToPercent (row.xfade);
    s.window = PP::textToWindow (row.window);
    s.pitchDetector = 0.0f;
    s.waveform = 0.0f;
    return s;
}

float clamp01 (float v)
{
    // clampValue takes its limits first and the value last.
    return clampValue (0.0f, 1.0f, v);
}

// Copies a record out of raw bytes. memcpy needs no alignment of the source and avoids reading
// through a cast pointer. Record must be trivially copyable, and bytes must hold at least sizeof
// (Record).
template <typename Record>
Record readRecord (const uint8_t* bytes)
{
    Record r;
    std::memcpy (&r, bytes, sizeof (r));
    return r;
}

// The counterpart of readRecord: it overwrites all sizeof (Record) bytes, reserved and unused ones
// included, so callers that change a few fields read the record first.
template <typename Record>
void writeRecord (uint8_t* bytes, const Record& r)
{
    std::memcpy (bytes, &r, sizeof (r));
}
} // namespace

//==============================================================================
PresetLayout Pelmora::makePresetLayout (const ParameterRows& rows)
{
    PresetLayout layout;

    // Gives a byte offset, despite the name, narrowed to the int that the layout stores. Array
    // elements are therefore reached by adding 4 * index.
    auto presetWord = [] (size_t offset)
    { return (int) offset; };
    // offsetof cannot take a member chosen at run time, so the distance is measured between two
    // addresses in one probe object. transpose2 is the fourth float and gives 12.
    auto soundWord = [] (const SoundField& f)
    {
        // The offset of a member within the sound fields, from a record of them.
        static const PelmoraSoundFields probe {};
        return (int) (reinterpret_cast<const char*> (&(probe.*f.member)) - reinterpret_cast<const char*> (&probe));
    };

    // Both transpositions are also moved by the centre and the spread.
    for (const auto& f : soundFields)
    {
        const auto transposition = f.row == transpose1Index || f.row == transpose2Index;
        // The sound block starts at byte 4 of a preset, so delay1 lands at 4 + 4 = 8. The last
        // pair names further rows that move this value; -1 means none.
        layout.presetFields.push_back ({ presetWord (offsetof (PelmoraPreset, sound)) + soundWord (f), f.row, false, { transposition ? transposeIndex : -1, transposition ? transposeDifferenceIndex : -1 } });
    }

    layout.presetFields.push_back ({ presetWord (offsetof (PelmoraPreset, agitationAmplitude1)), agitation1AmplIndex, false, { -1, -1 } });

    // Generators 2 to 4 lie consecutively: g = 2 gives offset 96 + 8 = 104 and row entry 3, which
    // is generator 4.
    for (int g = 0; g < 3; ++g)
        layout.presetFields.push_back ({ presetWord (offsetof (PelmoraPreset, agitationAmplitudes)) + 4 * g, amplitudeRows[g + 1], false, { -1, -1 } });

    layout.presetFields.push_back ({ presetWord (offsetof (PelmoraPreset, agitationSpeed1)), agitation1SpeedIndex, false, { -1, -1 } });

    for (int g = 0; g < 3; ++g)
        layout.presetFields.push_back ({ presetWord (offsetof (PelmoraPreset, agitationSpeeds)) + 4 * g, speedRows[g + 1], false, { -1, -1 } });

    layout.presetFields.push_back ({ presetWord (offsetof (PelmoraPreset, agitationSwitch)), agitationIndex, false, { -1, -1 } });

    // Relies on the selector rows being numbered consecutively from transpose1AgitIndex, in the
    // order of the array. The array holds 17 floats; a larger numSelectors would run on into
    // reserved2. These entries are the ones with the flag set to true.
    for (int s = 0; s < numSelectors; ++s)
        layout.presetFields.push_back ({ presetWord (offsetof (PelmoraPreset, selectors)) + 4 * s, transpose1AgitIndex + s, true, { -1, -1 } });

    layout.presetSyncOffset = (int) offsetof (PelmoraPreset, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (PelmoraPreset, interSpeed);
    layout.factoryPresetsHoldInterSpeed = true; // 1/15 in every factory row

    // Every float of the bank head, for the framework's range checks and
    // byte order; applyBankValues applies them.
    auto bankWord = [] (int offset)
    { return BankField { offset, -1 }; };

    // The same member offsets as for presets, on the bank's own base. The row is -1 in bank
    // fields, since they are listed for checking and byte order, not for applying.
    for (const auto& f : soundFields)
        layout.bankFields.push_back (bankWord ((int) offsetof (PelmoraPresetBank, sound) + soundWord (f)));

    // loadSpeed is left out on purpose of type: it is a single byte followed by padding, and
    // treating it as a four-byte float would move or damage it. checkBankRecord handles it
    // instead.
    for (auto offset : { offsetof (PelmoraPresetBank, superSlider), offsetof (PelmoraPresetBank, interSpeed), offsetof (PelmoraPresetBank, agitationAmplitude1), offsetof (PelmoraPresetBank, agitationSpeed1), offsetof (PelmoraPresetBank, agitationSwitch) })
        layout.bankFields.push_back (bankWord ((int) offset));

    for (int g = 0; g < 3; ++g)
    {
        layout.bankFields.push_back (bankWord ((int) offsetof (PelmoraPresetBank, agitationAmplitudes) + 4 * g));
        layout.bankFields.push_back (bankWord ((int) offsetof (PelmoraPresetBank, agitationSpeeds) + 4 * g));
    }

    for (int s = 0; s < numSelectors; ++s)
        layout.bankFields.push_back (bankWord ((int) offsetof (PelmoraPresetBank, selectors) + 4 * s));

    // The slots are integers, so they are described by an offset of their own and stay out of the
    // float list above.
    layout.bankSlotsOffset = (int) offsetof (PelmoraPresetBank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (PelmoraPresetBank, superSlider);
    layout.bankSyncOffset = (int) offsetof (PelmoraPresetBank, syncRecords);
    layout.syncableParameters = rows.syncableRows();
    layout.superSliderSyncParameters.assign (std::begin (superSliderSyncRows), std::end (superSliderSyncRows));
    layout.loadSpeedParameter = loadSpeedIndex;
    layout.randomPresets = true;
    return layout;
}

//==============================================================================
void Pelmora::initialiseBank (PelmoraPresetBank& bank)
{
    // The presets are left as they are: the constructor fills them.
    auto fresh = std::make_unique<PelmoraPresetBank>();
    // The final copy replaces the whole bank, so the sixteen presets have to be carried into the
    // fresh record first; otherwise they would be reset to defaults.
    std::memcpy (fresh->presets, bank.presets, sizeof (bank.presets));

    fresh->state = 1;
    fresh->sound = readFactoryRow (0, getDelayRangeMs());
    fresh->interSpeed = getParameterDefault (interSpeedIndex);
    // At most 23 characters are copied, and the zero-initialised last byte keeps the name
    // terminated even if a longer text is put here.
    std::strncpy (fresh->name, "Init Pelmora", sizeof (fresh->name) - 1);
    resetSyncRecordsForLayout (fresh->syncRecords);

    // Everything else takes its default here too: the super-preset slots return to 0 to 7 and the
    // editor size to 0 by 0.
    std::memcpy (&bank, fresh.get(), sizeof (bank));
}

// Fills in the sound, the inter speed and the sync records. The agitation values and selectors are
// not touched, so they stay at the zeros of the record handed in.
void Pelmora::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<PelmoraPreset> (record);
    p.sound = readFactoryRow (preset, getDelayRangeMs());
    p.interSpeed = getParameterDefault (interSpeedIndex);
    resetSyncRecordsForLayout (p.syncRecords);

    writeRecord (record, p);
}

// Returns the live preset itself, not a copy, so writes through the pointer change it. An index
// outside 0 to 15 gives nullptr.
uint8_t* Pelmora::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

// The limit is the current number of banks, not a constant; outside it the result is nullptr. The
// pointer refers to the stored bank, so it must not be kept across a resize of presetBanks.
uint8_t* Pelmora::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void Pelmora::applyPresetValues (const uint8_t* record)
{
    // The synchronised rows' switches as the loaded table has them; the
    // framework then applies every field in layout order.
    for (auto row : { delay1Index, delay2Index, periodicFrequencyIndex, randomFrequencyIndex })
        setParameterSyncOn (row, isSyncOn (row));

    MyEffect::applyPresetValues (record);
}

// Repacks the head of the bank as a preset record, so that a bank switch takes the same route as a
// preset, then sets the rows which that record does not carry.
void Pelmora::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    const auto bank = std::make_unique<PelmoraPresetBank> (readRecord<PelmoraPresetBank> (bytes));
    // Members not assigned below keep their defaults, among them state, interSpeed and the sync
    // records. The temporary record therefore says nothing about the bank's own inter speed or
    // sync settings.
    PelmoraPreset values;
    values.sound = bank->sound;
    values.agitationAmplitude1 = bank->agitationAmplitude1;
    values.agitationSpeed1 = bank->agitationSpeed1;
    values.agitationSwitch = bank->agitationSwitch;
    std::copy (std::begin (bank->agitationAmplitudes), std::end (bank->agitationAmplitudes), values.agitationAmplitudes);
    std::copy (std::begin (bank->agitationSpeeds), std::end (bank->agitationSpeeds), values.agitationSpeeds);
    std::copy (std::begin (bank->selectors), std::end (bank->selectors), values.selectors);

    applyPresetRecord (reinterpret_cast<const uint8_t*> (&values));
    // Taken from the bank directly, because values.interSpeed was left at 0.
    setParameterValue (interSpeedIndex, clamp01 (bank->interSpeed));
    setParameterValue (loadSpeedIndex, bank->loadSpeed != 0 ? 1.0f : 0.0f);
    setParameterValue (agitationIndex, clamp01 (bank->agitationSwitch));
}

// Normalises in place and rejects nothing. loadSpeed is not among the layout's bank fields, so its
// range is settled here: a byte of 200 becomes 1.
bool Pelmora::checkBankRecord (uint8_t* bank)
{
    // The switch byte reads as on or off, whatever a chunk held.
    auto* loadSpeedByte = bank + offsetof (PelmoraPresetBank, loadSpeed);
    loadSpeedByte[0] = loadSpeedByte[0] != 0 ? 1 : 0;
    // Clears the three padding bytes after the switch, offsets 89 to 91, so they hold zeros
    // whatever was loaded.
    std::fill (loadSpeedByte + 1, loadSpeedByte + 4, 0);
    return true;
}

//==============================================================================
void Pelmora::makeGlideTarget (int preset, const uint8_t* from, uint8_t* to)
{
    // A random preset that the user stored is recalled like any other.
    if (! isRandomPresetRecall (preset))
    {
        MyEffect::makeGlideTarget (preset, from, to);
        return;
    }

    // Starting from the source record keeps whatever the draw leaves alone, such as the periodic
    // phase, stereo, waveform, agitation values and sync records.
    auto target = readRecord<PelmoraPreset> (from);
    drawRandomPreset (preset, target);
    writeRecord (to, target);
}

// Changes target in place for presets 14 and 15; with another index it leaves target as it is.
void Pelmora::drawRandomPreset (int preset, PelmoraPreset& target)
{
    // Held by reference so that the generator's state advances; a copy would repeat the same
    // numbers on the next call.
    auto& random = getRandom();
    auto& s = target.sound;

    // Each value consumes the next random number, so reordering the list changes which value gets
    // which step. The clamp holds the walk inside the range: 0.98 with a step of 0.05 stops at 1.
    if (preset == 14)
    {
        // A small random walk from the values held, in this order.
        for (auto* v : { &s.transpose1, &s.transpose2, &s.delay1, &s.delay2, &s.feedback, &s.window, &s.gain1, &s.gain2, &s.direct, &s.periodicFrequency, &s.periodicAmplitude, &s.randomAmplitude, &s.randomFrequency, &s.randomSmooth, &s.xfade })
            *v = clamp01 (*v + 0.1f * randomCentred (random));
    }
    else if (preset == 15)
    {
        // Drawn anew; the voice gains stay.
        for (auto* v : { &s.transpose1, &s.transpose2, &s.delay1, &s.delay2, &s.feedback, &s.window, &s.direct, &s.periodicFrequency, &s.periodicAmplitude, &s.randomAmplitude, &s.randomFrequency, &s.randomSmooth, &s.xfade })
            *v = randomUnit (random);
    }
}
