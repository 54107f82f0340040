// How the main component follows the effect: the tap span and the tap
// display, and the keys of the standalone program.

#include "TessilComponent.h"

#include "Tessils.h"

//==============================================================================
bool TessilComponent::keyPressed (const juce::KeyPress& key)
{
    // In a plug-in every key goes on to the host.
    return effect.wrapperType == juce::AudioProcessor::wrapperType_Standalone && handleSharedKeys (key);
}

//==============================================================================
void TessilComponent::refreshOwnControls()
{
    const auto taken = [this] (int i)
    { return effect.takeParameterChanged (i); };

    // The span's four parameters move together: every flag is taken.
    auto spanChanged = taken (Tessils::widthIndex);
    spanChanged = taken (Tessils::centerIndex) || spanChanged;
    spanChanged = taken (Tessils::rangeIndex) || spanChanged;
    spanChanged = taken (Tessils::firstIndex) || spanChanged;

    if (! spanChanged)
        return;

    const auto text = [this] (int i)
    { return effect.getParameterValueText (i); };

    firstLabel->setTextIfChanged (text (Tessils::firstIndex), juce::dontSendNotification);
    showSyncState (*firstLabel, effect.isSyncOn (Tessils::firstIndex));
    rangeLabel->setTextIfChanged (text (Tessils::rangeIndex), juce::dontSendNotification);
    showSyncState (*rangeLabel, effect.isSyncOn (Tessils::rangeIndex));
    pad->setXValue (effect.getParameterValue (Tessils::centerIndex));
    pad->setYValue (effect.getParameterValue (Tessils::widthIndex));
}

void TessilComponent::updateTapDisplay()
{
    float positions[MyTessilView::maxTaps];
    float amplitudes[MyTessilView::maxTaps];
    const auto count = tessils.getTapDisplay (positions, amplitudes);

    if (count > 0)
        tapView->setTaps (positions, amplitudes, juce::jmin (count, (int) MyTessilView::maxTaps));
}
