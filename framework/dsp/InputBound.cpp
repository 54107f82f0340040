#include "InputBound.h"

#include "TargetClones.h"

// Every block of every input comes here: eight samples a step where the
// processor can.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
TREVANT_AVX2_CLONES
#endif
void boundInputSamples (float* samples, int numSamples) noexcept
{
    // Nearly every block holds no such sample: it is only read.
    int outside = 0;

    for (int i = 0; i < numSamples; ++i)
        outside |= ! (std::abs (samples[i]) <= inputSampleLimit);

    if (outside == 0)
        return;

    for (int i = 0; i < numSamples; ++i)
        samples[i] = boundedInputSample (samples[i]);
}
