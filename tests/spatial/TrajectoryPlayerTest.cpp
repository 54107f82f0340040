/*
 * Checks TrajectoryStore's playback: how a position moves along a 1024-point curve, what a mix of
 * trajectories A and B yields, and which point and tangent come out. A test fills record slots,
 * selects them as A or B, sets mode, speed and easing, then steps time with advance(). Its
 * argument times the speed is the share of the curve covered, so 10 at a speed of 0.002 moves by
 * 0.02. Direction reads 0 once the player has stopped. The last two tests cover playing without
 * heap allocation and reading while other threads rebuild the mix.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "../framework/AllocationCounter.h"
#include "TrajectoryTestSupport.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

/** The indices of the curve's end marks. */
std::vector<int> marks (const TrajectoryPoint* curve)
{
    // Scanned in index order, so the result is ascending; the mixing test compares whole vectors
    // and depends on that.
    std::vector<int> found;

    for (int i = 0; i < 1024; ++i)
        if (curve[i].end != 0.0f)
            found.push_back (i);

    return found;
}

/** Five points across the room, the stroke ending at point 2. */
TrajectoryRecord strokes()
{
    return makeRecord ({ xy (0.1f, 0.1f), xy (0.3f, 0.1f), xy (0.5f, 0.1f, 1.0f), xy (0.5f, 0.9f), xy (0.9f, 0.9f) }, false);
}

// A store set up to play one trajectory: interpolation 0 leaves B out of the mix, and easing 0, 0
// lets the point follow the position directly. The selection stays at the store's default, which
// the nearest-position test takes to be a circle.
struct Player
{
    std::unique_ptr<TrajectoryStore> store = makeStore();

    Player (int mode, float speed, float position = 0.0f)
    {
        store->setInterpolation (0.0f);
        store->setEasing (0, 0);
        store->setPlayMode (mode);
        store->setSpeed (speed);
        store->setPosition (position);
    }
};
} // namespace

TEST (TrajectoryPlayer, MixingKeepsTheEndMarksOfTheSideThatCounts)
{
    const auto store = makeStore();
    store->setTrajectoryRecord (10, strokes());
    store->setTrajectoryRecord (11, makeRecord ({ xy (0.2f, 0.2f), xy (0.2f, 0.9f, 1.0f), xy (0.8f, 0.9f), xy (0.8f, 0.6f) }, false));
    store->selectTrajectoryA (10, false);
    store->selectTrajectoryB (11, false);

    const auto a = marks (store->getCurveA()), b = marks (store->getCurveB());
    ASSERT_EQ (a.size(), 1u);
    ASSERT_EQ (b.size(), 1u);
    // With equal indices the case at 0.5 would expect the same index twice, which marks() cannot
    // return.
    ASSERT_NE (a[0], b[0]);

    struct Case
    {
        float t;
        std::vector<int> expected;
    };

    // At 0.5 both sides count and both marks survive, the lower index first to match marks(). At
    // 0.99 and 0.01 the marks of the weak side are dropped, although its points still weigh in.
    const Case cases[] = { { 0.5f, { std::min (a[0], b[0]), std::max (a[0], b[0]) } }, { 0.99f, b }, { 0.01f, a } };

    for (const auto& c : cases)
    {
        store->setInterpolation (c.t);
        EXPECT_EQ (marks (store->getCurrentCurve()), c.expected) << "at " << c.t;

        const auto& p = store->getCurrentCurve()[300];
        // The coordinates stay a plain weighted sum even where one side's marks are gone: at 0.99,
        // A still contributes a hundredth.
        EXPECT_FLOAT_EQ (p.x, store->getCurveA()[300].x * (1.0f - c.t) + store->getCurveB()[300].x * c.t);
    }
}

TEST (TrajectoryPlayer, LoopAndBounceWrapAtTheEnds)
{
    // 0 - 0.02 wraps to 0.98. The direction stays 1 with a negative speed: the sign of the speed
    // is kept apart from it.
    Player looping (TrajectoryStore::loop, -0.002f);
    looping.store->advance (10.0);
    EXPECT_NEAR (looping.store->getPosition(), 0.98f, 1.0e-6);
    EXPECT_EQ (looping.store->getDirection(), 1.0f);

    // 0.995 + 0.02 would be 1.015. The overshoot is cut, not reflected, so the player stands
    // exactly at 1 before it turns.
    Player bouncing (TrajectoryStore::bounce, 0.002f, 0.995f);
    bouncing.store->advance (10.0);
    EXPECT_EQ (bouncing.store->getPosition(), 1.0f);
    EXPECT_EQ (bouncing.store->getDirection(), -1.0f);
    bouncing.store->advance (10.0);
    EXPECT_NEAR (bouncing.store->getPosition(), 0.98f, 1.0e-6) << "then down from 1";

    // The step is 1.0e33, far too large for a floating-point number to keep a fraction, so just
    // the range is checked. A NaN would fail as well, since its comparisons are false.
    Player far (TrajectoryStore::loop, 1.0e30f, 0.5f);
    far.store->advance (1000.0);
    const auto p = far.store->getPosition();
    EXPECT_TRUE (p >= 0.0f && p <= 1.0f) << "a huge step still lands on the curve";
}

