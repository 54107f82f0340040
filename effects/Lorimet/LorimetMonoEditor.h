#pragma once

#include "LorimetMonoComponent.h"
#include "gui/MyEditor.h"

class LorimetMono;

/** The editor of the one-channel band-pass filter: the main component,
    which fills it, and a resize corner that keeps no proportions. It
    restores its size from the effect, stores the size it is given back into
    the effect, and steps parameters through their value texts for the value
    labels. */
class LorimetMonoEditor : public MyEditor
{
public:
    explicit LorimetMonoEditor (LorimetMono& effect);
    ~LorimetMonoEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    int getContentWidth() override { return mainComponent.getWidth(); }
    int getContentHeight() override { return mainComponent.getHeight(); }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    LorimetMono& getLorimetMono() const noexcept { return lorimetMono; }
    LorimetMonoComponent& getMainComponent() noexcept { return mainComponent; }

private:
    LorimetMono& lorimetMono;
    LorimetMonoComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LorimetMonoEditor)
};
