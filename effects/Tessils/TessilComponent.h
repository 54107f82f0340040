#pragma once

#include <array>
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

#include "MyTessilView.h"
#include "gui/EffectDocuments.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSlider2D.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MySelectAgitButton.h"

class MidiBindComponent;
class OSCConfigComponent;
class Tessils;
class TessilsEditor;

/** The main component of the multi-tap delay's editor: every control of the
    effect, laid out over a painted panel.

    Widgets report to this component, which turns what the user does into
    parameter changes of the effect (bracketed by gestures), and follows the
    effect: refreshControls after each change message brings the controls
    whose parameters changed back to the effect's values, and
    updateTapDisplay feeds the tap display every 50 ms.

    Message thread only.
*/
class TessilComponent : public juce::Component,
                        public juce::ChangeListener,
                        public juce::ActionListener,
                        public juce::Slider::Listener,
                        public juce::Label::Listener,
                        public juce::Button::Listener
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

    /** The amplitude and speed parameters of the selected agitation generator. */
    int getDepthParameter() const;
    int getSpeedParameter() const;

    /** Save, Load and the manual, with the multi-tap delay's file extension. */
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
    // The widgets, in creation order; owned by the component.
    juce::Component* valuesFrame = nullptr;
    juce::Component* labelFrame = nullptr;
    juce::Component* displayFrame = nullptr;
    MyJucePresets* presetGrid = nullptr;
    MyJuceSlider* interSpeedSlider = nullptr;
    MyJuceLabel* interSpeedLabel = nullptr;
    MyJuceSimpleTextButton* loadSpeedButton = nullptr;
    MyJuceSuperPreset* superPreset = nullptr;
    MyJuceSlider* superSlider = nullptr;
    MyJuceLabel* firstLabel = nullptr;
    MyJuceLabel* rangeLabel = nullptr;
    std::array<MyJuceLabel*, numRows> rowLabels {};
    std::array<MyJuceSlider*, numRows> rowSliders {};
    MyJuceSlider2D* pad = nullptr;
    MyTessilView* tapView = nullptr;
    MyJuceSimpleTextButton* saveButton = nullptr;
    MyJuceSimpleTextButton* loadButton = nullptr;
    juce::Label* firstCaption = nullptr;
    juce::Label* rangeCaption = nullptr;
    std::array<juce::Label*, numRows> rowCaptions {};
    juce::Slider* depthKnob = nullptr;
    MyJuceSimpleTextButton* agitationButton = nullptr;
    MyJuceLabel* depthLabel = nullptr;
    juce::Slider* speedKnob = nullptr;
    MyJuceLabel* speedLabel = nullptr;
    std::array<MySelectAgitButton*, numSelectors> selectors {}; // parameters 20 … 30
    juce::ImageButton* aboutButton = nullptr;
    juce::HyperlinkButton* newVersionLink = nullptr;
    MidiBindComponent* midiPanel = nullptr;
    MyJucePopup* generatorSelector = nullptr;
    MyJuceSimpleTextButton* midiButton = nullptr;
    MyJuceSimpleTextButton* oscButton = nullptr;
    MyJuceSimpleTextButton* undoButton = nullptr;
    MyJuceSimpleTextButton* redoButton = nullptr;
    juce::ImageButton* documentationButton = nullptr;
    OSCConfigComponent* oscPanel = nullptr;

    /** The agitation selector of a parameter 20 … 30, or null. */
    MySelectAgitButton* getSelector (int parameter) const;

private:
    template <typename Widget>
    Widget* add (std::unique_ptr<Widget> widget, bool visible = true);

    MyJuceLabel* addValueLabel (const juce::String& tooltip, juce::Justification justification, juce::uint32 editorBackground, bool toggleable);
    MyJuceSlider* addSlider (const juce::String& tooltip, bool vertical);
    juce::Label* addCaption (const juce::String& text);
    MyJuceSimpleTextButton* addTextButton (const juce::String& text, const juce::String& textWhenOn, const juce::String& tooltip, bool toggle);
    juce::Slider* addKnob (const juce::String& tooltip);

    /** Calls the function with the parameter of a slider or knob, or with both of the pad's. */
    template <typename Function>
    void forEachParameterOf (juce::Slider* slider, Function&& function);

    void showIdentifyRequest();

    TessilsEditor* editor;
    Tessils& effect;
    std::vector<std::unique_ptr<juce::Component>> widgets;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessilComponent)
};
