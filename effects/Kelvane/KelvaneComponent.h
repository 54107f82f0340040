#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

#include "KelvaneView.h"
#include "gui/EffectDocuments.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSlider2D.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MySelectAgitButton.h"

class Kelvane;
class KelvaneEditor;
class MidiBindComponent;
class OSCConfigComponent;

/** The main component of the resonant filter bank's editor: every control
    of the effect, laid out over a painted panel.

    Widgets report to this component, which turns what the user does into
    parameter changes of the effect (bracketed by gestures), and follows the
    effect: refreshControls after each change message brings the controls
    whose parameters changed back to the effect's values, and
    updateFilterView feeds the filter view every 50 ms.

    Message thread only.
*/
class KelvaneComponent : public juce::Component,
                         public juce::ChangeListener,
                         public juce::ActionListener,
                         public juce::Slider::Listener,
                         public juce::Label::Listener,
                         public juce::Button::Listener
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

    /** Brings every control whose parameter is marked changed to the
        effect's value, without notifications, and shows the effect's preset
        states, glide, super-preset slots, undo state and identify request. */
    void refreshControls();

    /** Copies the processor's filter display data into the filter view. */
    void updateFilterView();

    /** Marks or unmarks the widgets of a parameter in highlight colour 0 … 3. */
    void highlightParameter (int index, bool on, int colourIndex);

    /** The parameter the host is told a control stands for; -1 for any other component. */
    int getControlParameterIndex (const juce::Component& widget) const;

    /** The parameter a slider, knob or value label sets (the pad: its x
        parameter); -1 for any other component. */
    int getWidgetParameter (const juce::Component* widget) const;

    /** The amplitude and speed parameters of the selected agitation generator. */
    int getDepthParameter() const;
    int getSpeedParameter() const;

    /** The top of each row of the value column at the component's height. */
    int getRowY (int row) const;

    /** Save, Load and the manual, with the resonant filter bank's file extension. */
    EffectDocuments documents;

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
    void actionListenerCallback (const juce::String& message) override;
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    // The widgets, in creation order (which is also the stacking order);
    // owned by the component.
    juce::Component* valuesFrame = nullptr;
    juce::Component* labelsFrame = nullptr;
    juce::Component* displayFrame = nullptr;
    MyJucePresets* presets = nullptr;
    MyJuceSlider* interSpeedSlider = nullptr;
    MyJuceLabel* interSpeedLabel = nullptr;
    MyJuceSimpleTextButton* loadSpeedButton = nullptr;
    MyJuceSuperPreset* superPreset = nullptr;
    MyJuceSlider* superSlider = nullptr;
    MyJuceSlider2D* pad = nullptr;
    KelvaneView* filterView = nullptr;
    MyJuceLabel* lowLabel = nullptr;
    MyJuceLabel* highLabel = nullptr;
    std::array<MyJuceSlider*, numRows> rowSliders {};
    std::array<MyJuceLabel*, numRows> rowLabels {};
    MyJuceSimpleTextButton* saveButton = nullptr;
    MyJuceSimpleTextButton* loadButton = nullptr;
    juce::Slider* agitationDepthKnob = nullptr;
    MyJuceSimpleTextButton* agitationButton = nullptr;
    MyJuceLabel* agitationDepthLabel = nullptr;
    juce::Slider* agitationSpeedKnob = nullptr;
    MyJuceLabel* agitationSpeedLabel = nullptr;
    juce::Label* lowName = nullptr;
    juce::Label* highName = nullptr;
    std::array<juce::Label*, numRows> rowNames {};
    std::array<MySelectAgitButton*, numSelectors> selectors {}; // parameters 20 … 29
    juce::ImageButton* aboutButton = nullptr;
    MidiBindComponent* midiBindPanel = nullptr;
    MyJucePopup* agitationSelector = nullptr;
    MyJuceSimpleTextButton* midiButton = nullptr;
    MyJuceSimpleTextButton* oscButton = nullptr;
    OSCConfigComponent* oscPanel = nullptr;
    MyJuceSimpleTextButton* undoButton = nullptr;
    MyJuceSimpleTextButton* redoButton = nullptr;
    juce::ImageButton* docButton = nullptr;

    /** The agitation selector of a parameter 20 … 29, or null. */
    MySelectAgitButton* getSelector (int parameter) const;

private:
    template <typename Widget>
    Widget* add (std::unique_ptr<Widget> widget, bool visible = true);

    MyJuceLabel* addValueLabel (const juce::String& tooltip, juce::Justification justification, juce::uint32 editorBackground, bool toggleable);
    MyJuceSlider* addSlider (const juce::String& tooltip, bool vertical);
    juce::Label* addName (const juce::String& text);
    MyJuceSimpleTextButton* addTextButton (const juce::String& text, const juce::String& textWhenOn, const juce::String& tooltip, bool toggle);
    juce::Slider* addKnob (const juce::String& tooltip);

    /** Calls the function with the parameter of a slider or knob, or with the pad's two. */
    template <typename Function>
    void forEachParameterOf (juce::Slider* slider, Function&& function, bool widthFirst);

    void showIdentifyRequest();

    KelvaneEditor* editor;
    Kelvane& effect;
    std::vector<std::unique_ptr<juce::Component>> widgets;
    juce::Image backgroundImage, familyWordmark, productWordmark, makerLogo, makerMark;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaneComponent)
};
