#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "../framework/AllocationCounter.h"
#include "FFTAnalyser.h"
#include "FFTReference.h"

namespace
{
constexpr int size = 16384;

std::vector<float> sine (int n, double bin, double amplitude = 1.0)
{
    std::vector<float> v ((size_t) n);

    for (int i = 0; i < n; ++i)
        v[(size_t) i] = (float) (amplitude * std::sin (2.0 * M_PI * bin * i / size));

    return v;
}

int peakBin (const float* power)
{
    return (int) (std::max_element (power, power + size / 2) - power);
}

// Pushes in blocks, as the audio thread does.
void pushMono (FFTAnalyser& analyser, const std::vector<float>& samples, int block = 512)
{
    for (size_t at = 0; at < samples.size(); at += (size_t) block)
        analyser.pushMono (samples.data() + at, (int) std::min ((size_t) block, samples.size() - at));
}
} // namespace

TEST (FFTAnalyserTest, ASineAtABinPeaksAtThatBinAndDCAtZero)
{
    FFTAnalyser analyser (size);
    const auto* silent = analyser.computeSpectrum();
    EXPECT_EQ (*std::max_element (silent, silent + size), 0.0f) << "before any block, all zeros";

    for (const int bin : { 1, 300, 4097, 8191 })
    {
        pushMono (analyser, sine (size, bin));
        EXPECT_EQ (peakBin (analyser.computeSpectrum()), bin);
    }

    pushMono (analyser, std::vector<float> (size, 0.5f));
    const auto* dc = analyser.computeSpectrum();
    EXPECT_EQ (peakBin (dc), 0);
    EXPECT_EQ (*std::max_element (dc + size / 2, dc + size), 0.0f) << "only the lower half is written";
}

TEST (FFTAnalyserTest, TheSpectrumIsTheWindowedPowerOfTheNewestSamples)
{
    FFTAnalyser analyser (1024);
    const auto x = FFTReference::noise (1024, 3);
    analyser.pushMono (x.data(), 1024);
    const auto* power = analyser.computeSpectrum();

    std::vector<float> windowed (1024);

    for (int j = 0; j < 1024; ++j)
        windowed[(size_t) j] = x[(size_t) j] * (float) ((1.0 - std::cos ((j + 0.5) * 2.0 * M_PI / 1024.0)) * 0.5);

    const auto X = FFTReference::packedSpectrum (windowed);

    for (int k = 1; k < 512; ++k)
        EXPECT_NEAR (power[k], X[(size_t) (2 * k)] * X[(size_t) (2 * k)] + X[(size_t) (2 * k + 1)] * X[(size_t) (2 * k + 1)], 1e-3) << k;

    EXPECT_NEAR (power[0], X[0] * X[0] + X[1] * X[1], 1e-3);
}

TEST (FFTAnalyserTest, TwoChannelsArePushedAsTheirMean)
{
    FFTAnalyser same (size), opposite (size), mono (size);
    const auto s = sine (size, 200), minus = sine (size, 200, -1.0);

    same.pushStereo (s.data(), s.data(), size);
    opposite.pushStereo (s.data(), minus.data(), size);
    mono.pushMono (s.data(), size);

    const auto* a = same.computeSpectrum();
    const auto* b = mono.computeSpectrum();
    EXPECT_TRUE (std::equal (a, a + size, b)) << "two identical channels are either channel";

    const auto* c = opposite.computeSpectrum();
    EXPECT_EQ (*std::max_element (c, c + size), 0.0f);
}

TEST (FFTAnalyserTest, AfterAPauseTheFirstSpectrumShowsTheNewestSound)
{
    // No spectrum asked for (editor closed) while much more than the ring
    // holds goes by: first noise, then the sine of the moment.
    FFTAnalyser analyser (size);
    pushMono (analyser, FFTReference::noise (200000, 1));
    pushMono (analyser, sine (size, 1234));
    EXPECT_EQ (peakBin (analyser.computeSpectrum()), 1234);
}

TEST (FFTAnalyserTest, PushingAllocatesNothing)
{
    if (! ScopedAllocationCounter::isCounting)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    FFTAnalyser analyser (size);
    const auto s = sine (70000, 10);
    ScopedAllocationCounter allocations;
    analyser.pushStereo (s.data(), s.data(), 70000);
    analyser.pushMono (s.data(), 2048);
    analyser.computeSpectrum();
    EXPECT_EQ (allocations.getCount(), 0);
}

TEST (FFTAnalyserTest, WithoutItsMemoryTheAnalyserIsEmptyInsteadOfThrowing)
{
    if (! ScopedAllocationFailure::isFailing)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    // The ring, then the frame's buffers (the first of them fails).
    for (const auto bytes : { sizeof (std::atomic<float>) * FFTAnalyser::ringLength, sizeof (float) * size })
    {
        SCOPED_TRACE (bytes);
        std::unique_ptr<FFTAnalyser> analyser;

        {
            ScopedAllocationFailure failure ((unsigned long) bytes);
            ASSERT_NO_THROW (analyser = std::make_unique<FFTAnalyser> (size));
            ASSERT_EQ (failure.getFailures(), 1);
        }

        const auto s = sine (size, 10);
        analyser->pushStereo (s.data(), s.data(), size);
        analyser->pushMono (s.data(), size);
        EXPECT_EQ (analyser->computeSpectrum(), nullptr);
    }
}

TEST (FFTAnalyserTest, PushesAndSpectrumReadsRunAtOnce)
{
    // The audio thread pushes a sine of a whole number of cycles per frame,
    // without a break and ten times faster than real time, while the
    // message thread reads spectra. Every spectrum is that of N consecutive
    // samples: through the window, all its power lies in the sine's bin and
    // the two beside it. A copy torn by the pushes (samples of two moments)
    // would spread power over every bin.
    FFTAnalyser analyser (size);
    const auto period = sine (size, 1000);
    std::atomic<bool> reading { true };
    std::atomic<int> pushes { 0 };

    std::thread audio ([&]
                       {
                           for (int at = 0; reading; at = (at + 512) % size)
                           {
                               analyser.pushStereo (period.data() + at, period.data() + at, 512);
                               pushes.fetch_add (1);
                               std::this_thread::sleep_for (std::chrono::milliseconds (1));
                           } });

    int reads = 0;
    double worstLeak = 0.0;

    while (reads < 100 || pushes.load() < 300)
    {
        const auto full = pushes.load() >= size / 512;
        const auto* power = analyser.computeSpectrum();
        ++reads;

        if (! full)
            continue; // the ring does not yet hold a frame of the sine

        double inside = 0.0, outside = 0.0;

        for (int k = 0; k < size / 2; ++k)
        {
            ASSERT_TRUE (std::isfinite (power[k])) << k;
            (std::abs (k - 1000) <= 1 ? inside : outside) += (double) power[k];
        }

        worstLeak = std::max (worstLeak, outside / inside);
    }

    reading = false;
    audio.join();
    EXPECT_LT (worstLeak, 1.0e-6) << "over " << reads << " spectra and " << pushes.load() << " pushes";
}
