/*
 * Supplies JUCE's wrapper with a new Marvosh, owned by the caller.
 */
#include "Marvosh.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Marvosh();
}
