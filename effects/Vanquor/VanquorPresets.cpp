// The banks and presets of the spectral transposer: their layout as the
// framework sees it, the bank set-up, the factory presets, the random
// presets 14 and 15, and the values that a preset, a glide step, the
// super-slider or a bank switch applies.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "Vanquor.h"
#include "VanquorParams.h"
#include "dsp/SignalHelpers.h"
#include "values/SpectralValues.h"
#include "values/ValueHelpers.h"

namespace
{
using V = Vanquor;

// The rows of the generators' amplitudes and speeds.
constexpr int amplitudeRows[] = { V::agitation1AmplIndex, V::agitation2AmplIndex, V::agitation3AmplIndex, V::agitation4AmplIndex };
// Both tables are indexed by generator, 0 to 3, and must keep the same order. The records hold
// generator 1 in fields of its own and generators 2 to 4 in arrays, so array entry g belongs to
// table entry g + 1.
constexpr int speedRows[] = { V::agitation1SpeedIndex, V::agitation2SpeedIndex, V::agitation3SpeedIndex, V::agitation4SpeedIndex };

// One factory preset as texts: a transposition ratio, an offset in hertz
// and a percentage of wet signal.
struct FactoryRow
{
    // Read by ratioTextToScale, which gives the normalised scale.
    const char* ratio;
    // Read by textToOffset, which gives the normalised offset.
    const char* shift;
    const char* mix;
};

// Row 0 is neutral: ratio 1 and no offset. Rows 11 to 15 repeat it, so the random presets 14 and
// 15 also start from there.
constexpr FactoryRow factoryRows[16] = {
    { "  1", "    0", "100" },
    { "1.5", "    0", "100" },
    { "  2", "    0", "100" },
    { ".75", "    0", "100" },
    { " .5", "    0", "100" },
    { "  1", "    1", "100" },
    { "  1", "  100", "100" },
    { "  1", "  500", "100" },
    { "  1", " -100", "100" },
    { "  1", " -500", "100" },
    { "  1", "-1000", "100" },
    { "  1", "    0", "100" },
    { "  1", "    0", "100" },
    { "  1", "    0", "100" },
    { "  1", "    0", "100" },
    { "  1", "    0", "100" },
};

// Copying the bytes avoids reading through a cast pointer, which would need the right alignment
// and object type. Record must be trivially copyable, and the caller must supply at least sizeof
// (Record) bytes.
template <typename Record>
Record readRecord (const uint8_t* bytes)
{
    Record r;
    std::memcpy (&r, bytes, sizeof (r));
    return r;
}

// The way back for readRecord: the whole record is overwritten, so callers read it first, change
// the copy and then write it.
template <typename Record>
void writeRecord (uint8_t* bytes, const Record& r)
{
    std::memcpy (bytes, &r, sizeof (r));
}

float clamp01 (float v)
{
    return clampValue (0.0f, 1.0f, v);
}
} // namespace

