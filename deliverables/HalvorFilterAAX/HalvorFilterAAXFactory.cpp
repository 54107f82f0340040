#include "AAXWrapperProcessor.h"
#include "HalvorFilter.h"

// The layer sets the buses from the stems; the counts give the path its
// first channel tables, and the bus check refuses what it cannot play.
juce::AudioProcessor* createPluginFilterForChannels (int inputs, int outputs)
{
    return new HalvorFilter (inputs, outputs);
}

// Only for describing the plug-in.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HalvorFilter (2, 2);
}
