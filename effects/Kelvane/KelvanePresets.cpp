// The banks and presets of the resonant filter bank: their layout as the
// framework sees it, the bank set-up, the factory presets, the random
// presets 14 and 15, the glide tick and the bank switch.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "Kelvane.h"
#include "KelvaneParams.h"
#include "dsp/SignalHelpers.h"
#include "presets/PresetMixing.h"

namespace
{
// The rows whose sync records the super-slider takes from the nearer preset.
constexpr int superSliderSyncRows[] = { Kelvane::agitation1SpeedIndex, Kelvane::agitation2SpeedIndex, Kelvane::agitation3SpeedIndex, Kelvane::agitation4SpeedIndex };

// The glide time of the factory presets and of a new bank: 1.3 s.
constexpr float defaultInterSpeed = 1.0f / 15.0f;

// Takes anything not finite as 0, positive infinity included. The test comes first because a NaN
// would pass through jlimit's comparisons unchanged.
float clamp01 (float v)
{
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

// One factory row, as texts of the rows' own units.
struct FactoryRow
{
    // Frequencies in hertz, read into normalised values when a preset is built; the padding blanks
    // carry no meaning.
    const char* low;
    const char* high;
    const char* gain;
    const char* filters;
    // The distribution curve in percent, −100 to 100, stored in the shape's distribution field.
    const char* curve;
    const char* random;
    const char* sampleHold;
    const char* resonance;
    // Must be spelled as KelvaneParams names the types, since its reader takes unknown words as
    // band-pass.
    const char* type;
};

// Row n is factory preset n, and row 0 also supplies the values of a new bank. Stereo, mix and
// glide time have no column because they are the same for every preset.
constexpr FactoryRow factoryRows[16] = {
    { "  215", "  5413", "   0", "  22", " 100", "   0", "    0", "0.32", "band-pass" },
    { "  140", "   969", "  -3", "  22", " 100", "   0", "    0", "0.51", "high-pass" },
    { "   59", "  1692", "   0", "  22", " 100", "   0", "    0", "0.72", "high-pass" },
    { "  429", "  1460", "   0", "  22", " 100", "   0", "    0", "0.51", "high-pass" },
    { "  615", "  2380", "   0", "  22", " 100", "   0", "    0", "0.77", "band-pass" },
    { "  615", "  2380", "   0", "  22", " -97", "   0", "    0", "0.87", "band-pass" },
    { " 1757", "  6381", "   0", "  22", " 100", "0.26", "0.004", "0.57", "low-pass" },
    { "   59", " 15000", "   0", "  36", "   0", "   0", "    0", "0.83", "band-pass" },
    { "   59", " 15000", "   0", "  36", " 100", "   0", "    0", "0.83", "band-pass" },
    { "   59", " 15000", "  -4", "  36", " -80", "   0", "    0", "0.91", "band-pass" },
    { "  462", "   726", "   0", "  20", "   0", "   0", "    0", "0.87", "band-pass" },
    { "  119", "   187", "   0", "  20", "   0", "   0", "    0", "0.87", "band-pass" },
    { " 2749", "  4317", "   0", "  20", "   0", "   0", "    0", "0.87", "band-pass" },
    { " 2749", "  4317", "   0", "  20", "   0", "   1", "0.007", "0.87", "band-pass" },
    { "  165", "  4755", "   0", "  20", "   0", "   1", "0.002", "0.87", "band-pass" },
    { "   59", " 15000", "   0", "  36", "   0", "   0", "    0", "0.83", "band-pass" },
};

// The seven values that the random presets draw besides Low and High, in
// the order they are drawn.
template <typename Change>
void forEachRandomisedValue (KelvaneShapeFields& s, Change&& change)
{
    // Gain and the spare word are left out and so keep their values. The order decides which
    // random number reaches which field, so moving an entry changes what a given generator
    // sequence produces.
    for (auto* v : { &s.distribution, &s.random, &s.sampleHoldRate, &s.resonance, &s.filters, &s.stereo, &s.type })
        change (*v);
}
} // namespace

//==============================================================================
PresetLayout Kelvane::makePresetLayout (const ParameterRows& rows)
{
    // Describes both records to the framework as byte offsets paired with parameter rows. The
    // preset fields are also applied in the order they are pushed here: Low and High, the shape,
    // mix, agitation, then the selectors.
    PresetLayout layout;

    auto shapeWord = [] (size_t base, size_t field)
    { return (int) (base + field); };
    auto agitationWord = [] (size_t base, size_t field)
    { return (int) (base + field); };

    // Both records embed the same two structs, so one table of inner offsets serves both and only
    // the base differs. Type, at 20 within the shape, lies at 12 + 20 = 32 in a preset and at 20 +
    // 20 = 40 in a bank.
    const auto presetShape = offsetof (KelvanePreset, shape);
    const auto presetAgitation = offsetof (KelvanePreset, agitation);

    // Low and High are each kept by an edit of Center or Width, which move both.
    layout.presetFields.push_back ({ (int) offsetof (KelvanePreset, low), lowIndex, false, { centerIndex, widthIndex } });
    layout.presetFields.push_back ({ (int) offsetof (KelvanePreset, high), highIndex, false, { centerIndex, widthIndex } });

    // The spare word is part of the record but drives no parameter, so it carries −1 in place of a
    // row.
    const std::pair<size_t, int> shape[] = {
        { offsetof (KelvaneShapeFields, distribution), distributionIndex },
        { offsetof (KelvaneShapeFields, spare), -1 },
        { offsetof (KelvaneShapeFields, random), randomIndex },
        { offsetof (KelvaneShapeFields, sampleHoldRate), sampleHoldIndex },
        { offsetof (KelvaneShapeFields, resonance), resonanceIndex },
        { offsetof (KelvaneShapeFields, type), typeIndex },
        { offsetof (KelvaneShapeFields, filters), filtersIndex },
        { offsetof (KelvaneShapeFields, stereo), stereoIndex },
        { offsetof (KelvaneShapeFields, gain), gainIndex },
    };

    for (const auto& [offset, row] : shape)
        layout.presetFields.push_back ({ shapeWord (presetShape, offset), row, false, { -1, -1 } });

    // In the order a preset applies them: the amplitudes, the speeds, the switch.
    const std::pair<size_t, int> agitation[] = {
        { offsetof (KelvaneAgitationFields, amplitude1), agitation1AmplIndex },
        { offsetof (KelvaneAgitationFields, amplitudes) + 0, agitation2AmplIndex },
        { offsetof (KelvaneAgitationFields, amplitudes) + 4, agitation3AmplIndex },
        { offsetof (KelvaneAgitationFields, amplitudes) + 8, agitation4AmplIndex },
        { offsetof (KelvaneAgitationFields, speed1), agitation1SpeedIndex },
        { offsetof (KelvaneAgitationFields, speeds) + 0, agitation2SpeedIndex },
        { offsetof (KelvaneAgitationFields, speeds) + 4, agitation3SpeedIndex },
        { offsetof (KelvaneAgitationFields, speeds) + 8, agitation4SpeedIndex },
        { offsetof (KelvaneAgitationFields, switchValue), agitationIndex },
    };

    layout.presetFields.push_back ({ (int) offsetof (KelvanePreset, mix), mixIndex, false, { -1, -1 } });

    for (const auto& [offset, row] : agitation)
        layout.presetFields.push_back ({ agitationWord (presetAgitation, offset), row, false, { -1, -1 } });

    // Relies on the selector rows being consecutive from lowAgitIndex, in the order of the array.
    // Selector 3 lies at 56 + 76 + 12 = 144 in the preset.
    for (int s = 0; s < numSelectors; ++s)
        layout.presetFields.push_back ({ agitationWord (presetAgitation, offsetof (KelvaneAgitationFields, selectors) + 4 * (size_t) s), lowAgitIndex + s, true, { -1, -1 } });

    layout.presetSyncOffset = (int) offsetof (KelvanePreset, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (KelvanePreset, interSpeed);
    layout.factoryPresetsHoldInterSpeed = true; // 1/15 in every factory row

    // Every float of the bank head, for the framework's range checks and
    // byte order; applyBankValues applies them.
    auto bankWord = [] (size_t offset)
    { return BankField { (int) offset, -1 }; };

    // Only float words belong in this list. The load speed is a single byte and the slots and
    // layout word are integers, so they are handled apart.
    for (auto offset : { offsetof (KelvanePresetBank, low), offsetof (KelvanePresetBank, high), offsetof (KelvanePresetBank, center), offsetof (KelvanePresetBank, width), offsetof (KelvanePresetBank, superSlider), offsetof (KelvanePresetBank, interSpeed), offsetof (KelvanePresetBank, mix) })
        layout.bankFields.push_back (bankWord (offset));

    for (const auto& [offset, row] : shape)
        layout.bankFields.push_back (bankWord (offsetof (KelvanePresetBank, shape) + offset));

    for (const auto& [offset, row] : agitation)
        layout.bankFields.push_back (bankWord (offsetof (KelvanePresetBank, agitation) + offset));

    for (int s = 0; s < numSelectors; ++s)
        layout.bankFields.push_back (bankWord (offsetof (KelvanePresetBank, agitation) + offsetof (KelvaneAgitationFields, selectors) + 4 * (size_t) s));

    // The parts of the bank that are not plain parameter floats are located one by one. These
    // offsets must follow the struct, whose layout is pinned by the static assertions in
    // KelvanePresetBank.h.
    layout.bankLayoutWordOffset = (int) offsetof (KelvanePresetBank, layoutVersion);
    layout.bankSlotsOffset = (int) offsetof (KelvanePresetBank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (KelvanePresetBank, superSlider);
    layout.bankSyncOffset = (int) offsetof (KelvanePresetBank, syncRecords);
    layout.syncableParameters = rows.syncableRows();
    layout.superSliderSyncParameters.assign (std::begin (superSliderSyncRows), std::end (superSliderSyncRows));
    layout.loadSpeedParameter = loadSpeedIndex;
    layout.randomPresets = true;
    return layout;
}

//==============================================================================
void Kelvane::initialiseBank (KelvanePresetBank& bank)
{
    // Clears everything first, which also sets the slots to 0 … 7 and leaves the sixteen presets
    // empty; this function does not fill them.
    bank = KelvanePresetBank();
    bank.layoutVersion = 1;

    // The values of factory row 0, but low-pass.
    KelvanePreset row;
    // The local record starts zeroed by its member defaults, as initialiseFactoryPreset expects.
    initialiseFactoryPreset (0, reinterpret_cast<uint8_t*> (&row));
    bank.low = row.low;
    bank.high = row.high;
    // Center and Width are derived from the normalised values, not from hertz. With 215 and 5413
    // Hz at about 0.234 and 0.816, Center is about 0.525 and Width about 0.582.
    bank.center = (row.low + row.high) * 0.5f;
    bank.width = row.high - row.low;
    bank.shape = row.shape;
    bank.shape.type = 0.0f;
    bank.interSpeed = defaultInterSpeed;
    bank.mix = 1.0f;
    // Both arrays hold 36 records of the same type, so the bank's size fits the source too.
    std::memcpy (bank.syncRecords, row.syncRecords, sizeof (bank.syncRecords));
    // Copies at most one byte less than the field, so the zero left by the reset still ends the
    // name.
    std::strncpy (bank.name, "Init Kelvane", sizeof (bank.name) - 1);
}

void Kelvane::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<KelvanePreset> (record);
    // An index outside the table takes the nearest row, so the lookup stays in bounds.
    const auto& row = factoryRows[juce::jlimit (0, 15, preset)];
    auto& s = p.shape;

    // Pairs each field with the row whose text reader converts it. The pointers refer to the local
    // copy p, so nothing reaches the record until writeRecord at the end. Stereo is full in all
    // presets.
    const std::pair<float*, std::pair<int, const char*>> values[] = {
        { &p.low, { lowIndex, row.low } },
        { &p.high, { highIndex, row.high } },
        { &s.gain, { gainIndex, row.gain } },
        { &s.filters, { filtersIndex, row.filters } },
        { &s.distribution, { distributionIndex, row.curve } },
        { &s.random, { randomIndex, row.random } },
        { &s.sampleHoldRate, { sampleHoldIndex, row.sampleHold } },
        { &s.resonance, { resonanceIndex, row.resonance } },
        { &s.type, { typeIndex, row.type } },
        { &s.stereo, { stereoIndex, "100" } },
    };

    for (const auto& [field, text] : values)
        *field = getParameterValueFromText (text.first, text.second);

    p.mix = 1.0f;
    p.interSpeed = defaultInterSpeed;
    // Has to come before writeRecord, because it changes the local copy.
    resetSyncRecordsForLayout (p.syncRecords);

    writeRecord (record, p);
}

uint8_t* Kelvane::getLivePresetData (int preset)
{
    // Returns a view into the live preset itself, so writing through it changes the preset. An
    // index outside 0 … 15 gives null, which the caller has to check.
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

uint8_t* Kelvane::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void Kelvane::applyPresetValues (const uint8_t* record)
{
    // Low and High first, each compared with its new partner; the framework
    // then applies every field in layout order.
    const auto p = readRecord<KelvanePreset> (record);
    // Were Low set alone, a new Low of 0.8 could meet an old High of 0.5. Clamping here matters
    // because these two assignments write the members directly from the record.
    low = clamp01 (p.low);
    high = clamp01 (p.high);
    MyEffect::applyPresetValues (record);
}

void Kelvane::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    const auto bank = readRecord<KelvanePresetBank> (bytes);

    // Repacks the bank's head as a preset so that both take the same path. Center and Width are
    // not passed on, since Low and High already determine them; the state word and sync records
    // keep their defaults.
    KelvanePreset values;
    values.low = bank.low;
    values.high = bank.high;
    values.shape = bank.shape;
    values.mix = bank.mix;
    values.agitation = bank.agitation;

    applyPresetRecord (reinterpret_cast<const uint8_t*> (&values));
    // The glide time was not copied into the preset above, so it is set here from the bank.
    setParameterValue (interSpeedIndex, clamp01 (bank.interSpeed));
    // Any non-zero byte counts as on, so a stored 2 or 255 gives 1.
    setParameterValue (loadSpeedIndex, bank.loadSpeed != 0 ? 1.0f : 0.0f);
    setParameterValue (agitationIndex, clamp01 (bank.agitation.switchValue));
}

//==============================================================================
void Kelvane::makeGlideTarget (int preset, const uint8_t* from, uint8_t* to)
{
    // A random preset that the user stored is recalled like any other.
    if (! isRandomPresetRecall (preset))
    {
        // Every other preset, and a random one the user has stored, glides to its values as they
        // stand.
        MyEffect::makeGlideTarget (preset, from, to);
        return;
    }

    // Works on a copy, so the source record keeps its values. What drawRandomPreset leaves alone,
    // such as gain, mix, agitation and sync records, arrives in the target as it was.
    auto target = readRecord<KelvanePreset> (from);
    drawRandomPreset (preset, target);
    writeRecord (to, target);
}

void Kelvane::drawRandomPreset (int preset, KelvanePreset& target)
{
    // For any preset but 14 and 15 the target stays untouched. Both random presets take nine
    // draws: centre, span, then the seven shape values.
    auto& random = getRandom();
    float centre, span;

    if (preset == 14)
    {
        // A small random walk from the values held.
        centre = clamp01 (0.1f * randomCentred (random) + (target.low + target.high) * 0.5f);
        // The limit turns a negative span, from a Low above High, into 0, so the two ends coincide
        // instead of crossing.
        span = clamp01 (0.1f * randomCentred (random) + (target.high - target.low));
        // Each end is limited separately, so near an edge the range shrinks: centre 0.1 and span
        // 0.4 give −0.1 and 0.3, stored as 0 and 0.3. The next walk then starts from the narrower
        // range, with its centre at 0.15.
        target.low = clamp01 (centre - span * 0.5f);
        target.high = clamp01 (centre + span * 0.5f);
        forEachRandomisedValue (target.shape, [&random] (float& v)
                                { v = clamp01 (v + 0.1f * randomCentred (random)); });
    }
    else if (preset == 15)
    {
        // Starts afresh and ignores the values held. Centre 0.9 with span 0.6 gives Low 0.6 and
        // High 1.2, which is limited to 1. Type and filter count are drawn as plain values and not
        // snapped to their steps here.
        centre = randomUnit (random);
        span = randomUnit (random);
        target.low = clamp01 (centre - span * 0.5f);
        target.high = clamp01 (centre + span * 0.5f);
        forEachRandomisedValue (target.shape, [&random] (float& v)
                                { v = randomUnit (random); });
    }
}

void Kelvane::onAgitationTick()
{
    // The glide moves first, so the random factors are redrawn after this tick's step and not
    // before it.
    stepPresetGlide();
    redrawRandomFactors();
}
