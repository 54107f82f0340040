#pragma once

#include <array>
#include <atomic>
#include <memory>

#include <juce_core/juce_core.h>

#include "EasingCurve.h"
#include "TrajectoryRecord.h"
#include "geometry/PointGeometry.h"

/*  The 32 named trajectories of a spatialiser and their player. For play,
    two slots, trajectory A and trajectory B, are resampled into curves of
    1024 points (polylines, or smooth cubic segments when a record of at
    most 64 points has an order), mixed point by point into the current
    curve by the interpolation, and a player runs a position from 0 to 1
    along the current curve at a signed speed, through an easing curve, in
    one of four modes: 0 "loop", 1 "bounce", 2 "one trajectory", 3 "one
    segment". In edit mode a glide towards a target replaces the player.

    Threads. The player (advance, start, getTangent, updateTangentAngle)
    runs on the audio thread, one call at a time, while any thread sets
    parameters; no call takes a lock, waits or allocates. Every setting is an
    atomic number.
    - The current curve is rebuilt beside the one in use: of three buffers
      one is current, one may be held by the player for the length of a
      call, and a mix writes a third and then hands it over with one atomic
      index. A call of the player therefore reads one whole curve, never
      half of each.
    - Curve rebuilds (selecting a trajectory, setting the interpolation)
      are made by one thread at a time: a thread that finds another
      building leaves its request, which the builder takes before it
      stops, and returns at once.
    - Curves A and B are rebuilt in place; the views that draw them, and
      getCurrentPoint and findNearestPosition outside the player, read
      without waiting, so a picture may show a rebuild half made.
    The slots, their names, the edits and the files are the message
    thread's. A rebuild on another thread that reads a record while it is
    edited may take it half edited; the selection with force that follows
    every edit builds it whole.
*/
class TrajectoryStore
{
public:
    static constexpr int numSlots = 32;
    static constexpr int curveSize = 1024;

    /** The cap of a clipboard text of all 32 trajectories, which a paste
        splits into documents of at most SpatialXml::maxDocumentBytes each. */
    static constexpr size_t maxClipboardBytes = 8 << 20;

    enum PlayMode
    {
        loop = 0,
        bounce = 1,
        oneTrajectory = 2,
        oneSegment = 3
    };

    struct Tangent
    {
        float azimuth, elevation;
    };

    using Centre = PointGeometry::Centre;

    /** The built-in shapes in their slots, A "Circle" and B "Square" built,
        the current curve all zero until the first mix; speed 0.002, "loop",
        Elastic out-in. */
    TrajectoryStore();
    ~TrajectoryStore();

    //==============================================================================
    // Player (audio thread)

    /** Moves the player (or the glide in edit mode) by a time step and
        returns the point. */
    TrajectoryPoint advance (double timeStep) noexcept;

    /** Direction +1; in "one trajectory" the position goes to the start for
        the speed's sign, in "one segment" one curve point off the mark where
        the player stopped. */
    void start() noexcept;

    /** The direction of motion at the position: azimuth and elevation of the
        vector from the mean of up to 20 points ahead to that of up to 20
        points behind. */
    Tangent getTangent() const noexcept;

    /** The azimuth of that vector in the x–y plane alone, kept as the
        store's tangent azimuth and returned. */
    float updateTangentAngle() noexcept;

    //==============================================================================
    // Player settings (any thread)

    void setSpeed (float newSpeed) noexcept { speed.store (newSpeed); }
    float getSpeed() const noexcept { return speed.load(); }

    /** Held to 0..3; direction and position stay. */
    void setPlayMode (int mode) noexcept;
    int getPlayMode() const noexcept { return playMode.load(); }

    /** The position, held to 0..1 (0 when not a number). */
    void setPosition (float p) noexcept;
    float getPosition() const noexcept { return position.load(); }

    /** +1, −1 (backwards in "bounce") or 0 (stopped). */
    float getDirection() const noexcept { return direction.load(); }

    /** Only while stopped: a position above 0.998 goes to 0, one below 0.001 to 1. */
    void wrapPosition() noexcept;

    void setEasing (int type, int mode) noexcept;
    void getEasing (int& type, int& mode) const noexcept;
    const EasingCurve& getEasingCurve() const noexcept { return easing; }

    /** Non-zero is on; above 0.5 the point and the glide's start take the target. */
    void setEditMode (int on) noexcept;
    int getEditMode() const noexcept { return editMode.load(); }

