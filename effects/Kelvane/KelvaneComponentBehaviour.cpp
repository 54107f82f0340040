// How the main component follows the effect: the span of the bank and the
// filter view, and the keys of the standalone program.

#include "KelvaneComponent.h"

#include "Kelvane.h"

namespace
{
using K = Kelvane;
} // namespace

//==============================================================================
bool KelvaneComponent::keyPressed (const juce::KeyPress& key)
{
    // In a plug-in every key goes on to the host.
    return effect.wrapperType == juce::AudioProcessor::wrapperType_Standalone && handleSharedKeys (key);
}

//==============================================================================
void KelvaneComponent::refreshOwnControls()
{
    const auto taken = [this] (int i)
    { return effect.takeParameterChanged (i); };

    // Low, High, Center and Width move together: every flag is taken.
    auto spanChanged = taken (K::widthIndex);
    spanChanged = taken (K::centerIndex) || spanChanged;
    spanChanged = taken (K::highIndex) || spanChanged;
    spanChanged = taken (K::lowIndex) || spanChanged;

    if (! spanChanged)
        return;

    const auto text = [this] (int i)
    { return effect.getParameterValueText (i); };

    pad->setXValue (effect.getParameterValue (K::centerIndex));
    pad->setYValue (effect.getParameterValue (K::widthIndex));
    lowLabel->setTextIfChanged (text (K::lowIndex), juce::dontSendNotification);
    highLabel->setTextIfChanged (text (K::highIndex), juce::dontSendNotification);
}

void KelvaneComponent::updateFilterView()
{
    float positions[KelvaneView::maxFilters];
    float levels[KelvaneView::maxFilters];
    const auto count = kelvane.getFilterDisplayData (positions, levels);

    if (count > 0)
        filterView->setFilters (positions, levels, juce::jmin (count, (int) KelvaneView::maxFilters));
}
