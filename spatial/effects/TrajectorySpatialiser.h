#pragma once

#include <array>
#include <atomic>

#include "PublishedSources.h"
#include "SpatialiserEffect.h"
#include "sources/SourceSet.h"
#include "trajectories/TrajectoryStore.h"

/** A spatialiser whose source set follows the mix of two trajectories or a
    dragged point (the 2-D and the 3-D one): what their setters, blocks and
    tempo sync do alike with the player and the source set, each giving the
    rows as data (PlayerShape).

    Threads. The player is atomic settings and published curves; the rows
    that rebuild the curves or shape the set are store work, which
    publishes the set for the blocks (PublishedSources). A block steps the
    player, and Position follows it. */
class TrajectorySpatialiser : public SpatialiserEffect
{
public:
    /** The rows of the player and of the source set. */
    struct PlayerShape
    {
        SpatialiserRows::PlayerRows player;
        SpatialiserRows::SourceRows sourceShape;
        int start = -1, speed = -1, editMode = -1, positionAgitation = -1;

        /** The rows that move the sources' point in Edit Mode (X, Y, Z; -1
            for none), and those Edit Mode switched on sets to where the
            player stands. */
        std::array<int, 3> targets { -1, -1, -1 }, editModeSources { -1, -1, -1 };

        /** Which rows are rates, for tempo sync. */
        SpatialiserRows::Rate (*rateOf) (int row) = nullptr;

        /** The set's first count and whether it spreads in 3-D. */
        int firstSources = 2;
        bool threeD = false;

        /** Whether edited trajectories set TrajA and TrajB again, after both
            were chosen again with force. */
        bool trajectoryRowsAgainAfterEdit = false;
    };

    TrajectorySpatialiser (const BusesProperties& buses, Shape shape, PlayerShape player);

    //==============================================================================
    // MyEffect: Start's value, the rates' tempo sync, the curves of a glide.
    float getOwnParameterValue (int index) override;
    float getSyncRangeTop (int index) override;
    bool isSyncedRate (int index) override;
    bool valueToSyncNumber (int index, float value, float& number) override;
    bool syncNumberToValue (int index, float number, float& value) override;
    void glideCrossedMidpoint (const uint8_t* from, const uint8_t* to) override;

    /** As SpatialiserEffect's; edited trajectories are chosen again with
        force for A and B. Message thread. */
    void takeEditedStores (const StoreHandover::Stores& edited) override;

    /** Taken by the editor's timer with one exchange: the trajectory choice or
        mix changed since it last looked. Any thread. */
    bool takeTrajectoryChanged() noexcept { return trajectoryChanged.exchange (false); }

    /** The trajectories and the source set the setter keeps. */
    TrajectoryStore& getTrajectories() noexcept { return trajectories; }
    SourceSet& getSources() noexcept { return sources; }

protected:
    /** The setter's work for the rows both spatialisers set alike; false
        for another row. Any thread. */
    bool setPlayerRow (int index, float value);

    /** The setter's last step for every row: the curves rebuilt as store
        work, or the player given the row's value. Any thread. */
    void finishPlayerRow (int index, float value);

    /** The player's speed from Speed, or 0 while Position is agitated. */
    void applyPlayerSpeed();

    /** The store work of the rows that shape the set or rebuild the
        curves; false for another row. */
    bool workOnShapeOrCurves (int row);

    /** The player stepped for a block, and Position following it within
        the range the setter keeps it to. Audio thread. */
    SpatialiserRows::PlayerStep followPlayer() noexcept;

    void restoredStoresCommitted() override { trajectoryChanged = true; }

    const PlayerShape playerShape;

    TrajectoryStore trajectories;
    SourceSet sources;
    PublishedSources publishedSources;

    std::atomic<float> startRequest { 0.0f };
    std::atomic<bool> trajectoryChanged { false };
    double lastClockMs = 0.0; // audio thread

private:
    void setEditMode (float value);
};