    /** Each starts a glide from the present point to the new target. */
    void setTargetX (float v) noexcept;
    void setTargetY (float v) noexcept;
    void setTargetZ (float v) noexcept;
    TrajectoryPoint getTarget() const noexcept { return target.get(); }

    /** The glide's duration; a running glide keeps the share it has covered. */
    void setFollowingTime (float time) noexcept;
    float getFollowingTime() const noexcept { return followingTime.load(); }

    /** The point at the position, without moving (the edit-mode point in edit mode). */
    TrajectoryPoint getCurrentPoint() const noexcept;

    /** The player position (before easing) whose curve point is nearest to
        (x, y) in the plane; the first on a tie. */
    float findNearestPosition (float x, float y) const noexcept;

    /** Both A and B closed, or the interpolation exactly 0 (1) and A (B) closed. */
    bool isMixClosed() const noexcept;

    float getTangentAzimuth() const noexcept { return tangentAzimuth.load(); }

    //==============================================================================
    // Curves (any thread)

    /** Unless the slot is A already and force is false: A takes the slot and
        curve A is rebuilt and mixed. A slot outside 0..31 is ignored. */
    void selectTrajectoryA (int slot, bool force) noexcept;
    void selectTrajectoryB (int slot, bool force) noexcept;
    int getTrajectoryA() const noexcept { return trajectoryA.load(); }
    int getTrajectoryB() const noexcept { return trajectoryB.load(); }

    /** Held to 0..1 (0 when not a number); mixes the current curve. */
    void setInterpolation (float t) noexcept;
    float getInterpolation() const noexcept { return interpolation.load(); }

    /** The order of the curve built last, or of setOrder. */
    float getOrder() const noexcept { return order.load(); }

    const TrajectoryPoint* getCurveA() const noexcept { return curveA.data(); }
    const TrajectoryPoint* getCurveB() const noexcept { return curveB.data(); }
    const TrajectoryPoint* getCurrentCurve() const noexcept { return currentCurves[(size_t) liveCurve.load()].data(); }

    /** The path length of n points, the jumps after end marks left out. */
    static double pathLength (const TrajectoryPoint* points, int n) noexcept;

    /** Resamples a record into 1024 points and returns its order. A record
        without points is taken as one point at the room's centre. */
    static float buildCurve (const TrajectoryRecord& record, TrajectoryPoint* out) noexcept;

    //==============================================================================
    // Slots (message thread); slots outside 0..31 are ignored

    juce::String getTrajectoryName (int slot) const { return names[slot]; }
    void setTrajectoryName (int slot, const juce::String& name);

    const TrajectoryRecord& getTrajectoryRecord (int slot) const noexcept;

    /** Copies a whole record into the slot, its count held to 0..1024. */
    void setTrajectoryRecord (int slot, const TrajectoryRecord& record) noexcept;

    /** Names the slot after the shape and fills its record: 0 "User", 1
        "Circle", 2 "Square", 3 "Star", 4 "Spiral", 5 "Central Point", any
        other "Empty". */
    void setBuiltinShape (int slot, int shape);
    void resetToBuiltinShapes();

    /** False, with nothing done, unless both slots are 0..31. */
    bool copyTrajectory (int from, int to);
    bool moveTrajectory (int from, int to);

    /** The 32 records and names; player, selection, curves and easing stay. */
    void copyFrom (const TrajectoryStore& other);

    /** Trades the 32 records and names with the other store's, without a
        copy or an allocation; players, selections and curves stay. */
    void swapSlotsWith (TrajectoryStore& other) noexcept;

    /** Slot 0 takes count points (held to 1..1024; none for 0 or fewer) and
        the closed flag, and becomes trajectory B, rebuilt and mixed. */
    void storeDrawnTrajectory (const TrajectoryPoint* points, int count, bool closed);

    //==============================================================================
    // Editing a slot's points (message thread). A changed record reaches the
    // curves when its trajectory is selected again with force.

    /** The store's order; written as the order sentinel of trajectory A's
        record when it has at most 64 points. Held to −1..1. */
    void setOrder (float newOrder) noexcept;

    /** Below 32 points: trajectory A gains a point at the room's centre. */
    void addPoint() noexcept;

    /** From 3 points on: removes point index (0 .. count − 1) of trajectory A;
        the end marks stay at their indices. −1 is no point. */
    void removePoint (int index) noexcept;

