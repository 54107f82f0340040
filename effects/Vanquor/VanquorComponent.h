#pragma once

#include "VanquorView.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

class Vanquor;
class VanquorEditor;

/** The main component of the spectral transposer's editor: the scale and
    offset pad over the output spectrum with its header row (the scale and
    shift values, their locks and agitation selectors, the frame size), the
    dry/wet slider beside it, the presets and agitation at the right edge,
    the super-preset at the bottom.

    Widgets report to this component, which turns what the user does into
    parameter changes of the effect (bracketed by gestures); refresh after
    each change message brings the controls whose parameters changed back to
    the effect's values. The controls every effect has, and what they do,
    come from MyMainComponent (its presetGrid, interSpeedSlider and
    interSpeedLabel, depthKnob, depthLabel, speedKnob, speedLabel,
    agitationButton, generatorSelector, aboutButton, midiPanel and oscPanel
    are this editor's presets, interpolation slider and label, agitation
    knobs, values, switch and popup, logo button, MIDI binding panel and OSC
    panel).

    Message thread only.
*/
class VanquorComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 520, naturalHeight = 380;
    static constexpr juce::uint32 spectrumColour = 0xff7fafff;

    explicit VanquorComponent (VanquorEditor* editor);
    ~VanquorComponent() override;

    /** Brings every control whose parameter is marked changed to the
        effect's value, without notifications, and shows the preset states,
        the glide, the super-preset slots, the undo state and an identify
        request. */
    void refresh();

    /** Marks or unmarks the widgets of a parameter in highlight colour 0 … 3. */
    void highlightParameter (int index, bool on, int colourIndex);

    /** The parameter the host is told a widget stands for (the pad: "Freq
        Shift"); -1 for any other component. */
    int getControlParameterIndex (const juce::Component& widget) const;

    /** The parameter a slider, knob or value label sets; -1 for any other component. */
    int getWidgetParameter (const juce::Component* widget) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override { return handleSharedKeys (key); }
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    // The spectral transposer's own widgets; owned by the component.
    juce::Component* cadreDisplay = nullptr;
    MyJuceSlider* mixSlider = nullptr;
    MyJuceLabel* mixLabel = nullptr;
    MyJuceLabel* scaleLabel = nullptr;
    MyJuceLabel* shiftLabel = nullptr;
    MyJucePopup* bandsPopup = nullptr;
    VanquorView* view = nullptr; // x "Freq Shift", y "Freq Scale"
    MyJuceSimpleTextButton* lockScaleButton = nullptr;
    MyJuceSimpleTextButton* lockShiftButton = nullptr;
    juce::Label* scaleCaption = nullptr;
    juce::Label* shiftCaption = nullptr;
    juce::Label* bandsCaption = nullptr;
    juce::Label* mixCaption = nullptr;

private:
    /** Copies the parameter defaults into the sliders' and the pad's reset values. */
    void setControlDefaults();

    Vanquor& vanquor;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VanquorComponent)
};
