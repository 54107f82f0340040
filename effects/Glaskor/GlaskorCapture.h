#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/** One captured sound: a power-of-two number of frames, both channels
    interleaved frame by frame (left, right), followed by one guard frame that
    repeats frame 0, so that an interpolating read of the last frame never
    wraps. A capture restored from a state also brings the position of its
    newest frame, its hold flag, the voice positions and its overview.

    The audio thread owns the capture it plays; a restored one is built on
    the reading thread and handed over whole (GlaskorEngine).
*/
struct GlaskorCapture
{
    static constexpr int numVoices = 128;
    static constexpr int numPeaks = 1024;

    /** A silent capture. Throws std::bad_alloc when the memory cannot be had. */
    explicit GlaskorCapture (int numFrames);

    int getLength() const noexcept { return length; }
    int getMask() const noexcept { return length - 1; }

    float* getFrames() noexcept { return frames.data(); }
    const float* getFrames() const noexcept { return frames.data(); }

    /** Writes one channel (0 left, 1 right) of frame i and keeps the guard frame. */
    void setSample (int frame, int channel, float value) noexcept;
    float getSample (int frame, int channel) const noexcept { return frames[(size_t) (2 * frame + channel)]; }

    /** Copies the left channel into the right one (a mono capture played on
        a stereo input). */
    void copyLeftToRight() noexcept;

    /** The overview of the sound in time order, from the frame after the
        newest to the newest: the largest magnitude of each 1/1024 of it, at
        most 1; both channels' mean when stereo. */
    void computePeaks (bool stereo) noexcept;

    int length = 0;
    int writeIndex = 0;
    bool holding = false;
    bool hasPositions = false;
    std::array<double, numVoices> positions {};
    std::array<float, numPeaks> peaks {};

private:
    std::vector<float> frames;
};

/** The overview that the capture view draws: the latest 1024 peaks of the
    recorded sound, each the largest magnitude of 1/1024 of the capture length.

    The audio thread is its only writer (push, load, clear); any thread may
    read the latest peaks at any time without a lock.
*/
class CaptureOverview
{
public:
    static constexpr int numPeaks = GlaskorCapture::numPeaks;

    CaptureOverview();

    /** The samples that make one peak; not while the audio thread pushes. */
    void setCaptureLength (int length) noexcept;

    // Audio thread.
    void clear() noexcept;
    void push (float sample) noexcept;

    /** Replaces the history by a restored capture's peaks. */
    void load (const std::array<float, numPeaks>& peaks) noexcept;

    /** Any thread: the latest 1024 peaks, oldest first. */
    void readLatest (float* destination) const noexcept;

private:
    std::array<std::atomic<float>, numPeaks> ring;
    std::atomic<uint32_t> written { 0 };
    int samplesPerPeak = 512;
    int counted = 0;
    float peak = 0.0f;
};
