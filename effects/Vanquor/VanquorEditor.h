#pragma once

#include <vector>

#include "VanquorComponent.h"
#include "gui/MyEditor.h"

class Vanquor;

/** The editor of the spectral transposer: the main component, which fills
    it, and a resize corner. It restores its size from the effect (width and
    height each within 4000), stores the size it is given back into the
    effect and hands the pad the effect's output spectrum every 80 ms or
    more. */
class VanquorEditor : public MyEditor
{
public:
    explicit VanquorEditor (Vanquor& effect);
    ~VanquorEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Vanquor& getVanquor() const noexcept { return vanquor; }
    VanquorComponent& getMainComponent() noexcept { return mainComponent; }

private:
    Vanquor& vanquor;
    VanquorComponent mainComponent;
    juce::uint32 lastSpectrumTime = 0;
    std::vector<float> spectrum;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VanquorEditor)
};
