#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

#include "KelvaneView.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSlider2D.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

class Kelvane;
class KelvaneEditor;

/** The main component of the resonant filter bank's editor: every control
    of the effect, laid out over a painted panel.

    Its widgets are bound to their parameters, so MyMainComponent turns what
    the user does into parameter changes of the effect (bracketed by
    gestures) and follows the effect: refreshControls after each change
    message brings the controls whose parameters changed back to the
    effect's values. Of its own it shows the span of the bank, whose four
    parameters move together, and feeds the filter view every 50 ms
    (updateFilterView).

    Message thread only.
*/
class KelvaneComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 580, naturalHeight = 380;
    static constexpr int numRows = 8, numSelectors = 10;

    /** The parameters of the rows of the value column, from the top: Gain,
        Mix, Nr of Filters, Distribution Curve, Random, S&H Rate, Resonance,
        Stereo. */
    static constexpr std::array<int, numRows> rowParameters { 3, 4, 12, 9, 10, 11, 13, 15 };

    /** The agitation selector parameter of each row. */
    static constexpr std::array<int, numRows> rowSelectorParameters { 22, 23, 24, 25, 26, 27, 28, 29 };

    explicit KelvaneComponent (KelvaneEditor* editor);
    ~KelvaneComponent() override;

    /** Copies the processor's filter display data into the filter view. */
    void updateFilterView();

    /** The top of each row of the value column at the component's height. */
    int getRowY (int row) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    //==============================================================================
    // The widgets of the resonant filter bank's own, in creation order; owned
    // by the component (the shared ones are MyMainComponent's).
    juce::Component* valuesFrame = nullptr;
    juce::Component* labelsFrame = nullptr;
    juce::Component* displayFrame = nullptr;
    MyJuceSlider2D* pad = nullptr;
    KelvaneView* filterView = nullptr;
    MyJuceLabel* lowLabel = nullptr;
    MyJuceLabel* highLabel = nullptr;
    std::array<MyJuceSlider*, numRows> rowSliders {};
    std::array<MyJuceLabel*, numRows> rowLabels {};
    juce::Label* lowName = nullptr;
    juce::Label* highName = nullptr;
    std::array<juce::Label*, numRows> rowNames {};

private:
    /** The span's labels and pad: every flag of the four is taken. */
    void refreshOwnControls() override;

    Kelvane& kelvane;
    juce::Image backgroundImage, familyWordmark, productWordmark, makerLogo, makerMark;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaneComponent)
};
