// The state readers of the effect that the build names: its class
// (TREVANT_FUZZ_EFFECT, declared in TREVANT_FUZZ_EFFECT_HEADER), its main
// input and output channel counts and whether it renders as offline
// (TREVANT_FUZZ_OFFLINE).

#include "EffectStateTarget.h"

#include TREVANT_FUZZ_EFFECT_HEADER

std::unique_ptr<FuzzTarget> makeFuzzTarget()
{
    return std::make_unique<EffectStateTarget> ([]
                                                {
                                                    auto effect = std::make_unique<TREVANT_FUZZ_EFFECT>();
                                                    effect->setNonRealtime (TREVANT_FUZZ_OFFLINE != 0);
                                                    return effect; },
                                                TREVANT_FUZZ_INPUTS,
                                                TREVANT_FUZZ_OUTPUTS);
}
