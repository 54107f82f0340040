/*
 * Turns row values into the movement of a trajectory player and of the source set that goes with
 * it. A shared row is stored by setPlayerRow; finishPlayerRow then gives its value to the player
 * or, where curves must be rebuilt, asks for store work. workOnShapeOrCurves does that work from
 * the stored value, so storing has to come before asking. In the other direction, followPlayer
 * steps the player for a block and shows where it stands as Position.
 */
#include "TrajectorySpatialiser.h"

#include <algorithm>

TrajectorySpatialiser::TrajectorySpatialiser (const BusesProperties& buses, Shape s, PlayerShape p)
    : SpatialiserEffect (buses, std::move (s)),
      playerShape (p),
      sources (p.firstSources)
{
    // Both members are built after the base, so the base gets their addresses only here and cannot
    // use them in its own constructor.
    trajectoryStore = &trajectories;
    sourceSet = &sources;
    sources.layoutStore = &layouts;
    sources.is3D = p.threeD;
    sources.setZoom (0.3f);
}

//==============================================================================
float TrajectorySpatialiser::getOwnParameterValue (int index)
{
    if (index == playerShape.start)
        return startRequest.load() > 0.5f ? 1.0f : 0.0f;

    return SpatialiserEffect::getOwnParameterValue (index);
}

float TrajectorySpatialiser::getSyncRangeTop (int index)
{
    // rateOf is called without a check and is null by default, so each PlayerShape has to supply
    // it.
    return playerShape.rateOf (index) != SpatialiserRows::Rate::none ? 0.5f : 1.0f;
}

bool TrajectorySpatialiser::isSyncedRate (int index)
{
    return playerShape.rateOf (index) == SpatialiserRows::Rate::rotation;
}

bool TrajectorySpatialiser::valueToSyncNumber (int index, float value, float& number)
{
    return SpatialiserRows::rateToSyncNumber (playerShape.rateOf (index), value, number) || MyEffect::valueToSyncNumber (index, value, number);
}

bool TrajectorySpatialiser::syncNumberToValue (int index, float number, float& value)
{
    return SpatialiserRows::syncNumberToRate (playerShape.rateOf (index), number, value) || MyEffect::syncNumberToValue (index, number, value);
}

void TrajectorySpatialiser::glideCrossedMidpoint (const uint8_t* from, const uint8_t* to)
{
    SpatialiserPresets::wrapWhenCurvesChange (from, to, shape.presetOffset (playerShape.player.trajectoryA), shape.presetOffset (playerShape.player.trajectoryB), trajectories);
}

void TrajectorySpatialiser::takeEditedStores (const StoreHandover::Stores& edited)
{
    SpatialiserEffect::takeEditedStores (edited);

    if (edited.trajectories == nullptr)
        return;

    // The records may have changed under the same slots.
    storeWork.runNow ([this]
                      {
                          // The slot numbers stay as they were, so the choice is forced: slot 5
                          // may now hold another record.
                          trajectories.selectTrajectoryA (trajectories.getTrajectoryA(), true);
                          trajectories.selectTrajectoryB (trajectories.getTrajectoryB(), true); });

    if (playerShape.trajectoryRowsAgainAfterEdit)
        for (const auto row : { playerShape.player.trajectoryA, playerShape.player.trajectoryB })
            setParameterValue (row, values[(size_t) row].load());

    trajectoryChanged = true;
    // With no extra work, this waits for the writers' turn and runs whatever the calls above had
    // to leave pending.
    storeWork.runNow();
}

