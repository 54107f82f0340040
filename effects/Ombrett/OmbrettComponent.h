#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

#include "MyJuceOmbrettDisplay.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceVuMeter.h"
#include "gui/MyMainComponent.h"

class OmbrettEditor;
class OmbrettStereo;

/** The main component of the spectral drift effect's editor: the spectrum
    trail with its pad of Freq Shift and Freq Scale, the drift's sliders and
    value labels, the trigger controls with their level meter, the load
    meter, and the shared controls.

    Its widgets are bound to their parameters (MyMainComponent does what
    they do and brings them back to the effect's values). Of its own it
    keeps Freeze usable only while the drift runs and the threshold
    controls only in the random and auto modes, and every 50 ms
    (updateMeters) copies the effect's newest spectrum into the display and
    feeds the two meters.

    Message thread only.
*/
class OmbrettComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 560, naturalHeight = 420;

    explicit OmbrettComponent (OmbrettEditor* editor);
    ~OmbrettComponent() override;

    /** The spectrum, the preset glide's progress and the meters. */
    void updateMeters();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    //==============================================================================
    // The widgets of the drift effect's own, in creation order; owned by the
    // component (the shared ones are MyMainComponent's: its speedLabel is
    // the agitation speed's, so the label of "Speed" is speedValueLabel).
    juce::Component* cadre = nullptr;
    juce::Component* cadreLabelsAgit = nullptr;
    juce::Component* cadreLabels = nullptr;
    MyJuceLabel* mixLabel = nullptr;
    juce::Component* cadreLabels2 = nullptr;
    MyJuceLabel* gainLabel = nullptr;
    MyJuceOmbrettDisplay* display = nullptr;
    MyJuceSlider* speedSlider = nullptr;
    MyJuceSlider* puritySlider = nullptr;
    MyJuceSlider* grainSlider = nullptr;
    MyJuceSlider* mixSlider = nullptr;
    MyJuceSlider* thresholdSlider = nullptr;
    MyJuceLabel* speedValueLabel = nullptr;
    MyJuceLabel* purityLabel = nullptr;
    MyJuceLabel* grainLabel = nullptr;
    MyJuceLabel* transpositionLabel = nullptr;
    MyJuceLabel* spectralShiftLabel = nullptr;
    MyJuceLabel* thresholdLabel = nullptr;
    MyJuceSimpleTextButton* driftButton = nullptr;
    MyJuceSimpleTextButton* sampleButton = nullptr;
    MyJucePopup* bandsPopup = nullptr;
    MyJuceSimpleTextButton* lockScaleButton = nullptr;
    MyJuceSimpleTextButton* lockShiftButton = nullptr;
    MyJucePopup* modePopup = nullptr;
    MyJuceVuMeter* levelMeter = nullptr;
    MyJuceSlider* gainSlider = nullptr;
    MyJuceSimpleTextButton* musicScaleButton = nullptr;
    MyJuceVuMeter* cpuMeter = nullptr;
    juce::Label* bandsCaption = nullptr;
    juce::Label* speedCaption = nullptr;
    juce::Label* purityCaption = nullptr;
    juce::Label* grainCaption = nullptr;
    juce::Label* gainCaption = nullptr;
    juce::Label* scaleCaption = nullptr;
    juce::Label* shiftCaption = nullptr;
    juce::Label* mixCaption = nullptr;
    juce::Label* cpuCaption = nullptr;
    MyJuceSimpleTextButton* freezeButton = nullptr;
    MyJuceSimpleTextButton* silenceButton = nullptr;

private:
    /** Freeze follows the drift switch, the threshold controls the mode. */
    void refreshOwnControls() override;

    OmbrettStereo& ombrett;
    int modeShown = -1;
    bool musicScaleShown = false;
    std::vector<float> spectrum; // the newest spectrum, copied out of the effect
    juce::Image levelMeterImage, logoImage, aboutImage, cpuMeterImage, footerImage, footerSmallImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrettComponent)
};
