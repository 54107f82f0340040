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

    Widgets report to this component, which turns what the user does into
    parameter changes of the effect (bracketed by gestures), and follows the
    effect: refreshControls after each change message brings the controls
    whose parameters changed back to the effect's values, and
    updateTapDisplay feeds the tap display every 50 ms. The controls that
    every effect has, and what they do, come from MyMainComponent.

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

    /** Brings every control whose parameter is marked changed to the
        effect's value, without notifications, and shows the effect's preset
        states, glide, super-preset slots, undo state and identify request. */
    void refreshControls();

    /** Copies the effect's taps into the tap display. */
    void updateTapDisplay();

    /** Marks or unmarks the widgets of a parameter in highlight colour 0 … 3. */
    void highlightParameter (int index, bool on, int colourIndex);

    /** The parameter the host is told a widget stands for; -1 for any other component. */
    int getControlParameterIndex (const juce::Component& widget) const;

    /** The parameter a slider, knob or value label sets (the pad: its x
        parameter); -1 for any other component. */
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
    /** Calls the function with the parameter of a slider or knob, or with both of the pad's. */
    template <typename Function>
    void forEachParameterOf (juce::Slider* slider, Function&& function);

    Tessils& tessils;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessilComponent)
};
