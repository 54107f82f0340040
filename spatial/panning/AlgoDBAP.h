#pragma once

#include "SpatAlgo.h"

/*  Distance-based amplitude panning. Every speaker that is not muted gets a
    gain falling with its distance d from the source,

        g_i = (d_i + b)^(−a·w_i) / sqrt (Σ_j (d_j + b)^(−2·a·w_j)),

    so that the squares of all the layout's gains, muted speakers counted as
    if they sounded, sum to one; w is the speaker's weight, b an offset that
    grows with the spread, a an exponent that the spread flattens and the
    horizontal priority steepens. In 3-D mode an optional blend, below a
    spread of 0.2, draws the gains towards the nearest speaker alone.

    Threads: as SpatAlgo. The blend switch is an atomic that the owner sets
    directly. computeGains, computeGainsOfSources and computeGain read the
    settings once per call, work in a fixed scratch on the caller's stack
    (some 4 KB), and may run on several threads at once. The powers of many
    sources' speakers are raised together, several at a time where the
    processor can (PowerKernels).

    Every gain is finite and within 0..1 for any input: a normalisation that
    is not a finite number (a source on a speaker with no offset, two
    speakers at one point, exponents so large that the powers overflow)
    gives 0.
*/
class AlgoDBAP : public SpatAlgo
{
public:
    /** 2-D, rolloff 8, blend off. */
    AlgoDBAP() = default;

    /** When on, the 3-D gains below a spread of 0.2 blend towards the nearest
        speaker, and the 2-D gains at a spread of exactly 0 are the nearest
        speaker alone. Set directly by the owner. */
    std::atomic<bool> nearestSpeakerBlend { false };

    void setNumSpeakers (int n) noexcept override;

    /** Also sets the rolloff: 15 in 3-D mode, 8 in 2-D mode. */
    void set3D (bool on) noexcept override;

    /** Spread and horizontal priority are held to 0..1. Speakers and a source
        whose off flag is not 0 get 0 (except in the blend, whose nearest
        speaker may be muted). Writes nothing for a speaker count of 0. */
    using SpatAlgo::computeGains;
    void computeGains (float* gains, const Speaker* speakers, int numSpeakers, const SourcePoint& source, float spread, float horizontalPriority) const noexcept override;

    /** The same for many sources: the exponent, offset and weights worked
        out once, the powers raised in passes of many pairs. */
    void computeGainsOfSources (float* gains, int gainStride, const Speaker* speakers, int numSpeakers, const SourcePoint* sources, int numSources, float spread, float horizontalPriority) const noexcept override;

    /** The DBAP gain of one speaker with the exponent of the 2-D law
        (spread^0.25) in either mode, ignoring off flags, the horizontal
        priority and the blend; 0 for an index outside the speaker count. */
    float computeGain (int speakerIndex, const Speaker* speakers, const SourcePoint& point, float spread) const noexcept override;

    float getRolloff() const noexcept { return rolloff.load (std::memory_order_relaxed); }

private:
    std::atomic<float> rolloff { 8.0f };
};
