#pragma once

#include "gui/MyXYControler.h"

/*  The edits of a whole layout or trajectory that the editor panels share:
    the size, rotation and translation pads and the keys.

    Pads ("SizeControl", "RotateControl", "TranslateControl", MyXYControler):
    a start sets the pad's cursor (and, for size and rotation, lets the
    panel take its centre), an end sets the normal cursor, and neither moves
    anything. A step of dx, dy pixels
        size        scales by 1 − dy / 100: all axes, or x alone while W is
                    held, z alone while H is, y alone while D is (D wins
                    over H, H over W);
        rotation    turns by dx / 100 in the x–y plane and dy / 100 in the
                    y–z plane (radians);
        translation moves by dx / 100 in x and −dy / 100 in y, or in z with
                    Shift or the right button held.
    Keys: C centres; the arrows move by 0.01 (Shift puts Up and Down on z)
    or, with Alt, turn by 0.035. After every step and key the panel is told
    that the shape changed. Keys and modifiers are read when a message is
    handled (KeyState), not when it was sent.

    Message thread only.
*/
class ShapeEditing
{
public:
    virtual ~ShapeEditing() = default;

    /** The pads' captions "S", "R" and "T", and the listener of their messages. */
    static void setUpPads (MyXYControler& sizePad, MyXYControler& rotatePad, MyXYControler& translatePad, juce::ActionListener& listener);

    /** A pad's message; false, with nothing done, for a message of none of the three. */
    bool handlePadMessage (const juce::String& message, MyXYControler& sizePad, MyXYControler& rotatePad, MyXYControler& translatePad);

    /** C and the arrows; false, with nothing done, for any other key. */
    bool handleShapeKey (const juce::KeyPress& key);

protected:
    enum class Pad
    {
        size,
        rotate,
        translate
    };

    /** A drag of the size or rotation pad starts. */
    virtual void shapeDragStarted() {}

    /** A pad's step of dx, dy pixels, the right button held or not; by
        default the law above. A panel with a law of its own replaces it. */
    virtual void padStep (Pad pad, int dx, int dy, bool rightButton);

    virtual void centreShape() = 0;
    virtual void translateShape (float dx, float dy, float dz) = 0;
    virtual void rotateShape (float angleXY, float angleYZ) = 0;

    /** axes: 0 all, 1 x, 2 z, 3 y. */
    virtual void scaleShape (float factor, int axes) = 0;

    /** After every step of a pad and every key. */
    virtual void shapeChanged() = 0;
};
