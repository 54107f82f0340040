#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include <juce_core/juce_core.h>

#include "effect/MyEffect.h"
#include "parameters/ParameterRows.h"
#include "presets/PresetLayout.h"

/*  What both equalisers' preset and bank records (two channels or one) have
    alike: the words after the bands (the agitation generators, the switch
    and the selectors), which lie in the same order in either record, and
    the parts of the preset layout that follow from them. Preset and Bank
    are the effect's records, Effect its class, for the row indices.
*/
namespace SefrinRecords
{
/** A value from a record, which may come from outside: finite, in 0..1. */
inline float unit (float v) noexcept
{
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

/** A row after the bands: its word in a preset and in a bank. */
struct Global
{
    size_t presetOffset, bankOffset;
    int row;
    bool selector;
};

/** The rows after the bands in the order a preset applies them: the
    amplitudes, the speeds, the agitation switch, then the selectors, which
    stand from firstSelector on. */
template <typename Effect, typename Preset, typename Bank>
std::vector<Global> globalsOf (int firstSelector, int numSelectors)
{
    std::vector<Global> g {
        { offsetof (Preset, amplitude1), offsetof (Bank, amplitude1), Effect::agitation1AmplIndex, false },
        { offsetof (Preset, amplitudes), offsetof (Bank, amplitudes), Effect::agitation2AmplIndex, false },
        { offsetof (Preset, amplitudes) + 4, offsetof (Bank, amplitudes) + 4, Effect::agitation3AmplIndex, false },
        { offsetof (Preset, amplitudes) + 8, offsetof (Bank, amplitudes) + 8, Effect::agitation4AmplIndex, false },
        { offsetof (Preset, speed1), offsetof (Bank, speed1), Effect::agitation1SpeedIndex, false },
        { offsetof (Preset, speeds), offsetof (Bank, speeds), Effect::agitation2SpeedIndex, false },
        { offsetof (Preset, speeds) + 4, offsetof (Bank, speeds) + 4, Effect::agitation3SpeedIndex, false },
        { offsetof (Preset, speeds) + 8, offsetof (Bank, speeds) + 8, Effect::agitation4SpeedIndex, false },
        { offsetof (Preset, agitationSwitch), offsetof (Bank, agitationSwitch), Effect::agitationIndex, false },
    };

    for (int s = 0; s < numSelectors; ++s)
        g.push_back ({ offsetof (Preset, selectors) + 4 * (size_t) s, offsetof (Bank, selectors) + 4 * (size_t) s, firstSelector + s, true });

    return g;
}

/** The preset fields of the rows after the bands (the selectors switch
    half-way) and their bank words. */
inline void addGlobalFields (PresetLayout& layout, const std::vector<Global>& globals)
{
    for (const auto& g : globals)
        layout.presetFields.push_back ({ (int) g.presetOffset, g.row, g.selector, { -1, -1 } });

    for (const auto& g : globals)
        layout.bankFields.push_back ({ (int) g.bankOffset, -1 });
}

/** The parts of the layout past the values: the sync tables, the glide
    time that LoadSpeed recalls (factory presets hold 1/15), the slots, the
    rows whose sync records the super-slider takes from the nearer preset
    (the agitation speeds) and the random presets 14 and 15. */
template <typename Effect, typename Preset, typename Bank>
void addRecordParts (PresetLayout& layout, const ParameterRows& rows)
{
    layout.presetSyncOffset = (int) offsetof (Preset, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (Preset, interSpeed);
    layout.factoryPresetsHoldInterSpeed = true;
    layout.bankLayoutWordOffset = (int) offsetof (Bank, layoutVersion);
    layout.bankSlotsOffset = (int) offsetof (Bank, superPresetSlots);
    layout.bankSyncOffset = (int) offsetof (Bank, syncRecords);
    layout.syncableParameters = rows.syncableRows();
    layout.superSliderSyncParameters = { Effect::agitation1SpeedIndex, Effect::agitation2SpeedIndex, Effect::agitation3SpeedIndex, Effect::agitation4SpeedIndex };
    layout.loadSpeedParameter = Effect::loadSpeedIndex;
    layout.bankLoadSpeedOffset = (int) offsetof (Bank, loadSpeed);
    layout.randomPresets = true;
}

/** Copies the words of the rows after the bands from a bank into a preset
    record, for a bank to be applied as a preset. */
inline void copyGlobalsToPreset (const std::vector<Global>& globals, const uint8_t* bank, uint8_t* preset) noexcept
{
    for (const auto& g : globals)
    {
        float v;
        std::memcpy (&v, bank + g.bankOffset, 4);
        std::memcpy (preset + g.presetOffset, &v, 4);
    }
}

/** Sets the rows after the bands from a preset record, through the setter. */
inline void applyGlobals (MyEffect& effect, const std::vector<Global>& globals, const uint8_t* preset)
{
    for (const auto& g : globals)
    {
        float v;
        std::memcpy (&v, preset + g.presetOffset, 4);
        effect.setParameterValue (g.row, unit (v));
    }
}
} // namespace SefrinRecords
