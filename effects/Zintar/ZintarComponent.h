#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

#include "FFTDisplay.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceVuMeter.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

class Zintar;
class ZintarEditor;

/** The main component of the comb bank's editor: the output gain and mix,
    the meter and the spectrum of the output above; below, three columns of
    six rows, the frequencies, resonances and low-passes of the masters and
    the five combs, each row a caption, a slider, a value label and an
    agitation selector; and the controls every effect has.

    Widgets report to this component, which turns what the user does into
    parameter changes of the effect (bracketed by gestures); updateControls
    after each change message brings the controls whose parameters changed
    back to the effect's values, and updateMeterAndSpectrum feeds the meter
    and the spectrum view every 50 ms. The shared controls, and what they
    do, come from MyMainComponent.

    Message thread only.
*/
class ZintarComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 580, naturalHeight = 377;

    /** The three comb columns: frequency, resonance and low-pass. */
    static constexpr int numGroups = 3;

    /** The rows of a column: the master, then combs 1 to 5. */
    static constexpr int rowsPerGroup = 6;

    /** The parameter of a row of a column (5 … 22), and of its selector (27 … 44). */
    static constexpr int rowParameter (int group, int row) { return 5 + rowsPerGroup * group + row; }
    static constexpr int rowSelector (int group, int row) { return 27 + rowsPerGroup * group + row; }

    explicit ZintarComponent (ZintarEditor* editor);
    ~ZintarComponent() override;

    /** Brings every control whose parameter is marked changed to the
        effect's value, without notifications, and shows the effect's preset
        states, glide, super-preset slots, undo state and identify request. */
    void updateControls();

    /** The output level into the meter and the spectrum into the view; a
        level below 0 (no block since) leaves the meter. */
    void updateMeterAndSpectrum();

    /** Marks or unmarks the widgets of a parameter in highlight colour 0 … 3; returns 0. */
    int setParameterHighlight (int index, bool on, int colourIndex);

    /** The parameter the host is told a widget stands for; -1 for any other component. */
    int getControlParameterIndex (const juce::Component& widget) const;

    /** The parameter a slider, knob or value label sets; -1 for any other component. */
    int getWidgetParameter (const juce::Component* widget) const;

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
    // The comb bank's own widgets, owned by the component (the shared ones
    // are MyMainComponent's).
    juce::Component* cadreHaut = nullptr;
    juce::Component* cadreBas = nullptr;
    juce::Component* cadreLabelFreq = nullptr;
    juce::Component* cadreLabelRes = nullptr;
    juce::Component* cadreLabelLP = nullptr;
    std::array<juce::Component*, 6> areas {}; // the frames that only mark out the layout

    MyJuceSlider* sliderGain = nullptr;
    MyJuceSlider* sliderMix = nullptr;
    MyJuceLabel* labelGain = nullptr;
    MyJuceLabel* labelMix = nullptr;
    juce::Label* captionGain = nullptr;
    juce::Label* captionMix = nullptr;

    std::array<std::array<MyJuceSlider*, rowsPerGroup>, numGroups> rowSliders {};
    std::array<std::array<MyJuceLabel*, rowsPerGroup>, numGroups> rowLabels {};
    std::array<std::array<juce::Label*, rowsPerGroup>, numGroups> rowCaptions {};

    MyJuceVuMeter* vuMeter = nullptr;
    FFTDisplay* fftDisplay = nullptr;

private:
    Zintar& zintar;
    juce::Image familyWordmark, productWordmark, makerLogo, makerMark;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZintarComponent)
};
