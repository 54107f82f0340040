/*
 * Each call gives JUCE's wrapper its own Pelmora to delete later.
 */
#include "Pelmora.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Pelmora();
}
