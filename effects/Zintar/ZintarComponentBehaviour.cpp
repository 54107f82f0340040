// How the main component follows the effect: the meter and the spectrum,
// and the keys.

#include "ZintarComponent.h"

#include "Zintar.h"

bool ZintarComponent::keyPressed (const juce::KeyPress&)
{
    // Every key goes on to the host.
    return false;
}

void ZintarComponent::updateMeterAndSpectrum()
{
    if (const auto level = zintar.takeOutputLevel(); level >= 0.0f)
        vuMeter->setLevels (level, -1.0f);

    int bins = 0;

    if (const auto* spectrum = zintar.getSpectrum (bins); spectrum != nullptr)
        fftDisplay->setSpectrum (spectrum, bins);
}
