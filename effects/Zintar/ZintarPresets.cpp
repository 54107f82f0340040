// The banks and presets of the comb bank: their layout as the framework sees
// it, the bank set-up, the factory presets, the random presets 14 and 15 and
// the values a program change applies.

#include <cmath>
#include <cstddef>
#include <cstring>

#include "Zintar.h"
#include "ZintarParams.h"
#include "dsp/SignalHelpers.h"
#include "values/ValueHelpers.h"

namespace
{
// Rows whose values can follow the host tempo, in every bank and preset.
constexpr int syncableRows[] = { Zintar::agitation1SpeedIndex, Zintar::agitation2SpeedIndex, Zintar::agitation3SpeedIndex, Zintar::agitation4SpeedIndex, Zintar::interSpeedIndex };

// Values outside 0 to 1 go to the nearer end. NaN and infinity become 0, since juce::jlimit alone
// would let NaN through.
float clamp01 (float v)
{
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

// One factory row, as texts of the rows' own units.
struct FactoryRow
{
    // Table rows fill these members by position, so a member added or moved here needs the same
    // change in all sixteen rows.
    const char* gain;
    const char* masterFrequency;
    const char* frequency[5];
    const char* masterResonance;
    const char* resonance[5];
    const char* masterLowPass;
    const char* lowPass[5];
    // The one text without a reader in ZintarParams; factoryInterSpeed converts it.
    const char* interSpeed;
};

// Writes one text for all five combs as a braced list; undefined again after the table.
#define ZINTAR_FIVE(t) \
    {                  \
        t, t, t, t, t  \
    }

// The index is the preset number. Row 0 also fills a new bank's current sound, and the default
// functions of the parameter table repeat its texts, so a change to row 0 has to be made there
// too.
const FactoryRow factoryRows[16] = {
    { "   0", "0.5", ZINTAR_FIVE (" 1000"), "  1", ZINTAR_FIVE (" 90"), "  1", ZINTAR_FIVE ("19000"), "  2" },
    { "   0", "  1", { "  100", "  101", "  102", "  104", "  105" }, " .9", ZINTAR_FIVE ("100"), " .4", ZINTAR_FIVE ("20000"), "  2" },
    { "   0", " .6", { "  100", "  101", "  102", "  104", "  105" }, ".94", ZINTAR_FIVE ("100"), "  1", ZINTAR_FIVE ("20000"), "  2" },
    { "   0", " .5", { "   45", "   75", "  127", "   61", "   49" }, " .8", { " 92", " 92", " 94", " 91", " 89" }, "  1", ZINTAR_FIVE ("20000"), "  2" },
    { "   0", ".75", { "   50", "  100", "  150", "  200", "  250" }, " .8", ZINTAR_FIVE ("100"), "  1", ZINTAR_FIVE ("20000"), "  2" },
    { " -20", ".75", { "   50", "  100", "  150", "  200", "  250" }, ".99", ZINTAR_FIVE ("100"), "  1", ZINTAR_FIVE ("20000"), "  2" },
    { "   0", ".75", { "   50", "  100", "  150", "  200", "  250" }, ".88", ZINTAR_FIVE ("100"), ".39", ZINTAR_FIVE ("20000"), "  2" },
    { "  -6", "  1", { "  200", "  400", "  600", "  800", " 1000" }, ".95", ZINTAR_FIVE ("100"), "  1", ZINTAR_FIVE ("20000"), "  2" },
    { "   0", ".49", { " 4560", " 2530", " 3285", " 7696", " 4117" }, ".99", ZINTAR_FIVE ("100"), "  1", ZINTAR_FIVE ("20000"), "  2" },
    { "   0", ".19", { "  100", "  195", "  480", " 2005", "10300" }, ".88", { "100", "100", "100", "99.7", "99.7" }, "1.2", { "6111", "10350", "14352", "16470", "18117" }, "  2" },
    { "   0", ".19", { "  100", "  195", "  480", " 2005", "10300" }, " .8", { "100", "100", "100", "99.7", "99.7" }, "1.2", { "6111", "10350", "14352", "16470", "18117" }, "  2" },
    { " -12", " .5", { "   45", "   93", "  186", "  234", "  328" }, ".98", { " 98", " 99", "100", "100", "100" }, "  1", ZINTAR_FIVE ("20000"), "  2" },
    { " -10", " .5", ZINTAR_FIVE ("   45"), ".98", ZINTAR_FIVE (" 98"), "  1", ZINTAR_FIVE ("20000"), "  2" },
    { "   0", " .5", { "  507", "  457", "  409", "  562", "  644" }, ".96", ZINTAR_FIVE ("100"), "1.1", ZINTAR_FIVE ("20000"), "  2" },
    { "   0", " .5", { " 1190", "  867", "  777", " 1312", " 1834" }, ".98", ZINTAR_FIVE ("100"), "1.1", ZINTAR_FIVE ("20000"), "  2" },
    { "   0", " .6", { "  200", "  320", "  440", "  560", "  680" }, ".92", ZINTAR_FIVE ("100"), "  1", ZINTAR_FIVE ("20000"), "  2" },
};

#undef ZINTAR_FIVE

// The sound values of factory row k, read through the value functions.
ZintarSoundFields readFactoryRow (int k)
{
    // Numbers outside the table use the nearest row. Row 0 reads as gain 1, master frequency 0.25,
    // comb frequencies of about 0.501, resonances of about 0.595 and low-passes of 0.95.
    const auto& row = factoryRows[juce::jlimit (0, 15, k)];
    ZintarSoundFields sound;
    sound.gain = ZintarParams::textToCombGain (row.gain);
    sound.masterFrequency = ZintarParams::textToMasterFrequency (row.masterFrequency);
    sound.masterResonance = ZintarParams::textToMasterResonance (row.masterResonance);
    sound.masterLowPass = ZintarParams::textToMasterLowPass (row.masterLowPass);

    for (int c = 0; c < Zintar::numCombs; ++c)
    {
        sound.frequency[c] = ZintarParams::textToFrequency (row.frequency[c]);
        sound.resonance[c] = ZintarParams::textToResonance (row.resonance[c]);
        sound.lowPass[c] = ZintarParams::textToLowPass (row.lowPass[c]);
    }

    return sound;
}

// The text runs on a scale where 30 is value 1: "2" gives 0.0667, the same as the default of the
// table's own row.
float factoryInterSpeed (int k)
{
    return parseFloat (factoryRows[juce::jlimit (0, 15, k)].interSpeed) / 30.0f;
}

// Copies the bytes instead of casting the pointer, so the source needs no alignment and later
// changes to it don't reach the copy. The source must hold at least sizeof (Record) bytes, and
// Record must be trivially copyable.
template <typename Record>
Record readRecord (const uint8_t* bytes)
{
    Record r;
    std::memcpy (&r, bytes, sizeof (r));
    return r;
}

// The counterpart of readRecord: it overwrites sizeof (r) bytes, including the fields the caller
// left alone.
template <typename Record>
void writeRecord (uint8_t* bytes, const Record& r)
{
    std::memcpy (bytes, &r, sizeof (r));
}

// The parameter of each sound word, in the order a recall applies them: the
// master factors first, so that every comb is computed with the new ones.
struct SoundWord
{
    // Counted in bytes from the start of the sound or agitation struct, not of the record;
    // makePresetLayout adds where that struct lies in a preset or a bank.
    size_t offset;
    int parameter;
};

std::vector<SoundWord> soundWordsInApplyOrder()
{
    std::vector<SoundWord> words = {
        { offsetof (ZintarSoundFields, masterFrequency), Zintar::masterFrequencyIndex },
        { offsetof (ZintarSoundFields, masterResonance), Zintar::masterResonanceIndex },
        { offsetof (ZintarSoundFields, masterLowPass), Zintar::masterLowPassIndex },
        { offsetof (ZintarSoundFields, gain), Zintar::gainIndex },
    };

    // Each comb's three words follow one another, although the struct stores them in columns. The
    // 4 is the size of a float: the second comb's frequency is at 4 + 4 = 8 and belongs to
    // frequency1Index + 1.
    for (int c = 0; c < Zintar::numCombs; ++c)
    {
        words.push_back ({ offsetof (ZintarSoundFields, frequency) + 4 * (size_t) c, Zintar::frequency1Index + c });
        words.push_back ({ offsetof (ZintarSoundFields, resonance) + 4 * (size_t) c, Zintar::resonance1Index + c });
        words.push_back ({ offsetof (ZintarSoundFields, lowPass) + 4 * (size_t) c, Zintar::lowPass1Index + c });
    }

    return words;
}

// The agitation words in the order a recall applies them.
std::vector<SoundWord> agitationWordsInApplyOrder()
{
    using A = ZintarAgitationFields;
    // The arrays start at generator 2, because generator 1 has fields of its own; hence amplitudes
    // + 4 is generator 3.
    std::vector<SoundWord> words = {
        { offsetof (A, amplitude1), Zintar::agitation1AmplIndex },
        { offsetof (A, amplitudes), Zintar::agitation2AmplIndex },
        { offsetof (A, amplitudes) + 4, Zintar::agitation3AmplIndex },
        { offsetof (A, amplitudes) + 8, Zintar::agitation4AmplIndex },
        { offsetof (A, speed1), Zintar::agitation1SpeedIndex },
        { offsetof (A, speeds), Zintar::agitation2SpeedIndex },
        { offsetof (A, speeds) + 4, Zintar::agitation3SpeedIndex },
        { offsetof (A, speeds) + 8, Zintar::agitation4SpeedIndex },
        { offsetof (A, switchValue), Zintar::agitationIndex },
    };

    // Selectors are stored in parameter order, so the distance from the first one gives the slot.
    // Mix's, parameter 45, is slot 45 − 27 = 18, at byte 76 + 72 = 148 of the struct. New selector
    // parameters must keep this run unbroken.
    auto selector = [] (int parameter)
    { return SoundWord { offsetof (A, selectors) + 4 * (size_t) (parameter - Zintar::masterFreqAgitIndex), parameter }; };

    for (auto p : { Zintar::masterFreqAgitIndex, Zintar::masterResAgitIndex, Zintar::masterLPAgitIndex })
        words.push_back (selector (p));

    // The selectors are listed in the order of the sound words, masters first and then comb by
    // comb, and not in the order they are stored.
    for (int c = 0; c < Zintar::numCombs; ++c)
        for (auto p : { Zintar::freqAgit1Index, Zintar::resAgit1Index, Zintar::lpAgit1Index })
            words.push_back (selector (p + c));

    words.push_back (selector (Zintar::mixAgitIndex));
    words.push_back (selector (Zintar::gainAgitIndex));
    return words;
}
} // namespace

//==============================================================================
PresetLayout Zintar::makePresetLayout()
{
    PresetLayout layout;
    const auto sound = offsetof (ZintarPreset, sound);
    const auto agitation = offsetof (ZintarPreset, agitation);

    // The list keeps the apply order of the helper, so the masters stay ahead of the combs; Mix
    // follows, then the agitation words.
    for (const auto& word : soundWordsInApplyOrder())
        layout.presetFields.push_back ({ (int) (sound + word.offset), word.parameter, false, { -1, -1 } });

    layout.presetFields.push_back ({ (int) offsetof (ZintarPreset, mix), mixIndex, false, { -1, -1 } });

    // The third member is true from masterFreqAgitIndex upwards. That covers the selectors and
    // also generators 2 to 4, whose rows come after the selectors in the parameter table;
    // generator 1 and the switch get false.
    for (const auto& word : agitationWordsInApplyOrder())
        layout.presetFields.push_back ({ (int) (agitation + word.offset), word.parameter, word.parameter >= masterFreqAgitIndex, { -1, -1 } });

    layout.presetSyncOffset = (int) offsetof (ZintarPreset, syncRecords);
    // The inter speed has an offset of its own and is not among the preset fields above.
    layout.presetInterSpeedOffset = (int) offsetof (ZintarPreset, interSpeed);

    // Every float of the bank's current values, for the framework's range
    // checks and byte order; applyBankValues applies them.
    auto bankWord = [] (size_t offset)
    { return BankField { (int) offset, -1 }; };
    const auto bankSound = offsetof (ZintarPresetBank, sound);
    const auto bankAgitation = offsetof (ZintarPresetBank, agitation);

    for (const auto& word : soundWordsInApplyOrder())
        layout.bankFields.push_back (bankWord (bankSound + word.offset));

    // The floats that lie outside the two shared structs. The load speed is a single byte, so it
    // is not listed here and gets only its offset below.
    for (auto offset : { offsetof (ZintarPresetBank, superSlider), offsetof (ZintarPresetBank, interSpeed), offsetof (ZintarPresetBank, mix) })
        layout.bankFields.push_back (bankWord (offset));

    for (const auto& word : agitationWordsInApplyOrder())
        layout.bankFields.push_back (bankWord (bankAgitation + word.offset));

    layout.bankSlotsOffset = (int) offsetof (ZintarPresetBank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (ZintarPresetBank, superSlider);
    layout.bankSyncOffset = (int) offsetof (ZintarPresetBank, syncRecords);
    layout.bankLoadSpeedOffset = (int) offsetof (ZintarPresetBank, loadSpeed);
    layout.syncableParameters.assign (std::begin (syncableRows), std::end (syncableRows));
    // The same speeds as in syncableRows, but without the inter speed.
    layout.superSliderSyncParameters = { agitation1SpeedIndex, agitation2SpeedIndex, agitation3SpeedIndex, agitation4SpeedIndex };
    layout.loadSpeedParameter = loadSpeedIndex;
    layout.randomPresets = true;
    layout.factoryPresetsHoldInterSpeed = true;
    return layout;
}

//==============================================================================
void Zintar::initialiseBank (ZintarPresetBank& bank)
{
    // A fresh object gives every field its initial value: the sixteen presets are marked empty,
    // the slots hold 0 to 7 and the name is all zeros.
    bank = ZintarPresetBank();
    bank.state = 1;
    bank.sound = readFactoryRow (0);
    // A factory row holds no mix, so it is set here to fully wet.
    bank.mix = 1.0f;
    bank.interSpeed = getParameterDefault (interSpeedIndex);
    // Copies at most 23 characters into the 24 cleared above, so the name stays terminated.
    std::strncpy (bank.name, "Init Zintar", sizeof (bank.name) - 1);

    resetSyncRecordsForLayout (bank.syncRecords);
}

void Zintar::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<ZintarPreset> (record);
    // Only the sound, the mix, the inter speed and the sync records are replaced. The agitation
    // words keep what the record held, which is zeros here.
    p.sound = readFactoryRow (preset);
    p.mix = 1.0f;
    p.interSpeed = factoryInterSpeed (preset);
    resetSyncRecordsForLayout (p.syncRecords);

    writeRecord (record, p);
}

// Returns the preset itself as bytes, not a copy, so writing through the pointer changes it.
// Numbers outside 0 to 15 give a null pointer, which callers must test for.
uint8_t* Zintar::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

// As with the live presets, the pointer leads into the stored bank, and a number without a bank
// gives null.
uint8_t* Zintar::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void Zintar::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    const auto bank = readRecord<ZintarPresetBank> (bytes);
    // Packs the bank's values into a temporary preset so that they take the same path as a
    // recalled one. Its inter speed stays 0, so the bank's own must be set after
    // applyPresetRecord.
    ZintarPreset values;
    values.sound = bank.sound;
    values.mix = bank.mix;
    values.agitation = bank.agitation;

