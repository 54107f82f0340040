// How the main component follows the effect where its widgets depend on
// other parameters, its meters, and the keys of the standalone program.

#include "OmbrettComponent.h"

#include "OmbrettParams.h"
#include "OmbrettStereo.h"
#include "gui/MySelectAgitButton.h"

//==============================================================================
bool OmbrettComponent::keyPressed (const juce::KeyPress& key)
{
    // In a plug-in every key goes on to the host.
    return effect.wrapperType == juce::AudioProcessor::wrapperType_Standalone && handleSharedKeys (key);
}

//==============================================================================
void OmbrettComponent::refreshOwnControls()
{
    using S = OmbrettStereo;

    // Freezing only means something while the spectrum drifts.
    const auto driftRuns = effect.getParameterValue (S::ombrettIndex) > 0.5f;

    if (freezeButton->isEnabled() != driftRuns)
        freezeButton->setEnabled (driftRuns);

    // The threshold is a time in random mode and an onset level in auto
    // mode, and means nothing in the others; its text follows the mode.
    const auto mode = OmbrettParams::modeStep (effect.getParameterValue (S::modeIndex));
    const auto thresholdUsed = mode >= 2;

    if (thresholdSlider->isEnabled() != thresholdUsed)
        thresholdSlider->setEnabled (thresholdUsed);

    thresholdLabel->setVisible (thresholdUsed);
    getSelector (S::thresholdAgitIndex)->setVisible (thresholdUsed);

    if (mode != modeShown)
    {
        modeShown = mode;
        effect.setParameterChanged (S::thresholdIndex, true);
    }

    // Freq Scale reads in whole semitones with Music Scale.
    const auto musicScale = effect.getParameterValue (S::musicScaleIndex) > 0.5f;

    if (musicScale != musicScaleShown)
    {
        musicScaleShown = musicScale;
        effect.setParameterChanged (S::freqScaleIndex, true);
    }
}

void OmbrettComponent::updateMeters()
{
    // A copy: the display reads it while the frame thread goes on.
    const auto bins = ombrett.takeDisplaySpectrum (spectrum.data(), (int) spectrum.size());

    if (bins > 0)
        display->setSpectrum (spectrum.data(), juce::jmin (bins, (int) spectrum.size()));

    levelMeter->setLevels (ombrett.getTriggerLevel(), ombrett.getTriggerThreshold());
    cpuMeter->setLevels (ombrett.getProcessingLoad(), -1.0f);
}
