#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include <juce_audio_processors/juce_audio_processors.h>

class MyEffect;

#include "presets/PresetLayout.h"
#include "trajectories/TrajectoryRecord.h"

class HostType;
class LayoutStore;
class PublishedSources;
class SourceSet;
class StoreWork;
class TrajectoryStore;

/*  What the spatialisers' processors do alike with their rows and stores,
    each effect giving its own row indices and records: the texts of the
    rows that choose a trajectory or a layout, the rates in tempo-sync
    numbers, the player as the blocks drive it, and the layout of programs
    and presets whose values sit at fixed offsets.
*/
namespace SpatialiserRows
{
/** The rows that choose a slot of the stores. */
struct SlotRows
{
    int trajectoryA, trajectoryB, speakers, sources;
};

/** The current text of a slot row (the name of what is chosen); false for
    another row. Message thread. */
bool currentSlotText (const SlotRows& rows, int index, const TrajectoryStore& trajectories, const LayoutStore& layouts, const SourceSet& sources, juce::String& text);

/** The text of a slot row for a value: the name of slot valueToStepIndex
    (value, 32); false for another row. Message thread. */
bool slotTextFor (const SlotRows& rows, int index, float value, const TrajectoryStore& trajectories, const LayoutStore& layouts, juce::String& text);

/** The rows that set the trajectory player alike in every spatialiser. */
struct PlayerRows
{
    int interpolation, trajectoriesMode, trajectoryA, trajectoryB, easing, position, followingTime;
};

/** Position as the setter keeps it: within 0.002..0.998, so that a player
    stopped at an end is never wrapped round by it. */
constexpr float heldPosition (float v) noexcept { return v < 0.002f ? 0.002f : (v > 0.998f ? 0.998f : v); }

/** Hands a player row's value to the player: the mix of the curves, the
    play mode, trajectory A or B (not forced), the easing, the position
    (held) or the following time. True for those rows, with curvesChanged
    set for the three that rebuild the curves; false for any other row.
    Any thread; the three that rebuild the curves read the slots, and so
    run as store work (rebuildsCurves). */
bool applyPlayerRow (const PlayerRows& rows, int index, float value, TrajectoryStore& trajectories, std::atomic<bool>& curvesChanged) noexcept;

/** The mix and the two trajectory rows, whose curves are built from the slots. */
constexpr bool rebuildsCurves (const PlayerRows& rows, int index) noexcept
{
    return index == rows.interpolation || index == rows.trajectoryA || index == rows.trajectoryB;
}

/** The rows that shape a source set. */
struct SourceRows
{
    int size, aperture;
};

/** The store work of a row that shapes the source set (the set zoomed or
    distorted, then published) or rebuilds the player's curves. False for
    another row. Store work. */
bool workOnShapeOrCurves (const SourceRows& sourceRows, const PlayerRows& playerRows, int row, float value, SourceSet& sources, PublishedSources& published, TrajectoryStore& trajectories, std::atomic<bool>& curvesChanged) noexcept;

/** The sides whose channel counts a preparation found changed. */
struct NewCounts
{
    bool inputs = false, outputs = false;
    bool any() const noexcept { return inputs || outputs; }
};

/** A preparation's channel counts (bus counts, already held to the
    effect's limits): each count that changed is kept in numInputs or
    numOutputs and given, as store work, to the source set or the layout
    store; then that side's layout row is set, through the setter, to
    bestValue (count), for counts that change take the layouts that fit
    them best. Any thread but an audio callback, with no block running. */
NewCounts takeChannelCounts (MyEffect& effect, StoreWork& work, int inputs, int outputs, int32_t& numInputs, int32_t& numOutputs, SourceSet& sources, LayoutStore& layouts, int sourcesRow, int speakersRow, const std::function<float (int)>& bestValue);

/** Selects the layout a speaker row's value names. When the store refuses
    it (more speakers than outputs), the layout in play stays, and the
    value that names it is returned; else the value itself. Store work. */
float selectSpeakerLayout (LayoutStore& layouts, float value) noexcept;

/** The angle advanced by a turning speed over a block's time, kept within
    ±π, stored back unless an orientation was set meanwhile, which then
    stands. The angle the block turns to. Audio thread. */
float advanceRotation (std::atomic<float>& angle, float speedValue, double elapsedMs) noexcept;

/** The player's speed from the Speed value, or 0 while Position is agitated
    (the agitation moves the player then). Any thread. */
void applyPlayerSpeed (TrajectoryStore& trajectories, float speedValue, bool positionAgitated) noexcept;

/** Keeps a row's value in its word of a bank (at bytes from its start): one
    32-bit store, for the setter may run on two threads at once (a glide
    step and the host's automation). Any thread. */
inline void keepInBank (void* bank, int at, float value) noexcept
{
    __atomic_store (reinterpret_cast<float*> (static_cast<uint8_t*> (bank) + at), &value, __ATOMIC_RELAXED);
}

/** A layout row's default: the store's best layout for the channels, as a
    value of 32 steps. It reads the slots: under a reader's hold. */
float bestLayoutValue (const LayoutStore& layouts, int channels) noexcept;

/** A bank's layout field of a new instance, made for its channel counts:
    the best layout's value, unless the field names that slot already (its
    bytes then stay those of the bank as it was made). */
void startOnBestLayout (float& field, float best) noexcept;

/** The layout a count change chooses: the best for the channels, or for 2
    in the hosts that hand a spatialiser stereo layouts (Ableton Live,
    Reaper, Digital Performer) where the effect's form follows that rule. */
float bestLayoutValueForHost (const LayoutStore& layouts, int channels, const HostType& host, bool hostRule) noexcept;

/** For a row without a reader that reads its own value texts: the step whose
    text it is; any other text keeps the row's value. Any thread that may
    read texts (it formats them). */
float findOwnTextValue (MyEffect& effect, int index, const juce::String& text);

/** Main input and output both enabled, at most maxInputs and maxOutputs
    channels, neither an ambisonic set. */
bool supportsMainBuses (const juce::AudioProcessor::BusesLayout& buses, int maxInputs, int maxOutputs) noexcept;

/** Which rate a row is, for tempo sync. */
enum class Rate
{
    none,
    speed, // the player's speed: a period in seconds
    rotation // a turning speed: turns per second
};

/** The number the rate's text shows, and the value of such a number; false
    for Rate::none. Any thread. */
bool rateToSyncNumber (Rate rate, float value, float& number) noexcept;
bool syncNumberToRate (Rate rate, float number, float& value) noexcept;

/** The player for one block: a restart asked for (startRequest not 0, then
    0), the time since the previous block (held to 0..1000 ms, so a stalled
    host moves the player one second at most) and the player moved by it.
    Audio thread. */
struct PlayerStep
{
    TrajectoryPoint point;
    double elapsedMs;
};

PlayerStep stepPlayer (TrajectoryStore& trajectories, std::atomic<float>& startRequest, double& lastClockMs, double nowMs) noexcept;

/** A program head whose values sit at headerOffset (index): each row's
    default written there, LoadSpeed as its byte. */
void writeDefaults (uint8_t* head, int numParameters, int (*headerOffset) (int), const std::function<float (int)>& defaultOf, int loadSpeedIndex);

/** A factory preset from a bank head's values: every row that both records
    keep is copied from headerOffset (i) of the head to presetOffset (i). */
void copyHeadIntoPreset (uint8_t* record, const uint8_t* head, int numParameters, int (*presetOffset) (int), int (*headerOffset) (int)) noexcept;

/** Where a preset record keeps row index: InterSpeed, Gain and Mix in
    fields of their own, every other row of the head's sound block at the
    same place in the preset's; −1 for a row the preset does not keep.
    headerOffset is the row's offset in the program head. */
template <typename Preset, typename Header>
int presetOffsetOf (int index, int headerOffset, int interSpeedIndex, int gainIndex, int mixIndex) noexcept
{
    if (index == interSpeedIndex)
        return (int) offsetof (Preset, interSpeed);

    if (index == gainIndex)
        return (int) offsetof (Preset, gain);

    if (index == mixIndex)
        return (int) offsetof (Preset, mix);

    constexpr auto headSound = (int) offsetof (Header, sound);
    return headerOffset >= headSound ? headerOffset - (headSound - (int) offsetof (Preset, sound)) : -1;
}

/** The preset layout of records whose values sit at fixed offsets: a preset
    keeps row i at presetOffset (i), the bank's head at headerOffset (i)
    (SuperSlider and LoadSpeed are the framework's), switchLike rows are
    taken whole in a mix. */
template <typename Preset, typename Bank, typename Header>
PresetLayout makePresetLayout (int numParameters, int (*presetOffset) (int), int (*headerOffset) (int), const std::function<bool (int)>& switchLike, int superSliderIndex, int loadSpeedIndex)
{
    PresetLayout layout;

    for (int i = 0; i < numParameters; ++i)
    {
        if (const auto at = presetOffset (i); at >= 0)
            layout.presetFields.push_back ({ at, i, switchLike (i), { -1, -1 } });

        if (const auto at = headerOffset (i); at >= 0 && i != superSliderIndex && i != loadSpeedIndex)
            layout.bankFields.push_back ({ at, i });
    }

    layout.presetSyncOffset = (int) offsetof (Preset, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (Preset, interSpeed);
    layout.bankSlotsOffset = (int) offsetof (Bank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (Header, superSlider);
    layout.bankSyncOffset = (int) offsetof (Bank, syncRecords);
    layout.bankLoadSpeedOffset = (int) offsetof (Header, loadSpeed);
    layout.loadSpeedParameter = loadSpeedIndex;
    return layout;
}
} // namespace SpatialiserRows