TEST (TrajectoryPlayer, OneTrajectoryStopsAtTheEndUntilStarted)
{
    Player once (TrajectoryStore::oneTrajectory, 0.002f, 0.99f);
    auto& store = *once.store;
    const auto last = store.getCurrentCurve()[1023];

    // 0.99 + 0.02 passes the end on the first step; the other two show that a stopped player keeps
    // returning the last point.
    for (int i = 0; i < 3; ++i)
    {
        const auto p = store.advance (10.0);
        EXPECT_EQ (store.getPosition(), 1.0f);
        EXPECT_EQ (store.getDirection(), 0.0f);
        EXPECT_EQ (p.x, last.x);
        EXPECT_EQ (p.y, last.y);
    }

    store.setPlayMode (TrajectoryStore::loop);
    store.advance (10.0);
    EXPECT_EQ (store.getDirection(), 0.0f) << "a stopped player stays stopped";

    store.setPlayMode (TrajectoryStore::oneTrajectory);
    // Restarts from the end where the motion begins: 0 for a positive speed, 1 for the negative
    // one below.
    store.start();
    EXPECT_EQ (store.getPosition(), 0.0f);
    EXPECT_EQ (store.getDirection(), 1.0f);

    store.setSpeed (-0.002f);
    store.start();
    EXPECT_EQ (store.getPosition(), 1.0f);
}

TEST (TrajectoryPlayer, OneSegmentStopsAtAnEndMarkWithoutEasing)
{
    Player segments (TrajectoryStore::oneSegment, 0.002f);
    auto& store = *segments.store;
    playAlone (store, 10, strokes(), 9, 1); // Bounce out, which "one segment" bypasses

    const auto mark = marks (store.getCurrentCurve())[0];

    // A hundred steps of 0.02 are twice the length of the curve: ample to reach a stop, and a
    // bound on the loop if none comes.
    for (int i = 0; i < 100 && store.getDirection() != 0.0f; ++i)
        store.advance (10.0);

    EXPECT_EQ (store.getDirection(), 0.0f);
    // Index i lies at position i / 1024, so the last index, 1023, falls just short of 1.
    EXPECT_FLOAT_EQ (store.getPosition(), mark / 1024.0f);

    const auto p = store.getCurrentPoint();
    EXPECT_FLOAT_EQ (p.x, 0.5f) << "uneased: at the mark itself";
    EXPECT_FLOAT_EQ (p.y, 0.1f);

    // Start steps off the mark; the player runs on to the end of the curve.
    store.start();
    EXPECT_FLOAT_EQ (store.getPosition(), (mark + 1) / 1024.0f);

    for (int i = 0; i < 100 && store.getDirection() != 0.0f; ++i)
        store.advance (10.0);

    EXPECT_EQ (store.getPosition(), 1.0f);

    // Backwards, the player stops just after the mark.
    store.setSpeed (-0.002f);
    store.start();
    // The player stood at 1, so a backward start steps one index down from there, as the forward
    // start stepped one up from the mark.
    EXPECT_FLOAT_EQ (store.getPosition(), 1023.0f / 1024.0f);

    for (int i = 0; i < 100 && store.getDirection() != 0.0f; ++i)
        store.advance (10.0);

    EXPECT_FLOAT_EQ (store.getPosition(), (mark + 1) / 1024.0f);

    // A built-in shape has no marks: the player runs to the end and stops.
    Player square (TrajectoryStore::oneSegment, 0.002f);
    square.store->selectTrajectoryA (2, false);

    // Fifty steps of 0.02 add up to 1 only within rounding; the 51st makes sure that the end is
    // passed.
    for (int i = 0; i < 51; ++i)
        square.store->advance (10.0);

    EXPECT_EQ (square.store->getPosition(), 1.0f);
    EXPECT_EQ (square.store->getDirection(), 0.0f);
}

