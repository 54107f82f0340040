#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "TindralControl.h"
#include "TindralView.h"
#include "gui/MyMainComponent.h"

class Tindral;
class TindralEditor;

/** The main component of the frequency remapper's editor: the curve editor
    with its two spectrum strips on the left, the value column with the
    processing settings in the middle, the presets, glide and agitation in
    the right-hand column, and the super-preset row and small buttons at
    the bottom.

    Its value widgets are bound to their parameters, so MyMainComponent
    turns what the user does into parameter changes (bracketed by gestures)
    and follows the effect. Of its own it hands each edit of the curve
    editor to the effect (Tindral::setCurve, then the selected point's two
    rows, without gestures) and shows the effect's curve back at every
    refresh, so glides and curve agitation move the points too.

    Message thread only.
*/
class TindralComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 540, naturalHeight = 380;

    explicit TindralComponent (TindralEditor* editor);
    ~TindralComponent() override;

    /** The row position R(f) of the value column: round(f × (H − 96)), halves to even. */
    int rowPosition (float fraction) const;

    /** Hands both strips the effect's newest spectra. */
    void updateSpectra();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    // The remapper's own widgets, owned by the component.
    juce::Component* cadreValeurs = nullptr;
    juce::Component* cadreLabels = nullptr;
    juce::Component* cadreDisplay = nullptr;
    MyJuceSlider* gainSlider = nullptr;
    MyJuceSlider* mixSlider = nullptr;
    MyJuceSlider* smoothSlider = nullptr;
    MyJucePopup* bandsPopup = nullptr;
    MyJucePopup* scalePopup = nullptr;
    MyJucePopup* interpolationPopup = nullptr;
    MyJucePopup* qualityPopup = nullptr;
    MyJuceLabel* inputFrequencyLabel = nullptr;
    MyJuceLabel* outputFrequencyLabel = nullptr;
    MyJuceLabel* gainLabel = nullptr;
    MyJuceLabel* mixLabel = nullptr;
    MyJuceLabel* smoothLabel = nullptr;
    TindralView* outputStrip = nullptr;
    TindralControl* curveEditor = nullptr;
    TindralView* inputStrip = nullptr;
    juce::Label* gainCaption = nullptr;
    juce::Label* mixCaption = nullptr;
    juce::Label* smoothCaption = nullptr;
    juce::Label* bandsCaption = nullptr;
    juce::Label* scaleCaption = nullptr;
    juce::Label* interpolationCaption = nullptr;
    juce::Label* qualityCaption = nullptr;
    juce::Label* inputFrequencyCaption = nullptr;
    juce::Label* outputFrequencyCaption = nullptr;

private:
    /** The curve, its form, the selected point and the grid, from the effect. */
    void refreshOwnControls() override;

    /** The curve editor's points to the effect. */
    void sendCurve();

    Tindral& tindral;
    juce::Image logoImage, titleImage, aboutImage, badgeImage, backgroundImage;
    // The powers of the newest frame, and the same along the curve's axes.
    std::vector<float> inputPower, outputPower, inputSpectrum, outputSpectrum;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TindralComponent)
};
