#pragma once

#include <array>

#include "DravikControl.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

class Dravik;
class DravikEditor;

/** The main component of the moving-source effect's editor: gain and mix at
    the top left over the position pad, the seven rows of the parameter
    column beside it, the presets and agitation at the right edge, the
    super-preset at the bottom.

    Widgets report to this component, which turns what the user does into
    parameter changes of the effect (bracketed by gestures); refresh after
    each change message brings the controls whose parameters changed back to
    the effect's values, and updateSourceMarkers shows where the sources are
    every 50 ms. The controls every effect has, and what they do, come from
    MyMainComponent (its presetGrid, interSpeedSlider, interSpeedLabel,
    depthKnob, depthLabel, speedKnob, speedLabel, generatorSelector,
    midiPanel and oscPanel are this editor's presets, interpolation time
    slider and value, agitation knobs and values, agitation popup, MIDI
    binding panel and OSC panel).

    Message thread only.
*/
class DravikComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 550, naturalHeight = 380;
    static constexpr int numRows = 7;

    /** The parameters of the rows of the parameter column, from the top. */
    static constexpr std::array<int, numRows> rowParameters { 5, 6, 7, 8, 9, 12, 13 };

    /** Where row k lies: R(k) = (H − 96) × the row's fraction, rounded half to even. */
    static int rowPosition (int row, int height);

    explicit DravikComponent (DravikEditor* editor);
    ~DravikComponent() override;

    /** Brings every control whose parameter is marked changed to the
        effect's value, without notifications, and shows the preset states,
        the glide, the super-preset slots, the undo state and an identify
        request. */
    void refresh();

    /** Moves the pad's source markers to where the effect has the sources. */
    void updateSourceMarkers();

    /** Marks or unmarks the widgets of a parameter in highlight colour 0 … 3. */
    void highlightParameter (int index, bool on, int colourIndex);

    /** The parameter the host is told a widget stands for; -1 for any other
        component (the pad included). */
    int getControlParameterIndex (const juce::Component& widget) const;

    /** The parameter a slider, knob or value label sets; -1 for any other component. */
    int getWidgetParameter (const juce::Component* widget) const;

    /** The slider, value label and caption of a row parameter (5 to 9, 12,
        13), or of Gain and Mix (no caption lookup needed there: gainCaption,
        mixCaption); null for any other index. */
    MyJuceSlider* sliderOf (int parameter) const;
    MyJuceLabel* valueLabelOf (int parameter) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    // The moving-source effect's own widgets; owned by the component.
    juce::Component* valuesFrame = nullptr; // "cadreValeurs"
    juce::Component* labelsFrame = nullptr; // "cadreLabel"
    juce::Component* displayFrame = nullptr; // "cadreDisplay"
    DravikControl* pad = nullptr; // "dravikControl": x "X pos", y "Y pos"
    MyJuceSlider* gainSlider = nullptr;
    MyJuceLabel* gainValue = nullptr;
    MyJuceSlider* mixSlider = nullptr;
    MyJuceLabel* mixValue = nullptr;
    MyJuceLabel* xPosValue = nullptr;
    MyJuceLabel* yPosValue = nullptr;
    juce::Label* gainCaption = nullptr;
    juce::Label* mixCaption = nullptr;
    juce::Label* xPosCaption = nullptr;
    juce::Label* yPosCaption = nullptr;
    std::array<juce::Label*, numRows> rowCaptions {};
    std::array<MyJuceSlider*, numRows> rowSliders {};
    std::array<MyJuceLabel*, numRows> rowValues {};

private:
    /** Copies the parameter defaults into the sliders' and the pad's reset values. */
    void setControlDefaults();

    /** Whether a value label shows (and a toggling click switches) tempo sync. */
    bool showsSync (const MyJuceLabel* label) const;

    Dravik& dravik;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikComponent)
};
