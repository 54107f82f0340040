#pragma once

#include "GlaskorComponent.h"
#include "gui/MyEditor.h"

class Glaskor;

/** The editor of the sound-holding effect: the main component, which fills
    it, and a resize corner. It restores its size from the effect, stores the
    size it is given back into the effect; the rows step the value labels. */
class GlaskorEditor : public MyEditor
{
public:
    explicit GlaskorEditor (Glaskor& effect);
    ~GlaskorEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Glaskor& getGlaskor() const noexcept { return glaskor; }
    GlaskorComponent& getMainComponent() noexcept { return mainComponent; }

private:
    Glaskor& glaskor;
    GlaskorComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlaskorEditor)
};
