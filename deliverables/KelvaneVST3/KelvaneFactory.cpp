/*
 * Makes a new Kelvane per call, which JUCE's wrapper then owns.
 */
#include "Kelvane.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Kelvane();
}
