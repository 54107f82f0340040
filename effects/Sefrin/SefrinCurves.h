#pragma once

#include <initializer_list>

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

/** Dresses the editor and gives it its name and the reset gain of its
    first band; under AAX it leaves Ctrl+Alt presses to the host. */
void prepare (SefrinControl& control, MyEffect& effect, int firstBand);

/** How the codes of several bands reach the effect. The two-channel
    editor writes from the band after the selected band round to the
    selected one, which is written last, and brackets resets and drags in
    gestures of every band; the one-channel editor writes in band order and
    sends no gestures for curve edits at all. */
enum class Writes
{
    aroundSelectedInGestures,
    inBandOrder
};

/** Turns the editor's last change code into parameter writes: one band;
    every band (several changed, or a reset); or, with gestures, the
    gestures of every band around a drag. */
void writeChange (MyEffect& effect, const SefrinControl& control, int firstBand, int selectedBand, Writes writes);

/** The light frames of the channels' panels (inset by a pixel) and the
    grey ground under each curve editor. */
void paintGrounds (juce::Graphics& g, std::initializer_list<const juce::Component*> frames, std::initializer_list<const SefrinControl*> controls);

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
