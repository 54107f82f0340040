#pragma once

#include "gui/MyEditor.h"

class Zintar;

/** The editor of the comb bank. */
class ZintarEditor : public MyEditor
{
public:
    explicit ZintarEditor (Zintar& effect);
    ~ZintarEditor() override;

    void resized() override;
    juce::ComponentBoundsConstrainer* getResizeConstrainer() override { return &constrainer; }
    void processorChanged (juce::ChangeBroadcaster* source) override {}

private:
    juce::Component mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZintarEditor)
};
