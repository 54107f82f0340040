// How the main component follows the effect: the loop region and the
// capture view, and the keys.

#include "GlaskorComponent.h"

#include "Glaskor.h"

namespace
{
using G = Glaskor;
} // namespace

//==============================================================================
void GlaskorComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == captureView)
        handleViewChange();
    else
        MyMainComponent::changeListenerCallback (source);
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

bool GlaskorComponent::keyPressed (const juce::KeyPress& key)
{
    return handleSharedKeys (key);
}

//==============================================================================
void GlaskorComponent::refreshOwnControls()
{
    const auto taken = [this] (int i)
    { return effect.takeParameterChanged (i); };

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
        captureView->setSelection (effect.getParameterValue (G::beginIndex), effect.getParameterValue (G::endIndex));
    }

    // A mono input on one output has no stereo to spread.
    const auto stereoRow = rowSliders[6];

    if (stereoRow->isEnabled() == glaskor.isMonoToMono())
        stereoRow->setEnabled (! glaskor.isMonoToMono());
}

void GlaskorComponent::updateDisplay()
{
    captureView->frozen = effect.getParameterValue (G::freezeIndex) > 0.5f;
    glaskor.readOverview (captureView->waveform.data(), GlaskorView::numPeaks);
    glaskor.getVoicePositions (markerScratch.data());
    captureView->setVoiceMarkers (markerScratch.data(), glaskor.getVoiceCount());
    captureView->repaintUnlessResizing();
}
