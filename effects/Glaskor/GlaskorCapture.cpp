/*
 * Holds stereo frames with a guard frame and reduces sound to 1024 peaks for display. Peaks arise
 * in two ways: computePeaks scans a whole capture at once, while push gathers them sample by
 * sample; load puts a finished set into the ring that push fills. Writers store peaks first and
 * then advance one counter, from which readLatest finds the oldest slot and notices a change
 * during its copy.
 */
#include "GlaskorCapture.h"

#include <algorithm>
#include <cmath>

GlaskorCapture::GlaskorCapture (int numFrames)
    : length (numFrames)
{
    frames.assign ((size_t) (2 * (numFrames + 1)), 0.0f);
}

void GlaskorCapture::setSample (int frame, int channel, float value) noexcept
{
    frames[(size_t) (2 * frame + channel)] = value;

    // With length 8, frame 0 left is index 0 and its guard copy index 16.
    if (frame == 0)
        frames[(size_t) (2 * length + channel)] = value;
}

void GlaskorCapture::copyLeftToRight() noexcept
{
    // The size includes the guard frame, so it keeps matching frame 0.
    for (size_t i = 0; i < frames.size(); i += 2)
        frames[i + 1] = frames[i];
}

void GlaskorCapture::computePeaks (bool stereo) noexcept
{
    const auto perPeak = std::max (1, length / numPeaks);
    // The frame after the newest is the oldest; the mask wraps only because the length is a power
    // of two.
    auto frame = (writeIndex + 1) & getMask();

    for (auto& p : peaks)
    {
        auto largest = 0.0f;

        for (int i = 0; i < perPeak; ++i)
        {
            const auto x = stereo ? (getSample (frame, 0) + getSample (frame, 1)) * 0.5f : getSample (frame, 0);
            largest = std::max (largest, std::abs (x));
            frame = (frame + 1) & getMask();
        }

        p = std::min (largest, 1.0f);
    }
}

//==============================================================================
CaptureOverview::CaptureOverview()
{
    for (auto& p : ring)
        p.store (0.0f, std::memory_order_relaxed);
}

void CaptureOverview::setCaptureLength (int length) noexcept
{
    // A length of 524288 gives 512 samples per peak.
    samplesPerPeak = std::max (1, length / numPeaks);
    counted = 0;
    peak = 0.0f;
}

void CaptureOverview::clear() noexcept
{
    for (auto& p : ring)
        p.store (0.0f, std::memory_order_relaxed);

    counted = 0;
    peak = 0.0f;
    // Advancing by a full ring leaves the oldest slot where it was, but makes a running readLatest
    // copy again.
    written.fetch_add (numPeaks, std::memory_order_release);
}

void CaptureOverview::push (float sample) noexcept
{
    peak = std::max (peak, std::abs (sample));

    if (++counted < samplesPerPeak)
        return;

    const auto w = written.load (std::memory_order_relaxed);
    ring[w % numPeaks].store (std::min (peak, 1.0f), std::memory_order_relaxed);
    // The release store publishes the peak written just before it.
    written.store (w + 1, std::memory_order_release);
    counted = 0;
    peak = 0.0f;
}

void CaptureOverview::load (const std::array<float, numPeaks>& peaks) noexcept
{
    const auto w = written.load (std::memory_order_relaxed);

    for (int i = 0; i < numPeaks; ++i)
        ring[(w + (uint32_t) i) % numPeaks].store (peaks[(size_t) i], std::memory_order_relaxed);

    written.store (w + numPeaks, std::memory_order_release);
    counted = 0;
    peak = 0.0f;
}

void CaptureOverview::readLatest (float* destination) const noexcept
{
    // A peak written while the copy runs would put a newer value among the
    // oldest; the copy is taken again then (a peak comes every few ms).
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const auto w = written.load (std::memory_order_acquire);

        // Slot w modulo 1024 is the next to be overwritten, hence the oldest.
        for (int i = 0; i < numPeaks; ++i)
            destination[i] = ring[(w + (uint32_t) i) % numPeaks].load (std::memory_order_relaxed);

        if (written.load (std::memory_order_acquire) == w)
            return;
    }
}