TEST (TrajectoryPlayer, WrappingMovesOnlyAStoppedPlayer)
{
    Player once (TrajectoryStore::oneTrajectory, 0.002f, 0.999f);
    auto& store = *once.store;

    store.setPosition (0.9995f);
    store.wrapPosition();
    EXPECT_EQ (store.getPosition(), 0.9995f) << "running";

    // 0.9995 + 0.02 stops the player at 1. From then on wrapPosition() swaps the ends, 1 for 0 and
    // 0 for 1.
    store.advance (10.0);
    store.wrapPosition();
    EXPECT_EQ (store.getPosition(), 0.0f);
    store.wrapPosition();
    EXPECT_EQ (store.getPosition(), 1.0f);

    // Between the ends there is nothing to swap, so 0.5 stays.
    store.setPosition (0.5f);
    store.wrapPosition();
    EXPECT_EQ (store.getPosition(), 0.5f);
}

TEST (TrajectoryPlayer, EditModeGlidesToTheTarget)
{
    Player player (TrajectoryStore::loop, 0.002f);
    auto& store = *player.store;
    store.setTargetX (0.2f);
    store.setTargetY (0.2f);
    store.setTargetZ (0.2f);
    // The targets are set first, so the point is on them as soon as edit mode begins, with no
    // glide.
    store.setEditMode (1);

    const auto rest = store.getCurrentPoint();
    EXPECT_EQ (rest.x, 0.2f) << "at rest on the target";

    store.setFollowingTime (1000.0f);
    store.setTargetX (0.7f);

    // 10 of 1000 is a hundredth of the following time, and the way from 0.2 to 0.7 is 0.5, so x
    // grows by 0.005 per step.
    for (int step = 1; step <= 3; ++step)
        EXPECT_NEAR (store.advance (10.0).x, 0.2f + 0.5f * 0.01f * (float) step, 1.0e-6) << "a hundredth of the way per step";

    // Half way, the duration doubles: the share covered stays.
    for (int step = 0; step < 47; ++step)
        store.advance (10.0);

    EXPECT_NEAR (store.getCurrentPoint().x, 0.45f, 1.0e-5);
    store.setFollowingTime (2000.0f);
    // The half already covered counts as 1000 of the new 2000, and this step makes it 1010: 0.2 +
    // 0.5 * 0.505 = 0.4525. Keeping the elapsed 500 instead would throw the point back to about
    // 0.33.
    EXPECT_NEAR (store.advance (10.0).x, 0.2f + 0.5f * 1010.0f / 2000.0f, 1.0e-5);
    EXPECT_EQ (store.getPosition(), 0.0f) << "the player does not move in edit mode";

    store.setFollowingTime (0.5f);
    store.setTargetY (0.9f);
    const auto arrived = store.advance (10.0);
    EXPECT_EQ (arrived.y, 0.9f) << "a glide shorter than the step jumps";
    EXPECT_EQ (arrived.x, 0.7f);

    store.setEditMode (0);
    store.advance (10.0);
    EXPECT_NEAR (store.getPosition(), 0.02f, 1.0e-6) << "the player resumes";
}

TEST (TrajectoryPlayer, TheNearestPositionIsFoundBeforeEasing)
{
    Player player (TrajectoryStore::loop, 0.002f);
    EXPECT_NEAR (player.store->findNearestPosition (0.5f, 0.05f), 0.5f, 0.003f) << "the circle's bottom";
    // Start and end of the closed curve lie equally near to this point, and the lower position
    // wins.
    EXPECT_EQ (player.store->findNearestPosition (0.5f, 0.95f), 0.0f) << "the first of equals";

    // Through Quad in, the position of the half way point is √0.5.
    player.store->setEasing (1, 0);
    EXPECT_NEAR (player.store->findNearestPosition (0.5f, 0.05f), std::sqrt (0.5f), 0.003f);
}

TEST (TrajectoryPlayer, TheTangentPointsAgainstTheMotion)
{
    Player player (TrajectoryStore::loop, 0.002f);
    auto& store = *player.store;
    store.selectTrajectoryA (2, false); // "Square", clockwise from (0.5, 0.9)

    struct Case
    {
        float position, azimuth;
    };

    // Along the top towards +x, down the right side, along the bottom towards −x.
    const Case cases[] = { { 0.06f, pi }, { 0.25f, pi / 2.0f }, { 0.5f, 0.0f } };

    for (const auto& c : cases)
    {
        store.setPosition (c.position);
        const auto t = store.getTangent();
        // remainder() brings the difference to within half a turn, so an azimuth of −π passes for
        // π.
        EXPECT_NEAR (std::remainder (t.azimuth - c.azimuth, 2.0f * pi), 0.0f, 1.0e-3) << "at " << c.position;
        EXPECT_NEAR (t.elevation, 0.0f, 1.0e-4);
        EXPECT_NEAR (std::remainder (store.updateTangentAngle() - c.azimuth, 2.0f * pi), 0.0f, 1.0e-3);
        EXPECT_EQ (store.getTangentAzimuth(), store.updateTangentAngle());
    }

    // A climbing line: the vector points down and back.
    playAlone (store, 10, makeRecord ({ { 0.2f, 0.5f, 0.1f, 0.0f }, { 0.8f, 0.5f, 0.7f, 0.0f } }, false));
    store.setPosition (0.5f);
    const auto climb = store.getTangent();
    EXPECT_NEAR (climb.azimuth, pi, 1.0e-3);
    // x and z both rise by 0.6, a slope of 45 degrees, so the reversed vector dips by π/4.
    EXPECT_NEAR (climb.elevation, -pi / 4.0f, 1.0e-3);

    // A mix of one point: no direction.
    playAlone (store, 11, makeRecord ({ xy (0.5f, 0.5f), xy (0.5f, 0.5f) }, false));
    EXPECT_EQ (store.getTangent().elevation, 0.0f);
}

