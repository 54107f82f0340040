/*
 * Puts a preset record's values through an effect's setter in a fixed order, draws the random
 * presets and marks agitation's writes. Records are raw bytes read at offsets the caller supplies,
 * and a value bound for the setter is made finite and clamped first. For preset 14, recalling must
 * run before randomise, since it decides whether the stored start of the walk is kept.
 */
#include "SpatialiserPresets.h"

#include <cmath>
#include <cstring>

#include <juce_core/juce_core.h>

#include "dsp/SignalHelpers.h"
#include "effect/MyEffect.h"
#include "presets/PresetMixing.h"
#include "trajectories/TrajectoryStore.h"
#include "values/ValueHelpers.h"

namespace SpatialiserPresets
{
namespace
{
    // Each thread has its own mark, null outside a scope, so writes by other threads are not taken
    // for agitation's.
    thread_local const MyEffect* agitatedEffect = nullptr;

    float floatAt (const uint8_t* record, int offset) noexcept
    {
        // Copying the bytes works at an offset that is not aligned for a float, where a cast
        // pointer would not be valid.
        float v;
        std::memcpy (&v, record + offset, sizeof (v));
        return v;
    }
} // namespace

float fieldValue (const uint8_t* record, int offset) noexcept
{
    const auto v = floatAt (record, offset);
    // NaN and infinity give 0, 1.7 gives 1 and -0.2 gives 0. The finite test is needed because a
    // NaN is not reliably caught by clamping.
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

namespace
{
    void setRows (MyEffect& effect, const uint8_t* record, int (*offsetOf) (int), std::initializer_list<int> rows)
    {
        for (auto i : rows)
            effect.setParameterValue (i, fieldValue (record, offsetOf (i)));
    }
} // namespace

void applyInOrder (MyEffect& effect, const uint8_t* record, int (*offsetOf) (int), const ValueOrder& order, TrajectoryStore& trajectories, bool glideRunning, bool agitationRunning)
{
    setRows (effect, record, offsetOf, order.first);

    if (! glideRunning)
    {
        const auto editMode = fieldValue (record, offsetOf (order.editMode));
        // The store learns the mode before the setter runs, so work started by the setter already
        // finds it. Exactly 0.5 counts as off.
        trajectories.setEditMode (editMode > 0.5f ? 1 : 0);
        effect.setParameterValue (order.editMode, editMode);
    }

    // Both flags were passed by value, so a row set above cannot change what is skipped here.
    if (! agitationRunning)
        setRows (effect, record, offsetOf, order.held);

    setRows (effect, record, offsetOf, order.last);
}

void applyInOrder (MyEffect& effect, const uint8_t* record, int (*offsetOf) (int), std::initializer_list<int> first, std::initializer_list<int> held, std::initializer_list<int> last, bool agitationRunning)
{
    setRows (effect, record, offsetOf, first);

    if (! agitationRunning)
        setRows (effect, record, offsetOf, held);

    setRows (effect, record, offsetOf, last);
}

void wrapWhenCurvesChange (const uint8_t* from, const uint8_t* to, int trajAOffset, int trajBOffset, TrajectoryStore& trajectories)
{
    // A change in either curve is enough, and the position is wrapped once even when both differ.
    if (floatAt (from, trajAOffset) != floatAt (to, trajAOffset) || floatAt (from, trajBOffset) != floatAt (to, trajBOffset))
        trajectories.wrapPosition();
}

//==============================================================================
RandomPresets::RandomPresets (std::initializer_list<int> fieldOffsets)
    : offsets (fieldOffsets), walkStart (fieldOffsets.size(), 0.0f)
{
}

// Other presets and other modes leave walkRunning as it was. For 14 in mode 0 or 3, a live state
// of 3 sets it and any other state clears it.
void RandomPresets::recalling (int preset, int mode, int32_t liveState) noexcept
{
    // A walk of preset 14 that goes on varies around the values it began
    // from; any other recall of 14 starts from the current ones.
    if (preset == 14 && (mode == 0 || mode == 3))
        walkRunning = liveState == 3;
}

void RandomPresets::randomise (int preset, uint8_t* record, Random15& random) noexcept
{
    if (preset == 14)
    {
        // During a walk the record holds the previous draw, so taking the start from it again
        // would let the steps add up. With a start of 0.4, each draw stays within 0.35 to 0.45;
        // with 0.98, a step of 0.05 is cut to 1.
        if (! walkRunning)
            for (size_t k = 0; k < offsets.size(); ++k)
                walkStart[k] = floatAt (record, offsets[k]);

        for (size_t k = 0; k < offsets.size(); ++k)
        {
            const auto v = clampValue (0.0f, 1.0f, walkStart[k] + 0.1f * randomCentred (random));
            std::memcpy (record + offsets[k], &v, sizeof (v));
        }
    }
    else if (preset == 15)
    {
        for (auto at : offsets)
        {
            const auto v = randomUnit (random);
            std::memcpy (record + at, &v, sizeof (v));
        }
    }
}

//==============================================================================
AgitationWrite::AgitationWrite (const MyEffect* effect) noexcept
    : previous (agitatedEffect)
{
    // The former mark is kept for the destructor, so when scopes nest, the end of the inner one
    // brings back the outer effect.
    agitatedEffect = effect;
}

AgitationWrite::~AgitationWrite()
{
    agitatedEffect = previous;
}

bool AgitationWrite::isAgitating (const MyEffect* effect) noexcept
{
    // The effect is compared as well, so a write to a second effect from inside the scope counts
    // as an ordinary one.
    return agitatedEffect == effect;
}
} // namespace SpatialiserPresets
