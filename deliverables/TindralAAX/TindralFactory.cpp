#include "AAXWrapperProcessor.h"
#include "Tindral.h"

// One class for every channel count: the layer then prepares it for the
// host's stems, and a layout it refuses fails the instance's initialisation.
juce::AudioProcessor* createPluginFilterForChannels (int, int)
{
    return new Tindral();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Tindral();
}
