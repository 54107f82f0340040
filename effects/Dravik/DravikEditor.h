#pragma once

#include "DravikComponent.h"
#include "gui/MyEditor.h"

class Dravik;

/** The editor of the moving-source effect: the main component, which fills
    it, and a resize corner whose Shift drag keeps the position pad's
    proportions. It restores its size from the effect (width and height
    within 4000), stores the size it is given back into the effect and moves
    the pad's source markers every 50 ms; its value labels step their
    parameters through the rows of the effect's table. */
class DravikEditor : public MyEditor
{
public:
    explicit DravikEditor (Dravik& effect);
    ~DravikEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Dravik& getDravik() const noexcept { return dravik; }
    DravikComponent& getMainComponent() noexcept { return mainComponent; }

    /** The tallest stored height taken back, like the widest. */
    static constexpr int maxStoredHeight = 4000;

private:
    Dravik& dravik;
    DravikComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikEditor)
};
