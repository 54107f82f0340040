#include "LorimetFilterPath.h"

#include "LorimetLanes.h"
#include "LorimetWideRun.h"
#include "dsp/Smoother.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
constexpr double gainRate = 0.005, indexRate = 0.001, mixRate = 0.0005;

// A smoothed index as a table entry; the indices stay within the tables
// in any case, this only guards the lookup.
inline int entryOf (double index) noexcept
{
    return std::clamp ((int) index, 0, LorimetTables::numEntries - 1);
}

float keptInTables (float index) noexcept
{
    return std::isfinite (index) ? std::clamp (index, 3.0f, (float) (LorimetTables::numEntries - 1)) : 3.0f;
}
} // namespace

LorimetFilterPath::LorimetFilterPath (int channels)
    : tables (LorimetTables::get()),
      numChannels (std::clamp (channels, 1, maxChannels))
{
}

int LorimetFilterPath::maxIndexFor (double sampleRate) noexcept
{
    return sampleRate > 44100.0 ? (int) (511.0 * std::log (1000.0) / std::log (sampleRate / 44.1)) : 511;
}

int LorimetFilterPath::processRateFor (double sampleRate) noexcept
{
    return sampleRate > 44100.0 ? (int) sampleRate : 44100;
}

void LorimetFilterPath::setGainTarget (int channel, float factor) noexcept
{
    if (channel >= 0 && channel < numChannels)
        targets[(size_t) channel].gain = std::isfinite (factor) ? factor : 0.0f;
}

void LorimetFilterPath::setIndexTargets (int channel, float highIndex, float lowIndex) noexcept
{
    if (channel < 0 || channel >= numChannels)
        return;

    targets[(size_t) channel].highIndex = keptInTables (highIndex);
    targets[(size_t) channel].lowIndex = keptInTables (lowIndex);
}

void LorimetFilterPath::setReject (int channel, bool reject) noexcept
{
    if (channel >= 0 && channel < numChannels)
        targets[(size_t) channel].reject = reject;
}

void LorimetFilterPath::placeSmoothedMix (float mix) noexcept
{
    placedMix = mix;
    mixPlaced = true;
}

void LorimetFilterPath::clearStates() noexcept
{
    for (auto& s : states)
    {
        std::fill (&s.lowpass[0][0], &s.lowpass[0][0] + 8, 0.0f);
        std::fill (&s.highpass[0][0], &s.highpass[0][0] + 8, 0.0f);
        std::fill (std::begin (s.tail), std::end (s.tail), 0.0);
    }
}

void LorimetFilterPath::reset (float highPassIndex) noexcept
{
    clearStates();

    for (auto& s : states)
    {
        s.gain = 0.0;
        s.lowpassIndex = 100.0;
        s.highpassIndex = highPassIndex;
    }

    smoothedMix = 0.0;
    mixPlaced = false;
}

void LorimetFilterPath::process (float* const* channels, int numChannelsToProcess, int numSamples, float mixTarget) noexcept
{
    if (mixPlaced.exchange (false))
        smoothedMix = placedMix;

    const auto count = std::min (numChannelsToProcess, numChannels);

    if (count <= 0 || numSamples <= 0)
        return;

    // Two channels run in the lanes of one register; every channel ramps
    // the shared mix by the same steps.
    if (wideRun && LorimetWideRun::isAvailable())
        runWide (channels, count, numSamples, mixTarget);
    else if (count == 1)
        smoothedMix = run<Single, 1> (channels, numSamples, mixTarget);
    else
        smoothedMix = run<Pair, 2> (channels, numSamples, mixTarget);
}

namespace
{
// The framework's smoother in each lane.
template <typename Lane>
Lane approachLane (Lane state, Lane target, double rate) noexcept
{
    return Lane::of (smoothingStep (state.lane (0), target.lane (0), rate), smoothingStep (state.lane (1), target.lane (1), rate));
}

/** One block of one or two channels. Every channel's steps are those of
    the path, in the same arithmetic, but scheduled as a wavefront of six
    stages: in one round the first low-pass half takes sample n, the second
    half sample n - 1, the two high-pass halves samples n - 2 and n - 3 and
    the two halves of the tail (the second with the mix) n - 4 and n - 5.
    The stages are independent within a round, so they overlap instead of
    waiting for one another along the whole chain; each sees its samples in
    order and keeps the coefficients of the table entry of its own sample. */
template <typename Lane, int count>
struct BlockRun
{
    using Mask = typename Lane::Mask;
    static constexpr int depth = 6;

    BlockRun (const LorimetTables& t, float* const* channelData) noexcept
        : tables (t)
    {
        for (int c = 0; c < count; ++c)
            samples[c] = channelData[c];
    }

