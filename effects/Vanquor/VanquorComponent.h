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

    Its widgets are bound to their parameters, so MyMainComponent turns what
    the user does into parameter changes of the effect (bracketed by
    gestures) and follows the effect: refreshControls after each change
    message brings the controls whose parameters changed back to the
    effect's values. Of its own it handles the frame size's popup, which
    stands for "Bands". The controls every effect has come from
    MyMainComponent (its presetGrid, interSpeedSlider and interSpeedLabel,
    depthKnob, depthLabel, speedKnob, speedLabel, agitationButton,
    generatorSelector, aboutButton, newVersionLink, midiPanel and oscPanel
    are this editor's presets, interpolation slider and label, agitation
    knobs, values, switch and popup, logo button, new-version link, MIDI
    binding panel and OSC panel).

    Message thread only.
*/
class VanquorComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 520, naturalHeight = 380;
    static constexpr juce::uint32 spectrumColour = 0xff7fafff;

    explicit VanquorComponent (VanquorEditor* editor);
    ~VanquorComponent() override;

    /** Marks or unmarks the widgets of a parameter in highlight colour 0 …
        3, the frame size's popup for "Bands" among them. */
    void highlightParameter (int index, bool on, int colourIndex);

    /** The parameter the host is told a widget stands for (the frame size's
        popup: "Bands"); -1 for any other component. */
    int getControlParameterIndex (const juce::Component& widget) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override { return handleSharedKeys (key); }
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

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
    /** The frame size's popup: "Bands". */
    void refreshOwnControls() override;

    Vanquor& vanquor;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VanquorComponent)
};
