/*
 * Converts between a trajectory slot and its XML text or file. Saving builds a document from the
 * record and the slot's name; loading parses one and hands it to readDocument, which rejects
 * unsuitable input before it touches the slot. A failed load therefore leaves the record and the
 * name as they were.
 */
#include "TrajectoryStore.h"

#include "xml/SpatialXml.h"

/*  The trajectory document: root "Trajectory" with "name", "closed" and
    "order", one "P" per point with "x", "y", "z" (2v − 1) and "end". */

namespace
{
const char* const trajectoryTag = "Trajectory";

float finiteOr (double v, float fallback) noexcept
{
    const auto f = (float) v;
    return std::isfinite (f) ? f : fallback;
}

std::unique_ptr<juce::XmlElement> makeDocument (const TrajectoryRecord& r, const juce::String& name)
{
    auto root = std::make_unique<juce::XmlElement> (trajectoryTag);
    root->setAttribute ("name", name);
    root->setAttribute ("closed", r.isClosed() ? "true" : "false");
    root->setAttribute ("order", (double) r.getOrder());

    // Only the live points are written, not the closing copy or the order sentinel behind them;
    // the order travels as an attribute, and setOrder puts it back on loading.
    for (int i = 0; i < r.getCount(); ++i)
    {
        const auto& p = r.points[i];
        auto* element = root->createNewChildElement ("P");
        SpatialXml::writeCoordinate (*element, "x", p.x);
        SpatialXml::writeCoordinate (*element, "y", p.y);
        SpatialXml::writeCoordinate (*element, "z", p.z);
        element->setAttribute ("end", (double) p.end);
    }

    return root;
}
} // namespace

bool TrajectoryStore::readDocument (const juce::XmlElement* root, int slot)
{
    if (! isSlot (slot) || root == nullptr || root->getTagName() != trajectoryTag)
        return false;

    // Children count as points whatever their tag, and those beyond maxPoints are dropped by the
    // break in the loop below.
    const auto count = std::min (root->getNumChildElements(), (int) TrajectoryRecord::maxPoints);

    // A document without points would give a record of none.
    if (count == 0)
        return false;

    auto& r = record (slot);
    r.count = count;
    r.closed = root->getBoolAttribute ("closed", true) ? 1 : 0;

    int i = 0;

    for (auto* element : root->getChildIterator())
    {
        if (i == count)
            break;

        auto& p = r.points[i++];
        p.x = SpatialXml::readCoordinate (*element, "x");
        p.y = SpatialXml::readCoordinate (*element, "y");
        p.z = SpatialXml::readCoordinate (*element, "z");
        p.end = finiteOr (SpatialXml::readNumber (*element, "end", 0.0), 0.0f);
    }

    // finiteOr comes first because jlimit would let NaN through; an order of 3 is held to 1.
    const auto order = juce::jlimit (-1.0f, 1.0f, finiteOr (SpatialXml::readNumber (*root, "order", 0.0), 0.0f));
    // Set after the count and the points, since the edits expect the order sentinel behind the
    // last point.
    r.setOrder (order);
    names.set (slot, root->getStringAttribute ("name"));
    return true;
}

bool TrajectoryStore::loadTrajectory (const juce::File& file, int slot)
{
    return isSlot (slot) && readDocument (SpatialXml::parseFile (file).get(), slot);
}

bool TrajectoryStore::loadTrajectoryFromText (const juce::String& text, int slot)
{
    return isSlot (slot) && readDocument (SpatialXml::parse (text).get(), slot);
}

bool TrajectoryStore::saveTrajectory (const juce::File& file, int slot) const
{
    // The slot test must come first: it keeps a bad slot from reaching record and names.
    return isSlot (slot) && makeDocument (record (slot), names[slot])->writeTo (file);
}

juce::String TrajectoryStore::trajectoryToText (int slot) const
{
    return isSlot (slot) ? makeDocument (record (slot), names[slot])->toString() : juce::String();
}

juce::String TrajectoryStore::getTrajectoryNameFromText (const juce::String& text)
{
    const auto root = SpatialXml::parse (text);
    return root != nullptr && root->getTagName() == trajectoryTag ? root->getStringAttribute ("name") : juce::String();
}
