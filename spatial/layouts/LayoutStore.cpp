/*
 * Keeps 32 layout slots with their names, plus currentLayout, a separate copy of one slot. The
 * constructor fills the slots through loadDefaults and then picks one for two channels.
 * setNumChannels, selectLayout and setCurrentLayout copy a slot into currentLayout, and
 * storeCurrentAs copies back; other edits change slots only and are not played until the slot is
 * selected again. Geometry edits take the slot's centroid first and leave the arithmetic to
 * PointGeometry. Names sit in their own array, so a change of order is made on both.
 */
#include "LayoutStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "values/ValueHelpers.h"

namespace
{
constexpr double pi = 3.14159265358979323846;

void setPosition (Speaker& speaker, double x, double y)
{
    speaker.x = (float) x;
    speaker.y = (float) y;
}

/** Speakers 1..n on a circle of radius 0.4 about the centre, the first at the
    front centre (0.5, 0.9), the others following clockwise seen from above. */
void placeOnCircle (SpeakerLayout& layout, int n)
{
    // With n = 4, k = 0 gives theta = −π/2 and the point (0.5, 0.9); k = 1 gives theta = 0 and
    // (0.9, 0.5), a quarter turn to the right.
    for (int k = 0; k < n; ++k)
    {
        const auto theta = (float) ((double) (float) k * 2.0 * pi / (double) (float) n - pi / 2.0);
        setPosition (layout.speakers[k], 0.5 + 0.4 * std::cos ((double) theta), 1.0 - (double) (float) (0.5 + 0.4 * std::sin ((double) theta)));
    }
}
} // namespace

LayoutStore::LayoutStore() : LayoutStore (getDefaultDataFolder()) {}

LayoutStore::LayoutStore (const juce::File& folder)
    : dataFolder (folder),
      slots (std::make_unique<std::array<SpeakerLayout, numSlots>>())
{
    // Each slot needs a count of 0 before loadDefaults, because reading a bank copies the old
    // records and asks for their counts.
    std::memset (slots->data(), 0, sizeof (*slots));

    for (int i = 0; i < numSlots; ++i)
        names.add ("empty");

    loadDefaults();
    setNumChannels (2);
}

LayoutStore::~LayoutStore() = default;

//==============================================================================
int LayoutStore::findBestLayout (int channels) const noexcept
{
    int taken = -1;

    for (int i = 0; i < numSlots; ++i)
    {
        const auto count = getSpeakerCount (i);

        if (count > channels)
            continue;

        // Strictly greater, so the first of equal counts wins. In the built-in bank, 6 channels
        // pass over the slots of 8 and take slot 3 with 5 speakers.
        if (taken < 0 || count > getSpeakerCount (taken))
            taken = i;

        if (count == channels)
            break;
    }

    return std::max (taken, 0);
}

juce::Array<bool> LayoutStore::getUsableLayouts() const
{
    juce::Array<bool> usable;

    for (int i = 0; i < numSlots; ++i)
        usable.add (getSpeakerCount (i) <= numChannels);

    return usable;
}

float LayoutStore::setNumChannels (int n)
{
    numChannels = juce::jlimit (0, maxSpeakers, n);
    currentIndex = findBestLayout (numChannels);

    // When every slot has too many speakers, currentIndex becomes 0 while currentLayout keeps what
    // it held.
    if (getSpeakerCount (currentIndex) <= numChannels)
        currentLayout = (*slots)[(size_t) currentIndex];

    return stepIndexToValue (currentIndex, numSlots);
}

bool LayoutStore::selectLayout (int slot)
{
    if (! isSlot (slot) || exceedsChannels (slot))
        return false;

    setCurrentLayout (slot);
    return true;
}

void LayoutStore::setCurrentLayout (int slot)
{
    if (! isSlot (slot))
        return;

    currentIndex = slot;
    currentLayout = (*slots)[(size_t) slot];
}

int LayoutStore::getSpeakerCount (int slot) const noexcept
{
    return isSlot (slot) ? (*slots)[(size_t) slot].getCount() : 0;
}

bool LayoutStore::exceedsChannels (int slot) const noexcept
{
    return getSpeakerCount (slot) > numChannels;
}

const SpeakerLayout& LayoutStore::getLayout (int slot) const noexcept
{
    return (*slots)[(size_t) juce::jlimit (0, numSlots - 1, slot)];
}

juce::String LayoutStore::getLayoutName (int slot) const
{
    return names[slot];
}

//==============================================================================
void LayoutStore::copyFrom (const LayoutStore& other)
{
    if (&other == this)
        return;

    *slots = *other.slots;
    names = other.names;
}

// Only the array pointers and the name lists change hands, so a reference taken from getLayout
// earlier now refers to a slot of the other store.
void LayoutStore::swapSlotsWith (LayoutStore& other) noexcept
{
    slots.swap (other.slots);
    names.swapWith (other.names);
}

