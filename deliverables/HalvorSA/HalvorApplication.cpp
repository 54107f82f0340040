/*
 * Hands the standalone application a factory that makes a new Halvor.
 */
#include "Halvor.h"
#include "JUCEHelloWorldApplication.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Halvor();
}

TREVANT_START_STANDALONE_APPLICATION ("Trevant Halvors", createPluginFilter, 2, 6)
