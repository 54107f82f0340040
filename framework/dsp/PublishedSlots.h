#pragma once

#include <array>
#include <atomic>
#include <cstddef>

/*  The latest copy of a record, handed from the thread that makes it to the
    threads that read it, without a lock and without tearing.

    A writer fills a slot that is neither the published one nor held by any
    reader and then publishes it with one atomic index; a reader holds the
    published slot for as long as it reads (an audio block, one pass of a
    worker thread) and then lets it go. Writers take turns: one at a time,
    which the owner ensures (one thread, or a lock among the writers only).
    With N slots, up to N − 2 readers may hold slots at once and a writer
    always finds a free one.

    Nothing here allocates, waits or locks: any thread may read, and the
    audio thread may write.
*/
template <typename Record, int N = 5>
class PublishedSlots
{
public:
    static_assert (N >= 3);

    /** A slot to fill, or null when every slot but the published one is held
        (more readers than N − 2). Writer's thread; finish with publish(). */
    Record* beginWrite() noexcept
    {
        const auto current = latest.load();

        for (int i = 0; i < N; ++i)
        {
            if (i != current && readers[(size_t) i].load() == 0)
            {
                writing = i;
                return &slots[(size_t) i];
            }
        }

        writing = -1;
        return nullptr;
    }

    /** Publishes the slot of the last beginWrite. Writer's thread. */
    void publish() noexcept
    {
        if (writing >= 0)
            latest.store (writing);

        writing = -1;
    }

    /** Holds the published slot while it exists: a reader's view of one whole record. */
    class Reader
    {
    public:
        explicit Reader (PublishedSlots& owner) noexcept : slots (owner)
        {
            for (;;)
            {
                const auto i = slots.latest.load();
                slots.readers[(size_t) i].fetch_add (1);

                // A writer never fills the published slot; one published since
                // may have been taken for writing before the count was seen.
                if (slots.latest.load() == i)
                {
                    index = i;
                    return;
                }

                slots.readers[(size_t) i].fetch_sub (1);
            }
        }

        ~Reader() { slots.readers[(size_t) index].fetch_sub (1); }

        const Record& operator*() const noexcept { return slots.slots[(size_t) index]; }
        const Record* operator->() const noexcept { return &slots.slots[(size_t) index]; }

        Reader (const Reader&) = delete;
        Reader& operator= (const Reader&) = delete;

    private:
        PublishedSlots& slots;
        int index = 0;
    };

    /** The published record, copied. Any thread. */
    Record copy() noexcept
    {
        const Reader reader (*this);
        return *reader;
    }

private:
    std::array<Record, N> slots {};
    std::array<std::atomic<int>, N> readers {};
    std::atomic<int> latest { 0 };
    int writing = -1;
};
