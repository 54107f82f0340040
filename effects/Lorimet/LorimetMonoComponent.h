#pragma once

#include "MyLorimetView.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSlider2D.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

class LorimetMono;
class LorimetMonoEditor;

/** The main component of the one-channel band-pass filter's editor: one
    panel with the pad of centre and bandwidth, the band view, the cutoff
    sliders and the vertical gain and mix sliders, and the column of global
    controls on the right.

    Unlike the two-channel component, a refresh rewrites every control from
    the effect, slider moves go to the effect as they are (the effect orders
    the cutoffs), the pad sets x before y and the glide time's label takes
    no typed text. Message thread only.
*/
class LorimetMonoComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 480, naturalHeight = 380;

    explicit LorimetMonoComponent (LorimetMonoEditor* editor);
    ~LorimetMonoComponent() override;

    /** Rewrites every control from the effect, without notifications: every
        flag is set before MyMainComponent's refresh and cleared after it. */
    void refreshControls();

    juce::Component* panel = nullptr;
    juce::Label *lpCaption = nullptr, *hpCaption = nullptr;
    juce::Label *centerCaption = nullptr, *bandwidthCaption = nullptr, *gainCaption = nullptr, *mixCaption = nullptr;
    MyJuceLabel* centerLabel = nullptr;
    MyJuceLabel* bandwidthLabel = nullptr;
    MyJuceLabel* gainLabel = nullptr;
    MyJuceLabel* highLabel = nullptr;
    MyJuceLabel* lowLabel = nullptr;
    MyJuceLabel* mixLabel = nullptr;
    MyJuceSlider* highSlider = nullptr;
    MyJuceSlider* lowSlider = nullptr;
    MyJuceSlider* gainSlider = nullptr;
    MyJuceSlider* mixSlider = nullptr;
    MyJuceSlider2D* pad = nullptr;
    MyJuceSimpleTextButton* passRejectButton = nullptr;
    MyLorimetView* bandView = nullptr;
    MySelectAgitButton* centerAgitButton = nullptr;
    MySelectAgitButton* bandAgitButton = nullptr;
    MySelectAgitButton* gainAgitButton = nullptr;
    MySelectAgitButton* mixAgitButton = nullptr;

    juce::Image titleImage, logoImage, aboutImage, badgeImage, padBackground, bandImage;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /** The band view, from the band's rows. */
    void refreshOwnControls() override;

    LorimetMono& lorimetMono;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LorimetMonoComponent)
};
