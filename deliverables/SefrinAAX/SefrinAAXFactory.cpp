#include "AAXWrapperProcessor.h"
#include "Sefrin.h"
#include "SefrinMono.h"

// The class follows the input stem alone: one channel makes the one-channel
// effect, anything else (none included) the two-channel one with mono
// refused, which then refuses every layout but stereo to stereo. The output
// count is not used.
juce::AudioProcessor* createPluginFilterForChannels (int numInputChannels, int)
{
    if (numInputChannels == 1)
        return new SefrinMono();

    return new Sefrin (false);
}

// Only for describing the plug-in: the two-channel effect with mono allowed
// accepts mono to mono and stereo to stereo, the two configurations offered.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Sefrin (true);
}
