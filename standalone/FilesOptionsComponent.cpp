/*
 * Lays out the record options at fixed places and reacts to the switches that bear on the split
 * rule. The two radio groups carry different ids because JUCE turns off the siblings that share
 * one, and choosing a sample format must not clear the record mode.
 */
#include "FilesOptionsComponent.h"

#include "OptionsTabSupport.h"

FilesOptionsComponent::FilesOptionsComponent()
{
    setName ("FileOptionComponent");

    addOption (*this, modeGroup, "group1", { 60, 20, 330, 100 });
    addOption (*this, overwrite, "Overwrite", { 70, 40, 300, 22 }, "Overwrite the current file when pressing the record button");
    addOption (*this, append, "Append", { 70, 62, 300, 22 }, "Append samples to the end of the current file when pressing the record button");
    addOption (*this, rename, "Rename", { 70, 84, 300, 22 }, "Automatically rename the current file when pressing the record button");
    makeRadioGroup (1234, { &overwrite, &append, &rename });

    addOption (*this, formatGroup, "group1", { 60, 150, 330, 100 });
    addOption (*this, bits16, "16Bits", { 70, 170, 180, 22 });
    addOption (*this, bits24, "24Bits", { 70, 192, 180, 22 });
    addOption (*this, bits32, "32Bits", { 70, 214, 180, 22 });
    makeRadioGroup (5678, { &bits16, &bits24, &bits32 });

    addOption (*this, split, "Split", { 70, 260, 180, 22 }, "Split the record file in differents mono files");
    addOption (*this, warning, "new label", { 70, 280, 380, 22 });
    warning.setVisible (false);

    for (auto* toggle : { &overwrite, &append, &rename, &split })
        toggle->addListener (this);
}

FilesOptionsComponent::~FilesOptionsComponent()
{
    for (auto* toggle : { &overwrite, &append, &rename, &split })
        toggle->removeListener (this);
}

void FilesOptionsComponent::buttonClicked (juce::Button*)
{
    const auto clash = append.getToggleState() && split.getToggleState();

    if (clash)
        split.setToggleState (false, juce::dontSendNotification);

    // clash is taken before split goes off, so the warning shows for this click and goes away at
    // the next click on one of the four listened switches that finds no clash.
    warning.setVisible (clash);
}
