#pragma once

#include "dsp/PublishedSlots.h"
#include "sources/SourceSet.h"

/** A spatialiser's source set as its store work leaves it, handed to the
    audio thread, which turns and moves a copy of its own every block: the
    set has one writer, and no block sees it half changed.

    Threads. publish is the store work's (one writer at a time); takeInto
    is the audio thread's. Neither waits nor allocates. */
class PublishedSources
{
public:
    void publish (const SourceSet& set) noexcept
    {
        if (auto* slot = slots.beginWrite())
        {
            slot->set = set;
            slots.publish();
        }
    }

    void takeInto (SourceSet& blockSet) noexcept
    {
        const PublishedSlots<Copy>::Reader copy (slots);
        blockSet = copy->set;
    }

private:
    struct Copy
    {
        SourceSet set { 0 };
    };

    PublishedSlots<Copy> slots;
};
