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

    Its widgets are bound to their parameters, so MyMainComponent turns what
    the user does into parameter changes of the effect (bracketed by
    gestures) and follows the effect: refreshControls after each change
    message brings the controls whose parameters changed back to the
    effect's values. Of its own it keeps each channel's cutoff sliders in
    order and shows a channel's band whole when any of its rows changed.
    Message thread only.
*/
class LorimetComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 497, naturalHeight = 454;

    explicit LorimetComponent (LorimetEditor* editor);
    ~LorimetComponent() override;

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
    void resized() override;

    /** A high cutoff never goes below its channel's low one, nor a low above the high. */
    void sliderValueChanged (juce::Slider* slider) override;

private:
    /** Each channel's band, whole, when any of its five rows changed. */
    void refreshOwnControls() override;
    void refreshChannel (int channel);

    Lorimet& lorimet;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LorimetComponent)
};
