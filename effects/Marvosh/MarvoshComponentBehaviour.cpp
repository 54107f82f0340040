// What the fragment scrambler's main component does of its own when a
// widget moves, and how it follows the effect.

#include "MarvoshComponent.h"

#include "Marvosh.h"
#include "platform/KeyState.h"

namespace
{
using M = Marvosh;
} // namespace

//==============================================================================
void MarvoshComponent::sliderValueChanged (juce::Slider* slider)
{
    // First the moved slider's own parameter, then its partner below.
    MyMainComponent::sliderValueChanged (slider);

    // With Shift the two pitches move together.
    const auto index = getWidgetParameter (slider);

    // The partner receives the same value, not the same distance, so the first move with Shift
    // makes both pitches equal.
    if ((index == M::initialPitchIndex || index == M::finalPitchIndex) && KeyState::current().isShiftDown())
        effect.setParameterFromEditor (index == M::initialPitchIndex ? M::finalPitchIndex : M::initialPitchIndex, (float) slider->getValue());
}

void MarvoshComponent::sliderDragStarted (juce::Slider* slider)
{
    // The pad's gestures open Fragment first and close in the same order.
    if (slider == pad)
    {
        effect.beginParameterGesture (M::fragmentIndex);
        effect.beginParameterGesture (M::delayIndex);
    }
    else
    {
        MyMainComponent::sliderDragStarted (slider);
    }
}

void MarvoshComponent::sliderDragEnded (juce::Slider* slider)
{
    // Has to mirror sliderDragStarted: the pad drives two parameters, and a gesture begun towards
    // the host must also be ended, or the host would take the parameter as still held.
    if (slider == pad)
    {
        effect.endParameterGesture (M::fragmentIndex);
        effect.endParameterGesture (M::delayIndex);
    }
    else
    {
        MyMainComponent::sliderDragEnded (slider);
    }
}

void MarvoshComponent::buttonClicked (juce::Button* button)
{
    // Switched on sends 1, which the effect takes as paused.
    if (button == pauseButton)
        setSwitch (M::pauseIndex, button->getToggleState() ? 1.0f : 0.0f);
    else
        MyMainComponent::buttonClicked (button);
}

//==============================================================================
void MarvoshComponent::refreshOwnControls()
{
    // Setting the state without notification keeps a change that came from the effect from
    // returning to it as a click.
    if (effect.takeParameterChanged (M::pauseIndex))
        pauseButton->setToggleState (effect.getParameterValue (M::pauseIndex) > 0.5f, juce::dontSendNotification);
}

void MarvoshComponent::highlightParameter (int index, bool on, int colourIndex)
{
    // The pause button is not bound to a parameter, so it is marked here.
    if (index != M::pauseIndex)
    {
        MyMainComponent::highlightParameter (index, on, colourIndex);
        return;
    }

    pauseButton->setHighlight (on, colourIndex);
    repaint();
}

void MarvoshComponent::updateViews()
{
    for (auto* view : { viewLeft, viewRight })
    {
        float start = 0.0f, end = 0.0f, shape = 0.0f;
        const auto fromMain = marvosh.getPlayerWindow (view == viewLeft ? 0 : 1, start, end, shape);
        // The view's last flag is the reverse of the answer: it is true when the fragment reads
        // the side chain.
        view->setWindow (start, end, shape, ! fromMain);
    }
}
