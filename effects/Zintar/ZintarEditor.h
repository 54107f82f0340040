#pragma once

#include "ZintarComponent.h"
#include "gui/MyEditor.h"

class Zintar;

/** The editor of the comb bank: the main component, which fills it, and a
    resize corner. It restores its size from the effect (wider or taller
    stored sizes than 4000 are no size), stores the size it is given back
    into the effect and feeds the meter and the spectrum every 50 ms. */
class ZintarEditor : public MyEditor
{
public:
    /** Stored sizes beyond this, in either direction, are no size. */
    static constexpr int maxStoredSize = 4000;

    explicit ZintarEditor (Zintar& effect);
    ~ZintarEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;

    /** Shows the main component and marks the widgets of the parameter. */
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Zintar& getZintar() const noexcept { return zintar; }
    ZintarComponent& getMainComponent() noexcept { return mainComponent; }

private:
    Zintar& zintar;
    ZintarComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZintarEditor)
};
