#pragma once

#include "SefrinControl.h"

class MyEffect;

/*  What the equalisers' main components (two channels or one) do alike
    with a curve editor whose 31 bands are the parameters from firstBand on.
    Message thread only.
*/
namespace SefrinCurves
{
/** Gives the editor its ground, its normal thumb and its four highlight thumbs. */
void dress (SefrinControl& control);

/** Turns the editor's last change code into parameter writes: one band;
    every band from the one after the selected band round to the selected
    band, which is written last; every band inside a gesture of each (a
    reset); or the gestures of every band around a drag. */
void writeChange (MyEffect& effect, const SefrinControl& control, int firstBand, int selectedBand);

/** Takes the changed flags of the 31 band parameters and brings the gains
    to their values, except while the user draws or rotates the curve;
    true when any band changed. */
bool refreshGains (MyEffect& effect, SefrinControl& control, int firstBand);

/** The band parameter under the pointer. */
int parameterUnderPointer (const SefrinControl& control, int firstBand);

/** Marks or unmarks the band of a parameter; false when the parameter is
    not one of the editor's bands. */
bool highlightBand (SefrinControl& control, int firstBand, int index, bool on, int colourIndex);
} // namespace SefrinCurves
