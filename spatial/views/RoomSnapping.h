#pragma once

/*  Magnet snapping of the room views while M is held (read through the
    framework's KeyState, so tests can hold it). Message thread.
*/
namespace RoomSnapping
{
/** The key code of M. */
constexpr int magnetKey = 'M';

/** While M is held: a positive value in the hundredth below a tenth jumps up
    to it, one in the hundredth from a tenth upwards drops to it, and every
    negative value moves towards zero onto a tenth. Without M nothing. */
void snapToTenth (float& value);
} // namespace RoomSnapping
