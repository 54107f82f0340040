#pragma once

#include "MarvoshComponent.h"
#include "gui/MyEditor.h"

class Marvosh;

/** The editor of the fragment scrambler: the main component, which fills
    it, and a resize corner. It restores its size from the effect, stores the
    size it is given back into the effect and feeds the delay-window strips
    from the effect's 50 ms timer. */
class MarvoshEditor : public MyEditor
{
public:
    explicit MarvoshEditor (Marvosh& effect);
    ~MarvoshEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Marvosh& getMarvosh() const noexcept { return marvosh; }
    MarvoshComponent& getMainComponent() noexcept { return mainComponent; }

private:
    Marvosh& marvosh;
    MarvoshComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarvoshEditor)
};
