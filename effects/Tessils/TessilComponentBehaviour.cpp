// What the main component does when a widget moves, and how it follows the effect.

#include "TessilComponent.h"

#include "Tessils.h"
#include "TessilsEditor.h"
#include "dialogs/DialogStyle.h"
#include "dialogs/MidiBindComponent.h"

//==============================================================================
template <typename Function>
void TessilComponent::forEachParameterOf (juce::Slider* slider, Function&& function)
{
    // The pad stands for both its parameters, x first.
    if (slider == pad)
    {
        function (Tessils::centerIndex);
        function (Tessils::widthIndex);
        return;
    }

    const auto index = getWidgetParameter (slider);

    if (index >= 0)
        function (index);
}

void TessilComponent::sliderValueChanged (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::valueChanged))
        return;

    forEachParameterOf (slider, [this, slider] (int index)
                        {
                            const auto value = slider != pad ? slider->getValue() : (index == Tessils::centerIndex ? pad->xValue : pad->yValue);
                            effect.setParameterFromEditor (index, (float) value); });
}

void TessilComponent::sliderDragStarted (juce::Slider* slider)
{
    if (! handleSharedSlider (slider, SliderEvent::dragStarted))
        forEachParameterOf (slider, [this] (int index)
                            { effect.beginParameterGesture (index); });
}

void TessilComponent::sliderDragEnded (juce::Slider* slider)
{
    if (! handleSharedSlider (slider, SliderEvent::dragEnded))
        forEachParameterOf (slider, [this] (int index)
                            { effect.endParameterGesture (index); });
}

void TessilComponent::labelTextChanged (juce::Label* label)
{
    const auto index = getWidgetParameter (label);

    if (index >= 0)
        editor.setParameterFromText (index, label->getText());
}

void TessilComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (handleSharedChange (source))
        return;

    if (auto* label = dynamic_cast<MyJuceLabel*> (source))
        handleLabelGesture (*label, getWidgetParameter (label), label == interSpeedLabel || label == firstLabel || label == rangeLabel || label == speedLabel);
}

void TessilComponent::buttonClicked (juce::Button* button)
{
    if (handleSharedButton (button))
        return;

    // The button fires at the press and at the release; the press acts.
    if (button == midiButton && DialogStyle::isPress (*button))
        midiPanel->setVisible (! midiPanel->isVisible());
}

bool TessilComponent::keyPressed (const juce::KeyPress& key)
{
    // In a plug-in every key goes on to the host.
    return effect.wrapperType == juce::AudioProcessor::wrapperType_Standalone && handleSharedKeys (key);
}

//==============================================================================
void TessilComponent::refreshControls()
{
    const auto value = [this] (int i)
    { return effect.getParameterValue (i); };
    const auto text = [this] (int i)
    { return effect.getParameterValueText (i); };
    const auto taken = [this] (int i)
    { return effect.takeParameterChanged (i); };

    for (size_t k = 0; k < (size_t) numRows; ++k)
    {
        const auto i = rowParameters[k];

        if (! taken (i))
            continue;

        rowSliders[k]->setSliderValue (value (i), false, true);
        rowLabels[k]->setTextIfChanged (text (i), juce::dontSendNotification);
    }

    // The span's four parameters move together: every flag is taken.
    auto spanChanged = taken (Tessils::widthIndex);
    spanChanged = taken (Tessils::centerIndex) || spanChanged;
    spanChanged = taken (Tessils::rangeIndex) || spanChanged;
    spanChanged = taken (Tessils::firstIndex) || spanChanged;

    if (spanChanged)
    {
        firstLabel->setTextIfChanged (text (Tessils::firstIndex), juce::dontSendNotification);
        showSyncState (*firstLabel, effect.isSyncOn (Tessils::firstIndex));
        rangeLabel->setTextIfChanged (text (Tessils::rangeIndex), juce::dontSendNotification);
        showSyncState (*rangeLabel, effect.isSyncOn (Tessils::rangeIndex));
        pad->setXValue (value (Tessils::centerIndex));
        pad->setYValue (value (Tessils::widthIndex));
    }

    refreshSharedControls();
}

void TessilComponent::updateTapDisplay()
{
    float positions[MyTessilView::maxTaps];
    float amplitudes[MyTessilView::maxTaps];
    const auto count = tessils.getTapDisplay (positions, amplitudes);

    if (count > 0)
        tapView->setTaps (positions, amplitudes, juce::jmin (count, (int) MyTessilView::maxTaps));
}
