/*
 * Wraps the binding table in a window that runs modally from its constructor on and is deleted by
 * the modal manager once closeButtonPressed ends that state.
 */
#include "MidiView.h"

#include "MidiViewComponent.h"

MidiView::MidiView (MyEffect* effect)
    : juce::DocumentWindow ("MIDI Binding", juce::Colour (0xffd3d3d3), juce::DocumentWindow::closeButton, true)
{
    // The window owns the table; false keeps the table's size from setting the window's.
    setContentOwned (new MidiViewComponent (*effect), false);
    centreWithSize (418, 600);
    setVisible (true);
    setUsingNativeTitleBar (true);
    setAlwaysOnTop (true);
    toFront (false);
    setResizable (true, true);

    // The modal manager deletes the window when it is closed.
    enterModalState (true, nullptr, true);
}

MidiView::~MidiView()
{
    clearContentComponent();
}

void MidiView::closeButtonPressed()
{
    exitModalState (0);
}

MidiViewComponent& MidiView::getTableComponent() const
{
    return *static_cast<MidiViewComponent*> (getContentComponent());
}
