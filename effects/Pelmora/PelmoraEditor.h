#pragma once

#include "PelmoraComponent.h"
#include "gui/MyEditor.h"

class Pelmora;

/** The editor of the pitch shifter: the main component, which fills it, and
    a resize corner. It restores its size from the effect (the height
    unbounded above, the width within 4000), stores the size it is given
    back into the effect. The value labels step their parameters through
    the rows' steppers, the delays through steppers of this instance's
    range. */
class PelmoraEditor : public MyEditor
{
public:
    explicit PelmoraEditor (Pelmora& effect);
    ~PelmoraEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void stepParameterUp (int index) override;
    void stepParameterDown (int index) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Pelmora& getPelmora() const noexcept { return pelmora; }
    PelmoraComponent& getMainComponent() noexcept { return mainComponent; }

private:
    // A delay stepped within this instance's range; false for any other row.
    bool stepDelay (int index, bool up);

    Pelmora& pelmora;
    PelmoraComponent mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PelmoraEditor)
};
