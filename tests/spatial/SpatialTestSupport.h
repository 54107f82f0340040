#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include "layouts/LayoutStore.h"
#include "trajectories/TrajectoryStore.h"

/** A folder of its own for one test, deleted with it. */
struct ScratchFolder
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trevant-spatial-" + juce::Uuid().toString());

    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File file (const char* name) const { return folder.getChildFile (name); }
};

/** A store whose data folder holds no default banks: the built-in bank. */
struct BuiltInStore
{
    ScratchFolder scratch;
    LayoutStore store { scratch.folder };
};

struct PlacedSpeaker
{
    float x, y, z, off = 0.0f, weight = 1.0f;
};

/** Expects a point (anything with x, y and z) within 1e-5 of (x, y, z). */
template <typename Point>
void expectPoint (const Point& p, float x, float y, float z, const char* what)
{
    EXPECT_NEAR (p.x, x, 1.0e-5) << what;
    EXPECT_NEAR (p.y, y, 1.0e-5) << what;
    EXPECT_NEAR (p.z, z, 1.0e-5) << what;
}

/** A layout record of the given speakers, named "1", "2", …. */
inline SpeakerLayout makeLayout (std::initializer_list<PlacedSpeaker> speakers)
{
    SpeakerLayout layout;
    std::memset (&layout, 0, sizeof (layout));

    for (const auto& p : speakers)
    {
        auto& s = layout.speakers[layout.count];
        s.x = p.x;
        s.y = p.y;
        s.z = p.z;
        s.off = p.off;
        s.weight = p.weight;
        s.setName (juce::String (layout.count + 1), 31);
        ++layout.count;
    }

    return layout;
}

/** A slot set to the record through setLayoutData, which makes every speaker sound. */
inline void putLayout (LayoutStore& store, int slot, const SpeakerLayout& layout)
{
    store.setLayoutData (slot, &layout, false);
}

/** The small layout of most cases: four speakers in the corners of a square
    about the centre, at two heights. */
inline SpeakerLayout fourSpeakers()
{
    return makeLayout ({ { 0.2f, 0.8f, 0.5f }, { 0.8f, 0.8f, 0.5f }, { 0.2f, 0.2f, 0.2f }, { 0.8f, 0.2f, 0.8f } });
}

/** Every slot's record and name, to tell whether a read changed anything. */
struct Slots
{
    std::vector<char> bytes;
    juce::StringArray names;

    explicit Slots (const LayoutStore& store)
    {
        for (int i = 0; i < LayoutStore::numSlots; ++i)
            add (store.getLayout (i), store.getLayoutName (i));
    }

    explicit Slots (const TrajectoryStore& store)
    {
        for (int i = 0; i < TrajectoryStore::numSlots; ++i)
            add (store.getTrajectoryRecord (i), store.getTrajectoryName (i));
    }

    bool operator== (const Slots& other) const { return bytes == other.bytes && names == other.names; }

private:
    template <typename Record>
    void add (const Record& record, const juce::String& name)
    {
        const auto* first = reinterpret_cast<const char*> (&record);
        bytes.insert (bytes.end(), first, first + sizeof (Record));
        names.add (name);
    }
};
