/*
 * Runs HalvorGrain standalone; the 2 and 6 go to the macro alone.
 */
#include "HalvorGrain.h"
#include "JUCEHelloWorldApplication.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HalvorGrain();
}

TREVANT_START_STANDALONE_APPLICATION ("Trevant HalvorGrain", createPluginFilter, 2, 6)
