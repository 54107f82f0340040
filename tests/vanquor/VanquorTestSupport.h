#pragma once

#include "EffectTestSupport.h"
#include "Vanquor.h"

/*  The spectral transposer's quiet and clocked instances for its tests. */
using QuietVanquor = QuietEffect<Vanquor>;
using ClockedVanquor = ClockedEffect<Vanquor>;
