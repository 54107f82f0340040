#pragma once

#include "EffectTestSupport.h"
#include "Kelvane.h"

/*  The resonant filter bank's quiet and clocked instances for the tests of
    its processor, presets and state.
*/
using QuietKelvane = QuietEffect<Kelvane>;
using ClockedKelvane = ClockedEffect<Kelvane>;
