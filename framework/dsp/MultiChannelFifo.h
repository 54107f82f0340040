#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/** A lock-free ring buffer of float frames between one producer thread and one
    consumer thread: 1 to 65 channels plus an optional auxiliary channel that
    travels with the frames (its users store a per-frame marker in it).

    Four frames always stay free, so that equal positions always mean an empty
    buffer. The producer calls write or writeConstant; the consumer calls read,
    skip and setReadDelay. Each side stores only its own position, the producer
    once per write after its samples are in place, so neither side ever waits.

    readOverlap makes every read step back by that many frames after it has
    read (overlapping analysis frames). writeOverlap keeps the last frames of
    every write unpublished and makes the next write add its first frames into
    them (overlap-add).

    setNumChannels and reset rebuild the arrays and both positions: call them
    only while neither side runs. read and write never allocate.

    Channel pointers come as one array: one pointer per channel in use, then,
    when the buffer has an auxiliary channel, one more for it. A null pointer
    skips that channel, including the auxiliary one.
*/
class MultiChannelFifo
{
public:
    static constexpr uint32_t maxChannels = 65;
    static constexpr uint32_t minCapacity = 64;
    static constexpr uint32_t maxCapacity = 1u << 28;
    static constexpr uint32_t reservedFrames = 4;

    /** A buffer of at least 64 frames (at most maxCapacity) with one channel, all zero. */
    explicit MultiChannelFifo (uint32_t frames = 16392, bool withAux = false);

    /** Sets the number of channels, clamped to 1 … 65. A count equal to the
        present one changes nothing; any other clears every sample and puts
        both positions at 0.
    */
    void setNumChannels (uint32_t n);

    /** Sets both positions (taken modulo the capacity) and clears every sample. */
    void reset (uint32_t read = 0, uint32_t write = 0) noexcept;

    /** Frames published and not yet read. */
    uint32_t getNumReady() const noexcept;

    /** Frames a write may take now: capacity − ready − 4, never below 0. */
    uint32_t getNumFree() const noexcept;

    /** Advances the read position by up to n ready frames; returns how many. */
    uint32_t skip (uint32_t n) noexcept;

    /** Puts the read position n frames (at most the capacity) behind the
        newest frame, so that the next read starts there.
    */
    void setReadDelay (uint32_t n) noexcept;

    /** Channel 0's sample n frames (at most the capacity) behind the write position. */
    float sampleBehindWrite (uint32_t n) const noexcept;

    /** Writes up to n frames, as many as are free. The first writeOverlap
        frames of every channel are added into what the buffer holds (the
        auxiliary channel takes none of them), the rest are copied, and all
        but the last writeOverlap frames are published.

        A write that cannot take at least writeOverlap frames (n or the free
        space being smaller) is refused: nothing changes and 0 is returned.
        @returns the frames taken from the sources.
    */
    uint32_t write (const float* const* sources, uint32_t n) noexcept;

    /** As write, with every channel frame (the overlap part included) set to
        value and every auxiliary frame after the overlap part set to −1, so
        that a consumer can tell filler frames from real ones.
    */
    uint32_t writeConstant (float value, uint32_t n) noexcept;

    /** Copies frames from the read position onwards, then steps back by
        readOverlap (never by more than it has just read).

        The count read is n, reduced to the ready frames: with none ready,
        nothing is copied and the read position stays. With latest set, it
        first calls setReadDelay (n) and returns the n newest frames, all of
        the buffer's frames when n is the capacity. Never more than the
        capacity, and never more than n, are copied.
        @returns the frames copied into each destination.
    */
    uint32_t read (float* const* destinations, uint32_t n, bool latest = false) noexcept;

    uint32_t getCapacity() const noexcept { return capacity; }
    uint32_t getNumChannels() const noexcept { return numChannels; }
    bool hasAuxChannel() const noexcept { return ! aux.empty(); }
    uint32_t getReadPosition() const noexcept { return readPosition.load (std::memory_order_acquire); }
    uint32_t getWritePosition() const noexcept { return writePosition.load (std::memory_order_acquire); }

    /** Frames by which every read steps back after it has read. */
    uint32_t readOverlap = 0;

    /** Frames at the end of every write that stay unpublished and are added into by the next write. */
    uint32_t writeOverlap = 0;

private:
    // Each side stores only its own position; keep them on separate cache lines.
    alignas (64) std::atomic<uint32_t> readPosition { 0 };
    alignas (64) std::atomic<uint32_t> writePosition { 0 };
    alignas (64) uint32_t capacity;
    uint32_t numChannels = 1;
    std::array<std::vector<float>, maxChannels> channels;
    std::vector<float> aux;

    uint32_t wrap (uint32_t position) const noexcept { return position >= capacity ? position - capacity : position; }
    uint32_t behind (uint32_t position, uint32_t n) const noexcept { return wrap (position + capacity - n); }
    uint32_t readyBetween (uint32_t read, uint32_t write) const noexcept { return behind (write, read); }
    uint32_t freeFor (uint32_t ready) const noexcept { return ready + reservedFrames >= capacity ? 0 : capacity - ready - reservedFrames; }
    void clearSamples() noexcept;

    template <typename Writer>
    uint32_t writeFrames (uint32_t n, Writer&& writer) noexcept;

    /** Calls fn (position, length, offset) for the one or two contiguous pieces
        of length frames from position onwards; length is at most the capacity.
    */
    template <typename Fn>
    void forEachPiece (uint32_t position, uint32_t length, Fn&& fn) const noexcept
    {
        const auto first = length < capacity - position ? length : capacity - position;

        if (first > 0)
            fn (position, first, 0u);

        if (length > first)
            fn (0u, length - first, first);
    }
};