    /** The coefficients of one stage: a part of a table entry, per lane. */
    template <int size>
    struct Coefficients
    {
        int entries[count];
        Lane values[size];

        template <typename Table>
        void load (const Table& table, const int (&wanted)[count], int first) noexcept
        {
            for (int c = 0; c < count; ++c)
                entries[c] = wanted[c];

            for (int i = 0; i < size; ++i)
                values[i] = Lane::of (table[(size_t) entries[0]][(size_t) (first + i)], table[(size_t) entries[count - 1]][(size_t) (first + i)]);
        }

        template <typename Table>
        void follow (const Table& table, const int (&wanted)[count], int first) noexcept
        {
            for (int c = 0; c < count; ++c)
            {
                if (wanted[c] != entries[c])
                {
                    load (table, wanted, first);
                    return;
                }
            }
        }
    };

    static void entriesOf (Lane index, int (&entries)[count]) noexcept
    {
        for (int c = 0; c < count; ++c)
            entries[c] = entryOf ((float) index.lane (c));
    }

    // Two low-pass sections (g, a2, a1, b1 each) with their states.
    static Lane lowpassSections (Lane v, const Lane* k, Lane* w1, Lane* w2) noexcept
    {
        for (int s = 0; s < 2; ++s)
        {
            // The state terms first: they wait for no part of this sample.
            const auto feedback = k[4 * s + 1] * w2[s] + k[4 * s + 2] * w1[s];
            const auto feedforward = k[4 * s + 3] * w1[s] + w2[s];
            const auto w = k[4 * s] * v - feedback;
            v = w + feedforward;
            w2[s] = w1[s];
            w1[s] = Lane::roundToFloat (w);
        }

        return v;
    }

    // Two high-pass sections (b1, a1, a2 each), v already scaled by g.
    static Lane highpassSections (Lane v, const Lane* k, Lane* w1, Lane* w2) noexcept
    {
        for (int s = 0; s < 2; ++s)
        {
            const auto feedback = k[3 * s + 1] * w1[s] + k[3 * s + 2] * w2[s];
            const auto feedforward = k[3 * s] * w1[s] + w2[s];
            const auto w = v - feedback;
            v = w + feedforward;
            w2[s] = w1[s];
            w1[s] = Lane::roundToFloat (w);
        }

        return v;
    }

    // Sample n: gain, low-pass index and the first two low-pass sections.
    void firstLowpassStage (int n) noexcept
    {
        float x[count];

        for (int c = 0; c < count; ++c)
            x[c] = samples[c][n];

        // A smoothed value that has reached its target stays there.
        if (! gainSettled)
            gain = approachLane (gain, gainTarget, gainRate);

        if (! lowpassSettled)
        {
            lowpassIndex = approachLane (lowpassIndex, lowpassTarget, indexRate);
            entriesOf (lowpassIndex, lowpassEntry);
            lowpassFirst.follow (tables.lowpass, lowpassEntry, 0);
        }

        // u is a single-precision product: exact in double, then rounded.
        const auto u = Lane::roundToFloat (gain * Lane::of (x[0], x[count - 1]));
        a.u = u;
        a.v = lowpassSections (u, lowpassFirst.values, lp1, lp2);

        for (int c = 0; c < count; ++c)
            a.entry[c] = lowpassEntry[c];
    }

    // Sample n - 1: the last two low-pass sections.
    void secondLowpassStage() noexcept
    {
        lowpassSecond.follow (tables.lowpass, a.entry, 8);
        b.lowpassOut = Lane::of (256.0, 256.0) * lowpassSections (a.v, lowpassSecond.values, lp1 + 2, lp2 + 2);
        b.u = a.u;
    }

    // Sample n - 2: high-pass index and the first two high-pass sections.
    void firstHighpassStage() noexcept
    {
        if (! highpassSettled)
        {
            highpassIndex = approachLane (highpassIndex, highpassTarget, indexRate);
            entriesOf (highpassIndex, highpassEntry);
            highpassFirst.follow (tables.highpass, highpassEntry, 0);
        }

        const auto input = Lane::choose (reject, b.u, b.lowpassOut);
        c.v = highpassSections (highpassFirst.values[0] * input, highpassFirst.values + 1, hp1, hp2);
        c.lowpassOut = b.lowpassOut;

        for (int i = 0; i < count; ++i)
            c.entry[i] = highpassEntry[i];
    }

    // Sample n - 3: the last two high-pass sections.
    void secondHighpassStage() noexcept
    {
        highpassSecond.follow (tables.highpass, c.entry, 7);
        const auto v = highpassSections (c.v, highpassSecond.values, hp1 + 2, hp2 + 2);
        d.toTail = Lane::choose (reject, c.lowpassOut, v);
        d.highpassOut = v;
    }

