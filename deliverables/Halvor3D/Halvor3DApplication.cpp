/*
 * Runs a default-constructed Halvor3D as a standalone application, started with 64 and 64.
 */
#include "Halvor3D.h"
#include "JUCEHelloWorldApplication.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Halvor3D();
}

TREVANT_START_STANDALONE_APPLICATION ("Trevant Halvors3D", createPluginFilter, 64, 64)
