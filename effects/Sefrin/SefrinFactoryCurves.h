#pragma once

#include "SefrinParams.h"

/*  The sixteen band curves of the equaliser's factory presets, for both of
    its effects: the same curve on every side, band 1 first, as the band
    values that the band law gives their decibels.
*/
namespace SefrinFactoryCurves
{
/** The value of a band (0 … 30) in factory preset k (0 … 15); 0 dB outside them. */
float bandValue (int preset, int band) noexcept;

/** The decibels the value stands for, as the curve gives them. */
float decibels (int preset, int band) noexcept;
} // namespace SefrinFactoryCurves