    /** Moves point index (0 .. count − 1) of trajectory A; its end value
        stays. Another index changes nothing. */
    void setPointPosition (int index, float x, float y, float z) noexcept;

    /** Closes or opens the record of trajectory A. */
    void setClosed (bool closed) noexcept;

    /** The mean of the slot's points, kept as the store's centre; the room's
        centre for a record without points. */
    Centre computeCentre (int slot) noexcept;
    Centre getCentre() const noexcept { return centre; }

    /** Moves every point, unless the centre already lies beyond the room in
        the direction of the move on some axis. */
    void translateTrajectory (int slot, float dx, float dy, float dz) noexcept;
    void centreTrajectory (int slot) noexcept;

    /** Turns about the centre, by b in the y–z plane, then by a in the x–y plane (radians). */
    void rotateTrajectory (int slot, float a, float b) noexcept;

    /** Scales about the centre of the last computeCentre: axes 0 all, 1 x,
        2 z, 3 y. An enlargement is refused while a coordinate lies outside −1..2. */
    void scaleTrajectory (int slot, float factor, int axes) noexcept;

    /** Trajectory A's record takes the 1024 points of curve A; its closed flag stays. */
    void storeCurveAInSlot() noexcept;

    //==============================================================================
    // Documents (message thread): root "Trajectory" ("name", "closed",
    // "order"), one "P" per point ("x", "y", "z" as 2v − 1, "end"). Reading
    // refuses a document above 1 MiB, with a DOCTYPE, too deeply nested,
    // with another root or without points; the slot is then unchanged.

    bool loadTrajectory (const juce::File& file, int slot);
    bool loadTrajectoryFromText (const juce::String& text, int slot);

    /** False for a slot outside 0..31 or a file not written. */
    bool saveTrajectory (const juce::File& file, int slot) const;

    /** Empty for a slot outside 0..31. */
    juce::String trajectoryToText (int slot) const;

    /** The "name" of a "Trajectory" document; empty for other text. */
    static juce::String getTrajectoryNameFromText (const juce::String& text);

private:
    using Curve = std::array<TrajectoryPoint, curveSize>;

    /** Three atomic coordinates: a point that any thread may set. */
    struct SharedPoint
    {
        std::atomic<float> x { 0.5f }, y { 0.5f }, z { 0.5f };

        TrajectoryPoint get() const noexcept { return { x.load(), y.load(), z.load(), 0.0f }; }
        void set (const TrajectoryPoint& p) noexcept;
    };

    /** The current curve held for one call of the player. */
    class HeldCurve;

    bool isSlot (int slot) const noexcept { return slot >= 0 && slot < numSlots; }
    TrajectoryRecord& record (int slot) noexcept { return (*records)[(size_t) slot]; }
    const TrajectoryRecord& record (int slot) const noexcept { return (*records)[(size_t) slot]; }

    void requestCurves (bool rebuildA, bool rebuildB) noexcept;
    void mixCurves (float t) noexcept;
    void setTarget (std::atomic<float> SharedPoint::*axis, float v) noexcept;
    TrajectoryPoint pointAt (const Curve& curve, float u) const noexcept;
    Tangent tangentOf (const Curve& curve) const noexcept;
    bool readDocument (const juce::XmlElement* root, int slot);

    juce::StringArray names;
    std::unique_ptr<std::array<TrajectoryRecord, numSlots>> records;

    std::atomic<float> position { 0.0f };
    std::atomic<float> speed { 0.002f };
    std::atomic<float> direction { 1.0f };
    std::atomic<int> playMode { loop };
    std::atomic<int> editMode { 0 };
    SharedPoint currentPoint, glideStart, target;
    std::atomic<float> followingTime { 1.0f };
    std::atomic<float> glideElapsed { 1000000.0f };
    std::atomic<float> order { 0.0f };
    std::atomic<float> tangentAzimuth { 0.0f };
    std::atomic<int> trajectoryA { 1 }, trajectoryB { 2 };
    std::atomic<float> interpolation { 0.0f };
    EasingCurve easing;
    Centre centre { 0.5f, 0.5f, 0.5f };

    Curve curveA {}, curveB {};
    std::array<Curve, 3> currentCurves {};
    std::atomic<int> liveCurve { 0 };
    mutable std::atomic<int> playerCurve { -1 };

    std::atomic<bool> building { false };
    std::atomic<bool> rebuildAPending { false }, rebuildBPending { false }, remixPending { false };

    JUCE_DECLARE_NON_COPYABLE (TrajectoryStore)
};