//==============================================================================
PresetLayout Vanquor::makePresetLayout (const ParameterRows& rows)
{
    PresetLayout layout;

    // Ties a byte offset in the preset record to the parameter row it holds; switchLike marks
    // values that must not pass through in-between settings.
    auto field = [] (size_t offset, int row, bool switchLike = false)
    { return PresetField { (int) offset, row, switchLike, { -1, -1 } }; };

    // The frame size and the locks switch halfway; so do the selectors.
    layout.presetFields = {
        field (offsetof (VanquorPreset, bands), bandsIndex, true),
        field (offsetof (VanquorPreset, mix), mixIndex),
        field (offsetof (VanquorPreset, freqScale), freqScaleIndex),
        field (offsetof (VanquorPreset, freqShift), freqShiftIndex),
        field (offsetof (VanquorPreset, lockScale), lockScaleIndex, true),
        field (offsetof (VanquorPreset, lockShift), lockShiftIndex, true),
        field (offsetof (VanquorPreset, agitationAmplitude1), agitation1AmplIndex),
        field (offsetof (VanquorPreset, agitationSpeed1), agitation1SpeedIndex),
        field (offsetof (VanquorPreset, agitationSwitch), agitationIndex),
    };

    // For s = 2 the offset is 76 + 4 × 2 = 84, the third selector. The three selector rows must
    // stay next to each other in the parameter enumeration, because the row is counted up from
    // scaleAgitIndex.
    for (int s = 0; s < 3; ++s)
        layout.presetFields.push_back (field (offsetof (VanquorPreset, selectors) + 4 * (size_t) s, scaleAgitIndex + s, true));

    // Entry 0 is generator 2, so g = 0 pairs offset 88 with amplitudeRows[1] and g = 2 pairs
    // offset 96 with amplitudeRows[3].
    for (int g = 0; g < 3; ++g)
        layout.presetFields.push_back (field (offsetof (VanquorPreset, agitationAmplitudes) + 4 * (size_t) g, amplitudeRows[g + 1]));

    for (int g = 0; g < 3; ++g)
        layout.presetFields.push_back (field (offsetof (VanquorPreset, agitationSpeeds) + 4 * (size_t) g, speedRows[g + 1]));

    layout.presetSyncOffset = (int) offsetof (VanquorPreset, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (VanquorPreset, interSpeed);

    // Every float of the bank head, for the framework's range checks and
    // byte order; applyBankValues applies them.
    for (auto offset : { offsetof (VanquorPresetBank, superSlider), offsetof (VanquorPresetBank, interSpeed), offsetof (VanquorPresetBank, bands), offsetof (VanquorPresetBank, mix), offsetof (VanquorPresetBank, freqScale), offsetof (VanquorPresetBank, freqShift), offsetof (VanquorPresetBank, lockScale), offsetof (VanquorPresetBank, lockShift) })
        layout.bankFields.push_back ({ (int) offset, -1 });

    // Twelve floats lie without a gap from agitationAmplitude1 at 72 to the last of
    // agitationSpeeds at 72 + 4 × 11 = 116: amplitude, speed, switch, three selectors, three
    // amplitudes and three speeds. A field inserted among them would need a new count here. Row -1
    // ties them to no parameter.
    for (int w = 0; w < 12; ++w)
        layout.bankFields.push_back ({ (int) offsetof (VanquorPresetBank, agitationAmplitude1) + 4 * w, -1 });

    layout.bankSlotsOffset = (int) offsetof (VanquorPresetBank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (VanquorPresetBank, superSlider);
    layout.bankSyncOffset = (int) offsetof (VanquorPresetBank, syncRecords);
    // The flag is a single byte, so it has its own offset and stays out of bankFields, which lists
    // floats.
    layout.bankLoadSpeedOffset = (int) offsetof (VanquorPresetBank, loadSpeed);
    layout.syncableParameters = rows.syncableRows();

    // The super-slider takes the speeds' sync records from the nearer preset.
    layout.superSliderSyncParameters.assign (std::begin (speedRows), std::end (speedRows));
    layout.loadSpeedParameter = loadSpeedIndex;
    layout.randomPresets = true;
    return layout;
}

//==============================================================================
void Vanquor::initialiseBank (VanquorPresetBank& bank)
{
    // The presets are left as they are: the constructor fills them.
    auto fresh = std::make_unique<VanquorPresetBank>();
    // The presets are saved into the fresh bank first, because the copy at the end replaces the
    // whole of the old one. A caller that wants factory presets must therefore fill them before or
    // after this call; neither order loses them.
    std::memcpy (fresh->presets, bank.presets, sizeof (bank.presets));

    fresh->marker = 1;
    // Only these values need setting. The locks, the agitation, the super-slider and the editor
    // size stay at the zeros of the new record, and the slots at 0 to 7.
    fresh->interSpeed = getParameterDefault (interSpeedIndex);
    fresh->bands = getParameterDefault (bandsIndex);
    fresh->mix = getParameterDefault (mixIndex);
    fresh->freqScale = getParameterDefault (freqScaleIndex);
    fresh->freqShift = getParameterDefault (freqShiftIndex);
    // One byte less than the field is copied, so the last byte stays zero and the name is
    // terminated even if a longer text is put here.
    std::strncpy (fresh->name, "Init Vanquor", sizeof (fresh->name) - 1);
    resetSyncRecordsForLayout (fresh->syncRecords);

    std::memcpy (&bank, fresh.get(), sizeof (bank));
}

// Fills one record from its table row, turning the texts into normalised values. Locks and
// agitation are not written and so keep the zeros handed over.
void Vanquor::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<VanquorPreset> (record);
    // A preset number outside the table takes the nearest row: 20 gives row 15 and -1 gives row 0.
    const auto& row = factoryRows[juce::jlimit (0, 15, preset)];
    p.bands = getParameterDefault (bandsIndex);
    p.mix = textToPercent (row.mix);
    p.freqScale = VanquorParams::ratioTextToScale (row.ratio);
    p.freqShift = textToOffset (row.shift);
    p.interSpeed = getParameterDefault (interSpeedIndex);
    resetSyncRecordsForLayout (p.syncRecords);

    writeRecord (record, p);
}

// Points into the live preset itself, so writes through it change the preset. Callers must be
// ready for a null pointer when the number is outside 0 to 15.
uint8_t* Vanquor::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

// The limit is the current number of banks; any other number gives a null pointer.
uint8_t* Vanquor::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void Vanquor::applyPresetValues (const uint8_t* record)
{
    // Gathers the record into Settings, where the four generators share one index, and leaves the
    // applying to applySettings. The state word, the glide time and the sync records are not
    // passed on here.
    const auto p = readRecord<VanquorPreset> (record);
    Settings s {};
    s.mix = p.mix;
    s.freqScale = p.freqScale;
    s.freqShift = p.freqShift;
    s.lockScale = p.lockScale;
    s.lockShift = p.lockShift;
    s.bands = p.bands;
    s.amplitudes[0] = p.agitationAmplitude1;
    s.speeds[0] = p.agitationSpeed1;

    for (int g = 1; g < 4; ++g)
    {
        // Generator 1 is already at index 0 from its own fields; the record's arrays start at
        // generator 2, hence g - 1.
        s.amplitudes[g] = p.agitationAmplitudes[g - 1];
        s.speeds[g] = p.agitationSpeeds[g - 1];
    }

    s.agitationSwitch = p.agitationSwitch;
    std::copy (std::begin (p.selectors), std::end (p.selectors), s.selectors);
    applySettings (s);
}

// Applies values by two routes: mix, scale, offset and locks are stored directly, and the rest go
// through setParameterValue. A value added to the direct list needs its effect on the engine
// carried out by hand after the loop.
void Vanquor::applySettings (const Settings& s)
{
    auto& bank = getCurrentBankRecord();

    // A preset brings its own scale, offset and locks: they are written
    // past the locks, which guard only single edits.
    const std::pair<int, float> direct[] = { { mixIndex, s.mix }, { freqScaleIndex, s.freqScale }, { freqShiftIndex, s.freqShift }, { lockScaleIndex, s.lockScale }, { lockShiftIndex, s.lockShift } };

    for (const auto& [index, value] : direct)
    {
        // The direct route bypasses the setter, so the range is enforced here. The live value and
        // the bank's field get the same clamped number and stay in step.
        const auto v = clamp01 (value);
        valueOf (index) = v;
        *bankFieldOf (bank, index) = v;
    }

    engine.setWetShare (valueOf (mixIndex));
    // A lock is on only above one half; exactly 0.5 counts as open.
    scaleLocked = valueOf (lockScaleIndex) > 0.5f;
    shiftLocked = valueOf (lockShiftIndex) > 0.5f;
    // Runs once, after both scale and offset are stored, so the two change together.
    updateTransposition();

    // Only a new frame size restarts the streams.
    if (s.bands != valueOf (bandsIndex).load())
        setParameterValue (bandsIndex, s.bands);

    for (int g = 0; g < 4; ++g)
        setParameterValue (amplitudeRows[g], s.amplitudes[g]);

    for (int g = 0; g < 4; ++g)
        setParameterValue (speedRows[g], s.speeds[g]);

    setParameterValue (agitationIndex, s.agitationSwitch);

    for (int k = 0; k < 3; ++k)
        setParameterValue (scaleAgitIndex + k, s.selectors[k]);
}

void Vanquor::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    const auto bank = std::make_unique<VanquorPresetBank> (readRecord<VanquorPresetBank> (bytes));
    // The bank's values are packed into a preset record so that a bank switch and a preset take
    // the same path. Its sync records and glide time are not copied into it.
    VanquorPreset record;
    record.bands = bank->bands;
    record.mix = bank->mix;
    record.freqScale = bank->freqScale;
    record.freqShift = bank->freqShift;
    record.lockScale = bank->lockScale;
    record.lockShift = bank->lockShift;
    record.agitationAmplitude1 = bank->agitationAmplitude1;
    record.agitationSpeed1 = bank->agitationSpeed1;
    record.agitationSwitch = bank->agitationSwitch;
    std::copy (std::begin (bank->selectors), std::end (bank->selectors), record.selectors);
    std::copy (std::begin (bank->agitationAmplitudes), std::end (bank->agitationAmplitudes), record.agitationAmplitudes);
    std::copy (std::begin (bank->agitationSpeeds), std::end (bank->agitationSpeeds), record.agitationSpeeds);

    applyPresetRecord (reinterpret_cast<const uint8_t*> (&record));
    // The glide time and the load flag are no part of the preset values, so they are set
    // separately. Any non-zero flag byte counts as on.
    setParameterValue (interSpeedIndex, clamp01 (bank->interSpeed));
    setParameterValue (loadSpeedIndex, bank->loadSpeed != 0 ? 1.0f : 0.0f);
}

//==============================================================================
void Vanquor::randomiseGlideTarget (int preset, uint8_t* record)
{
    // Works on a typed copy of the bytes; for presets other than 14 and 15 the same values go
    // back.
    auto target = readRecord<VanquorPreset> (record);
    randomisePresetTarget (preset, target);
    writeRecord (record, target);
}

void Vanquor::randomisePresetTarget (int preset, VanquorPreset& target)
{
    auto& random = getRandom();

    if (preset == 14)
    {
        // A small step from where the scale and the offset are.
        target.freqScale = clamp01 ((randomUnit (random) - 0.5f) * 0.1f + target.freqScale);
        // A draw of 0.9 adds (0.9 - 0.5) × 0.1 = 0.04, so 0.5 becomes 0.54, while 0.98 would pass
        // the end and stops at 1. Since the step starts from the target's own value, repeated
        // calls wander.
        target.freqShift = clamp01 ((randomUnit (random) - 0.5f) * 0.1f + target.freqShift);
    }
    else if (preset == 15)
    {
        // Both values are drawn without regard to the old ones, so the glide can cross the whole
        // range. The target's other fields stay as they are.
        target.freqScale = randomUnit (random);
        target.freqShift = randomUnit (random);
    }
}
