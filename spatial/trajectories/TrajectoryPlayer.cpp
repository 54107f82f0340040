/*
 * Turns time steps into points in space. In edit mode, advance blends from the glide's start to
 * its target. Otherwise it holds the current curve through HeldCurve, moves the stored position,
 * applies the play mode's rule at the ends and end marks, and has pointAt turn the position into a
 * point. The tangent calls hold the curve the same way and compare the points on both sides of the
 * position. What lasts between calls lies in atomics of the store, so settings may change while
 * the player runs. A stop is a direction of 0, and advance moves the position again only after
 * start.
 */
#include "TrajectoryStore.h"

#include <algorithm>
#include <cmath>

/*  The player: a position along the current curve moved by speed ×
    direction × time step, through the easing; the glide of edit mode; the
    direction of motion. */

namespace
{
constexpr int N = TrajectoryStore::curveSize;

int curveIndex (double u) noexcept
{
    // Clamped while still a double, since converting a value outside int's range is undefined; NaN
    // fails the comparison and gives 0. So 0.5 gives 512, and 1.0 gives 1023 instead of 1024.
    const auto i = u * N;
    return i > 0.0 ? (int) std::min (i, (double) (N - 1)) : 0;
}
} // namespace

/** The current curve held for one call of the player: published as held
    before it is read, and read only when it was still the current one after
    that, so that no mix can choose it to write into meanwhile. */
class TrajectoryStore::HeldCurve
{
public:
    // There is a single playerCurve for the whole store, so only one HeldCurve may exist at a
    // time; a second would overwrite the first one's hold.
    explicit HeldCurve (const TrajectoryStore& s) noexcept : store (s)
    {
        auto index = store.liveCurve.load();

        for (;;)
        {
            store.playerCurve.store (index);
            // The second read must follow the store in one order seen by all threads, which the
            // default memory order gives. Either a mix sees the hold, or this read sees that the
            // mix has moved on and the loop holds the newer buffer.
            const auto again = store.liveCurve.load();

            if (again == index)
                break;

            index = again;
        }

        curve = &store.currentCurves[(size_t) index];
    }

    ~HeldCurve() { store.playerCurve.store (-1); }

    const Curve& get() const noexcept { return *curve; }

private:
    const TrajectoryStore& store;
    const Curve* curve;
};

TrajectoryPoint TrajectoryStore::pointAt (const Curve& curve, float u) const noexcept
{
    // In "one segment" the stops are curve indices divided by N, so easing here would place the
    // point away from its end mark.
    if (playMode.load() != oneSegment)
        u = easing.evaluate (u);

    auto x = u * (float) N;

    // Written as a negation so that NaN also becomes 0.
    if (! (x > 0.0f))
        x = 0.0f;

    if (x >= (float) N)
        return curve[N - 1];

    const auto i = (int) x;
    const auto f = x - (float) i;

    // The last point has no successor to blend with. Position i / 1024 is exactly point i, so from
    // 1023 / 1024 up to 1 the player rests on the last point.
    if (i >= N - 1)
        return curve[N - 1];

    const auto& a = curve[(size_t) i];
    const auto& b = curve[(size_t) i + 1];
    return { a.x * (1.0f - f) + b.x * f, a.y * (1.0f - f) + b.y * f, a.z * (1.0f - f) + b.z * f, 0.0f };
}

