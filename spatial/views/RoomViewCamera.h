#pragma once

/*  The camera of the 3-D room views, nine float32 values in the order in
    which the scene view stores them in its view record: eye, point looked at,
    the room's turn about the vertical axis and about the x axis (degrees),
    and the vertical field of view (degrees).

    The camera controls keep their limits: the eye's y within −10..−0.5 after
    every dolly or zoom, the field of view strictly between 15 and 120, both
    turns within −90..90; panning is unbounded. Arithmetic is done in double
    and stored as float32. Message thread.
*/
struct RoomViewCamera
{
    float eyeX, eyeY, eyeZ;
    float centreX, centreY, centreZ;
    float rotationZ, rotationX;
    float fieldOfView;

    enum class Preset
    {
        top,
        front,
        threeD
    };

    /** "Top view", "Front view" and "3D view"; every view starts with the last. */
    static RoomViewCamera preset (Preset which) noexcept;

    /** Moves the eye in depth (eye y − dy / 400). */
    void dolly (double dy) noexcept;

    /** Moves eye and centre sideways and up (dx, dy in pixels). */
    void pan (double dx, double dy) noexcept;

    /** Takes the field of view f, keeping the room's apparent size by moving
        the eye, when 15 < f < 120; otherwise changes nothing at all. */
    void zoomTo (double f) noexcept;

    /** Turns the room by dx / 10 about the vertical axis and dy / 10 about x. */
    void rotate (double dx, double dy) noexcept;

    /** The camera's part of a mouse drag of (dx, dy) pixels with the keys
        held: Alt and Shift dolly, Alt pans, Ctrl and Shift zoom, Ctrl turns.
        False, with nothing changed, when the keys leave the drag to the
        view's item. */
    bool drag (double dx, double dy, bool alt, bool ctrl, bool shift) noexcept;

    /** The camera's part of a wheel move: Alt moves the eye in depth by the
        delta, Ctrl zooms by 20 degrees per unit. False when neither is held. */
    bool wheel (double deltaY, bool alt, bool ctrl) noexcept;
};

static_assert (sizeof (RoomViewCamera) == 36, "the scene view stores the camera raw");
