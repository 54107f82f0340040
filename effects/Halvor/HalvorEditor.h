#pragma once

#include "HalvorComponent.h"
#include "gui/MyEditor.h"

class Halvor;

/** The editor of the 2-D spatialiser: the main component, which fills it,
    and a resize corner. It restores its size from the effect (width within
    4000), stores the size it is given back, steps the value labels by the
    rows' steppers and at every timer tick hands the main component the
    trajectory-changed flag that the effect raises after Interpolation,
    TrajA and TrajB (set when the editor is built). */
class HalvorEditor : public MyEditor
{
public:
    explicit HalvorEditor (Halvor& effect);
    ~HalvorEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Halvor& getHalvor() const noexcept { return halvor; }
    HalvorComponent& getMainComponent() noexcept { return mainComponent; }

private:
    Halvor& halvor;
    HalvorComponent mainComponent;
    bool trajectoryChanged = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorEditor)
};