TrajectoryPoint TrajectoryStore::advance (double timeStep) noexcept
{
    if (editMode.load() != 0)
    {
        const auto elapsed = glideElapsed.load() + (float) timeStep;
        const auto duration = followingTime.load();

        // The stored 1000000 marks a finished glide: with any shorter duration, later calls come
        // here again and keep the point on the target.
        if (elapsed >= duration)
        {
            glideElapsed.store (1000000.0f);
            currentPoint.set (target.get());
        }
        else
        {
            glideElapsed.store (elapsed);
            // The share is taken from the glide's fixed start, which makes the motion linear: 1
            // elapsed of a duration of 4 gives 0.25. Durations of 1 or less go straight to the
            // target.
            const auto f = duration > 1.0f ? elapsed / duration : 1.0f;
            const auto from = glideStart.get(), to = target.get();
            currentPoint.set ({ from.x * (1.0f - f) + to.x * f, from.y * (1.0f - f) + to.y * f, from.z * (1.0f - f) + to.z * f, 0.0f });
        }

        return currentPoint.get();
    }

    const HeldCurve held (*this);
    const auto& curve = held.get();

    const auto p0 = position.load();
    const auto v = speed.load();
    auto dir = direction.load();
    const auto mode = playMode.load();

    auto p = (double) p0 + (double) (v * dir) * timeStep;

    // An infinite or NaN speed or time step leaves the position where it was, and does not enter
    // the stored state.
    if (! std::isfinite (p))
        p = p0;

    // A stopped player stays where it stopped, at 1 too, until started.
    if (dir == 0.0f)
    {
        p = p0;
    }
    else if (p >= 1.0 || p < 0.0)
    {
        const auto forwards = p >= 1.0;
        // Wraps into 0..1 for "loop": 1.25 becomes 0.25 and −0.25 becomes 0.75. The other modes
        // replace this value with the end that was passed.
        p -= std::floor (p);

        switch (mode)
        {
            case loop:
                dir = 1.0f;
                break;

            case bounce:
                // The sign of the speed stays and the direction alone turns. With speed 0.002, a
                // step past 1 ends at exactly 1 with direction −1, and the next step goes down
                // from there.
                dir = -dir;
                p = forwards ? 1.0 : 0.0;
                break;

            default:
                dir = 0.0f;
                p = forwards ? 1.0 : 0.0;
                break;
        }
    }
    else if (mode == oneSegment)
    {
        // Stop at the first end mark passed, searching in the speed's direction.
        auto i1 = curveIndex (p);
        auto i = curveIndex (p0);

        if (v >= 0.0f)
        {
            // Looks at most one point past the new index, so a step over several points cannot
            // miss a mark. From 0.5 to 0.51 the search runs from 512 to at most 523; a mark at 515
            // stops the player at 515 / 1024.
            while (curve[(size_t) i].end == 0.0f && i <= i1 && i < N - 1)
                ++i;

            if (curve[(size_t) i].end != 0.0f)
            {
                dir = 0.0f;
                p = i / (double) N;
            }
        }
        else
        {
            // The backward search reads the point before i, so neither index may fall below 1.
            i1 = std::max (i1, 1);
            i = std::max (i, 1);

            while (curve[(size_t) i - 1].end == 0.0f && i > i1)
                --i;

            // Going backwards, the mark belongs to the previous stroke's last point, so the player
            // stops one point after it, on the first point of its own stroke.
            if (curve[(size_t) i - 1].end != 0.0f)
            {
                dir = 0.0f;
                p = i / (double) N;
            }
        }
    }

    position.store ((float) p);
    direction.store (dir);
    return pointAt (curve, (float) p);
}

void TrajectoryStore::start() noexcept
{
    direction.store (1.0f);
    const auto v = speed.load();
    const auto p = position.load();

    // Without a speed there is no side to start from, so only the direction is set.
    if (v == 0.0f)
        return;

    switch (playMode.load())
    {
        case oneTrajectory:
            position.store (v > 0.0f ? 0.0f : 1.0f);
            break;

        case oneSegment:
            // One point further on, because the search in advance begins at the present index and
            // would stop at the same mark again. 512 / 1024 becomes 513 / 1024, and near the end
            // the position goes back to 0.
            if (v > 0.0f)
                position.store (p <= 0.998f ? (p * (float) N + 1.0f) / (float) N : 0.0f);
            else
                position.store (p == 0.0f ? 1.0f : (p * (float) N - 1.0f) / (float) N);
            break;

        default:
            break;
    }
}

void TrajectoryStore::wrapPosition() noexcept
{
    if (direction.load() != 0.0f)
        return;

    const auto p = position.load();

    if (p > 0.998f)
        position.store (0.0f);
    else if (p < 0.001f)
        position.store (1.0f);
}

void TrajectoryStore::setPlayMode (int mode) noexcept
{
    playMode.store (juce::jlimit (0, 3, mode));
}

void TrajectoryStore::setPosition (float p) noexcept
{
    position.store (p >= 0.0f ? std::min (p, 1.0f) : 0.0f);
}

void TrajectoryStore::setEasing (int type, int mode) noexcept
{
    easing.setType (type);
    easing.setMode (mode);
}

void TrajectoryStore::getEasing (int& type, int& mode) const noexcept
{
    type = easing.getType();
    mode = easing.getMode();
}

TrajectoryPoint TrajectoryStore::getCurrentPoint() const noexcept
{
    if (editMode.load() != 0)
        return currentPoint.get();

    // Read without a HeldCurve: the single hold is the player's, and another thread using it would
    // release the player's buffer.
    return pointAt (currentCurves[(size_t) liveCurve.load()], position.load());
}

float TrajectoryStore::findNearestPosition (float x, float y) const noexcept
{
    const auto& curve = currentCurves[(size_t) liveCurve.load()];
    const auto segments = playMode.load() == oneSegment;
    auto best = 1.0e9f;
    int nearest = 0;

    for (int i = 0; i < N; ++i)
    {
        const auto u = (float) i / (float) N;
        // Each candidate goes through the easing just as in play, while the position before easing
        // is returned; setting that position brings the player to about this point.
        const auto& p = curve[(size_t) (segments ? i : curveIndex (easing.evaluate (u)))];
        const auto dx = p.x - x, dy = p.y - y;
        const auto squared = dx * dx + dy * dy;

        if (squared < best)
        {
            best = squared;
            nearest = i;
        }
    }

    return (float) nearest / (float) N;
}

