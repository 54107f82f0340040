#pragma once

#include "EffectTestSupport.h"
#include "Pelmora.h"

/*  The pitch shifter's quiet and clocked instances for its tests. */
using QuietPelmora = QuietEffect<Pelmora>;
using ClockedPelmora = ClockedEffect<Pelmora>;
