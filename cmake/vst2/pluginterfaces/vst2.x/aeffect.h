// The VST 2.4 interface for JUCE's wrapper, from the clean-room FST header.
#include <pluginterfaces/fst/aeffect.h>
