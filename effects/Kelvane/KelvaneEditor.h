#pragma once

#include "KelvaneComponent.h"
#include "gui/MyEditor.h"

class Kelvane;

/** The editor of the resonant filter bank: the main component, which fills
    it, and a resize corner. It restores its size from the effect, stores the
    size it is given back into the effect; the value labels step their
    parameters through the rows' steppers. */
class KelvaneEditor : public MyEditor
{
public:
    explicit KelvaneEditor (Kelvane& effect);
    ~KelvaneEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Kelvane& getKelvane() const noexcept { return kelvane; }
    KelvaneComponent& getMainComponent() noexcept { return mainComponent; }

private:
    Kelvane& kelvane;
    KelvaneComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaneEditor)
};