bool TrajectoryStore::isMixClosed() const noexcept
{
    const auto a = record (trajectoryA.load()).isClosed();
    const auto b = record (trajectoryB.load()).isClosed();
    const auto t = interpolation.load();
    return (a && b) || (t == 0.0f && a) || (t == 1.0f && b);
}

//==============================================================================
TrajectoryStore::Tangent TrajectoryStore::tangentOf (const Curve& C) const noexcept
{
    const auto closed = isMixClosed();
    const auto c = curveIndex (position.load());

    struct Sum
    {
        double x = 0.0, y = 0.0, z = 0.0;
        void add (const TrajectoryPoint& p) noexcept { x += p.x, y += p.y, z += p.z; }
    };

    // Forwards from c (which counts twice), up to 20 points, until an end mark.
    Sum ahead;
    ahead.add (C[(size_t) c]);
    int j = 1;

    // At most 20 entries including the first; a closed mix continues at point 0 after 1023.
    for (int i = c; j < 20;)
    {
        if (C[(size_t) i].end != 0.0f)
            break;

        ahead.add (C[(size_t) i]);
        ++j;

        if (++i == N)
        {
            if (! closed)
                break;

            i = 0;
        }
    }

    // Backwards from c, only from the third point on.
    Sum behind;
    behind.add (C[(size_t) c]);
    int k = 1;

    if (c >= 2)
    {
        for (int l = c; k < 20;)
        {
            const auto hasPredecessor = l > 0 || closed;
            const auto predecessor = l > 0 ? l - 1 : N - 1;

            // Tested before the point is added, so the first point of a stroke is left out of the
            // mean.
            if (hasPredecessor && C[(size_t) predecessor].end != 0.0f)
                break;

            behind.add (C[(size_t) l]);
            ++k;

            if (! hasPredecessor)
                break;

            l = predecessor;
        }
    }

    // Points from ahead to behind: on a path running towards +x the azimuth is π. The order of the
    // curve's points decides, not the player's direction.
    const auto vx = behind.x / k - ahead.x / j;
    const auto vy = behind.y / k - ahead.y / j;
    const auto vz = behind.z / k - ahead.z / j;
    const auto length = std::sqrt (vx * vx + vy * vy + vz * vz);

    Tangent t;
    t.azimuth = (float) std::atan2 (vy, vx);
    // A zero length would divide 0 by 0, so it gives 0. The clamp keeps rounding just past ±1 from
    // making acos return NaN.
    t.elevation = length < 0.00001 ? 0.0f : (float) (juce::MathConstants<double>::halfPi - std::acos (std::clamp (vz / length, -1.0, 1.0)));
    return t;
}

TrajectoryStore::Tangent TrajectoryStore::getTangent() const noexcept
{
    const HeldCurve held (*this);
    return tangentOf (held.get());
}

float TrajectoryStore::updateTangentAngle() noexcept
{
    const HeldCurve held (*this);
    const auto azimuth = tangentOf (held.get()).azimuth;
    tangentAzimuth.store (azimuth);
    return azimuth;
}

//==============================================================================
void TrajectoryStore::setEditMode (int on) noexcept
{
    editMode.store (on);

    // With start and target equal, a glide still running blends two equal points and nothing
    // moves.
    if (on > 0.5)
    {
        const auto t = target.get();
        currentPoint.set (t);
        glideStart.set (t);
    }
}

void TrajectoryStore::setTarget (std::atomic<float> SharedPoint::*axis, float v) noexcept
{
    // The glide starts at the point reached so far, so a new target during a glide causes no jump.
    // Setting x, y and z in a row makes one glide if no advance comes between.
    glideStart.set (currentPoint.get());
    (target.*axis).store (v);
    glideElapsed.store (0.0f);
}

void TrajectoryStore::setTargetX (float v) noexcept { setTarget (&SharedPoint::x, v); }
void TrajectoryStore::setTargetY (float v) noexcept { setTarget (&SharedPoint::y, v); }
void TrajectoryStore::setTargetZ (float v) noexcept { setTarget (&SharedPoint::z, v); }

void TrajectoryStore::setFollowingTime (float time) noexcept
{
    const auto old = followingTime.load();
    const auto elapsed = glideElapsed.load();

    // Rescales only a running glide: 5 elapsed of 10 becomes 10 when the new time is 20, still
    // half way. A finished glide keeps its large elapsed value.
    if (old > elapsed && old > 0.0f)
        glideElapsed.store (std::min (1.0f, elapsed / old) * time);

    followingTime.store (time);
}
