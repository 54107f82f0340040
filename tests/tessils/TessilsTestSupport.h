#pragma once

#include "EffectTestSupport.h"
#include "Tessils.h"

/*  The multi-tap delay's quiet and clocked instances for the tests of its
    presets and state.
*/
using QuietTessils = QuietEffect<Tessils>;
using ClockedTessils = ClockedEffect<Tessils>;
