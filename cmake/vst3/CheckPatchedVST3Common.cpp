// Compiled into every VST3 deliverable with the wrapper's include path: it
// fails the build unless the wrapper's include of juce_VST3Common.h reaches
// the build tree's corrected copy. DOXYGEN skips the header's body.
#define DOXYGEN 1
#include <juce_audio_processors/format_types/juce_VST3Common.h>

#ifndef TREVANT_VST3COMMON_PATCHED
    #error "The VST3 wrapper would compile against JUCE's unpatched juce_VST3Common.h"
#endif
