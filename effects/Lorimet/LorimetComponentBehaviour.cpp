// What the two-channel main component does when a widget moves, and how it
// follows the effect.

#include "LorimetComponent.h"

#include "Lorimet.h"
#include "LorimetEditor.h"
#include "LorimetWidgets.h"
#include "dialogs/MidiBindComponent.h"

namespace
{
using L = Lorimet;
} // namespace

//==============================================================================
void LorimetComponent::sliderValueChanged (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::valueChanged))
        return;

    if (const auto c = channelOf (slider); c >= 0)
    {
        auto& ch = channels[(size_t) c];

        if (slider == ch.pad)
        {
            // y, then x.
            lorimet.setParameterFromEditor (L::lBandWidthIndex + c * L::channelStride, (float) ch.pad->yValue);
            lorimet.setParameterFromEditor (L::lCenterIndex + c * L::channelStride, (float) ch.pad->xValue);
            return;
        }

        // A high cutoff never goes below its channel's low one, nor a low above the high.
        auto v = (float) slider->getValue();

        if (slider == ch.highSlider && v < (float) ch.lowSlider->getValue())
        {
            v = (float) ch.lowSlider->getValue();
            ch.highSlider->setSliderValue (v, false, true);
        }
        else if (slider == ch.lowSlider && (float) ch.highSlider->getValue() < v)
        {
            v = (float) ch.highSlider->getValue();
            ch.lowSlider->setSliderValue (v, false, true);
        }

        lorimet.setParameterFromEditor (parameterOf (slider), v);
        return;
    }

    if (const auto index = parameterOf (slider); index >= 0)
        lorimet.setParameterFromEditor (index, (float) slider->getValue());
}

void LorimetComponent::sliderDragStarted (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragStarted))
        return;

    if (const auto c = channelOf (slider); c >= 0 && slider == channels[(size_t) c].pad)
    {
        lorimet.beginParameterGesture (L::lCenterIndex + c * L::channelStride);
        lorimet.beginParameterGesture (L::lBandWidthIndex + c * L::channelStride);
    }
    else if (const auto index = parameterOf (slider); index >= 0)
    {
        lorimet.beginParameterGesture (index);
    }
}

void LorimetComponent::sliderDragEnded (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragEnded))
        return;

    if (const auto c = channelOf (slider); c >= 0 && slider == channels[(size_t) c].pad)
    {
        lorimet.endParameterGesture (L::lCenterIndex + c * L::channelStride);
        lorimet.endParameterGesture (L::lBandWidthIndex + c * L::channelStride);
    }
    else if (const auto index = parameterOf (slider); index >= 0)
    {
        lorimet.endParameterGesture (index);
    }
}

void LorimetComponent::labelTextChanged (juce::Label* label)
{
    if (const auto index = parameterOf (label); index >= 0)
        editor.setParameterFromText (index, label->getText());
}

void LorimetComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (handleSharedChange (source))
        return;

    auto* label = dynamic_cast<MyJuceLabel*> (source);

    if (label == nullptr)
        return;

    if (label == interSpeedLabel)
    {
        LorimetWidgets::interSpeedLabelChanged (lorimet, editor, *label);
        return;
    }

    handleLabelGesture (*label, parameterOf (label), label == speedLabel);
}

void LorimetComponent::buttonClicked (juce::Button* button)
{
    if (handleSharedButton (button))
        return;

    if (button == midiButton)
    {
        openMidiPanelOnPress (button);
        return;
    }

    if (button == linkButton || button == channels[0].passRejectButton || button == channels[1].passRejectButton)
    {
        setSwitch (button == linkButton ? L::linkIndex : parameterOf (button), button->getToggleState() ? 1.0f : 0.0f);
        return;
    }

    // Pressed, the switch goes on, released, off again: two gestures.
    const std::pair<juce::Button*, int> momentary[] = { { copyLRButton, L::copyLToRIndex }, { copyRLButton, L::copyRToLIndex }, { flipButton, L::flipIndex } };

    for (const auto& [b, index] : momentary)
        if (button == b)
            setSwitch (index, button->isDown() ? 1.0f : 0.0f);
}

//==============================================================================
void LorimetComponent::refreshChannel (int c)
{
    const auto p = c * L::channelStride;
    const auto value = [this] (int i)
    { return lorimet.getParameterValue (i); };
    const auto text = [this] (int i)
    { return lorimet.getParameterValueText (i); };

    // Every flag is taken, whatever the first ones say.
    auto changed = false;

    for (auto row : { L::lPassRejectIndex, L::lBandWidthIndex, L::lCenterIndex, L::lLowIndex, L::lHighIndex })
        changed = lorimet.takeParameterChanged (row + p) || changed;

    if (! changed)
        return;

    auto& ch = channels[(size_t) c];
    ch.highSlider->setSliderValue (value (L::lHighIndex + p), false, true);
    ch.highLabel->setTextIfChanged (text (L::lHighIndex + p), juce::dontSendNotification);
    ch.lowSlider->setSliderValue (value (L::lLowIndex + p), false, true);
    ch.lowLabel->setTextIfChanged (text (L::lLowIndex + p), juce::dontSendNotification);
    ch.bandView->setBand (value (L::lLowIndex + p), value (L::lHighIndex + p), value (L::lPassRejectIndex + p) != 0.0f);
    ch.pad->setXValue (value (L::lCenterIndex + p));
    ch.pad->setYValue (value (L::lBandWidthIndex + p));
    ch.centerLabel->setTextIfChanged (text (L::lCenterIndex + p), juce::dontSendNotification);
    ch.bandwidthLabel->setTextIfChanged (text (L::lBandWidthIndex + p), juce::dontSendNotification);
    ch.passRejectButton->setToggleState (value (L::lPassRejectIndex + p) != 0.0f, juce::dontSendNotification);
}

void LorimetComponent::refreshControls()
{
    const auto value = [this] (int i)
    { return lorimet.getParameterValue (i); };
    const auto text = [this] (int i)
    { return lorimet.getParameterValueText (i); };
    const auto taken = [this] (int i)
    { return lorimet.takeParameterChanged (i); };

    refreshChannel (0);
    refreshChannel (1);

    const std::pair<MyJuceSlider*, MyJuceLabel*> levels[] = { { mixSlider, mixLabel }, { channels[0].gainSlider, channels[0].gainLabel }, { channels[1].gainSlider, channels[1].gainLabel } };

    for (const auto& [slider, label] : levels)
    {
        const auto index = parameterOf (slider);

        if (taken (index))
        {
            slider->setSliderValue (value (index), false, true);
            label->setTextIfChanged (text (index), juce::dontSendNotification);
        }
    }

    const std::pair<MyJuceSimpleTextButton*, int> switches[] = { { copyLRButton, L::copyLToRIndex }, { copyRLButton, L::copyRToLIndex }, { linkButton, L::linkIndex }, { flipButton, L::flipIndex } };

    for (const auto& [button, index] : switches)
        if (taken (index))
            button->setToggleState (value (index) != 0.0f, juce::dontSendNotification);

    refreshSharedControls();
}
