#pragma once

#include "HalvorFilterComponent.h"
#include "gui/MyEditor.h"

class HalvorFilter;

/** The editor of the spatial filter bank: the main component, which fills
    it, and a resize corner. It restores its size from the effect, stores
    the size it is given back into it, and hands the views the effect's
    spectra, levels and turned positions at every tick of the effect's
    timer; its value labels step through the rows' steppers. */
class HalvorFilterEditor : public MyEditor
{
public:
    explicit HalvorFilterEditor (HalvorFilter& effect);
    ~HalvorFilterEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override { mainComponent.updateDisplays(); }
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    HalvorFilter& getHalvorFilter() const noexcept { return filter; }
    HalvorFilterComponent& getMainComponent() noexcept { return mainComponent; }

private:
    HalvorFilter& filter;
    HalvorFilterComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorFilterEditor)
};
