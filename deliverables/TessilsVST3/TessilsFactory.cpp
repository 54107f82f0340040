/*
 * JUCE's wrapper gets each plug-in instance, a new Tessils, from here.
 */
#include "Tessils.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Tessils();
}
