#include "SpatAlgo.h"

#include <algorithm>

void SpatAlgo::setNumSpeakers (int n) noexcept
{
    numSpeakers.store (std::clamp (n, 0, maxSpeakers), std::memory_order_relaxed);
}

void SpatAlgo::set3D (bool on) noexcept
{
    threeD.store (on, std::memory_order_relaxed);
}
