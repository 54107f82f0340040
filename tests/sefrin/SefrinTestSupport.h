#pragma once

#include "EffectTestSupport.h"
#include "Sefrin.h"
#include "values/ValueHelpers.h"

/*  Helpers for the tests of the two-channel equaliser's effect. */

using QuietSefrin = QuietEffect<Sefrin>;
using ClockedSefrin = ClockedEffect<Sefrin>;

/** The tests run at the process-wide rate of 44.1 kHz. */
struct SefrinAt44100
{
    SefrinAt44100() { setGlobalSampleRate (44100); }
    ~SefrinAt44100() { setGlobalSampleRate (44100); }
};

/** The band value of a text's decibels. */
inline float bandValueOf (const char* decibels)
{
    return SefrinParams::textToBandGain (decibels);
}

#include "SefrinMono.h"

using QuietSefrinMono = QuietEffect<SefrinMono>;
using ClockedSefrinMono = ClockedEffect<SefrinMono>;
