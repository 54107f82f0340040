/*
 * Runs Glaskor standalone; the instance comes from the effect's own static factory.
 */
#include "Glaskor.h"
#include "JUCEHelloWorldApplication.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return Glaskor::createPluginFilter();
}

TREVANT_START_STANDALONE_APPLICATION ("Trevant Glaskor", createPluginFilter, 2, 8)
