#pragma once

#include <array>
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

#include "MyTessilView.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSlider2D.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

class Tessils;
class TessilsEditor;

/** The main component of the multi-tap delay's editor: every control of the
    effect, laid out over a painted panel.

    Its widgets are bound to their parameters, so MyMainComponent turns what
    the user does into parameter changes of the effect (bracketed by
    gestures) and follows the effect: refreshControls after each change
    message brings the controls whose parameters changed back to the
    effect's values. Of its own it shows the tap span, whose four
    parameters move together, and feeds the tap display every 50 ms
    (updateTapDisplay).

    Message thread only.
*/
class TessilComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 550, naturalHeight = 380;
    static constexpr int numRows = 9, numSelectors = 11;

    /** The parameters of the rows of sliders, from the top. */
    static constexpr std::array<int, numRows> rowParameters { 4, 3, 9, 10, 11, 12, 13, 14, 15 };

    /** The agitation selector parameter of each row. */
    static constexpr std::array<int, numRows> rowSelectorParameters { 29, 30, 22, 23, 24, 25, 26, 27, 28 };

    explicit TessilComponent (TessilsEditor* editor);
    ~TessilComponent() override;

    /** Copies the effect's taps into the tap display. */
    void updateTapDisplay();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    //==============================================================================
    // The widgets of the multi-tap delay's own, in creation order; owned by
    // the component (the shared ones are MyMainComponent's).
    juce::Component* valuesFrame = nullptr;
    juce::Component* labelFrame = nullptr;
    juce::Component* displayFrame = nullptr;
    MyJuceLabel* firstLabel = nullptr;
    MyJuceLabel* rangeLabel = nullptr;
    std::array<MyJuceLabel*, numRows> rowLabels {};
    std::array<MyJuceSlider*, numRows> rowSliders {};
    MyJuceSlider2D* pad = nullptr;
    MyTessilView* tapView = nullptr;
    juce::Label* firstCaption = nullptr;
    juce::Label* rangeCaption = nullptr;
    std::array<juce::Label*, numRows> rowCaptions {};

private:
    /** The span's labels and pad: every flag of the four is taken. */
    void refreshOwnControls() override;

    Tessils& tessils;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessilComponent)
};
