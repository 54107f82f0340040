#include "OmbrettParams.h"

#include <algorithm>
#include <cmath>

#include "values/ValueHelpers.h"

namespace
{
const double speedCurve = 60.0 / std::expm1 (4.0);

double limitUnit (float v) noexcept
{
    return ! (v > 0.0f) ? 0.0 : std::min ((double) v, 1.0);
}
} // namespace

float OmbrettParams::speedToSeconds (float v) noexcept
{
    return (float) (speedCurve * std::expm1 (4.0 * limitUnit (v)));
}

float OmbrettParams::speedToHopCount (float v, int bins, double sampleRate) noexcept
{
    const auto hops = 2.0 * (double) speedToSeconds (v) * sampleRate / (double) std::max (1, bins);
    return (float) std::max (1.0, hops);
}

float OmbrettParams::valueToSemitones (float v, bool musicScale) noexcept
{
    const auto s = 48.0f * ((float) limitUnit (v) - 0.5f);
    return musicScale ? std::round (s) : s;
}

float OmbrettParams::valueToFreqScale (float v, bool musicScale) noexcept
{
    return (float) std::exp2 ((double) valueToSemitones (v, musicScale) / 12.0);
}

float OmbrettParams::thresholdToFactor (float v) noexcept
{
    return 1.5f * (float) limitUnit (v) + 0.5f;
}

int OmbrettParams::bandsStep (float v) noexcept
{
    return std::clamp (valueToStepIndex (v, numBandsSteps), 0, numBandsSteps - 1);
}

int OmbrettParams::bandsFrameOrder (int step, bool largestFramesRefused) noexcept
{
    return smallestOrder + std::clamp (step, 0, largestFramesRefused ? 7 : numBandsSteps - 1);
}

float OmbrettParams::textToBands (const char* text) noexcept
{
    const auto n = parseFloat (text);
    int step = 6; // above 65536: the default

    for (int s = 0, bands = 128; s < numBandsSteps; ++s, bands *= 2)
    {
        if (n <= (float) bands)
        {
            step = s;
            break;
        }
    }

    return stepIndexToValue (step, numBandsSteps);
}
