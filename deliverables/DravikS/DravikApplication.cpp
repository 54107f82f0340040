#include "Dravik.h"
#include "JUCEHelloWorldApplication.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Dravik();
}

// Stereo in and out: the effect takes no other layout.
TREVANT_START_STANDALONE_APPLICATION ("Trevant Dravik", createPluginFilter, 2, 2)
