#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A small black drag pad with a one-letter caption that turns drags into
    relative steps, told as action messages that start with the pad's
    component name:

        "<name> StartDragXYControler"          at the press
        "<name> XYControler <dx> <dy> <right>" per drag event that moved
        "<name> EndDragXYControler"            at the release

    dx and dy are the pixels moved since the last press or drag event
    (rightwards and downwards positive), right is 1 while the right button is
    held. With Shift held at the press, the first movement locks the drag to
    its larger axis (a tie keeps the vertical one); a movement the lock
    suppresses is dropped, not carried over. A disabled pad, or one inside a
    disabled parent, sends nothing. Both start and end contain "XYControler":
    a listener tests for them before it takes a message as a step.

    Message thread only.
*/
class MyXYControler : public juce::Component,
                      public juce::ActionBroadcaster
{
public:
    explicit MyXYControler (const juce::String& componentName);

    /** The caption; no repaint (owners set it while building their panel). */
    void setText (const juce::String& caption) { text = caption; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    juce::Point<int> lastPosition;
    juce::String text;
    bool axisLockPending = false;
    bool lockX = false;
    bool lockY = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyXYControler)
};