    void tailSteps (Lane& v, int first) noexcept
    {
        for (int j = first; j < first + 4; ++j)
        {
            tail[j] = tail[j] * tailKeep + v * tailRate;
            v = tail[j];
        }
    }

    // Sample n - 4: the first four tail steps.
    void firstTailStage() noexcept
    {
        e.v = d.toTail;
        tailSteps (e.v, 0);
        e.highpassOut = d.highpassOut;
    }

    // Sample n - 5: the last four tail steps and the mix.
    void outputStage (int n) noexcept
    {
        auto v = e.v;
        tailSteps (v, 4);
        const auto wet = v + Lane::choose (reject, e.highpassOut, Lane {});

        if (mix != mixTarget)
            mix = smoothingStep (mix, mixTarget, mixRate);

        const auto m = (float) mix;

        for (int i = 0; i < count; ++i)
            samples[i][n] = (1.0f - m) * samples[i][n] + (float) wet.lane (i) * m;
    }

    static bool reached (Lane value, Lane target) noexcept
    {
        for (int i = 0; i < count; ++i)
            if (value.lane (i) != target.lane (i))
                return false;

        return true;
    }

    void process (int numSamples) noexcept
    {
        gainSettled = reached (gain, gainTarget);
        lowpassSettled = reached (lowpassIndex, lowpassTarget);
        highpassSettled = reached (highpassIndex, highpassTarget);

        // Stage by stage from the last, so that each takes what the one
        // before it left in the previous round.
        for (int n = 0; n < numSamples + depth - 1; ++n)
        {
            auto active = [n, numSamples] (int stage)
            { return n >= stage && n - stage < numSamples; };

            if (active (5))
                outputStage (n - 5);

            if (active (4))
                firstTailStage();

            if (active (3))
                secondHighpassStage();

            if (active (2))
                firstHighpassStage();

            if (active (1))
                secondLowpassStage();

            if (active (0))
                firstLowpassStage (n);
        }
    }

    const LorimetTables& tables;
    float* samples[count] = {};

    Lane gainTarget, lowpassTarget, highpassTarget, tailRate, tailKeep;
    Mask reject {};
    double mixTarget = 0.0, mix = 0.0;
    bool gainSettled = false, lowpassSettled = false, highpassSettled = false;

    Lane gain, lowpassIndex, highpassIndex;
    int lowpassEntry[count] = {}, highpassEntry[count] = {};
    Lane lp1[4], lp2[4], hp1[4], hp2[4]; // w' and w'' of each section
    Lane tail[8];
    Coefficients<8> lowpassFirst, lowpassSecond;
    Coefficients<7> highpassFirst; // g, then sections 1 and 2
    Coefficients<6> highpassSecond;

    // What each stage leaves for the next.
    struct
    {
        Lane u, v;
        int entry[count];
    } a;

    struct
    {
        Lane u, lowpassOut;
    } b;

    struct
    {
        Lane v, lowpassOut;
        int entry[count];
    } c;

    struct
    {
        Lane toTail, highpassOut;
    } d;

    struct
    {
        Lane v, highpassOut;
    } e;
};
} // namespace

