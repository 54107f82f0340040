#include "AAXWrapperProcessor.h"
#include "OmbrettStereo.h"

// One class for every channel count: the layer then prepares it for the
// host's stems, and a layout it refuses fails the instance's initialisation.
juce::AudioProcessor* createPluginFilterForChannels (int, int)
{
    return new OmbrettStereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OmbrettStereo();
}
