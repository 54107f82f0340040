// The frequency remapper's live curve between threads: every reader sees a
// whole curve, a writer in an audio callback never waits for another one,
// and the bank ends up holding the curve that is read. Its ThreadSanitizer
// twin watches the hand-over.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "TindralLiveCurve.h"

namespace
{
// A curve whose points all carry one mark, so that a reader can tell a
// whole curve from one torn between two writes.
std::array<CurvePoint, TindralCurve::maxPoints> markedCurve (uint32_t mark, int count)
{
    std::array<CurvePoint, TindralCurve::maxPoints> points {};

    for (int i = 0; i < count; ++i)
        points[(size_t) i] = { (float) (mark % 100) / 100.0f, (float) i / (float) (count - 1), mark };

    return points;
}

bool isWhole (const TindralCurve& curve)
{
    for (int i = 1; i < curve.count; ++i)
        if (curve.points[(size_t) i].flag != curve.points[0].flag)
            return false;

    return curve.count >= 2 && curve.count <= TindralCurve::maxPoints;
}
} // namespace

TEST (TindralLiveCurve, ReadersSeeWholeCurvesWhileWritersOnEveryThreadTakeTurns)
{
    TindralLiveCurve live;
    TindralPresetBank bank;
    const auto waits = AudioCallbackLock::getWaitsInAudioCallback();
    std::atomic<bool> stop { false };
    std::atomic<int> torn { 0 };

    const auto read = [&]
    {
        if (! isWhole (live.get()))
            ++torn;
    };

    // The host's audio callbacks: automation of the selected point and the
    // axis, and glide steps that write whole curves.
    std::thread audio ([&]
                       {
                           for (uint32_t n = 0; n < 20000; ++n)
                           {
                               const ScopedAudioCallback callback;
                               const auto count = 3 + (int) (n % 5);
                               const auto points = markedCurve (n, count);
                               live.setPoints (points.data(), count, -1, bank);
                               live.setSelectedInput ((float) (n % 10) / 10.0f, bank);
                               live.setAxis ((int) (n % 3));
                               read();
                           } });

    // The tick, which makes what the callbacks owe, and a display that reads.
    std::thread tick ([&]
                      {
                          while (! stop.load())
                          {
                              live.takeOwedWrites (bank);
                              read();
                          } });

    // The editor hands curves over and the host sets the output.
    for (uint32_t n = 0; n < 20000; ++n)
    {
        const auto count = 2 + (int) (n % 7);
        const auto points = markedCurve (100000 + n, count);
        live.setPoints (points.data(), count, (int) (n % 2), bank);
        live.setSelectedOutput ((float) (n % 8) / 8.0f, bank);
        live.setSpline (n % 2 == 0);
        read();
    }

    audio.join();
    stop = true;
    tick.join();

    EXPECT_EQ (torn.load(), 0);
    EXPECT_EQ (AudioCallbackLock::getWaitsInAudioCallback(), waits) << "an audio callback waited for the curve";

    // Once nothing is owed, the bank holds the curve that is read.
    live.takeOwedWrites (bank);
    const auto last = live.get();
    ASSERT_EQ (bank.pointCount, last.count);
    EXPECT_EQ (bank.selectedPoint, live.getSelected());

    for (int i = 0; i < last.count; ++i)
    {
        EXPECT_EQ (bank.points[i].input, last.points[(size_t) i].input) << "point " << i;
        EXPECT_EQ (bank.points[i].output, last.points[(size_t) i].output) << "point " << i;
    }
}