template <typename Lane, int count>
double LorimetFilterPath::run (float* const* channels, int numSamples, float mixTarget) noexcept
{
    BlockRun<Lane, count> r (tables, channels);
    r.mixTarget = mixTarget;
    r.mix = smoothedMix;

    double values[7][count];
    bool rejects[count];

    auto lanesOf = [&] (int row)
    { return Lane::of (values[row][0], values[row][count - 1]); };

    for (int c = 0; c < count; ++c)
    {
        const auto& t = targets[(size_t) c];
        const auto& s = states[(size_t) c];
        const auto high = t.highIndex.load (std::memory_order_relaxed), low = t.lowIndex.load (std::memory_order_relaxed);
        rejects[c] = t.reject.load (std::memory_order_relaxed);

        // Pass: low-pass at the high edge, then high-pass at the low edge.
        // Reject: low-pass at the low edge beside high-pass at the high edge.
        const auto lowpassTarget = rejects[c] ? low : high;
        values[0][c] = t.gain.load (std::memory_order_relaxed);
        values[1][c] = lowpassTarget;
        values[2][c] = rejects[c] ? high : low;
        values[3][c] = (float) ((double) lowpassTarget / 512.0);
        values[4][c] = s.gain;
        values[5][c] = s.lowpassIndex;
        values[6][c] = s.highpassIndex;
    }

    r.reject = Lane::mask (rejects[0], rejects[count - 1]);
    r.gainTarget = lanesOf (0);
    r.lowpassTarget = lanesOf (1);
    r.highpassTarget = lanesOf (2);
    r.tailRate = lanesOf (3);
    r.tailKeep = Lane::of (1.0, 1.0) - r.tailRate;
    r.gain = lanesOf (4);
    r.lowpassIndex = lanesOf (5);
    r.highpassIndex = lanesOf (6);

    auto pairOf = [&] (auto get)
    { return Lane::of (get (states[0]), get (states[(size_t) count - 1])); };

    for (int k = 0; k < 4; ++k)
    {
        r.lp1[k] = pairOf ([k] (const ChannelState& s)
                           { return (double) s.lowpass[k][0]; });
        r.lp2[k] = pairOf ([k] (const ChannelState& s)
                           { return (double) s.lowpass[k][1]; });
        r.hp1[k] = pairOf ([k] (const ChannelState& s)
                           { return (double) s.highpass[k][0]; });
        r.hp2[k] = pairOf ([k] (const ChannelState& s)
                           { return (double) s.highpass[k][1]; });
    }

    for (int j = 0; j < 8; ++j)
        r.tail[j] = pairOf ([j] (const ChannelState& s)
                            { return s.tail[j]; });

    // The coefficients of the entries the smoothed indices start at.
    for (int c = 0; c < count; ++c)
    {
        r.lowpassEntry[c] = entryOf (states[(size_t) c].lowpassIndex);
        r.highpassEntry[c] = entryOf (states[(size_t) c].highpassIndex);
    }

    r.lowpassFirst.load (tables.lowpass, r.lowpassEntry, 0);
    r.lowpassSecond.load (tables.lowpass, r.lowpassEntry, 8);
    r.highpassFirst.load (tables.highpass, r.highpassEntry, 0);
    r.highpassSecond.load (tables.highpass, r.highpassEntry, 7);

    r.process (numSamples);

    for (int c = 0; c < count; ++c)
    {
        auto& s = states[(size_t) c];
        s.gain = r.gain.lane (c);
        s.lowpassIndex = r.lowpassIndex.lane (c);
        s.highpassIndex = r.highpassIndex.lane (c);

        for (int k = 0; k < 4; ++k)
        {
            s.lowpass[k][0] = (float) r.lp1[k].lane (c);
            s.lowpass[k][1] = (float) r.lp2[k].lane (c);
            s.highpass[k][0] = (float) r.hp1[k].lane (c);
            s.highpass[k][1] = (float) r.hp2[k].lane (c);
        }

        for (int j = 0; j < 8; ++j)
            s.tail[j] = r.tail[j].lane (c);
    }

    return r.mix;
}

void LorimetFilterPath::runWide (float* const* channels, int count, int numSamples, float mixTarget) noexcept
{
    LorimetWideRun r;
    r.numChannels = count;
    r.numSamples = numSamples;
    r.tables = &tables;
    r.mix = smoothedMix;
    r.mixTarget = mixTarget;

    for (int c = 0; c < count; ++c)
    {
        const auto& t = targets[(size_t) c];
        const auto& s = states[(size_t) c];
        const auto high = t.highIndex.load (std::memory_order_relaxed), low = t.lowIndex.load (std::memory_order_relaxed);
        r.samples[c] = channels[c];
        r.reject[c] = t.reject.load (std::memory_order_relaxed);

        // Pass: low-pass at the high edge, then high-pass at the low edge.
        // Reject: low-pass at the low edge beside high-pass at the high edge.
        const auto lowpassTarget = r.reject[c] ? low : high;
        r.gainTarget[c] = t.gain.load (std::memory_order_relaxed);
        r.lowpassTarget[c] = lowpassTarget;
        r.highpassTarget[c] = r.reject[c] ? high : low;
        r.tailRate[c] = (float) ((double) lowpassTarget / 512.0);
        r.gain[c] = s.gain;
        r.lowpassIndex[c] = s.lowpassIndex;
        r.highpassIndex[c] = s.highpassIndex;
        std::copy (&s.lowpass[0][0], &s.lowpass[0][0] + 8, &r.lowpass[c][0][0]);
        std::copy (&s.highpass[0][0], &s.highpass[0][0] + 8, &r.highpass[c][0][0]);
        std::copy (std::begin (s.tail), std::end (s.tail), r.tail[c]);
    }

    r.run();

    for (int c = 0; c < count; ++c)
    {
        auto& s = states[(size_t) c];
        s.gain = r.gain[c];
        s.lowpassIndex = r.lowpassIndex[c];
        s.highpassIndex = r.highpassIndex[c];
        std::copy (&r.lowpass[c][0][0], &r.lowpass[c][0][0] + 8, &s.lowpass[0][0]);
        std::copy (&r.highpass[c][0][0], &r.highpass[c][0][0] + 8, &s.highpass[0][0]);
        std::copy (std::begin (r.tail[c]), std::end (r.tail[c]), s.tail);
    }

    smoothedMix = r.mix;
}
