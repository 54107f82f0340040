// The VST 2.4 interface for JUCE's wrapper and its hosting, from the
// clean-room FST header (with the arrangement of aeffect.h).
#pragma once

#include "aeffect.h"
#include <pluginterfaces/fst/aeffectx.h>
