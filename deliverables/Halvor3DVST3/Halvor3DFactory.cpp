/*
 * Gives JUCE's wrapper a new Halvor3D built for 2 and 2.
 */
#include "Halvor3D.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Halvor3D (2, 2);
}
