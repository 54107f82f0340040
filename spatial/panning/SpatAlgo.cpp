/*
 * Stores the settings shared by the panning laws and provides a default batch that calls the law's
 * computeGains per source.
 */
#include "SpatAlgo.h"

#include <algorithm>

#include "../sources/SourcePoint.h"

void SpatAlgo::setNumSpeakers (int n) noexcept
{
    numSpeakers.store (std::clamp (n, 0, maxSpeakers), std::memory_order_relaxed);
}

void SpatAlgo::set3D (bool on) noexcept
{
    threeD.store (on, std::memory_order_relaxed);
}

void SpatAlgo::computeGainsOfSources (float* gains, int gainStride, const Speaker* speakers, int numSpeakers, const SourcePoint* sources, int numSources, float spread, float horizontalPriority) const noexcept
{
    // The offset is multiplied as size_t, since k · gainStride could overflow an int.
    for (int k = 0; k < numSources; ++k)
        computeGains (gains + (size_t) k * (size_t) gainStride, speakers, numSpeakers, sources[k], spread, horizontalPriority);
}
