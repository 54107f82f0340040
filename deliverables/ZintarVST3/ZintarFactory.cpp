/*
 * Creates the Zintar that JUCE's wrapper hosts and later deletes.
 */
#include "Zintar.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Zintar();
}
