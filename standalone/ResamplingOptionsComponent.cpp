/*
 * Fills a tab with two framed groups of toggle buttons, one for the sample rate's source and one
 * for quality.
 */
#include "ResamplingOptionsComponent.h"

#include "OptionsTabSupport.h"

ResamplingOptionsComponent::ResamplingOptionsComponent()
{
    setName ("ResamplingOptionsComponent");

    addOption (*this, rateGroup, "group1", { 60, 20, 330, 70 });
    addOption (*this, fromFile, "FromFile", { 70, 40, 300, 22 }, "try to use the sample rate of the input file");
    addOption (*this, fromDevice, "FromOutput", { 70, 62, 300, 22 }, "use the sample rate of the sound card and resample the input file");
    // The groups need different ids: JUCE unticks sibling buttons sharing one, so a quality choice
    // would clear the rate choice.
    makeRadioGroup (1236, { &fromFile, &fromDevice });

    addOption (*this, qualityGroup, "group2", { 60, 120, 330, 70 });
    addOption (*this, normal, "Normal", { 70, 140, 180, 22 });
    addOption (*this, high, "High", { 70, 162, 180, 22 });
    makeRadioGroup (5679, { &normal, &high });
}
