#pragma once

#include "TessilComponent.h"
#include "gui/MyEditor.h"

class Tessils;

/** The editor of the multi-tap delay: the main component, which fills it,
    and a resize corner. It restores its size from the effect, stores the
    size it is given back into the effect, and steps parameters through
    their value texts for the value labels. */
class TessilsEditor : public MyEditor
{
public:
    explicit TessilsEditor (Tessils& effect);
    ~TessilsEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Tessils& getTessils() const noexcept { return tessils; }
    TessilComponent& getMainComponent() noexcept { return mainComponent; }

    /** The main component's natural size: the minimum editor size. */
    int minimumContentWidth = 0, minimumContentHeight = 0;

private:
    Tessils& tessils;
    TessilComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessilsEditor)
};