void LayoutStore::copyLayout (int from, int to)
{
    if (! isSlot (from) || ! isSlot (to))
        return;

    (*slots)[(size_t) to] = (*slots)[(size_t) from];
    names.set (to, names[from]);
}

void LayoutStore::moveLayout (int from, int to)
{
    if (! isSlot (from) || ! isSlot (to) || from == to)
        return;

    auto* first = slots->data();

    // With A B C D in slots 0 to 3, moving 1 to 3 gives A C D B, and moving 3 to 1 gives A D B C;
    // names.move below shifts the names the same way.
    if (from < to)
        std::rotate (first + from, first + from + 1, first + to + 1);
    else
        std::rotate (first + to, first + from, first + from + 1);

    names.move (from, to);
}

void LayoutStore::swapLayouts (int a, int b)
{
    if (! isSlot (a) || ! isSlot (b))
        return;

    std::swap ((*slots)[(size_t) a], (*slots)[(size_t) b]);
    names.getReference (a).swapWith (names.getReference (b));
}

// currentLayout is public and may hold any count, so the slot's count is written again through
// getCount, which holds it to 0..64.
bool LayoutStore::storeCurrentAs (const juce::String& name, int slot)
{
    if (! isSlot (slot))
        return false;

    (*slots)[(size_t) slot] = currentLayout;
    (*slots)[(size_t) slot].count = currentLayout.getCount();
    names.set (slot, name);
    return true;
}

void LayoutStore::storeCurrentAsUser()
{
    currentIndex = 0;
    storeCurrentAs ("User", 0);
}

void LayoutStore::setLayoutName (int slot, const juce::String& name)
{
    if (isSlot (slot))
        names.set (slot, name);
}

void LayoutStore::setLayoutData (int slot, const void* record, bool narrow)
{
    if (! isSlot (slot) || record == nullptr)
        return;

    auto& layout = (*slots)[(size_t) slot];
    // A narrow record fills only the first 32 speakers; the other 32 keep what the slot held.
    std::memcpy (&layout, record, narrow ? SpeakerLayout::narrowBytes : sizeof (SpeakerLayout));
    layout.count = layout.getCount();

    for (int k = 0; k < layout.count; ++k)
    {
        layout.speakers[k].off = 0.0f;
        // Ends the name within its array, whatever bytes the record holds.
        layout.speakers[k].name[Speaker::nameBytes - 1] = 0;
    }
}

void LayoutStore::makeDefaultLayout (int slot, int n)
{
    if (! isSlot (slot))
        return;

    n = juce::jlimit (1, maxSpeakers, n);
    auto& layout = (*slots)[(size_t) slot];

    // Sets what the built-in layouts share; the switch then gives positions and replaces some
    // names. Speakers beyond n keep their old data.
    for (int k = 0; k < n; ++k)
    {
        auto& speaker = layout.speakers[k];
        speaker.off = 0.0f;
        speaker.weight = 1.0f;
        speaker.z = 0.5f;
        speaker.setName (juce::String (k + 1), Speaker::nameBytes - 1);
    }

    struct Placed
    {
        const char* name;
        double x, v; // y = 1 − v
    };

    // v is measured from the front, so the quadraphonic left at v = 0.1875 gets y = 0.8125. A null
    // name keeps the number given above, as in the octophonic layout.
    auto place = [&layout] (std::initializer_list<Placed> speakers)
    {
        int k = 0;

        for (const auto& p : speakers)
        {
            auto& speaker = layout.speakers[k++];
            setPosition (speaker, p.x, 1.0 - p.v);

            if (p.name != nullptr)
                speaker.setName (p.name, Speaker::nameBytes - 1);
        }
    };

    switch (n)
    {
        case 1:
            names.set (slot, "Mono");
            layout.speakers[0].setName ("Center", Speaker::nameBytes - 1);
            setPosition (layout.speakers[0], 0.5f, 0.5f);
            break;

        case 2:
            names.set (slot, "Front Stereo");
            layout.speakers[0].setName ("Left", Speaker::nameBytes - 1);
            layout.speakers[1].setName ("Right", Speaker::nameBytes - 1);
            setPosition (layout.speakers[0], 0.145f, 0.85f);
            setPosition (layout.speakers[1], 0.85f, 0.85f);
            break;

        case 4:
            names.set (slot, "Quadraphonic");
            place ({ { "Left", 0.1875, 0.1875 },
                     { "Right", 0.8125, 0.1875 },
                     { "Left Surround", 0.1875, 0.8125 },
                     { "Right Surround", 0.8125, 0.8125 } });
            break;

        case 5:
            names.set (slot, "5 Channels");
            place ({ { "Left", 0.28125, 0.1125 },
                     { "Right", 0.71875, 0.1125 },
                     { "Left Surround", 0.0875, 0.7125 },
                     { "Right Surround", 0.9125, 0.7125 },
                     { "Center", 0.5, 0.058125 } });
            break;

        case 8:
            names.set (slot, "Octophonic");
            place ({ { nullptr, 0.33125, 0.09375 },
                     { nullptr, 0.66875, 0.09375 },
                     { nullptr, 0.09375, 0.33125 },
                     { nullptr, 0.90625, 0.33125 },
                     { nullptr, 0.09375, 0.66875 },
                     { nullptr, 0.90625, 0.66875 },
                     { nullptr, 0.33125, 0.90625 },
                     { nullptr, 0.66875, 0.90625 } });
            break;

        default:
            names.set (slot, juce::String (n) + " Channels");
            placeOnCircle (layout, n);
            break;
    }

    layout.count = n;
}

