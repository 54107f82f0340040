// What the main component does when a widget moves, and how it follows the effect.

#include "GlaskorComponent.h"

#include "Glaskor.h"
#include "GlaskorEditor.h"
#include "dialogs/DialogStyle.h"
#include "dialogs/MidiBindComponent.h"

namespace
{
using G = Glaskor;
} // namespace

//==============================================================================
void GlaskorComponent::sliderValueChanged (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::valueChanged))
        return;

    if (const auto index = getWidgetParameter (slider); index >= 0)
        effect.setParameterFromEditor (index, (float) slider->getValue());
}

void GlaskorComponent::sliderDragStarted (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragStarted))
        return;

    if (const auto index = getWidgetParameter (slider); index >= 0)
        effect.beginParameterGesture (index);
}

void GlaskorComponent::sliderDragEnded (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragEnded))
        return;

    if (const auto index = getWidgetParameter (slider); index >= 0)
        effect.endParameterGesture (index);
}

void GlaskorComponent::labelTextChanged (juce::Label* label)
{
    if (const auto index = getWidgetParameter (label); index >= 0)
        editor.setParameterFromText (index, label->getText());
}

void GlaskorComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (handleSharedChange (source))
        return;

    if (source == captureView)
        handleViewChange();
    else if (auto* label = dynamic_cast<MyJuceLabel*> (source))
        handleLabelGesture (*label, getWidgetParameter (label), label == interSpeedLabel || label == regionLabels[3] || label == speedLabel);
}

void GlaskorComponent::handleViewChange()
{
    // The view edits the region through Center and Duration.
    const auto code = captureView->gestureCode;

    if (code == -2)
    {
        effect.endParameterGesture (G::centerIndex);
        effect.endParameterGesture (G::durationIndex);
        return;
    }

    if (code == 2)
    {
        effect.beginParameterGesture (G::centerIndex);
        effect.beginParameterGesture (G::durationIndex);
    }

    effect.setParameterFromEditor (G::centerIndex, captureView->getCenter());
    effect.setParameterFromEditor (G::durationIndex, captureView->getDuration());
}

void GlaskorComponent::pressMomentary (juce::Button& button, int index)
{
    // The click fires at the press and at the release: 1 inside a gesture
    // that the release, with 0, closes.
    const auto down = button.isDown();

    if (down)
        effect.beginParameterGesture (index);

    effect.setParameterFromEditor (index, down ? 1.0f : 0.0f);

    if (! down)
        effect.endParameterGesture (index);
}

void GlaskorComponent::buttonClicked (juce::Button* button)
{
    if (handleSharedButton (button))
        return;

    if (button == freezeButton)
        setSwitch (G::freezeIndex, button->getToggleState() ? 1.0f : 0.0f);
    else if (button == resetPhasesButton)
        pressMomentary (*button, G::resetPhasesIndex);
    else if (button == randomPhasesButton)
        pressMomentary (*button, G::randomPhasesIndex);
    else if (button == midiButton && DialogStyle::isPress (*button)) // fires at the press and at the release
        midiPanel->setVisible (! midiPanel->isVisible());
}

bool GlaskorComponent::keyPressed (const juce::KeyPress& key)
{
    return handleSharedKeys (key);
}

//==============================================================================
void GlaskorComponent::refreshControls()
{
    const auto value = [this] (int i)
    { return effect.getParameterValue (i); };
    const auto taken = [this] (int i)
    { return effect.takeParameterChanged (i); };

    // The super slider and the glide time come with the shared controls, at the end.
    for (size_t k = 0; k < (size_t) numSliderRows; ++k)
    {
        if (! taken (rowParameters[k]))
            continue;

        rowSliders[k]->setSliderValue (value (rowParameters[k]), false, true);
        rowLabels[k]->setTextIfChanged (effect.getParameterValueText (rowParameters[k]), juce::dontSendNotification);
    }

    // The region's four parameters move together: every flag is taken. A
    // refresh without them leaves a region being dragged alone.
    auto regionChanged = taken (G::durationIndex);
    regionChanged = taken (G::centerIndex) || regionChanged;
    regionChanged = taken (G::endIndex) || regionChanged;
    regionChanged = taken (G::beginIndex) || regionChanged;

    if (regionChanged)
    {
        for (size_t r = 0; r < regionLabels.size(); ++r)
            regionLabels[r]->setTextIfChanged (effect.getParameterValueText (regionParameters[r]), juce::dontSendNotification);

        showSyncState (*regionLabels[3], effect.isSyncOn (G::durationIndex));
        captureView->setSelection (value (G::beginIndex), value (G::endIndex));
    }

    if (taken (G::freezeIndex))
        freezeButton->setToggleState (value (G::freezeIndex) != 0.0f, juce::dontSendNotification);

    // A mono input on one output has no stereo to spread.
    const auto stereoRow = rowSliders[6];

    if (stereoRow->isEnabled() == glaskor.isMonoToMono())
        stereoRow->setEnabled (! glaskor.isMonoToMono());

    refreshSharedControls();
}

void GlaskorComponent::updateDisplay()
{
    captureView->frozen = effect.getParameterValue (G::freezeIndex) > 0.5f;
    glaskor.readOverview (captureView->waveform.data(), GlaskorView::numPeaks);
    glaskor.getVoicePositions (markerScratch.data());
    captureView->setVoiceMarkers (markerScratch.data(), glaskor.getVoiceCount());
    captureView->repaintUnlessResizing();
}
