/*
 * Moves float frames through a ring whose positions run from 0 to capacity - 1, treating a span
 * that crosses the end as two contiguous pieces. Both kinds of write go through writeFrames, which
 * checks the room, hands each piece to a small writer object and publishes last. read copies the
 * pieces out and gives frames back by storing its own position. Each side loads the other's
 * position with acquire, matching that side's release store, so the work on the frames is finished
 * before the position that covers them is seen.
 */
#include "MultiChannelFifo.h"

#include <algorithm>
#include <cstring>

// Channel 0 alone is allocated, to match numChannels starting at 1. The lower limit on the
// capacity keeps aux non-empty when it is asked for, which is what hasAuxChannel tests.
MultiChannelFifo::MultiChannelFifo (uint32_t frames, bool withAux)
    : capacity (std::clamp (frames, minCapacity, maxCapacity))
{
    channels[0].assign (capacity, 0.0f);

    if (withAux)
        aux.assign (capacity, 0.0f);
}

void MultiChannelFifo::setNumChannels (uint32_t n)
{
    n = std::clamp (n, 1u, maxChannels);

    if (n == numChannels)
        return;

    for (uint32_t ch = 0; ch < maxChannels; ++ch)
    {
        // Swapping with a temporary frees the memory of a channel no longer used, which clear()
        // need not do.
        if (ch < n)
            channels[ch].resize (capacity);
        else
            std::vector<float>().swap (channels[ch]);
    }

    // The count must change before reset, because clearSamples goes by numChannels.
    numChannels = n;
    reset (0, 0);
}

void MultiChannelFifo::reset (uint32_t read, uint32_t write) noexcept
{
    clearSamples();
    readPosition.store (read % capacity, std::memory_order_release);
    writePosition.store (write % capacity, std::memory_order_release);
}

void MultiChannelFifo::clearSamples() noexcept
{
    for (uint32_t ch = 0; ch < numChannels; ++ch)
        std::fill (channels[ch].begin(), channels[ch].end(), 0.0f);

    std::fill (aux.begin(), aux.end(), 0.0f);
}

uint32_t MultiChannelFifo::getNumReady() const noexcept
{
    // The distance is taken round the ring: with capacity 64, read 60 and write 4 it is 4 + 64 -
    // 60 = 8. The other side may move right after the loads, so the result is a snapshot.
    return readyBetween (readPosition.load (std::memory_order_acquire),
                         writePosition.load (std::memory_order_acquire));
}

uint32_t MultiChannelFifo::getNumFree() const noexcept
{
    // With capacity 64 and 10 frames ready this gives 50. A long read delay can make more than
    // capacity - 4 frames ready; freeFor then answers 0, where the unsigned subtraction would wrap
    // round.
    return freeFor (getNumReady());
}

uint32_t MultiChannelFifo::skip (uint32_t n) noexcept
{
    const auto write = writePosition.load (std::memory_order_acquire);
    // Relaxed is enough here: the consumer itself stores this position.
    const auto read = readPosition.load (std::memory_order_relaxed);
    const auto count = std::min (n, readyBetween (read, write));

    readPosition.store (wrap (read + count), std::memory_order_release);
    return count;
}

void MultiChannelFifo::setReadDelay (uint32_t n) noexcept
{
    const auto write = writePosition.load (std::memory_order_acquire);
    // A delay of the full capacity lands on the write position itself, which counts as empty, not
    // as full.
    readPosition.store (behind (write, std::min (n, capacity)), std::memory_order_release);
}

float MultiChannelFifo::sampleBehindWrite (uint32_t n) const noexcept
{
    const auto write = writePosition.load (std::memory_order_acquire);
    return channels[0][behind (write, std::min (n, capacity))];
}

template <typename Writer>
uint32_t MultiChannelFifo::writeFrames (uint32_t n, Writer&& writer) noexcept
{
    const auto read = readPosition.load (std::memory_order_acquire);
    const auto start = writePosition.load (std::memory_order_relaxed);
    const auto count = std::min (n, freeFor (readyBetween (read, start)));
    const auto overlap = writeOverlap;

    // The overlap part must be complete, or the next write would add into
    // frames this one never reached; count <= capacity - 4 keeps it in bounds.
    if (count < overlap)
        return 0;

    forEachPiece (start, overlap, [&] (uint32_t position, uint32_t length, uint32_t offset)
                  { writer.overlapPart (position, length, offset); });

    forEachPiece (wrap (start + overlap), count - overlap, [&] (uint32_t position, uint32_t length, uint32_t offset)
                  { writer.copyPart (position, length, overlap + offset); });

    // With writeOverlap 2, a write of 6 frames at position 0 adds into 0 and 1, copies into 2 to 5
    // and publishes 4. Frames 4 and 5 stay pending, and the next write starts at 4 and adds into
    // them. Storing the position before the copies would let the consumer read unfinished frames.
    writePosition.store (wrap (start + count - overlap), std::memory_order_release);
    return count;
}

