/*
 * Passes the Tessils factory to the macro that starts the application.
 */
#include "JUCEHelloWorldApplication.h"
#include "Tessils.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Tessils();
}

TREVANT_START_STANDALONE_APPLICATION ("Trevant Tessils", createPluginFilter, 2, 8)
