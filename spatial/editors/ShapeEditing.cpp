/*
 * Decodes pad messages and key presses into calls of the virtual scale, rotate, translate and
 * centre functions, which the derived panel implements; no shape is stored here. A pad drag runs
 * from a start message through steps to an end message. handlePadMessage does the parsing and
 * calls shapeChanged after padStep, so a panel that replaces padStep changes only what a step
 * does.
 */
#include "ShapeEditing.h"

#include <algorithm>
#include <iterator>

#include "platform/KeyState.h"

void ShapeEditing::setUpPads (MyXYControler& sizePad, MyXYControler& rotatePad, MyXYControler& translatePad, juce::ActionListener& listener)
{
    sizePad.setText ("S");
    rotatePad.setText ("R");
    translatePad.setText ("T");

    for (auto* pad : { &sizePad, &rotatePad, &translatePad })
        pad->addActionListener (&listener);
}

bool ShapeEditing::handlePadMessage (const juce::String& message, MyXYControler& sizePad, MyXYControler& rotatePad, MyXYControler& translatePad)
{
    MyXYControler* pad = nullptr;

    // A pad is recognised by its component name at the start of the message, so the three names
    // must differ and none may begin with another.
    for (auto* candidate : { &sizePad, &rotatePad, &translatePad })
        if (message.startsWith (candidate->getName()))
            pad = candidate;

    if (pad == nullptr)
        return false;

    if (message.contains ("StartDragXYControler"))
    {
        pad->setMouseCursor (pad == &sizePad ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::UpDownLeftRightResizeCursor);

        // Translation needs no centre, so only the other two pads announce the start of their
        // drag.
        if (pad != &translatePad)
            shapeDragStarted();

        return true;
    }

    if (message.contains ("EndDragXYControler"))
    {
        pad->setMouseCursor (juce::MouseCursor::NormalCursor);
        return true;
    }

    const auto tokens = juce::StringArray::fromTokens (message, " ", "");

    // The message belongs to a pad even when it holds no step, so the answer is still true. With
    // just four tokens, tokens[4] below is an empty string and reads as 0.
    if (! message.contains ("XYControler") || tokens.size() < 4)
        return true;

    // The pad's own right-button flag, as well as the buttons held now:
    // the message arrives after the event that sent it.
    const auto rightButton = tokens[4].getIntValue() != 0 || juce::ModifierKeys::currentModifiers.isRightButtonDown();
    padStep (pad == &sizePad ? Pad::size : (pad == &translatePad ? Pad::translate : Pad::rotate), tokens[2].getIntValue(), tokens[3].getIntValue(), rightButton);
    shapeChanged();
    return true;
}

void ShapeEditing::padStep (Pad pad, int dx, int dy, bool rightButton)
{
    const auto& keys = KeyState::current();

    if (pad == Pad::size)
    {
        const auto axes = keys.isKeyDown ('D') ? 3 : (keys.isKeyDown ('H') ? 2 : (keys.isKeyDown ('W') ? 1 : 0));
        // A dy of 20 gives the factor 0.8, and a dy of -20 gives 1.2.
        scaleShape ((float) (1.0 - dy / 100.0), axes);
    }
    else if (pad == Pad::translate)
    {
        // The vertical pixels go to either z or y, while dx moves x in both cases: dx 50, dy 20
        // moves x by 0.5 and the other axis by -0.2.
        if (rightButton || keys.isShiftDown())
            translateShape ((float) dx / 100.0f, 0.0f, (float) -dy / 100.0f);
        else
            translateShape ((float) dx / 100.0f, (float) -dy / 100.0f, 0.0f);
    }
    else
    {
        rotateShape ((float) dx / 100.0f, (float) dy / 100.0f);
    }
}

bool ShapeEditing::handleShapeKey (const juce::KeyPress& key)
{
    // The turn is in radians, about 2 degrees for each key press.
    constexpr float turn = 0.035f, step = 0.01f;

    /** An arrow's turn with Alt, else its move; Shift moves the vertical arrows' step onto z. */
    struct Arrow
    {
        int keyCode;
        float angleXY, angleYZ, dx, dy;
        bool shiftMovesUp;
    };

    const Arrow arrows[] = { { juce::KeyPress::leftKey, turn, 0.0f, -step, 0.0f, false },
                             { juce::KeyPress::rightKey, -turn, 0.0f, step, 0.0f, false },
                             { juce::KeyPress::upKey, 0.0f, -turn, 0.0f, step, true },
                             { juce::KeyPress::downKey, 0.0f, turn, 0.0f, -step, true } };

    const auto code = key.getKeyCode();
    const auto mods = key.getModifiers();
    const auto* arrow = std::find_if (std::begin (arrows), std::end (arrows), [code] (const Arrow& a)
                                      { return a.keyCode == code; });

    if (arrow != std::end (arrows))
    {
        // Alt is tested first, so Alt with Shift still turns. Shift with Left or Right falls
        // through to the plain x move, because their shiftMovesUp is false.
        if (mods.isAltDown())
            rotateShape (arrow->angleXY, arrow->angleYZ);
        else if (mods.isShiftDown() && arrow->shiftMovesUp)
            translateShape (0.0f, 0.0f, arrow->dy);
        else
            translateShape (arrow->dx, arrow->dy, 0.0f);
    }
    else if (code == 'C' || code == 'c')
    {
        centreShape();
    }
    else
    {
        return false;
    }

    // Reached only by a handled key, since the last branch above has already returned.
    shapeChanged();
    return true;
}