TEST (TrajectoryPlayer, TheMixIsClosedWhenTheSidesThatCountAre)
{
    const auto store = makeStore();
    store->selectTrajectoryA (1, false); // closed
    store->selectTrajectoryB (4, false); // "Spiral", open

    // At 0 only A counts and at 1 only B. In between both must be closed, so the open spiral
    // decides the middle case.
    const std::pair<float, bool> cases[] = { { 0.0f, true }, { 0.5f, false }, { 1.0f, false } };

    for (const auto& [t, closed] : cases)
    {
        store->setInterpolation (t);
        EXPECT_EQ (store->isMixClosed(), closed) << t;
    }

    store->selectTrajectoryA (4, false);
    store->selectTrajectoryB (2, false);
    store->setInterpolation (1.0f);
    EXPECT_TRUE (store->isMixClosed());
    store->selectTrajectoryA (3, false);
    store->setInterpolation (0.5f);
    EXPECT_TRUE (store->isMixClosed());
}

TEST (TrajectoryPlayer, ThePlayerAllocatesNothing)
{
    if (! ScopedAllocationCounter::isCounting)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    Player player (TrajectoryStore::oneSegment, 0.002f);
    player.store->setEasing (8, 3);
    player.store->setTargetX (0.3f);

    // Created after the store and its setup, whose heap use is not part of playing.
    const ScopedAllocationCounter counter;

    for (int mode = 0; mode < 4; ++mode)
    {
        player.store->setPlayMode (mode);
        player.store->start();

        for (int i = 0; i < 200; ++i)
            player.store->advance (10.0);

        player.store->getTangent();
        player.store->updateTangentAngle();
        // Takes effect in the next pass: the one with mode 2 runs in edit mode, while modes 1 and
        // 3 follow the curve.
        player.store->setEditMode (mode % 2);
    }

    EXPECT_EQ (counter.getCount(), 0);
}

TEST (TrajectoryPlayer, ABlockReadsOneWholeCurveWhileAnotherThreadMixes)
{
    // Curve A all at x = 0.1, curve B all at x = 0.9: a point read from a
    // curve half rewritten would lie in between.
    const auto store = makeStore();
    store->setTrajectoryRecord (10, makeRecord ({ xy (0.1f, 0.5f), xy (0.1f, 0.5f) }, false));
    store->setTrajectoryRecord (11, makeRecord ({ xy (0.9f, 0.5f), xy (0.9f, 0.5f) }, false));
    store->selectTrajectoryA (10, false);
    store->selectTrajectoryB (11, false);
    store->setEasing (0, 0);
    // x is the same all along either curve, so the position reached does not affect the check.
    store->setSpeed (0.0001f);
    store->setInterpolation (0.0f);

    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 }, reads { 0 };

    std::thread audio ([&]
                       {
        while (! done.load())
        {
            const auto p = store->advance (1.0);

            if (std::abs (p.x - 0.1f) > 1.0e-6f && std::abs (p.x - 0.9f) > 1.0e-6f)
                ++torn;

            ++reads;
        } });

    // Two setters at once: one flips the interpolation, the other selects
    // trajectory A again and again; neither waits for the other.
    std::thread other ([&]
                       {
        for (int i = 0; i < 2000; ++i)
            store->selectTrajectoryA (10, true); });

    // Goes on past 4000 flips until the reader has made 1000 reads, so that a thread starting late
    // still overlaps the rebuilding. The values are exactly 0 and 1, which keeps real mixes
    // between 0.1 and 0.9 out of the count.
    for (int i = 0; i < 4000 || reads.load() < 1000; ++i)
        store->setInterpolation ((float) (i % 2));

    other.join();
    // Made after the other setter has finished, so this is the last request and curve B must be
    // the one left standing.
    store->setInterpolation (1.0f);
    done = true;
    audio.join();

    EXPECT_EQ (torn.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_NEAR (store->getCurrentPoint().x, 0.9f, 1.0e-6f) << "the last request was built";
}
