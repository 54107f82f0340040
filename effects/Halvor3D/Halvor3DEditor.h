#pragma once

#include "Halvor3DComponent.h"
#include "gui/MyEditor.h"

class Halvor3D;

/** The editor of the 3-D spatialiser: the main component, which fills it,
    and a resize corner. It restores its size and the scene's camera and
    switches from the effect, stores the size after every resize and the
    scene's settings when it closes, steps the value labels through their
    texts, and hands the effect's 50 ms ticks on to the main component with
    whether the trajectory curves changed. */
class Halvor3DEditor : public MyEditor
{
public:
    explicit Halvor3DEditor (Halvor3D& effect);
    ~Halvor3DEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Halvor3D& getHalvor3D() const noexcept { return halvor; }
    Halvor3DComponent& getMainComponent() noexcept { return mainComponent; }

private:
    Halvor3D& halvor;
    Halvor3DComponent mainComponent;

    // The first tick takes the curves whatever the effect says.
    bool curvesTaken = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Halvor3DEditor)
};
