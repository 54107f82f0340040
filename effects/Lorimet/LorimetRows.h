#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "LorimetChannel.h"
#include "LorimetFactoryPresets.h"
#include "LorimetParams.h"
#include "LorimetPresetBank.h"
#include "parameters/ParameterRows.h"
#include "presets/PresetLayout.h"
#include "sync/SyncRecord.h"
#include "values/ValueHelpers.h"

/*  What both forms of the band-pass filter do alike with their tables and
    records, written once. E is the effect class, whose rows of the global
    controls carry the same names in both (mixIndex, agitation1AmplIndex …
    agitation4SpeedIndex, agitationIndex, numSelectors); Preset and Bank are
    its records, whose fields after the bands carry the same names too
    (mix, interSpeed, amplitude1, speed1, agitationSwitch, amplitudes,
    speeds, selectors, syncRecords, superSlider, loadSpeed,
    superPresetSlots).
*/
namespace LorimetRows
{
//==============================================================================
// The parameter rows.

/** "Preset", "SuperSlider", "InterSpeed" and "Mix", the first rows of both
    tables; the super-slider's text reads as a number, or not at all. */
template <typename Bank>
void addFirstRows (ParameterRows& rows, RowReader superSliderReader)
{
    rows.add (ParameterRow::preset().meta());
    rows.add (ParameterRow::superSlider().meta().readBy (superSliderReader).storedInBankAt (offsetof (Bank, superSlider)));
    rows.add (ParameterRow::interSpeed (0.06666667f).storedInBankAt (offsetof (Bank, interSpeed)));
    rows.add (ParameterRow::continuous ("Mix", percentToText, textToPercent).defaultsTo (1.0f).steppedBy (stepPercentUp, stepPercentDown));
}

/** The six rows of a band, in the order of LorimetChannel::Row: gain, the
    two edges, the centre, the bandwidth (all four meta) and the mode, each
    named with the prefix ("L ", "R " or none). The edges and the centre
    take a MIDI note as its frequency. */
inline void addBandRows (ParameterRows& rows, const juce::String& prefix, bool gainIsMeta)
{
    using P = LorimetParams;
    using Row = LorimetChannel::Row;
    using R = ParameterRow;
    const auto frequency = [] (const juce::String& name)
    { return R::continuous (name, P::frequencyToText, P::frequencyFromText).meta().steppedBy (P::stepFrequencyUp, P::stepFrequencyDown).midiBy (P::noteToFrequencyValue); };

    rows.add (R::continuous (prefix + "Gain", straightGainToText, textToStraightGain).meta (gainIsMeta).steppedBy (stepStraightGainUp, stepStraightGainDown).defaultsTo ([]
                                                                                                                                                       { return LorimetChannel::defaultOf (Row::gain); }));
    rows.add (frequency (prefix + "High").defaultsTo ([]
                                                      { return LorimetChannel::defaultOf (Row::high); }));
    rows.add (frequency (prefix + "Low").defaultsTo ([]
                                                     { return LorimetChannel::defaultOf (Row::low); }));
    rows.add (frequency (prefix + "Center").defaultsTo ([]
                                                        { return LorimetChannel::defaultOf (Row::center); }));
    rows.add (R::continuous (prefix + "BandWidth", P::bandwidthToText, P::bandwidthFromText).meta().steppedBy (P::stepBandwidthUp, P::stepBandwidthDown).defaultsTo ([]
                                                                                                                                                                     { return LorimetChannel::defaultOf (Row::bandWidth); }));
    rows.add (R::switchOf (prefix + "Pass/Reject", "pass", "reject"));
}

/** "LoadSpeed" and the first agitation generator, stored where both
    banks keep them. */
template <typename Bank>
void addFirstGeneratorRows (ParameterRows& rows)
{
    rows.add (ParameterRow::loadSpeed().storedInBankAt (offsetof (Bank, loadSpeed)));
    rows.addFirstGenerator (offsetof (Bank, amplitude1), offsetof (Bank, speed1));
}

//==============================================================================
// The agitation rows.

/** The rows whose values can follow the host tempo, in every bank and preset. */
template <typename E>
inline constexpr int syncableRows[] = { E::interSpeedIndex, E::agitation1SpeedIndex, E::agitation2SpeedIndex, E::agitation3SpeedIndex, E::agitation4SpeedIndex };

/** The rows whose sync records the super-slider takes from the nearer preset. */
template <typename E>
inline constexpr int superSliderSyncRows[] = { E::agitation1SpeedIndex, E::agitation2SpeedIndex, E::agitation3SpeedIndex, E::agitation4SpeedIndex };

inline float finite (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}

//==============================================================================
// The bands in the records.

inline void setBand (LorimetBankChannel& b, const LorimetFactoryPresets::Band& band) noexcept
{
    b.high = band.high;
    b.low = band.low;
    b.center = std::clamp ((band.high + band.low) * 0.5f, 0.0f, 1.0f);
    b.bandWidth = std::clamp (band.high - band.low, 0.0f, 1.0f);
    b.reject = band.reject ? 1 : 0;
    b.gain = band.gain;
}

inline void setBand (LorimetPresetChannel& p, const LorimetFactoryPresets::Band& band) noexcept
{
    p.high = band.high;
    p.low = band.low;
    p.reject = band.reject ? 1 : 0;
    p.gain = band.gain;
}

/** A preset's band as a channel holds it live, or as a bank holds it. */
inline void setBand (LorimetPresetChannel& p, const LorimetChannel& c) noexcept
{
    p.high = c.high;
    p.low = c.low;
    p.reject = c.reject ? 1 : 0;
    p.gain = c.gain;
}

inline void setBand (LorimetPresetChannel& p, const LorimetBankChannel& b) noexcept
{
    p.high = b.high;
    p.low = b.low;
    p.reject = b.reject;
    p.gain = b.gain;
}

/** The centre and width that a bank held before its band was applied: the
    edges' setters derive them again, one rounding apart where a centre or
    width was set on its own, and a state read and written again would
    differ from the state read. */
inline void keepCentreAndWidth (LorimetBankChannel& bank, const LorimetBankChannel& held) noexcept
{
    bank.center = held.center;
    bank.bandWidth = held.bandWidth;
}

/** The values of a preset's band for a setter, rows from the channel's gain
    row on: high, low and high again (so that a band wholly above or below
    the current one arrives exactly), then the mode and the gain. */
inline std::array<std::pair<int, float>, 5> bandValues (const LorimetPresetChannel& p, int gainRow) noexcept
{
    using Row = LorimetChannel::Row;
    const auto row = [gainRow] (Row r)
    { return gainRow + (int) r; };

    return { { { row (Row::high), p.high }, { row (Row::low), p.low }, { row (Row::high), p.high }, { row (Row::reject), p.reject != 0 ? 1.0f : 0.0f }, { row (Row::gain), p.gain } } };
}

//==============================================================================
// The values after the bands.

/** The live values of the selectors, which follow the agitation switch in both tables. */
template <typename E>
std::array<float, E::numSelectors> liveSelectors (const E& effect) noexcept
{
    std::array<float, E::numSelectors> values {};

    for (int s = 0; s < E::numSelectors; ++s)
        values[(size_t) s] = effect.getFrameworkRowValue (E::agitationIndex + 1 + s);

    return values;
}

/** The fields of a preset after its bands, from the live values. */
template <typename Preset, typename Selectors>
void captureGlobals (Preset& p, float mix, const float (&amounts)[4], const float (&speeds)[4], float agitationSwitch, const Selectors& selectors)
{
    p.mix = mix;
    p.amplitude1 = amounts[0];
    p.speed1 = speeds[0];
    p.agitationSwitch = agitationSwitch;

    for (int g = 0; g < 3; ++g)
    {
        p.amplitudes[g] = amounts[g + 1];
        p.speeds[g] = speeds[g + 1];
    }

    for (size_t s = 0; s < std::size (p.selectors); ++s)
        p.selectors[s] = selectors[s];
}

/** The values of a preset after its bands for a setter; the selectors follow separately. */
template <typename E, typename Preset>
std::array<std::pair<int, float>, 10> globalValues (const Preset& p) noexcept
{
    return { { { E::mixIndex, p.mix },
               { E::agitation1AmplIndex, p.amplitude1 },
               { E::agitation2AmplIndex, p.amplitudes[0] },
               { E::agitation3AmplIndex, p.amplitudes[1] },
               { E::agitation4AmplIndex, p.amplitudes[2] },
               { E::agitation1SpeedIndex, p.speed1 },
               { E::agitation2SpeedIndex, p.speeds[0] },
               { E::agitation3SpeedIndex, p.speeds[1] },
               { E::agitation4SpeedIndex, p.speeds[2] },
               { E::agitationIndex, p.agitationSwitch } } };
}

/** A bank's values after its bands, as a preset record holds them. */
template <typename Bank, typename Preset>
void copyGlobals (const Bank& bank, Preset& p) noexcept
{
    p.mix = bank.mix;
    p.amplitude1 = bank.amplitude1;
    p.speed1 = bank.speed1;
    p.agitationSwitch = bank.agitationSwitch;
    std::copy (std::begin (bank.amplitudes), std::end (bank.amplitudes), p.amplitudes);
    std::copy (std::begin (bank.speeds), std::end (bank.speeds), p.speeds);
    std::copy (std::begin (bank.selectors), std::end (bank.selectors), p.selectors);
}

//==============================================================================
// The preset layout as the framework sees it.

/** A preset's band at byte offset band, for the rows from the channel's gain row on. */
inline void addPresetBand (PresetLayout& layout, size_t band, int gainRow)
{
    using Row = LorimetChannel::Row;
    const auto at = [band] (size_t field)
    { return (int) (band + field); };
    const auto row = [gainRow] (Row r)
    { return gainRow + (int) r; };

    // An edge is kept by an edit of the centre or the bandwidth, which move both.
    layout.presetFields.push_back ({ at (offsetof (LorimetPresetChannel, high)), row (Row::high), false, { row (Row::center), row (Row::bandWidth) } });
    layout.presetFields.push_back ({ at (offsetof (LorimetPresetChannel, low)), row (Row::low), false, { row (Row::center), row (Row::bandWidth) } });
    layout.presetFields.push_back ({ at (offsetof (LorimetPresetChannel, reject)), row (Row::reject), true, { -1, -1 } });
    layout.presetFields.push_back ({ at (offsetof (LorimetPresetChannel, gain)), row (Row::gain), false, { -1, -1 } });
}

/** A preset's fields after its bands; the selectors switch half-way or blend. */
template <typename E, typename Preset>
void addPresetGlobals (PresetLayout& layout, int firstSelector, bool selectorsSwitch)
{
    const auto field = [&layout] (size_t offset, int parameter, bool switchLike)
    { layout.presetFields.push_back ({ (int) offset, parameter, switchLike, { -1, -1 } }); };

    field (offsetof (Preset, mix), E::mixIndex, false);
    field (offsetof (Preset, amplitude1), E::agitation1AmplIndex, false);
    field (offsetof (Preset, speed1), E::agitation1SpeedIndex, false);
    field (offsetof (Preset, agitationSwitch), E::agitationIndex, false);

    for (int g = 0; g < 3; ++g)
    {
        field (offsetof (Preset, amplitudes) + 4 * (size_t) g, E::agitation2AmplIndex + g, false);
        field (offsetof (Preset, speeds) + 4 * (size_t) g, E::agitation2SpeedIndex + g, false);
    }

    for (int s = 0; s < E::numSelectors; ++s)
        field (offsetof (Preset, selectors) + 4 * (size_t) s, firstSelector + s, selectorsSwitch);

    layout.presetSyncOffset = (int) offsetof (Preset, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (Preset, interSpeed);
    layout.factoryPresetsHoldInterSpeed = true; // the factory rows' own glide times
    layout.factoryStateWord = 0; // as stored chunks hold them
}

/** Every float of a bank's band at byte offset band, for the framework's
    range checks and byte order; the effect applies them itself. */
inline void addBankBand (PresetLayout& layout, size_t band)
{
    for (auto field : { offsetof (LorimetBankChannel, high), offsetof (LorimetBankChannel, low), offsetof (LorimetBankChannel, center), offsetof (LorimetBankChannel, bandWidth), offsetof (LorimetBankChannel, gain) })
        layout.bankFields.push_back ({ (int) (band + field), -1 });
}

/** Every float of a bank's head after its bands, and what both forms set alike. */
template <typename E, typename Bank>
void addBankGlobals (PresetLayout& layout)
{
    const auto word = [&layout] (size_t offset)
    { layout.bankFields.push_back ({ (int) offset, -1 }); };

    for (auto field : { offsetof (Bank, superSlider), offsetof (Bank, interSpeed), offsetof (Bank, mix), offsetof (Bank, amplitude1), offsetof (Bank, speed1), offsetof (Bank, agitationSwitch) })
        word (field);

    for (int g = 0; g < 3; ++g)
    {
        word (offsetof (Bank, amplitudes) + 4 * (size_t) g);
        word (offsetof (Bank, speeds) + 4 * (size_t) g);
    }

    for (int s = 0; s < E::numSelectors; ++s)
        word (offsetof (Bank, selectors) + 4 * (size_t) s);

    layout.bankSlotsOffset = (int) offsetof (Bank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (Bank, superSlider);
    layout.bankSyncOffset = (int) offsetof (Bank, syncRecords);
    layout.syncableParameters.assign (std::begin (syncableRows<E>), std::end (syncableRows<E>));
    layout.superSliderSyncParameters.assign (std::begin (superSliderSyncRows<E>), std::end (superSliderSyncRows<E>));
    layout.loadSpeedParameter = E::loadSpeedIndex;
    layout.bankLoadSpeedOffset = (int) offsetof (Bank, loadSpeed);
    layout.randomPresets = true;
}

} // namespace LorimetRows
