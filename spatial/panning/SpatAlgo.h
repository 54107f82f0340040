#pragma once

#include <atomic>

struct Speaker;
struct SourcePoint;

/*  A panning law: one gain per speaker of a layout for one source position.

    Threads. The owner sets the speaker count and the 3-D switch on its own
    thread (the message thread, or the thread that changes the layout); the
    computations run on another (an amplitude thread, the audio thread or a
    view's paint). They take no lock and allocate nothing: each call reads
    the settings once, relaxed, and a count is always within 0..64, so a
    change that lands in the middle of a computation can never make it index
    past the 64 speakers of a layout. The owner keeps the computations away
    while it changes the layout itself, when it needs whole results.
*/
class SpatAlgo
{
public:
    static constexpr int maxSpeakers = 64;

    virtual ~SpatAlgo() = default;

    /** Sets the number of speakers of the layout in use, held to 0..64. Owner's thread. */
    virtual void setNumSpeakers (int n) noexcept;

    /** Writes one gain per speaker (the speaker count of them) into gains for
        the source, from a spread and a horizontal priority, each 0..1. Any
        thread; allocates nothing. */
    void computeGains (float* gains, const Speaker* speakers, const SourcePoint& source, float spread, float horizontalPriority) const noexcept
    {
        computeGains (gains, speakers, getNumSpeakers(), source, spread, horizontalPriority);
    }

    /** The same over the first numSpeakers speakers (held to 0..64), normalised
        over those alone: for a caller that has read the speaker count once
        and holds a layout of its own. */
    virtual void computeGains (float* gains, const Speaker* speakers, int numSpeakers, const SourcePoint& source, float spread, float horizontalPriority) const noexcept = 0;

    /** The gain of one speaker for a point, for gain maps. Any thread. */
    virtual float computeGain (int speakerIndex, const Speaker* speakers, const SourcePoint& point, float spread) const noexcept = 0;

    /** Switches distances between the plane (off) and the room (on). Owner's thread. */
    virtual void set3D (bool on) noexcept;

    /** computeGains over the first numSpeakers speakers for each of
        numSources sources, source k's gains into gains + k · gainStride:
        for a caller that places many sources with one spread and
        priority, which a law may work out once. Any thread; allocates
        nothing. */
    virtual void computeGainsOfSources (float* gains, int gainStride, const Speaker* speakers, int numSpeakers, const SourcePoint* sources, int numSources, float spread, float horizontalPriority) const noexcept;

    int getNumSpeakers() const noexcept { return numSpeakers.load (std::memory_order_relaxed); }
    bool is3D() const noexcept { return threeD.load (std::memory_order_relaxed); }

protected:
    std::atomic<int> numSpeakers { 0 };
    std::atomic<bool> threeD { false };
};
