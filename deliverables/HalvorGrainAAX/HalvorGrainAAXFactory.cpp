#include "AAXWrapperProcessor.h"
#include "HalvorGrain.h"

// One class for every stem: the layer sets its buses from the stems, and
// its bus check refuses what it cannot play.
juce::AudioProcessor* createPluginFilterForChannels (int, int)
{
    return new HalvorGrain();
}

// Only for describing the plug-in.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HalvorGrain();
}
