#pragma once

#include "TindralComponent.h"
#include "gui/MyEditor.h"

class Tindral;

/** The editor of the frequency remapper: the main component, which fills
    it, and a resize corner. It restores its size from the effect (width
    within 4000), stores the size it is given back, hands the two strips the
    effect's spectra at every timer tick and steps the value labels: the
    rows' steppers, and for the selected point's frequencies one hertz (100
    with Ctrl) within 0 … 22050 Hz. */
class TindralEditor : public MyEditor
{
public:
    explicit TindralEditor (Tindral& effect);
    ~TindralEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void stepParameterUp (int index) override;
    void stepParameterDown (int index) override;
    void timerUpdate() override { mainComponent.updateSpectra(); }
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Tindral& getTindral() const noexcept { return tindral; }
    TindralComponent& getMainComponent() noexcept { return mainComponent; }

private:
    // A frequency row's step; false for every other row.
    bool stepFrequency (int index, bool up);

    Tindral& tindral;
    TindralComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TindralEditor)
};
