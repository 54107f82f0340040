#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

/** What an effect's audio callback hands over instead of waiting for a busy
    lock: a preset recall (the host's or a MIDI binding's "Preset"), and the
    agitation restarts and selector changes of automated parameters. The
    framework takes them at the next block or agitation tick, in that order
    per kind: the latest recall, and per parameter one restart and the last
    selector asked for. Asking and taking never allocate or lock; any thread.
*/
class AudioThreadRequests
{
public:
    /** Sizes the per-parameter requests; with the parameter table, before
        any request. */
    void setNumParameters (int count)
    {
        numParameters = count;
        restarts = std::make_unique<std::atomic<uint8_t>[]> ((size_t) count);
        selectors = std::make_unique<std::atomic<int32_t>[]> ((size_t) count);

        for (int i = 0; i < count; ++i)
        {
            restarts[(size_t) i] = 0;
            selectors[(size_t) i] = -1;
        }
    }

    void requestRecall (int preset, bool mark) noexcept { recall.store (preset | (mark ? markBit : 0)); }

    /** The recall asked for since the last take; false when none. */
    bool takeRecall (int& preset, bool& mark) noexcept
    {
        // Read first: a block asks every time, and there is seldom one.
        if (recall.load (std::memory_order_relaxed) < 0)
            return false;

        const auto r = recall.exchange (-1);

        if (r < 0)
            return false;

        preset = r & ~markBit;
        mark = (r & markBit) != 0;
        return true;
    }

    void dropRecall() noexcept { recall.store (-1); }

    void requestRestartAll() noexcept
    {
        restartAll.store (true);
        anyAgitationWork.store (true);
    }

    void requestRestart (int index) noexcept
    {
        if (isValid (index))
        {
            restarts[(size_t) index].store (1);
            anyAgitationWork.store (true);
        }
    }

    /** The agitation selector of a parameter changed: its entry follows the
        selector's value at the take. */
    void requestSelector (int agitated, int selector) noexcept
    {
        if (isValid (agitated))
        {
            selectors[(size_t) agitated].store (selector);
            anyAgitationWork.store (true);
        }
    }

    /** Calls selector (agitated, selector), then restartAll () or
        restart (index), for everything asked since the last take. A call may
        ask again (its lock was busy once more). */
    template <typename Selector, typename RestartAll, typename Restart>
    void takeAgitationWork (Selector&& selector, RestartAll&& all, Restart&& restart)
    {
        if (! anyAgitationWork.load (std::memory_order_relaxed) || ! anyAgitationWork.exchange (false))
            return;

        for (int i = 0; i < numParameters; ++i)
            if (const auto s = selectors[(size_t) i].exchange (-1); s >= 0)
                selector (i, (int) s);

        if (restartAll.exchange (false))
            all();

        for (int i = 0; i < numParameters; ++i)
            if (restarts[(size_t) i].exchange (0) != 0)
                restart (i);
    }

private:
    static constexpr int32_t markBit = 1 << 8;

    bool isValid (int index) const noexcept { return index >= 0 && index < numParameters; }

    std::atomic<int32_t> recall { -1 };
    std::atomic<bool> restartAll { false }, anyAgitationWork { false };
    std::unique_ptr<std::atomic<uint8_t>[]> restarts;
    std::unique_ptr<std::atomic<int32_t>[]> selectors;
    int numParameters = 0;
};
