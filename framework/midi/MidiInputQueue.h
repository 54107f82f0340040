#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include <juce_audio_basics/juce_audio_basics.h>

/** The MIDI that reaches the parameter bindings: channel messages of two or
    three bytes in a preallocated, lock-free queue between one writer and the
    audio thread, which empties it at the start of every block. The writer is
    the audio thread itself (the block's MIDI) or, between blocks, one other
    thread. A message that finds the queue full is dropped and counted: the
    queue never allocates and never waits.
*/
class MidiInputQueue
{
public:
    static constexpr int capacity = 4096;

    /** Queues a channel message; others (system messages, or fewer than two
        or more than three bytes) are ignored. False when it was dropped for
        lack of room. */
    bool push (const uint8_t* data, int size) noexcept
    {
        if (size < 2 || size > 3 || data[0] < 0x80 || data[0] >= 0xf0)
            return true;

        const auto scope = fifo.write (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
        {
            dropped.fetch_add (1, std::memory_order_relaxed);
            return false;
        }

        messages[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] =
            (uint32_t) data[0] | ((uint32_t) data[1] << 8) | ((uint32_t) (size > 2 ? data[2] : 0) << 16) | ((uint32_t) size << 24);
        return true;
    }

    bool push (const juce::MidiMessage& message) noexcept
    {
        return push (message.getRawData(), message.getRawDataSize());
    }

    /** Calls fn (const uint8_t* data, int size) for every queued message,
        oldest first, and empties the queue. Reader thread. */
    template <typename Fn>
    void drain (Fn&& fn) noexcept
    {
        const auto scope = fifo.read (fifo.getNumReady());
        scope.forEach ([&] (int index)
                       {
                           const auto packed = messages[(size_t) index];
                           const uint8_t bytes[3] = { (uint8_t) packed, (uint8_t) (packed >> 8), (uint8_t) (packed >> 16) };
                           fn (bytes, (int) (packed >> 24)); });
    }

    /** Messages dropped for lack of room since the queue was made. */
    int64_t getNumDropped() const noexcept { return dropped.load (std::memory_order_relaxed); }

private:
    juce::AbstractFifo fifo { capacity + 1 }; // it keeps one slot free
    std::array<uint32_t, capacity + 1> messages {};
    std::atomic<int64_t> dropped { 0 };
};
