#pragma once

#include "SefrinComponent.h"
#include "gui/MyEditor.h"

class Sefrin;

/** The editor of the two-channel equaliser: the main component, which fills
    it, and a resize corner. It restores its size from the effect (width and
    height each within 4000), stores the size it is given back into the
    effect and hands the curve editors the band levels every 80 ms or more;
    its value labels step through the rows' steppers. */
class SefrinEditor : public MyEditor
{
public:
    static constexpr juce::uint32 meterIntervalMs = 80;

    explicit SefrinEditor (Sefrin& effect);
    ~SefrinEditor() override;

    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void highlightParameter (int index, bool on, int colourIndex) override;
    void timerUpdate() override { updateMetersAt (juce::Time::getMillisecondCounter()); }
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override;

    /** The meter hand-off at a time in milliseconds: the curve editors take
        the levels when more than meterIntervalMs passed since they last did;
        true when they did. */
    bool updateMetersAt (juce::uint32 now);

    Sefrin& getSefrin() const noexcept { return sefrin; }
    SefrinComponent& getMainComponent() noexcept { return mainComponent; }

private:
    Sefrin& sefrin;
    SefrinComponent mainComponent;
    juce::uint32 lastMeterUpdate = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SefrinEditor)
};
