#include "SpatialiserPresets.h"

#include <cmath>
#include <cstring>

#include <juce_core/juce_core.h>

#include "dsp/SignalHelpers.h"
#include "presets/PresetMixing.h"
#include "values/ValueHelpers.h"

namespace SpatialiserPresets
{
namespace
{
    thread_local const MyEffect* agitatedEffect = nullptr;

    float floatAt (const uint8_t* record, int offset) noexcept
    {
        float v;
        std::memcpy (&v, record + offset, sizeof (v));
        return v;
    }
} // namespace

float fieldValue (const uint8_t* record, int offset) noexcept
{
    const auto v = floatAt (record, offset);
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

//==============================================================================
RandomPresets::RandomPresets (std::initializer_list<int> fieldOffsets)
    : offsets (fieldOffsets), walkStart (fieldOffsets.size(), 0.0f)
{
}

void RandomPresets::recalling (int preset, int mode, int32_t liveState) noexcept
{
    // A walk of preset 14 that goes on varies around the values it began
    // from; any other recall of 14 starts from the current ones.
    if (preset == 14 && (mode == 0 || mode == 3))
        walkRunning = liveState == 3;
}

void RandomPresets::randomise (int preset, uint8_t* record, Random15& random) noexcept
{
    if (preset == 14)
    {
        if (! walkRunning)
            for (size_t k = 0; k < offsets.size(); ++k)
                walkStart[k] = floatAt (record, offsets[k]);

        for (size_t k = 0; k < offsets.size(); ++k)
        {
            const auto v = clampValue (0.0f, 1.0f, walkStart[k] + 0.1f * randomCentred (random));
            std::memcpy (record + offsets[k], &v, sizeof (v));
        }
    }
    else if (preset == 15)
    {
        for (auto at : offsets)
        {
            const auto v = randomUnit (random);
            std::memcpy (record + at, &v, sizeof (v));
        }
    }
}

//==============================================================================
AgitationWrite::AgitationWrite (const MyEffect* effect) noexcept
    : previous (agitatedEffect)
{
    agitatedEffect = effect;
}

AgitationWrite::~AgitationWrite()
{
    agitatedEffect = previous;
}

bool AgitationWrite::isAgitating (const MyEffect* effect) noexcept
{
    return agitatedEffect == effect;
}
} // namespace SpatialiserPresets
