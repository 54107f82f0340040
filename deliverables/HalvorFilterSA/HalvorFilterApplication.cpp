/*
 * Runs HalvorFilter standalone; constructor and start macro both take 2 and 6.
 */
#include "HalvorFilter.h"
#include "JUCEHelloWorldApplication.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HalvorFilter (2, 6);
}

TREVANT_START_STANDALONE_APPLICATION ("Trevant HalvorFilter", createPluginFilter, 2, 6)