    applyPresetRecord (reinterpret_cast<const uint8_t*> (&values));
    setParameterValue (interSpeedIndex, clamp01 (bank.interSpeed));
    // The bank stores the load speed as a byte, and any value but 0 counts as on.
    setParameterValue (loadSpeedIndex, bank.loadSpeed != 0 ? 1.0f : 0.0f);
    // Set last, although the temporary preset carries the switch value as well.
    setParameterValue (agitationIndex, clamp01 (bank.agitation.switchValue));
}

//==============================================================================
void Zintar::randomiseGlideTarget (int preset, uint8_t* record)
{
    // Works on a copy and writes the whole record back; for presets other than 14 and 15 the bytes
    // return unchanged.
    auto target = readRecord<ZintarPreset> (record);
    randomisePresetTarget (preset, target);
    writeRecord (record, target);
}

// Changes only the masters and the comb values. Gain, mix, inter speed and agitation keep what the
// target holds, for both random presets.
void Zintar::randomisePresetTarget (int preset, ZintarPreset& target)
{
    auto& random = getRandom();
    auto& s = target.sound;
    // Moves a value by a tenth of a random number and stops at the ends: 0.98 with a step of 0.05
    // gives 1, not 1.03.
    auto walk = [&random] (float& v)
    { v = clamp01 (v + 0.1f * randomCentred (random)); };

    if (preset == 14)
    {
        // A small random walk from the values held.
        walk (s.masterFrequency);
        // Every step starts from the target's own value, so a second call on the same record moves
        // on from the first result.
        walk (s.masterResonance);
        walk (s.masterLowPass);

        for (int c = 0; c < numCombs; ++c)
        {
            walk (s.frequency[c]);
            walk (s.resonance[c]);
            walk (s.lowPass[c]);
        }
    }
    else if (preset == 15)
    {
        // A new sound around the current master resonance and low-pass.
        s.masterFrequency = randomUnit (random);
        // These two read the effect's current members and not the target, so what the record held
        // before has no influence. The remaining values are drawn afresh.
        s.masterResonance = clamp01 (masterResonance + 0.1f * randomCentred (random));
        s.masterLowPass = clamp01 (masterLowPass + 0.1f * randomCentred (random));

        for (int c = 0; c < numCombs; ++c)
        {
            // The draws share one generator, so changing their order gives other sounds from the
            // same generator state.
            s.frequency[c] = randomUnit (random);
            s.resonance[c] = randomUnit (random);
            s.lowPass[c] = randomUnit (random);
        }
    }
}
