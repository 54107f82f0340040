// What the fragment scrambler's main component does when a widget moves,
// and how it follows the effect.

#include "MarvoshComponent.h"

#include "Marvosh.h"
#include "MarvoshEditor.h"
#include "dialogs/DialogStyle.h"
#include "dialogs/MidiBindComponent.h"
#include "platform/KeyState.h"

namespace
{
using M = Marvosh;
} // namespace

//==============================================================================
void MarvoshComponent::sliderValueChanged (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::valueChanged))
        return;

    // The pad sets the delay range from x, then the fragment time from y.
    if (slider == pad)
    {
        effect.setParameterFromEditor (M::delayIndex, (float) pad->xValue);
        effect.setParameterFromEditor (M::fragmentIndex, (float) pad->yValue);
        return;
    }

    const auto index = getWidgetParameter (slider);

    if (index < 0)
        return;

    const auto value = (float) slider->getValue();
    effect.setParameterFromEditor (index, value);

    // With Shift the two pitches move together.
    if ((index == M::initialPitchIndex || index == M::finalPitchIndex) && KeyState::current().isShiftDown())
        effect.setParameterFromEditor (index == M::initialPitchIndex ? M::finalPitchIndex : M::initialPitchIndex, value);
}

void MarvoshComponent::sliderDragStarted (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragStarted))
        return;

    if (slider == pad)
    {
        effect.beginParameterGesture (M::fragmentIndex);
        effect.beginParameterGesture (M::delayIndex);
    }
    else if (const auto index = getWidgetParameter (slider); index >= 0)
    {
        effect.beginParameterGesture (index);
    }
}

void MarvoshComponent::sliderDragEnded (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragEnded))
        return;

    if (slider == pad)
    {
        effect.endParameterGesture (M::fragmentIndex);
        effect.endParameterGesture (M::delayIndex);
    }
    else if (const auto index = getWidgetParameter (slider); index >= 0)
    {
        effect.endParameterGesture (index);
    }
}

void MarvoshComponent::labelTextChanged (juce::Label* label)
{
    if (const auto index = getWidgetParameter (label); index >= 0)
        editor.setParameterFromText (index, label->getText());
}

void MarvoshComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (handleSharedChange (source))
        return;

    // Only the glide time and the agitation speed show tempo sync.
    if (auto* label = dynamic_cast<MyJuceLabel*> (source))
        handleLabelGesture (*label, getWidgetParameter (label), label == interSpeedLabel || label == speedLabel);
}

void MarvoshComponent::buttonClicked (juce::Button* button)
{
    if (handleSharedButton (button))
        return;

    if (button == pauseButton)
    {
        setSwitch (M::pauseIndex, button->getToggleState() ? 1.0f : 0.0f);
    }
    else if (button == midiButton && DialogStyle::isPress (*button))
    {
        // The panel's own buttons hide it again and switch learning off.
        midiPanel->setVisible (true);
        effect.setMidiLearnOn (true);
    }
}

//==============================================================================
void MarvoshComponent::refresh()
{
    for (int row = firstRow; row <= lastRow; ++row)
    {
        if (! effect.takeParameterChanged (row))
            continue;

        const auto value = effect.getParameterValue (row);
        sliderOf (row)->setSliderValue (value, false, true);
        valueLabelOf (row)->setTextIfChanged (effect.getParameterValueText (row), juce::dontSendNotification);

        if (row == M::fragmentIndex)
            pad->setYValue (value);
        else if (row == M::delayIndex)
            pad->setXValue (value);
    }

    if (effect.takeParameterChanged (M::pauseIndex))
        pauseButton->setToggleState (effect.getParameterValue (M::pauseIndex) > 0.5f, juce::dontSendNotification);

    refreshSharedControls();
}

void MarvoshComponent::updateViews()
{
    for (auto* view : { viewLeft, viewRight })
    {
        float start = 0.0f, end = 0.0f, shape = 0.0f;
        const auto fromMain = marvosh.getPlayerWindow (view == viewLeft ? 0 : 1, start, end, shape);
        view->setWindow (start, end, shape, ! fromMain);
    }
}
