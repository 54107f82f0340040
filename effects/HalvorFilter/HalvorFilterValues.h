#pragma once

#include <cstddef>

/*  The filter bank's own value texts and readers (the shared ones are the
    framework's). Computed in double precision, stored as float; the
    writers never allocate.
*/
namespace HalvorFilterValues
{
/** "%6.0f Hz" of the centre at the process's sample rate. */
void centreFrequencyToText (float v, char* text, size_t textSize) noexcept;
float textToCentreFrequency (const char* text) noexcept;

/** Steps of 100 (coarse) or 10 Hz, from 0 up to the Nyquist frequency; "%6.0f Hz". */
void stepCentreFrequencyUp (char* text, size_t textSize, bool coarse) noexcept;
void stepCentreFrequencyDown (char* text, size_t textSize, bool coarse) noexcept;

/** "%5.0f" degrees from −180 to 180, no unit. */
void angleToText (float v, char* text, size_t textSize) noexcept;
float textToAngle (const char* text) noexcept;

/** Steps of 10 (coarse) or 1 degree within ±180; "%4.2f". */
void stepSignedDegreesUp (char* text, size_t textSize, bool coarse) noexcept;
void stepSignedDegreesDown (char* text, size_t textSize, bool coarse) noexcept;

/** 0 to 10 s on an exponential curve. */
double delayValueToSeconds (float v) noexcept;
void delayTimeToText (float v, char* text, size_t textSize) noexcept;
float textToDelayTime (const char* text) noexcept;

/** Steps of 1 (coarse) or 0.1 s within 0 … 10 s; "%6.3f". */
void stepDelayUp (char* text, size_t textSize, bool coarse) noexcept;
void stepDelayDown (char* text, size_t textSize, bool coarse) noexcept;

/** "%d On" above 0.5, else "%d Muted", for band 1 … 4. */
void bandStateToText (float v, int band, char* text, size_t textSize) noexcept;

/** "n On" is 1, "n" and any other word 0; a text of fewer fields 1. */
float textToBandState (const char* text) noexcept;
} // namespace HalvorFilterValues
