#pragma once

#include "HalvorGrainComponent.h"
#include "gui/MyEditor.h"

class HalvorGrain;

/** The editor of the spatial granulator: the main component, which fills
    it, and a resize corner. It restores its size from the effect, stores
    the size it is given back into the effect, steps the value labels
    through their texts, and lets the grain-cloud window follow the effect
    on every tick of the effect's timer. */
class HalvorGrainEditor : public MyEditor
{
public:
    explicit HalvorGrainEditor (HalvorGrain& effect);
    ~HalvorGrainEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void stepParameterUp (int index) override;
    void stepParameterDown (int index) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    HalvorGrain& getHalvorGrain() const noexcept { return halvorGrain; }
    HalvorGrainComponent& getMainComponent() noexcept { return mainComponent; }

private:
    /** The granulator's own steps (grains, duration, delay, pitch); false for other rows. */
    bool stepOwnRow (int index, bool up);

    HalvorGrain& halvorGrain;
    HalvorGrainComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorGrainEditor)
};
