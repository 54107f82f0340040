#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "FFTRoutines.h"

/*  The bridge between an effect's output and its spectrum view: the audio
    thread pushes every processed block, the message thread asks for the
    power spectrum of the newest N samples.

    The audio side writes into a ring of 65536 samples that always keeps the
    newest ones (nothing waits for a reader), and publishes its write
    position once per push. The message side copies the N samples behind
    that position, windows them (Hann, sampled at half-sample offsets) and
    transforms them. The two sides never touch the same samples unless the
    audio side runs 65536 − N samples ahead during one copy; the samples are
    atomics all the same, so even then a spectrum is only off, never
    undefined. One reader: computeSpectrum is for one thread (the message
    thread).
*/
class FFTAnalyser
{
public:
    static constexpr int ringLength = 65536;

    /** N, a power of two from 32 to 32768; the FFT tables of N are prepared
        here (not real-time safe). When its buffers cannot be had the
        analyser is empty: it drops pushes and has no spectrum. */
    explicit FFTAnalyser (int fftSize);

    int getFftSize() const noexcept { return fftSize; }

    //==============================================================================
    // Audio side.

    /** Queues the mean of two channels, n samples. */
    void pushStereo (const float* left, const float* right, int n) noexcept;

    /** Queues one channel unchanged. */
    void pushMono (const float* channel, int n) noexcept;

    //==============================================================================
    // Message side.

    /** The power of each bin of the newest N samples: entry 0 is
        X[0]² + X[N/2]², entry k is |X[k]|² for k = 1 … N/2 − 1, unscaled;
        entries N/2 … N − 1 stay 0. Before N samples were pushed, the missing
        ones count as silence. nullptr from an empty analyser. */
    const float* computeSpectrum() noexcept;

private:
    template <typename Sample>
    void push (int n, Sample sample) noexcept;

    FFTRoutines::TableUser tableUser;
    int fftSize;
    int fftOrder;
    bool tablesReady = false;
    std::vector<float> window, work, power;
    std::unique_ptr<std::atomic<float>[]> ring;
    std::atomic<uint32_t> writePosition { 0 };
};
