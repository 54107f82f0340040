// The VST 2.4 interface for JUCE's wrapper and its hosting, from the
// clean-room FST header.
#pragma once

// FST declares the speakers of an arrangement as a flexible array; JUCE
// sizes an arrangement as the customary struct, which holds eight speakers
// in place, and adds room for the speakers beyond eight only. On FST's size
// it would write every speaker past the end of its block. The same struct
// with eight in place keeps every offset and gives JUCE the size it counts on.
#define VstSpeakerArrangement FstFlexibleSpeakerArrangement
#include <pluginterfaces/fst/aeffect.h>
#undef VstSpeakerArrangement

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};

static_assert (__builtin_offsetof(VstSpeakerArrangement, speakers) == __builtin_offsetof(FstFlexibleSpeakerArrangement, speakers),
               "the speakers lie where FST puts them");
