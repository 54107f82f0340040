#include "Lorimet.h"

// Stereo in and out only: mono layouts are the AAX plug-in's.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Lorimet (false);
}
