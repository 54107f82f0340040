// What the moving-source effect's main component does when a widget moves,
// and how it follows the effect.

#include "DravikComponent.h"

#include "Dravik.h"
#include "DravikEditor.h"

namespace
{
using D = Dravik;
} // namespace

//==============================================================================
void DravikComponent::sliderValueChanged (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::valueChanged))
        return;

    // The pad sets X pos, then Y pos.
    if (slider == pad)
    {
        effect.setParameterFromEditor (D::xPosIndex, (float) pad->xValue);
        effect.setParameterFromEditor (D::yPosIndex, (float) pad->yValue);
        return;
    }

    if (const auto index = getWidgetParameter (slider); index >= 0)
        effect.setParameterFromEditor (index, (float) slider->getValue());
}

void DravikComponent::sliderDragStarted (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragStarted))
        return;

    if (slider == pad)
    {
        effect.beginParameterGesture (D::xPosIndex);
        effect.beginParameterGesture (D::yPosIndex);
    }
    else if (const auto index = getWidgetParameter (slider); index >= 0)
    {
        effect.beginParameterGesture (index);
    }
}

void DravikComponent::sliderDragEnded (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragEnded))
        return;

    if (slider == pad)
    {
        effect.endParameterGesture (D::xPosIndex);
        effect.endParameterGesture (D::yPosIndex);
    }
    else if (const auto index = getWidgetParameter (slider); index >= 0)
    {
        effect.endParameterGesture (index);
    }
}

void DravikComponent::labelTextChanged (juce::Label* label)
{
    if (const auto index = getWidgetParameter (label); index >= 0)
        editor.setParameterFromText (index, label->getText());
}

bool DravikComponent::showsSync (const MyJuceLabel* label) const
{
    return label == interSpeedLabel || label == speedLabel || label == valueLabelOf (D::followingTimeIndex) || label == valueLabelOf (D::circleFrequencyIndex);
}

void DravikComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (handleSharedChange (source))
        return;

    if (auto* label = dynamic_cast<MyJuceLabel*> (source))
        handleLabelGesture (*label, getWidgetParameter (label), showsSync (label));
}

void DravikComponent::buttonClicked (juce::Button* button)
{
    if (handleSharedButton (button))
        return;

    openMidiPanelOnPress (button);
}

bool DravikComponent::keyPressed (const juce::KeyPress& key)
{
    // Undo and redo in both builds; the standalone program also keeps Ctrl
    // with plus or minus.
    return handleSharedKeys (key);
}

//==============================================================================
void DravikComponent::refresh()
{
    const auto value = [this] (int i)
    { return effect.getParameterValue (i); };
    const auto text = [this] (int i)
    { return effect.getParameterValueText (i); };

    for (const auto i : { D::gainIndex, D::mixIndex, D::amplitudeVariationIndex, D::dravikVariationIndex, D::followingTimeIndex, D::circleAmplitudeIndex, D::circleFrequencyIndex, D::separationIndex, D::phaseIndex })
    {
        if (! effect.takeParameterChanged (i))
            continue;

        sliderOf (i)->setSliderValue (value (i), false, true);
        valueLabelOf (i)->setTextIfChanged (text (i), juce::dontSendNotification);

        if (showsSync (valueLabelOf (i)))
            showSyncState (*valueLabelOf (i), effect.isSyncOn (i));
    }

    if (effect.takeParameterChanged (D::xPosIndex))
    {
        xPosValue->setTextIfChanged (text (D::xPosIndex), juce::dontSendNotification);
        pad->setXValue (value (D::xPosIndex));
    }

    if (effect.takeParameterChanged (D::yPosIndex))
    {
        yPosValue->setTextIfChanged (text (D::yPosIndex), juce::dontSendNotification);
        pad->setYValue (value (D::yPosIndex));
    }

    refreshSharedControls();
}

void DravikComponent::updateSourceMarkers()
{
    float x1, y1, x2, y2;
    dravik.getSourcePositions (x1, y1, x2, y2);
    pad->setSourcePositions (x1, y1, x2, y2);
}
