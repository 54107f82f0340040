#include "AAXWrapperProcessor.h"
#include "Halvor3D.h"

// One source per input channel and one speaker per output channel: the
// instance is made for the host's stems, and later layouts reach it through
// its preparation.
juce::AudioProcessor* createPluginFilterForChannels (int numInputChannels, int numOutputChannels)
{
    return new Halvor3D (numInputChannels, numOutputChannels);
}

// Only for describing the plug-in; its bus check decides what is offered.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Halvor3D (2, 2);
}
