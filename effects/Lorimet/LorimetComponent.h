#pragma once

#include <array>

#include "MyLorimetView.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSlider2D.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

class Lorimet;
class LorimetEditor;

/** The main component of the two-channel band-pass filter's editor: the
    left channel's panel above the right one's, each with its pad of centre
    and bandwidth, its band view, cutoff sliders, gain and mode, and a
    column of the global controls on the right.

    Widgets report to this component, which turns what the user does into
    parameter changes of the effect (bracketed by gestures); refreshControls
    after each change message brings the controls whose parameters changed
    back to the effect's values. The controls that every effect has, and
    what they do, come from MyMainComponent. Message thread only.
*/
class LorimetComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 497, naturalHeight = 454;

    explicit LorimetComponent (LorimetEditor* editor);
    ~LorimetComponent() override;

    /** Brings every control whose parameter is marked changed to the
        effect's value, without notifications, and shows the effect's preset
        states, glide, super-preset slots, undo state and identify request. */
    void refreshControls();

    /** Marks or unmarks the widgets of a parameter in highlight colour 0 … 3; answers 0. */
    int highlightParameter (int index, bool on, int colourIndex);

    /** The parameter the host is told a widget stands for; -1 for any other component. */
    int getControlParameterIndex (const juce::Component& widget) const;

    /** The widgets of one channel, left (0) or right (1). */
    struct Channel
    {
        MyJuceLabel* lowLabel = nullptr;
        MyJuceLabel* highLabel = nullptr;
        MyJuceLabel* gainLabel = nullptr;
        MyJuceLabel* centerLabel = nullptr;
        MyJuceLabel* bandwidthLabel = nullptr;
        MyJuceSlider* highSlider = nullptr;
        MyJuceSlider* lowSlider = nullptr;
        MyJuceSlider* gainSlider = nullptr;
        MyJuceSlider2D* pad = nullptr;
        MyLorimetView* bandView = nullptr;
        MyJuceSimpleTextButton* passRejectButton = nullptr;
        MySelectAgitButton* centerAgitButton = nullptr;
        MySelectAgitButton* bandAgitButton = nullptr;
        MySelectAgitButton* gainAgitButton = nullptr;
        juce::Component* panel = nullptr;
        juce::Component* frame = nullptr;
        juce::Label *centerCaption = nullptr, *bandwidthCaption = nullptr, *nameCaption = nullptr;
        juce::Label *hpCaption = nullptr, *lpCaption = nullptr, *gainCaption = nullptr;
    };

    std::array<Channel, 2> channels;
    MyJuceLabel* mixLabel = nullptr;
    MyJuceSlider* mixSlider = nullptr;
    MySelectAgitButton* mixAgitButton = nullptr;
    juce::Label* mixCaption = nullptr;
    MyJuceSimpleTextButton* copyLRButton = nullptr;
    MyJuceSimpleTextButton* copyRLButton = nullptr;
    MyJuceSimpleTextButton* linkButton = nullptr;
    MyJuceSimpleTextButton* flipButton = nullptr;

    juce::Image titleImage, logoImage, aboutImage, badgeImage, padBackground, bandImage;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

private:
    /** The parameter a slider, knob or value label edits (a pad: its x
        parameter), or -1. */
    int parameterOf (const juce::Component* widget) const;

    /** The channel a widget belongs to, or -1. */
    int channelOf (const juce::Component* widget) const;

    void refreshChannel (int channel);

    Lorimet& lorimet;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LorimetComponent)
};
