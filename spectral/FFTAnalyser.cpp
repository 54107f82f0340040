/*
 * Keeps the newest samples in a ring of atomics and turns them into a power spectrum on request.
 * Both public pushes go through one template, which stores the samples and then publishes the
 * position; computeSpectrum reads the position first and the samples after it. A null ring marks
 * the empty analyser, and both sides return early on it.
 */
#include "FFTAnalyser.h"

#include <cmath>
#include <new>

#include "dsp/BufferAllocation.h"

#include <juce_audio_basics/juce_audio_basics.h>

FFTAnalyser::FFTAnalyser (int size)
    : fftSize (juce::jlimit (32, 32768, size)),
      fftOrder ((int) std::lround (std::log2 ((double) fftSize)))
{
    jassert (fftSize == size && (1 << fftOrder) == size);

    // Without its memory the analyser stays empty (pushes are dropped and
    // there is no spectrum): an exception would go through the host's
    // plug-in factory.
    ring.reset (new (std::nothrow) std::atomic<float>[ringLength]);

    if (ring == nullptr || ! allocateOrEmpty (window, (size_t) fftSize) || ! allocateOrEmpty (work, (size_t) fftSize)
        || ! allocateOrEmpty (power, (size_t) fftSize, 0.0f))
    {
        ring.reset();
        std::vector<float>().swap (window);
        std::vector<float>().swap (work);
        return;
    }

    for (int i = 0; i < ringLength; ++i)
        ring[i].store (0.0f, std::memory_order_relaxed);

    tablesReady = FFTRoutines::prepareTables (fftOrder, FFTRoutines::realTransforms) == FFTRoutines::tablesReady;

    const auto n = (float) fftSize;
    constexpr double twoPi = 6.283185307179586;

    // The half-sample offset makes the window symmetric, with no zero at either end: for N = 32
    // the first and last weights are both about 0.0024.
    for (int j = 0; j < fftSize; ++j)
        window[(size_t) j] = (float) ((1.0 - std::cos (((double) j + 0.5) * twoPi / (double) n)) * 0.5);
}

template <typename Sample>
void FFTAnalyser::push (int n, Sample sample) noexcept
{
    if (n <= 0 || ring == nullptr)
        return;

    constexpr uint32_t mask = ringLength - 1;
    const auto start = writePosition.load (std::memory_order_relaxed);

    for (int i = 0; i < n; ++i)
        ring[(start + (uint32_t) i) & mask].store (sample (i), std::memory_order_relaxed);

    // Release pairs with the acquire in computeSpectrum: a reader that sees this position also
    // sees the samples stored before it. The counter may wrap at 2^32, a multiple of the ring
    // length, without a jump in the masked index.
    writePosition.store (start + (uint32_t) n, std::memory_order_release);
}

void FFTAnalyser::pushStereo (const float* left, const float* right, int n) noexcept
{
    push (n, [left, right] (int i)
          { return (left[i] + right[i]) * 0.5f; });
}

void FFTAnalyser::pushMono (const float* channel, int n) noexcept
{
    push (n, [channel] (int i)
          { return channel[i]; });
}

const float* FFTAnalyser::computeSpectrum() noexcept
{
    if (ring == nullptr)
        return nullptr;

    const juce::ScopedNoDenormals noDenormals;
    constexpr uint32_t mask = ringLength - 1;
    const auto end = writePosition.load (std::memory_order_acquire);
    // Before N samples were pushed this wraps below zero, and the masked index lands on entries
    // that the constructor set to 0.
    const auto start = end - (uint32_t) fftSize;

    for (int i = 0; i < fftSize; ++i)
        work[(size_t) i] = ring[(start + (uint32_t) i) & mask].load (std::memory_order_relaxed) * window[(size_t) i];

    // power was allocated as zeros, so without tables the caller gets a silent spectrum and not a
    // null pointer.
    if (! tablesReady)
        return power.data();

    FFTRoutines::realForward (work.data(), fftOrder, 1);

    for (int i = 0; i < fftSize / 2; ++i)
        power[(size_t) i] = work[(size_t) (2 * i)] * work[(size_t) (2 * i)] + work[(size_t) (2 * i + 1)] * work[(size_t) (2 * i + 1)];

    return power.data();
}