uint32_t MultiChannelFifo::write (const float* const* sources, uint32_t n) noexcept
{
    struct SourceWriter
    {
        MultiChannelFifo& fifo;
        const float* const* sources;

        void overlapPart (uint32_t position, uint32_t length, uint32_t offset) const noexcept
        {
            for (uint32_t ch = 0; ch < fifo.numChannels; ++ch)
            {
                // A null source adds nothing, so the tail pending from the previous write goes out
                // as it is.
                if (const auto* source = sources[ch])
                {
                    auto* destination = fifo.channels[ch].data() + position;

                    for (uint32_t i = 0; i < length; ++i)
                        destination[i] += source[offset + i];
                }
            }
        }

        void copyPart (uint32_t position, uint32_t length, uint32_t offset) const noexcept
        {
            // A null source leaves in its channel whatever the ring already held there, which need
            // not be silence.
            for (uint32_t ch = 0; ch < fifo.numChannels; ++ch)
                if (const auto* source = sources[ch])
                    std::memcpy (fifo.channels[ch].data() + position, source + offset, length * sizeof (float));

            // The extra pointer is looked at only when aux exists, so without it the array may end
            // after the last channel.
            if (fifo.hasAuxChannel())
                if (const auto* source = sources[fifo.numChannels])
                    std::memcpy (fifo.aux.data() + position, source + offset, length * sizeof (float));
        }
    };

    return writeFrames (n, SourceWriter { *this, sources });
}

uint32_t MultiChannelFifo::writeConstant (float value, uint32_t n) noexcept
{
    struct ConstantWriter
    {
        MultiChannelFifo& fifo;
        float value;

        void overlapPart (uint32_t position, uint32_t length, uint32_t) const noexcept
        {
            // Fills where SourceWriter adds: the tail pending from the previous write is replaced
            // by value.
            for (uint32_t ch = 0; ch < fifo.numChannels; ++ch)
                std::fill_n (fifo.channels[ch].data() + position, length, value);
        }

        void copyPart (uint32_t position, uint32_t length, uint32_t offset) const noexcept
        {
            overlapPart (position, length, offset);

            if (fifo.hasAuxChannel())
                std::fill_n (fifo.aux.data() + position, length, -1.0f);
        }
    };

    return writeFrames (n, ConstantWriter { *this, value });
}

uint32_t MultiChannelFifo::read (float* const* destinations, uint32_t n, bool latest) noexcept
{
    const auto write = writePosition.load (std::memory_order_acquire);
    auto start = readPosition.load (std::memory_order_relaxed);
    auto count = std::min (n, capacity);

    if (latest)
    {
        // The start is counted back from the newest frame whatever the old read position was, so
        // frames may be passed over or read again.
        start = behind (write, count);
        readPosition.store (start, std::memory_order_release);
    }

    // A latest read of the whole capacity finds none ready, and takes every frame.
    if (! latest)
        count = std::min (count, readyBetween (start, write));

    // Reading 8 frames with readOverlap 6 ends 2 frames after the start, so the next read begins
    // with the last 6 again. If only 4 are ready, the step back is 4 and the position does not
    // advance.
    const auto stepBack = std::min (readOverlap, count);
    const auto end = wrap (start + count - stepBack);

    forEachPiece (start, count, [&] (uint32_t position, uint32_t length, uint32_t offset)
                  {
                      for (uint32_t ch = 0; ch < numChannels; ++ch)
                          if (auto* destination = destinations[ch])
                              std::memcpy (destination + offset, channels[ch].data() + position, length * sizeof (float));

                      if (hasAuxChannel())
                          if (auto* destination = destinations[numChannels])
                              std::memcpy (destination + offset, aux.data() + position, length * sizeof (float));

                      // Frames are handed back piece by piece, but never beyond
                      // the final position: frames that the step-back will read
                      // again must not be offered to the producer meanwhile.
                      if (offset + length <= count - stepBack)
                          readPosition.store (wrap (position + length), std::memory_order_release); });

    readPosition.store (end, std::memory_order_release);
    return count;
}
