#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MyEffect;
class MidiViewComponent;

/** The "MIDI Binding" window: the binding table of an effect in a modal
    window of its own, always on top and resizable.

    Constructing it shows it, centred at 418 × 600, and makes it modal
    without a modal loop: the call returns at once and the window deletes
    itself when the user closes it. Whoever opens it keeps a SafePointer and
    deletes the window should the effect go first.
*/
class MidiView : public juce::DocumentWindow
{
public:
    explicit MidiView (MyEffect* effect);
    ~MidiView() override;

    void closeButtonPressed() override;

    MidiViewComponent& getTableComponent() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiView)
};
