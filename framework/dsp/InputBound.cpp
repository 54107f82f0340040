#include "InputBound.h"

void boundInputSamples (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = boundedInputSample (samples[i]);
}
