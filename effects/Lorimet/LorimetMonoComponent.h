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

    /** Rewrites every control from the effect, without notifications. */
    void refreshControls();

    /** Marks or unmarks the widgets of a parameter in highlight colour 0 … 3; answers 0. */
    int highlightParameter (int index, bool on, int colourIndex);

    /** The parameter a control edits (the pad: Center), or -1. */
    int parameterIndexOf (const juce::Component& widget) const;

    /** The reset values of the sliders and the pad: the parameters' defaults. */
    void updateSliderDefaults();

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
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

private:
    /** The parameter a slider or value label of the channel sets, or -1. */
    int channelParameterOf (const juce::Component* widget) const;

    LorimetMono& lorimetMono;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LorimetMonoComponent)
};
