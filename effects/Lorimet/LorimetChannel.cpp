/*
 * Keeps the band of one channel consistent and hands it to the filter path. A setter writes the
 * live value and its copy in the given bank record, then derives what depends on it: centre and
 * bandwidth from the edges, or the edges from centre and bandwidth. Changes to the band end in
 * updateIndexTargets, which turns both edges into table indices for the path.
 */
#include "LorimetChannel.h"

#include <algorithm>

#include "LorimetParams.h"
#include "values/ValueHelpers.h"
#include "values/ValueTexts.h"

namespace
{
float clamp01 (float v) noexcept
{
    return std::clamp (v, 0.0f, 1.0f);
}
} // namespace

LorimetChannel::LorimetChannel (LorimetFilterPath& filterPath, int channelIndex) noexcept
    : path (filterPath),
      channel (channelIndex)
{
}

float LorimetChannel::get (Row row) const noexcept
{
    switch (row)
    {
        case Row::gain:
            return gain;
        case Row::high:
            return high;
        case Row::low:
            return low;
        case Row::center:
            return center;
        case Row::bandWidth:
            return bandWidth;
        case Row::reject:
            break;
    }

    return reject ? 1.0f : 0.0f;
}

juce::String LorimetChannel::textOf (Row row, float x)
{
    switch (row)
    {
        case Row::gain:
            return valueTextOf (straightGainToText, x);
        case Row::high:
        case Row::low:
        case Row::center:
            return valueTextOf (LorimetParams::frequencyToText, x);
        case Row::bandWidth:
            return valueTextOf (LorimetParams::bandwidthToText, x);
        case Row::reject:
            break;
    }

    return x < 0.5f ? "pass" : "reject";
}

float LorimetChannel::fromText (Row row, const char* text) noexcept
{
    switch (row)
    {
        case Row::gain:
            return textToStraightGain (text);
        case Row::high:
        case Row::low:
        case Row::center:
            return LorimetParams::frequencyFromText (text);
        case Row::bandWidth:
            return LorimetParams::bandwidthFromText (text);
        case Row::reject:
            break;
    }

    return 0.0f;
}

float LorimetChannel::defaultOf (Row row) noexcept
{
    // Centre and bandwidth are worked out from the same two edges, so the four defaults describe
    // one band.
    const auto high = LorimetParams::frequencyFromText (" 4000");
    const auto low = LorimetParams::frequencyFromText (" 300");

    switch (row)
    {
        case Row::gain:
            return textToStraightGain ("   0");
        case Row::high:
            return high;
        case Row::low:
            return low;
        case Row::center:
            return (float) (((double) high + (double) low) * 0.5);
        case Row::bandWidth:
            return high - low;
        case Row::reject:
            break;
    }

    return 0.0f;
}

// Only an edge can come back different from v. Centre and bandwidth return as given, even where
// the edges they move were clamped.
float LorimetChannel::set (Row row, float v, LorimetBankChannel& bank) noexcept
{
    switch (row)
    {
        case Row::gain:
            setGain (v, bank);
            break;
        case Row::high:
            return setHigh (v, bank);
        case Row::low:
            return setLow (v, bank);
        case Row::center:
            setCenter (v, bank);
            break;
        case Row::bandWidth:
            setBandWidth (v, bank);
            break;
        case Row::reject:
            setReject (v >= 0.5f, bank);
            break;
    }

    return v;
}

float LorimetChannel::setHigh (float v, LorimetBankChannel& bank) noexcept
{
    // With low at 0.4, a request for 0.3 gives 0.4: the band closes to zero width and never
    // crosses. So order matters when both edges move: going from 0.2-0.4 to 0.6-0.8, high must be
    // set first, or low stops at 0.4.
    const auto h = std::max (low.load(), v);
    high = h;
    bank.high = h;
    deriveCentreAndWidth (bank);
    updateIndexTargets();
    return h;
}

float LorimetChannel::setLow (float v, LorimetBankChannel& bank) noexcept
{
    const auto l = std::min (high.load(), v);
    low = l;
    bank.low = l;
    deriveCentreAndWidth (bank);
    updateIndexTargets();
    return l;
}

void LorimetChannel::deriveCentreAndWidth (LorimetBankChannel& bank) noexcept
{
    bandWidth = bank.bandWidth = clamp01 (high - low);
    center = bank.center = clamp01 ((low + high) * 0.5f);
}

void LorimetChannel::setCenter (float v, LorimetBankChannel& bank) noexcept
{
    center = bank.center = v;
    // The bandwidth is kept when an edge clamps: centre 0.9 with bandwidth 0.4 gives edges 0.7 and
    // 1, and going back to centre 0.5 restores 0.3 and 0.7.
    high = bank.high = clamp01 ((2.0f * v + bandWidth) * 0.5f);
    low = bank.low = clamp01 ((2.0f * v - bandWidth) * 0.5f);
    updateIndexTargets();
}

void LorimetChannel::setBandWidth (float v, LorimetBankChannel& bank) noexcept
{
    bandWidth = bank.bandWidth = v;
    // Centre 0.2 with bandwidth 0.6 gives edges 0 and 0.5. The next edge change replaces both
    // stored values with ones derived from the clamped edges.
    high = bank.high = clamp01 ((2.0f * center + v) * 0.5f);
    low = bank.low = clamp01 ((2.0f * center - v) * 0.5f);
    updateIndexTargets();
}

void LorimetChannel::setReject (bool on, LorimetBankChannel& bank) noexcept
{
    reject = on;
    bank.reject = on ? 1 : 0;
    path.setReject (channel, on);
}

void LorimetChannel::setGain (float v, LorimetBankChannel& bank) noexcept
{
    gain = bank.gain = v;
    path.setGainTarget (channel, unitToStraightGain (v));
}

// Expects h at or above l, as the edges are stored unordered. Only the mode reaches the path here;
// setMaxIndex sends the index targets.
void LorimetChannel::reset (float h, float l, float g, bool r) noexcept
{
    high = h;
    low = l;
    bandWidth = clamp01 (h - l);
    center = clamp01 ((h + l) * 0.5f);
    gain = g;
    reject = r;
    path.setReject (channel, r);
}

void LorimetChannel::setMaxIndex (int index) noexcept
{
    // The lower limit of 3 keeps the range in indexOf from turning upside down, which std::clamp
    // does not allow.
    maxIndex = std::clamp (index, 3, LorimetTables::numEntries - 1);
    updateIndexTargets();
}

float LorimetChannel::indexOf (float x) const noexcept
{
    // Read once, so that scale and limit agree during a rate change. With top 511, x = 0.5 gives 3
    // + 0.5 * 508 = 257; fractions are kept.
    const auto top = maxIndex.load();
    return std::clamp ((float) (3.0 + (double) x * (top - 3)), 3.0f, (float) top);
}

void LorimetChannel::updateIndexTargets() noexcept
{
    path.setIndexTargets (channel, indexOf (high), indexOf (low));
}
