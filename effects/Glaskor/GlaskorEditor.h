#pragma once

#include "gui/MyEditor.h"

class Glaskor;

/** The editor of the sound-holding effect. */
class GlaskorEditor : public MyEditor
{
public:
    explicit GlaskorEditor (Glaskor& effect);
    ~GlaskorEditor() override;

    void resized() override;
    void processorChanged (juce::ChangeBroadcaster* source) override;

    Glaskor& getGlaskor() const noexcept { return glaskor; }

private:
    Glaskor& glaskor;
    juce::Component mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlaskorEditor)
};
