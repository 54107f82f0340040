#pragma once

class Random15;

/*  Small signal-side conversions and random draws. None of them allocates,
    locks or keeps state; the random draws use the caller's generator.
*/

/** 10^(dB ÷ 20), computed in double precision; 0 below −120 dB. */
float decibelsToGain (float dB) noexcept;

/** 20·log10 (gain); −120 for a gain of 0 (or below, which has no level). */
float gainToDecibels (float gain) noexcept;

/** 2^(k·x) ÷ 2^k for x from 0.001 on, 0 below: an exponential curve through
    (1, 1) that spans k octaves over the unit range.
*/
float unitToExpCurve (float x, float k) noexcept;

/** The inverse of unitToExpCurve, ln (2^k·y) ÷ (k·ln 2). 0 for y of 0 or less
    (the curve's own floor); for k = 0, where the curve is flat at 1, 1 for
    any positive y.
*/
float expCurveToUnit (float y, float k) noexcept;

/** A draw uniform in [0, 1]: the generator's next value ÷ 32767. */
float randomUnit (Random15& random) noexcept;

/** A draw uniform in [−0.5, 0.5]: randomUnit − 0.5. */
float randomCentred (Random15& random) noexcept;
