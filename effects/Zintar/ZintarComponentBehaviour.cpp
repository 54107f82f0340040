// What the main component does when a widget moves, and how it follows the effect.

#include "ZintarComponent.h"

#include "Zintar.h"
#include "ZintarEditor.h"
#include "dialogs/DialogStyle.h"
#include "dialogs/MidiBindComponent.h"
#include "platform/KeyState.h"

void ZintarComponent::sliderValueChanged (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::valueChanged))
        return;

    if (const auto index = getWidgetParameter (slider); index >= 0)
        effect.setParameterFromEditor (index, (float) slider->getValue());
}

void ZintarComponent::sliderDragStarted (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragStarted))
        return;

    if (const auto index = getWidgetParameter (slider); index >= 0)
        effect.beginParameterGesture (index);
}

void ZintarComponent::sliderDragEnded (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragEnded))
        return;

    if (const auto index = getWidgetParameter (slider); index >= 0)
        effect.endParameterGesture (index);
}

void ZintarComponent::labelTextChanged (juce::Label* label)
{
    if (const auto index = getWidgetParameter (label); index >= 0)
        editor.setParameterFromText (index, label->getText());
}

void ZintarComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (handleSharedChange (source))
        return;

    auto* label = dynamic_cast<MyJuceLabel*> (source);

    if (label == nullptr)
        return;

    // The glide time's label steps and switches tempo sync, but opens no
    // gesture: the host automates the glide time on its slider.
    if (label == interSpeedLabel)
    {
        const auto code = juce::roundToInt (label->gestureCode);

        if (code == 1 || code == -1 || code == 0)
            handleLabelGesture (*label, Zintar::interSpeedIndex, true);

        return;
    }

    handleLabelGesture (*label, getWidgetParameter (label), label == speedLabel);
}

void ZintarComponent::buttonClicked (juce::Button* button)
{
    if (handleSharedButton (button))
        return;

    // The button fires at the press and at the release; the press acts.
    if (button == midiButton && DialogStyle::isPress (*button))
        midiPanel->setVisible (! midiPanel->isVisible());
}

bool ZintarComponent::keyPressed (const juce::KeyPress&)
{
    // Every key goes on to the host.
    return false;
}

//==============================================================================
void ZintarComponent::updateControls()
{
    const auto show = [this] (int i, MyJuceSlider* slider, MyJuceLabel* label)
    {
        if (! effect.takeParameterChanged (i))
            return;

        slider->setSliderValue (effect.getParameterValue (i), false, true);
        label->setTextIfChanged (effect.getParameterValueText (i), juce::dontSendNotification);
    };

    show (Zintar::gainIndex, sliderGain, labelGain);
    show (Zintar::mixIndex, sliderMix, labelMix);

    for (int g = 0; g < numGroups; ++g)
        for (int r = 0; r < rowsPerGroup; ++r)
            show (rowParameter (g, r), rowSliders[(size_t) g][(size_t) r], rowLabels[(size_t) g][(size_t) r]);

    refreshSharedControls();
}

void ZintarComponent::updateMeterAndSpectrum()
{
    if (const auto level = zintar.takeOutputLevel(); level >= 0.0f)
        vuMeter->setLevels (level, -1.0f);

    int bins = 0;

    if (const auto* spectrum = zintar.getSpectrum (bins); spectrum != nullptr)
        fftDisplay->setSpectrum (spectrum, bins);
}
