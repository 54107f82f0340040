/*
 * Starts a standalone application around the Kelvane that the factory makes.
 */
#include "JUCEHelloWorldApplication.h"
#include "Kelvane.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Kelvane();
}

TREVANT_START_STANDALONE_APPLICATION ("Trevant Kelvane", createPluginFilter, 2, 8)
