/*
 * Turns mouse drags on a pad into text messages of relative steps. mouseDown notes the position
 * and resets the axis lock. Each mouseDrag measures from the event before it, and mouseUp ends the
 * gesture.
 */
#include "MyXYControler.h"

MyXYControler::MyXYControler (const juce::String& componentName)
    : juce::Component (componentName)
{
}

void MyXYControler::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    sendActionMessage (getName() + " StartDragXYControler");
    lastPosition = e.getPosition();
    axisLockPending = e.mods.isShiftDown();
    lockX = lockY = false;
}

void MyXYControler::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto position = e.getPosition();
    const auto dx = position.x - lastPosition.x;
    const auto dy = position.y - lastPosition.y;
    lastPosition = position;

    // Events without movement leave the lock undecided. A first movement of (3, −5) sets lockX, so
    // that event sends 0 and −5, and later ones send only vertical steps.
    if (axisLockPending && (dx != 0 || dy != 0))
    {
        if (std::abs (dx) > std::abs (dy))
            lockY = true;
        else
            lockX = true;

        axisLockPending = false;
    }

    const auto ex = lockX ? 0 : dx;
    const auto ey = lockY ? 0 : dy;

    // A movement wholly along the suppressed axis leaves nothing to send.
    if (ex != 0 || ey != 0)
        sendActionMessage (getName() + " XYControler " + juce::String (ex) + " " + juce::String (ey) + " " + juce::String (e.mods.isRightButtonDown() ? 1 : 0));
}

void MyXYControler::mouseUp (const juce::MouseEvent&)
{
    if (isEnabled())
        sendActionMessage (getName() + " EndDragXYControler");
}

void MyXYControler::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));

    if (text.isEmpty())
        return;

    g.setColour (juce::Colour (isEnabled() ? 0xffffffff : 0xff808080));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
