#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

#include "MarvoshView.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSlider2D.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

class Marvosh;
class MarvoshEditor;

/** The main component of the fragment scrambler's editor: the fragment pad
    under the Gain and Mix rows, the two delay-window strips over the rows
    of the sound parameters and the pause switch, and the controls that
    every effect has (MyMainComponent's).

    Its rows' sliders, value labels and the pad are bound to their
    parameters, so MyMainComponent turns what the user does into parameter
    changes of the effect (bracketed by gestures) and follows the effect.
    Of its own it links the pitch sliders while Shift is held, opens the
    pad's gestures Fragment first, keeps the pause switch (which stands for
    no parameter towards the host) and feeds the strips every 50 ms
    (updateViews).

    Message thread only.
*/
class MarvoshComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 560, naturalHeight = 380;

    /** The rows of sliders and values: Mix, Gain, then Fragment to Stereo. */
    static constexpr int firstRow = 3, lastRow = 13, numRows = lastRow - firstRow + 1;

    /** The tops of the rows Fragment to Stereo and of the pause row: 44 plus
        their share of the pad's height. */
    static int rowTop (int row, int height);

    explicit MarvoshComponent (MarvoshEditor* editor);
    ~MarvoshComponent() override;

    /** The players' windows into the two strips. */
    void updateViews();

    /** Marks or unmarks the widgets of a parameter in highlight colour 0 … 3,
        the pause switch among them. */
    void highlightParameter (int index, bool on, int colourIndex);

    MyJuceSlider* sliderOf (int parameter) const;
    MyJuceLabel* valueLabelOf (int parameter) const;
    juce::Label* captionOf (int parameter) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    // The fragment scrambler's own widgets; owned by the component (the
    // shared ones are MyMainComponent's).
    juce::Component* cadreValeurs = nullptr;
    juce::Component* cadreLabel = nullptr;
    juce::Component* cadreDisplay = nullptr;
    std::array<MyJuceSlider*, numRows> rowSliders {};
    std::array<MyJuceLabel*, numRows> rowValues {};
    std::array<juce::Label*, numRows> rowCaptions {};
    MyJuceSlider2D* pad = nullptr; // "Slider2DLeft": x Delay, y Fragment
    MarvoshView* viewLeft = nullptr; // player pair A/B
    MarvoshView* viewRight = nullptr; // player pair C/D
    MyJuceSimpleTextButton* pauseButton = nullptr;
    juce::Label* pauseCaption = nullptr;

private:
    /** The pause switch: on above 0.5. */
    void refreshOwnControls() override;

    void makeRowSlider (int parameter);
    void makeRowValue (int parameter);
    void makeRowCaption (int parameter);

    Marvosh& marvosh;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarvoshComponent)
};
