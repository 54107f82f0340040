/*
 * Keeps a histogram per parameter: loaded from XML or seeded from the effect at construction,
 * extended by recordValue, sampled by drawValue and written back at destruction. Every lookup is a
 * linear search for the parameter index, and an index without a record is ignored when recording.
 * A record whose count is 0 still holds one seeded bin, so drawing works before anything is
 * recorded. Nothing here locks, so calls on one object must not overlap.
 */
#include "ParameterStats.h"

#include <cmath>

#include "../effect/MyEffect.h"
#include "../xml/PlainXml.h"

ParameterStats::ParameterStats (MyEffect& e)
    : ParameterStats (e, getDefaultFile (e.getName()))
{
}

ParameterStats::ParameterStats (MyEffect& e, const juce::File& f)
    : effect (e), file (f)
{
    // Without a file this reads the effect's parameters, so they must exist by now.
    load();
}

ParameterStats::~ParameterStats()
{
    save();
}

juce::File ParameterStats::getDefaultFile (const juce::String& productTitle)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Trevant")
        .getChildFile (productTitle + ".stats");
}

int ParameterStats::binOf (float value) noexcept
{
    // Written as a negation so that NaN also lands in bin 0 and never reaches the integer cast.
    if (! (value > 0.0f))
        return 0;

    // The product stays in double because the factor would round to 10 in float. A value of 0.5
    // gives 4.999999995, hence bin 4; values above 1 are clamped to bin 9.
    return juce::jlimit (0, 9, (int) ((double) value * 9.99999999));
}

//==============================================================================
void ParameterStats::load()
{
    records.clear();

    if (file.existsAsFile())
    {
        // A file that does not parse, or is not in the plain form this
        // writes, gives no records: JUCE's parser is never handed a text
        // that it could read for ever.
        if (auto xml = file.getSize() <= (juce::int64) maxFileBytes ? PlainXml::parse (file.loadFileAsString(), maxFileBytes, maxDepth) : nullptr)
        {
            for (auto* p : xml->getChildIterator())
            {
                Record r;
                r.it = juce::jmax (0, p->getIntAttribute ("it"));
                r.i = p->getIntAttribute ("i");

                for (int k = 0; k < 10; ++k)
                {
                    // Counts from a file are never negative or infinite.
                    const auto b = (float) p->getDoubleAttribute ("b" + juce::String (k));
                    r.bins[(size_t) k] = std::isfinite (b) && b > 0.0f ? b : 0.0f;
                }

                records.push_back (r);
            }
        }

        // Seeding is for a missing file only: one that gives no records leaves the list empty.
        return;
    }

    for (int index = 0; index < effect.getParameterCount(); ++index)
    {
        if (! effect.isStatisticsParameter (index))
            continue;

        Record r;
        r.i = index;
        // Seeds one bin but leaves the count at 0, which tells recordValue to discard it.
        r.bins[(size_t) binOf (effect.getParameterValue (index))] = 1.0f;
        records.push_back (r);
    }
}

void ParameterStats::save() const
{
    juce::XmlElement root ("Stats");

    for (const auto& r : records)
    {
        auto* p = root.createNewChildElement ("p");
        p->setAttribute ("it", r.it);
        p->setAttribute ("i", r.i);

        for (int k = 0; k < 10; ++k)
            p->setAttribute ("b" + juce::String (k), (double) r.bins[(size_t) k]);
    }

    // A file that cannot be written loses the statistics silently.
    file.getParentDirectory().createDirectory();
    root.writeTo (file);
}

// With duplicate indices from a file, the first record wins.
ParameterStats::Record* ParameterStats::find (int index)
{
    for (auto& r : records)
        if (r.i == index)
            return &r;

    return nullptr;
}

const ParameterStats::Record* ParameterStats::find (int index) const
{
    for (const auto& r : records)
        if (r.i == index)
            return &r;

    return nullptr;
}

//==============================================================================
int ParameterStats::getCount (int index) const
{
    const auto* r = find (index);
    return r != nullptr ? r->it : 0;
}

void ParameterStats::recordValue (int index)
{
    auto* r = find (index);

    if (r == nullptr)
        return;

    // The count made when the records were started is not a recorded value.
    if (r->it == 0)
        r->bins.fill (0.0f);

    r->bins[(size_t) binOf (effect.getParameterValue (index))] += 1.0f;
    r->it += 1;
}

float ParameterStats::drawValue (int index)
{
    const auto* r = find (index);

    if (r == nullptr)
        return 0.0f;

    double sum = 0.0;

    for (auto b : r->bins)
        sum += b;

    int bin = 0;

    if (sum > 0.0)
    {
        const auto u = (double) random.nextFloat();
        double cumulative = 0.0;
        bin = 9;

        for (int k = 0; k < 10; ++k)
        {
            cumulative += r->bins[(size_t) k];

            // With 1 in bin 2 and 3 in bin 7, a draw of 0.2 is below 1/4 and picks bin 2, while
            // 0.6 picks bin 7. The strict comparison keeps a draw of 0 out of empty leading bins.
            if (u < cumulative / sum)
            {
                bin = k;
                break;
            }
        }
    }

    // Spreads the result evenly within the bin: bin 7 gives 0.7 plus up to 0.1.
    return (float) bin / 10.0f + random.nextFloat() * 0.1f;
}
