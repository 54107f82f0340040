#pragma once

#include "LorimetComponent.h"
#include "gui/MyEditor.h"

class Lorimet;

/** The editor of the two-channel band-pass filter: the main component,
    which fills it, and a resize corner. It restores its size from the
    effect, stores the size it is given back into the effect, and steps
    parameters through their value texts for the value labels. */
class LorimetEditor : public MyEditor
{
public:
    explicit LorimetEditor (Lorimet& effect);
    ~LorimetEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    int getContentWidth() override { return mainComponent.getWidth(); }
    int getContentHeight() override { return mainComponent.getHeight(); }
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Lorimet& getLorimet() const noexcept { return lorimet; }
    LorimetComponent& getMainComponent() noexcept { return mainComponent; }

private:
    Lorimet& lorimet;
    LorimetComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LorimetEditor)
};
