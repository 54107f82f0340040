// What the pitch shifter's main component does when a widget moves, and how
// it follows the effect.

#include "PelmoraComponent.h"

#include "Pelmora.h"
#include "PelmoraEditor.h"

namespace
{
using P = Pelmora;
} // namespace

//==============================================================================
void PelmoraComponent::sliderValueChanged (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::valueChanged))
        return;

    // The pad sets the centre, then the spread.
    if (slider == pad)
    {
        effect.setParameterFromEditor (P::transposeIndex, pad->xValue);
        effect.setParameterFromEditor (P::transposeDifferenceIndex, pad->yValue);
        return;
    }

    if (const auto index = getWidgetParameter (slider); index >= 0)
        effect.setParameterFromEditor (index, (float) slider->getValue());
}

void PelmoraComponent::sliderDragStarted (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragStarted))
        return;

    if (slider == pad)
    {
        effect.beginParameterGesture (P::transposeIndex);
        effect.beginParameterGesture (P::transposeDifferenceIndex);
    }
    else if (const auto index = getWidgetParameter (slider); index >= 0)
    {
        effect.beginParameterGesture (index);
    }
}

void PelmoraComponent::sliderDragEnded (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragEnded))
        return;

    if (slider == pad)
    {
        effect.endParameterGesture (P::transposeIndex);
        effect.endParameterGesture (P::transposeDifferenceIndex);
    }
    else if (const auto index = getWidgetParameter (slider); index >= 0)
    {
        effect.endParameterGesture (index);
    }
}

void PelmoraComponent::labelTextChanged (juce::Label* label)
{
    // The glide time, the rows and the agitation values take typed values;
    // the generator popup does not.
    if (const auto index = getWidgetParameter (label); index >= 0)
        editor.setParameterFromText (index, label->getText());
}

bool PelmoraComponent::showsSync (const MyJuceLabel* label) const
{
    return label == interSpeedLabel || label == speedLabel || label == valueLabelOf (P::delay1Index) || label == valueLabelOf (P::delay2Index)
           || label == valueLabelOf (P::periodicFrequencyIndex) || label == valueLabelOf (P::randomFrequencyIndex);
}

void PelmoraComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (handleSharedChange (source))
        return;

    if (source == waveformPopup)
    {
        effect.beginParameterGesture (P::waveformIndex);
        effect.setParameterFromEditor (P::waveformIndex, waveformPopup->getValue (false));
        effect.endParameterGesture (P::waveformIndex);
        return;
    }

    if (auto* label = dynamic_cast<MyJuceLabel*> (source))
        handleLabelGesture (*label, getWidgetParameter (label), showsSync (label));
}

void PelmoraComponent::buttonClicked (juce::Button* button)
{
    if (handleSharedButton (button))
        return;

    if (button == pitchDetectButton)
    {
        setSwitch (P::pitchDetectorIndex, button->getToggleState() ? 1.0f : 0.0f);
    }
    else
    {
        openMidiPanelOnPress (button);
    }
}

//==============================================================================
void PelmoraComponent::refresh()
{
    const auto value = [this] (int i)
    { return effect.getParameterValue (i); };
    const auto text = [this] (int i)
    { return effect.getParameterValueText (i); };
    const auto taken = [this] (int i)
    { return effect.takeParameterChanged (i); };

    const auto showRow = [&] (int row)
    {
        sliderOf (row)->setSliderValue (value (row), false, true);
        valueLabelOf (row)->setTextIfChanged (text (row), juce::dontSendNotification);
    };

    // The pad and the two transpositions move together: every flag is taken.
    auto transpositionsChanged = taken (P::transposeDifferenceIndex);
    transpositionsChanged = taken (P::transposeIndex) || transpositionsChanged;
    transpositionsChanged = taken (P::transpose2Index) || transpositionsChanged;
    transpositionsChanged = taken (P::transpose1Index) || transpositionsChanged;

    if (transpositionsChanged)
    {
        showRow (P::transpose1Index);
        showRow (P::transpose2Index);
        pad->setXValue (value (P::transposeIndex));
        pad->setYValue (value (P::transposeDifferenceIndex));
    }

    for (int row = firstRow; row <= lastRow; ++row)
    {
        if (row == P::transpose1Index || row == P::transpose2Index || ! taken (row))
            continue;

        showRow (row);

        if (showsSync (valueLabelOf (row)))
            showSyncState (*valueLabelOf (row), effect.isSyncOn (row));
    }

    if (taken (P::pitchDetectorIndex))
        pitchDetectButton->setToggleState (value (P::pitchDetectorIndex) != 0.0f, juce::dontSendNotification);

    if (taken (P::waveformIndex))
        waveformPopup->setValue (value (P::waveformIndex), false);

    refreshSharedControls();
}
