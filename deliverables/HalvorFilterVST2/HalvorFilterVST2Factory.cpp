#include "HalvorFilter.h"

// Stereo in, stereo out until the host sets the buses.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HalvorFilter (2, 2);
}
