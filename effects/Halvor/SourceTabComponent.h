#pragma once

#include "HalvorTabComponent.h"

class MyJuceLabel;
class MyJucePopup;
class MyJuceSlider;
class MySelectAgitButton;

/** The "Position" page of the 2-D spatialiser's tabs: the source centre
    (Left/Right, Back/Front), the Following Time and the speaker and source
    layouts, each value with its text and agitation selector.

    The main component makes the widgets, binds them to their parameters
    and hands them over (adopt); this page places them, paints the strip
    behind the values and keeps the layout lists in step with the effect's
    channel counts. Message thread only.
*/
class SourceTabComponent : public HalvorTabComponent
{
public:
    explicit SourceTabComponent (Halvor& effect);
    ~SourceTabComponent() override;

    // The widgets in their stacking order; the main component owns them.
    juce::Label *followingCaption = nullptr, *backFrontCaption = nullptr, *leftRightCaption = nullptr;
    MyJuceSlider* leftRightSlider = nullptr;
    MyJuceLabel* leftRightValue = nullptr;
    MyJuceSlider* backFrontSlider = nullptr;
    MyJuceLabel* backFrontValue = nullptr;
    MySelectAgitButton *leftRightAgit = nullptr, *backFrontAgit = nullptr;
    MyJucePopup* speakersPopup = nullptr;
    juce::Label* speakersCaption = nullptr;
    MyJucePopup* sourcesPopup = nullptr;
    juce::Label* sourcesCaption = nullptr;
    MyJuceSlider* followingSlider = nullptr;
    MyJuceLabel* followingValue = nullptr;
    MySelectAgitButton* followingAgit = nullptr;

    /** Makes the widgets its children, in their order. */
    void adopt();

    /** Both popups take the 32 layout names; the speaker popup enables the
        layouts that fit the outputs, the source popup those that fit the
        sources. */
    void refreshLayoutLists();

    /** The layout lists again when the effect's channel counts changed since last seen. */
    void refreshChannelCounts();

    void resized() override;

private:
    int lastOutputs = -1, lastInputs = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceTabComponent)
};
