#pragma once

#include "SefrinMonoComponent.h"
#include "gui/MyEditor.h"

class SefrinMono;

/** The editor of the one-channel equaliser: the main component, which fills
    it, and a resize corner. It restores its size from the effect (width and
    height each within 4000), stores the size it is given back into the
    effect and hands the curve editor the band levels on every timer tick;
    its value labels step through the rows' steppers, and the host is told
    of each step. */
class SefrinMonoEditor : public MyEditor
{
public:
    explicit SefrinMonoEditor (SefrinMono& effect);
    ~SefrinMonoEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override { mainComponent.updateBandLevels(); }
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    SefrinMono& getSefrinMono() const noexcept { return sefrinMono; }
    SefrinMonoComponent& getMainComponent() noexcept { return mainComponent; }

private:
    SefrinMono& sefrinMono;
    SefrinMonoComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SefrinMonoEditor)
};
