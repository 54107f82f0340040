#pragma once

#include "layouts/SpeakerLayout.h"

/*  Snapping of the room views' items: the magnet while M is held, and
    onto speakers while S is (read through the framework's KeyState, so
    tests can hold them). Message thread.
*/
namespace RoomSnapping
{
/** The key code of M. */
constexpr int magnetKey = 'M';

/** The key code of S, which snaps a point onto a speaker. */
constexpr int speakerKey = 'S';

/** How near a point must come to a speaker to snap onto it, squared. */
constexpr float speakerSnapDistanceSquared = 0.005f;

/** While M is held: a positive value in the hundredth below a tenth jumps up
    to it, one in the hundredth from a tenth upwards drops to it, and every
    negative value moves towards zero onto a tenth. Without M nothing. */
void snapToTenth (float& value);

/** While S is held: the point takes the position of each speaker of the
    layout, in order, that lies nearer to it than the snap distance (later
    speakers are measured from the moved point). Without S nothing. */
void snapToSpeakers (float& x, float& y, float& z, const SpeakerLayout& layout);
} // namespace RoomSnapping
