/*
 * Runs a default-constructed Sefrin standalone, under the title Trevant Sefrinize.
 */
#include "JUCEHelloWorldApplication.h"
#include "Sefrin.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Sefrin();
}

TREVANT_START_STANDALONE_APPLICATION ("Trevant Sefrinize", createPluginFilter, 2, 8)
