#pragma once

#include "EffectTestSupport.h"
#include "Marvosh.h"

/*  The fragment scrambler's quiet and clocked instances for its tests. */
using QuietMarvosh = QuietEffect<Marvosh>;
using ClockedMarvosh = ClockedEffect<Marvosh>;

/** A quiet instance prepared for stereo in and out at a rate. */
inline void prepareStereo (Marvosh& effect, double sampleRate, int blockSize = 512)
{
    effect.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    effect.prepareToPlay (sampleRate, blockSize);
}
