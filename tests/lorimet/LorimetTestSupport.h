#pragma once

#include "EffectTestSupport.h"
#include "Lorimet.h"
#include "LorimetMono.h"
#include "values/ValueHelpers.h"

/*  Helpers for the tests of the band-pass filter's two forms. */

using QuietLorimet = QuietEffect<Lorimet>;
using ClockedLorimet = ClockedEffect<Lorimet>;

/** The tests run at the process-wide rate of 44.1 kHz, which the factory
    bands are read at. */
struct At44100
{
    At44100() { setGlobalSampleRate (44100); }
    ~At44100() { setGlobalSampleRate (44100); }
};

using QuietLorimetMono = QuietEffect<LorimetMono>;
using ClockedLorimetMono = ClockedEffect<LorimetMono>;
