/*
 * JUCE's wrapper calls this factory and owns the Dravik it returns.
 */
#include "Dravik.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Dravik();
}
