#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

class MyEffect;
class Random15;
class TrajectoryStore;

/*  What the spatialisers' presets do alike, each effect giving the offsets
    of its own records: the random presets 14 and 15, the program's values
    kept free of agitation, and a preset field as the setter takes it.
*/
namespace SpatialiserPresets
{
/** A float field of a record, made finite and kept in 0..1. */
float fieldValue (const uint8_t* record, int offset) noexcept;

/** The rows of a preset in the order they go in: first rows, then Edit
    Mode once no glide runs (switched on, it puts the sources where the
    player stands), then the held rows (trajectories and layouts) unless
    agitation runs, then the last rows. */
struct ValueOrder
{
    std::initializer_list<int> first;
    int editMode;
    std::initializer_list<int> held, last;
};

/** Applies a preset record (row i at offsetOf (i)) through the effect's
    setter in that order. The thread that applies presets. */
void applyInOrder (MyEffect& effect, const uint8_t* record, int (*offsetOf) (int), const ValueOrder& order, TrajectoryStore& trajectories, bool glideRunning, bool agitationRunning);

/** Applies a preset record through the setter for an effect without
    trajectories (no Edit Mode): the first rows, the held rows (layouts)
    unless agitation runs, then the last rows. The thread that applies
    presets. */
void applyInOrder (MyEffect& effect, const uint8_t* record, int (*offsetOf) (int), std::initializer_list<int> first, std::initializer_list<int> held, std::initializer_list<int> last, bool agitationRunning);

/** After a glide crossed its middle: when the trajectories of the two
    records differ (floats at the offsets), the player goes over to the
    other curves from the other end, rather than sticking at an end. */
void wrapWhenCurvesChange (const uint8_t* from, const uint8_t* to, int trajAOffset, int trajBOffset, TrajectoryStore& trajectories);

/** The glide targets of random presets 14 and 15, over the float fields at
    the offsets given. 14 moves each field by at most 0.05 from where its
    walk began (the values of the first recall; a continuous walk goes on
    around them, never drifting off), kept within 0..1; 15 draws each one
    anew in 0..1. Other presets and fields are left as they are. */
class RandomPresets
{
public:
    RandomPresets (std::initializer_list<int> fieldOffsets);

    /** Before a recall of a preset (savePreset): whether a recall of 14
        continues the walk (its live state is 3, a walk running). */
    void recalling (int preset, int mode, int32_t liveState) noexcept;

    /** Draws the target of a recall of 14 or 15 in the record, which holds
        the current values. No allocation: runs with the glide records
        locked. */
    void randomise (int preset, uint8_t* record, Random15& random) noexcept;

private:
    std::vector<int> offsets;
    std::vector<float> walkStart;
    bool walkRunning = false;
};

/** Agitation's writes move the values, never the program's: an effect's
    setter asks isAgitating before it stores a value into its bank, so a
    program is saved with the values agitation moves around. The effect
    wraps MyEffect::setParameterFromAgitation in a scope. */
class AgitationWrite
{
public:
    explicit AgitationWrite (const MyEffect* effect) noexcept;
    ~AgitationWrite();

    /** Whether this thread is in agitation's write to the effect. */
    static bool isAgitating (const MyEffect* effect) noexcept;

private:
    const MyEffect* previous;
};
} // namespace SpatialiserPresets
