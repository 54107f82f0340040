/*
 * Runs Ombrett standalone; the processor behind it is the class OmbrettStereo.
 */
#include "JUCEHelloWorldApplication.h"
#include "OmbrettStereo.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OmbrettStereo();
}

TREVANT_START_STANDALONE_APPLICATION ("Trevant Ombrett", createPluginFilter, 2, 8)
