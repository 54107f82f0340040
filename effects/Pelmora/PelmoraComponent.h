#pragma once

#include <array>

#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSlider2D.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

class Pelmora;
class PelmoraEditor;

/** The main component of the pitch shifter's editor: the two voices on the
    left (a pad for the centre and the spread of the transpositions, a row
    each for the transposition, delay and gain of the two voices), the
    modulation, feedback, stereo, direct, crossfade, window and detector rows
    on the right, the presets and agitation at the right edge, the
    super-preset at the bottom.

    Its widgets are bound to their parameters, so MyMainComponent turns what
    the user does into parameter changes of the effect (bracketed by
    gestures) and follows the effect: refreshControls after each change
    message brings the controls whose parameters changed back to the
    effect's values. Of its own it shows the two transpositions with the
    pad of their centre and spread, whose four parameters move together.
    The controls every effect has come from MyMainComponent (its presetGrid,
    interSpeedSlider and interSpeedLabel, depthKnob, depthLabel, speedKnob,
    speedLabel, generatorSelector, midiPanel and oscPanel are this editor's
    presets, interpolation time slider and value, agitation knobs, values
    and popup, MIDI binding panel and OSC panel).

    Message thread only.
*/
class PelmoraComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 580, naturalHeight = 380;

    /** The parameter rows: "Transpose 1" (3) to "Window" (19). */
    static constexpr int firstRow = 3, lastRow = 19, numRows = lastRow - firstRow + 1;

    explicit PelmoraComponent (PelmoraEditor* editor);
    ~PelmoraComponent() override;

    /** The widgets of a parameter row 3 … 19; null for any other index. */
    MyJuceSlider* sliderOf (int parameter) const;
    MyJuceLabel* valueLabelOf (int parameter) const;
    juce::Label* captionOf (int parameter) const;

    /** The layout's bands of the right-hand rows, for a height. */
    struct Bands
    {
        int panel, b1, b2, b3;
    };

    static Bands bandsFor (int height);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;

    //==============================================================================
    // The pitch shifter's own widgets; owned by the component.
    std::array<juce::Label*, numRows> rowCaptions {};
    std::array<MyJuceSlider*, numRows> rowSliders {};
    std::array<MyJuceLabel*, numRows> rowValues {};
    MyJuceSlider2D* pad = nullptr; // "Slider2DLeft": x "Transpose", y "Transpose Difference"
    MyJucePopup* waveformPopup = nullptr;
    juce::Label* pitchDetectCaption = nullptr;
    MyJuceSimpleTextButton* pitchDetectButton = nullptr;
    juce::Label* periodicModulationCaption = nullptr;
    juce::Label* randomModulationCaption = nullptr;

    // Layout frames; paint fills four of them.
    juce::Component* cadreDisplay = nullptr;
    juce::Component* cadreDisplay1 = nullptr;
    juce::Component* cadreDisplay2 = nullptr;
    juce::Component* cadreLabel1 = nullptr;
    juce::Component* cadreLabel2 = nullptr;
    juce::Component* cadreValeurs = nullptr;
    juce::Component* cadreValeur1 = nullptr;
    juce::Component* cadreValeur2 = nullptr;
    juce::Component* cadreValeur3 = nullptr;
    juce::Component* cadreValeur4 = nullptr;

private:
    // The parameter rows' widgets, made in the editor's creation order.
    void makeRowSlider (int parameter);
    void makeRowValue (int parameter);
    void makeRowCaption (int parameter);
    juce::Component* makeFrame (const char* name);

    /** The transpositions' rows and the pad: every flag of the four is taken. */
    void refreshOwnControls() override;

    void layOutRow (int parameter, int x, int y, int captionWidth, int sliderX, int sliderWidth, int valueX, int valueWidth, int selectorX);

    Pelmora& pelmora;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PelmoraComponent)
};
