// The two-channel equaliser as a VST3 bundle, so that a host can load it
// before its own deliverables exist. Not a deliverable.

#include "Sefrin.h"

// Mono in and out beside stereo, as the plug-in describes itself.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Sefrin (true);
}
