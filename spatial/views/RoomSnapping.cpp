#include "RoomSnapping.h"

#include <cmath>

#include "platform/KeyState.h"

void RoomSnapping::snapToTenth (float& value)
{
    // Views hold their items near the room; a value far outside it is left
    // alone rather than overflow the hundredths.
    if (! KeyState::current().isKeyDown (magnetKey) || ! (std::abs (value) < 1.0e6f))
        return;

    // Truncations towards zero, so the remainder carries the sign of k.
    const auto k = (int) (value * 100.0f);
    const auto r = k - 10 * (k / 10);

    if (r >= 9)
        value = (float) (k - r + 10) / 100.0f;
    else if (r <= 0)
        value = (float) (k - r) / 100.0f;
}

void RoomSnapping::snapToSpeakers (float& x, float& y, float& z, const SpeakerLayout& layout)
{
    if (! KeyState::current().isKeyDown (speakerKey))
        return;

    for (int i = 0; i < layout.getCount(); ++i)
    {
        const auto& s = layout.speakers[i];
        const auto dx = x - s.x, dy = y - s.y, dz = z - s.z;

        if (dx * dx + dy * dy + dz * dz < speakerSnapDistanceSquared)
        {
            x = s.x;
            y = s.y;
            z = s.z;
        }
    }
}
