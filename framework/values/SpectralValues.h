#pragma once

#include "ValueHelpers.h"

/*  Value functions shared by the spectral effects. The conventions of
    ValueHelpers.h hold: bounded writers, clamping readers, any thread.
*/

//==============================================================================
// Frequency offset, −4000 to +4000 Hz on an exponential curve each side of
// the centre: c (e^(4b) − 1) hertz with c = 4000 ÷ (e^4 − 1), where b is
// 2 (x − 0.5) above the centre and 1 − 2x at or below it (negative there).

/** The offset in hertz; the centre is −0, which its text shows. */
float valueToOffsetHz (float x) noexcept;

/** The value of an offset in hertz, clamped; 0.5 for one that is not finite. */
float offsetHzToValue (double hertz) noexcept;

/** formatFloat "%6.1f" of the offset. */
void offsetToText (float x, char* text, size_t textSize) noexcept;

/** offsetHzToValue of the text's number. */
float textToOffset (const char* text) noexcept;

/** Steps of 10 (coarse) or 1 Hz within −4000 … 4000, written with "%f". */
void stepOffsetDown (char* text, size_t textSize, bool coarse) noexcept;
void stepOffsetUp (char* text, size_t textSize, bool coarse) noexcept;
