// What the spectral transposer's main component does when a widget moves,
// and how it follows the effect.

#include "VanquorComponent.h"

#include "Vanquor.h"
#include "VanquorEditor.h"

namespace
{
using V = Vanquor;
} // namespace

//==============================================================================
void VanquorComponent::sliderValueChanged (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::valueChanged))
        return;

    // The pad sets the offset, then the scale.
    if (slider == view)
    {
        effect.setParameterFromEditor (V::freqShiftIndex, (float) view->xValue);
        effect.setParameterFromEditor (V::freqScaleIndex, (float) view->yValue);
        return;
    }

    if (slider == mixSlider)
        effect.setParameterFromEditor (V::mixIndex, (float) slider->getValue());
}

void VanquorComponent::sliderDragStarted (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragStarted))
        return;

    if (slider == view)
    {
        effect.beginParameterGesture (V::freqScaleIndex);
        effect.beginParameterGesture (V::freqShiftIndex);
    }
    else if (slider == mixSlider)
    {
        effect.beginParameterGesture (V::mixIndex);
    }
}

void VanquorComponent::sliderDragEnded (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragEnded))
        return;

    if (slider == view)
    {
        effect.endParameterGesture (V::freqScaleIndex);
        effect.endParameterGesture (V::freqShiftIndex);
    }
    else if (slider == mixSlider)
    {
        effect.endParameterGesture (V::mixIndex);
    }
}

void VanquorComponent::labelTextChanged (juce::Label* label)
{
    // The glide time, the scale, the shift, the mix and the agitation
    // values take typed values; the popups do not.
    if (const auto index = getWidgetParameter (label); index >= 0)
        editor.setParameterFromText (index, label->getText());
}

void VanquorComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (handleSharedChange (source))
        return;

    if (source == bandsPopup)
    {
        setSwitch (V::bandsIndex, bandsPopup->getValue (false));
        return;
    }

    // Only the glide time's and the agitation speed's labels show tempo sync.
    if (auto* label = dynamic_cast<MyJuceLabel*> (source))
        handleLabelGesture (*label, getWidgetParameter (label), label == interSpeedLabel || label == speedLabel);
}

void VanquorComponent::buttonClicked (juce::Button* button)
{
    if (handleSharedButton (button))
        return;

    if (button == lockScaleButton || button == lockShiftButton)
        setSwitch (button == lockScaleButton ? V::lockScaleIndex : V::lockShiftIndex, button->getToggleState() ? 1.0f : 0.0f);
    else
        openMidiPanelOnPress (button);
}

//==============================================================================
void VanquorComponent::refresh()
{
    const auto value = [this] (int i)
    { return effect.getParameterValue (i); };
    const auto text = [this] (int i)
    { return effect.getParameterValueText (i); };
    const auto taken = [this] (int i)
    { return effect.takeParameterChanged (i); };

    if (taken (V::mixIndex))
    {
        mixSlider->setSliderValue (value (V::mixIndex), false, true);
        mixLabel->setTextIfChanged (text (V::mixIndex), juce::dontSendNotification);
    }

    // The pad and its two labels move together: both flags are taken.
    auto transpositionChanged = taken (V::freqScaleIndex);
    transpositionChanged = taken (V::freqShiftIndex) || transpositionChanged;

    if (transpositionChanged)
    {
        scaleLabel->setTextIfChanged (text (V::freqScaleIndex), juce::dontSendNotification);
        shiftLabel->setTextIfChanged (text (V::freqShiftIndex), juce::dontSendNotification);
        view->setXValue (value (V::freqShiftIndex));
        view->setYValue (value (V::freqScaleIndex));
    }

    for (auto [index, button] : { std::pair { V::lockScaleIndex, lockScaleButton }, { V::lockShiftIndex, lockShiftButton } })
        if (taken (index))
            button->setToggleState (value (index) != 0.0f, juce::dontSendNotification);

    if (taken (V::bandsIndex))
        bandsPopup->setValue (value (V::bandsIndex), false);

    refreshSharedControls();
}