//==============================================================================
bool TrajectorySpatialiser::setPlayerRow (int index, float v)
{
    const auto& p = playerShape;
    const auto& rows = p.player;
    // An unused axis is -1 in targets; the index >= 0 test below keeps a row of -1 from matching
    // it.
    const auto target = std::find (p.targets.begin(), p.targets.end(), index);

    if (index == rows.interpolation)
    {
        keepValueAndRestart (index, v);
    }
    else if (index == rows.position)
    {
        keepValueAndRestart (index, SpatialiserRows::heldPosition (v));
    }
    else if (index == rows.trajectoriesMode || index == rows.trajectoryA || index == rows.trajectoryB || index == rows.easing)
    {
        keepValue (index, v);
    }
    else if (index == p.start)
    {
        // Start goes to startRequest instead of the kept values, and getOwnParameterValue reads it
        // back from there.
        startRequest = v;
    }
    else if (index == p.sourceShape.size || index == p.sourceShape.aperture)
    {
        keepValueAndRestart (index, v);
        // The request may run the work at once on this thread, or leave it pending if a hand-over
        // or another writer is busy.
        storeWork.request (index);
    }
    else if (index == shape.slotRows.speakers || index == shape.slotRows.sources)
    {
        keepValue (index, v);
        storeWork.request (index);
    }
    else if (index == p.editMode)
    {
        setEditMode (v);
    }
    else if (index >= 0 && target != p.targets.end())
    {
        keepValueAndRestart (index, v);
        // The place in targets gives the axis: with { 7, 8, -1 }, row 8 gives 1 and moves Y.
        const auto axis = target - p.targets.begin();

        if (axis == 0)
            trajectories.setTargetX (v);
        else if (axis == 1)
            trajectories.setTargetY (v);
        else
            trajectories.setTargetZ (v);
    }
    else
    {
        return false;
    }

    return true;
}

void TrajectorySpatialiser::setEditMode (float v)
{
    keepValue (playerShape.editMode, v);

    // The sources start where the player stands, so nothing jumps.
    if (v > 0.5f)
    {
        const auto point = trajectories.getCurrentPoint();
        const float at[3] = { point.x, point.y, point.z };

        // The rows are set before the mode is switched below. With editModeSources { 10, 11, -1 }
        // and a point at (0.2, 0.7, 0.5), rows 10 and 11 take 0.2 and 0.7, and z is dropped.
        for (size_t axis = 0; axis < 3; ++axis)
            if (const auto row = playerShape.editModeSources[axis]; row >= 0)
                setParameterValue (row, at[axis]);
    }

    trajectories.setEditMode (v > 0.5f ? 1 : 0);
}

void TrajectorySpatialiser::finishPlayerRow (int index, float v)
{
    // The curves are built from the slots: store work.
    if (SpatialiserRows::rebuildsCurves (playerShape.player, index))
        storeWork.request (index);
    else
        SpatialiserRows::applyPlayerRow (playerShape.player, index, v, trajectories, trajectoryChanged);
}

void TrajectorySpatialiser::applyPlayerSpeed()
{
    SpatialiserRows::applyPlayerSpeed (trajectories, values[(size_t) playerShape.speed].load(), getFrameworkRowValue (playerShape.positionAgitation) > 0.5f);
}

bool TrajectorySpatialiser::workOnShapeOrCurves (int row)
{
    // The value is loaded when the work runs: if 0.2 and then 0.6 are set while it is held up, one
    // run applies 0.6. The row indexes values directly, so it must be a valid one.
    return SpatialiserRows::workOnShapeOrCurves (playerShape.sourceShape, playerShape.player, row, values[(size_t) row].load(), sources, publishedSources, trajectories, trajectoryChanged);
}

SpatialiserRows::PlayerStep TrajectorySpatialiser::followPlayer() noexcept
{
    const auto step = SpatialiserRows::stepPlayer (trajectories, startRequest, lastClockMs, getClockMs());

    // Position follows the player, held as the setter holds it: a state
    // that stored a player at an end reads back as it was written.
    const auto row = playerShape.player.position;
    const auto position = SpatialiserRows::heldPosition (trajectories.getPosition());

    // Both sides have been through heldPosition, so an exact comparison will do, and a player
    // resting at the stored position shows nothing new.
    if (position != values[(size_t) row].load())
        showValue (row, position);

    return step;
}