void LayoutStore::setSpeakerCount (int slot, int n)
{
    if (! isSlot (slot))
        return;

    n = juce::jlimit (1, maxSpeakers, n);
    auto& layout = (*slots)[(size_t) slot];
    const auto c = layout.getCount();

    // Going from 4 to 6 rebuilds the slot as "6 Channels" and loses edited positions, while 4 to 5
    // keeps the first four speakers.
    if (std::abs (c - n) > 1)
    {
        makeDefaultLayout (slot, n);
    }
    else if (n == c + 1)
    {
        // c is at most 63 here, since n is at most 64. z, off and the name stay as the record held
        // them, so dropping a speaker and adding it again brings them back.
        auto& added = layout.speakers[c];
        added.x = 0.5f;
        added.y = 0.5f;
        added.weight = 1.0f;
        layout.count = n;
    }
    else
    {
        // Also reached when n equals the count.
        layout.count = n;
    }
}

//==============================================================================
LayoutStore::Centroid LayoutStore::computeCentroid (int slot)
{
    // For a slot outside 0..31 the index is held but the count is 0, so the result is the centre
    // of no speakers, not that of slot 0 or 31.
    centroid = PointGeometry::centreOf ((*slots)[(size_t) juce::jlimit (0, numSlots - 1, slot)].speakers, getSpeakerCount (slot));
    return centroid;
}

void LayoutStore::centreLayout (int slot)
{
    const auto c = computeCentroid (slot);
    // A centroid at x = 0.4 gives a shift of 0.1. translateLayout ignores a slot outside 0..31.
    translateLayout (slot, 0.5f - c.x, 0.5f - c.y, 0.5f - c.z);
}

// The centroid is computed before the speakers move, so getCentroid gives the old centre until
// computeCentroid runs again.
void LayoutStore::translateLayout (int slot, float dx, float dy, float dz)
{
    if (isSlot (slot))
        PointGeometry::translate ((*slots)[(size_t) slot].speakers, getSpeakerCount (slot), computeCentroid (slot), dx, dy, dz);
}

void LayoutStore::scaleLayout (int slot, float factor, int axes)
{
    if (isSlot (slot))
        PointGeometry::scale ((*slots)[(size_t) slot].speakers, getSpeakerCount (slot), computeCentroid (slot), factor, axes);
}

void LayoutStore::rotateLayout (int slot, float angleXY, float angleYZ)
{
    if (isSlot (slot))
        PointGeometry::rotate ((*slots)[(size_t) slot].speakers, getSpeakerCount (slot), computeCentroid (slot), angleXY, angleYZ);
}

//==============================================================================
void LayoutStore::buildDefaultBank()
{
    const int builtInCounts[] = { 1, 2, 4, 5, 8 };

    for (int i = 0; i < 5; ++i)
        makeDefaultLayout (i, builtInCounts[i]);

    auto& octo = (*slots)[5];
    makeDefaultLayout (5, 8);
    // Moves the octophonic speakers onto the circle; their names 1 to 8 and unit weights stay.
    placeOnCircle (octo, 8);
    names.set (5, "Centred Octo");

    auto& stereo = (*slots)[6];
    makeDefaultLayout (6, 2);
    // Clears the whole records before the wider pair is set; the count of 2 from makeDefaultLayout
    // stays.
    stereo.speakers[0] = {};
    stereo.speakers[1] = {};

    for (int k = 0; k < 2; ++k)
    {
        auto& speaker = stereo.speakers[k];
        speaker.x = k == 0 ? 0.1f : 0.9f;
        speaker.y = 0.5f;
        speaker.z = 0.5f;
        speaker.weight = 1.0f;
        speaker.setName (k == 0 ? "Left" : "Right", Speaker::nameBytes - 1);
    }

    names.set (6, "Stereo");

    // Needs slot 1 to be built already. Its copy gives the slots called "empty" two speakers, so
    // they too can be selected with two channels.
    for (int i = 7; i < numSlots; ++i)
    {
        (*slots)[(size_t) i] = (*slots)[1];
        names.set (i, "empty");
    }
}
