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

    Its widgets are bound to their parameters, so MyMainComponent turns what
    the user does into parameter changes of the effect (bracketed by
    gestures) and follows the effect: refreshControls after each change
    message brings the controls whose parameters changed back to the
    effect's values. Of its own it feeds the meter and the spectrum view
    every 50 ms (updateMeterAndSpectrum) and keeps some widgets from the
    host (getControlParameterIndex).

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

    /** The output level into the meter and the spectrum into the view; a
        level below 0 (no block since) leaves the meter. */
    void updateMeterAndSpectrum();

    /** The parameter the host is told a widget stands for: as
        MyMainComponent's, but Gain's and Mix's value labels and the
        selectors of the three columns stand for none. */
    int getControlParameterIndex (const juce::Component& widget) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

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
