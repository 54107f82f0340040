#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

#include "GlaskorView.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

class Glaskor;
class GlaskorEditor;

/** The main component of the sound-holding effect's editor: the capture
    view, every control of the effect and the framework's panels, over a
    painted panel. refreshControls after each change message brings the
    controls whose parameters changed back to the effect's values, and
    updateDisplay feeds the capture view every 50 ms. The controls that
    every effect has, and what they do, come from MyMainComponent.

    Message thread only.
*/
class GlaskorComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 570, naturalHeight = 383;
    static constexpr int numSliderRows = 8;

    /** The rows with a slider: Pitch, Pitch Offset, Random Pitch and Gain on
        the left, Nr of loops, Random Dur, Stereo and Mix on the right. */
    static constexpr std::array<int, numSliderRows> rowParameters { 9, 10, 11, 4, 13, 12, 14, 3 };

    /** The four values of the loop region, shown without sliders: Begin, End, Center, Duration. */
    static constexpr std::array<int, 4> regionParameters { 5, 6, 7, 8 };

    explicit GlaskorComponent (GlaskorEditor* editor);
    ~GlaskorComponent() override;

    /** Brings every control whose parameter is marked changed to the
        effect's value, without notifications, and shows the effect's preset
        states, glide, super-preset slots, undo state and identify request. */
    void refreshControls();

    /** Feeds the capture view: frozen look, overview peaks, voice positions. */
    void updateDisplay();

    /** Marks or unmarks the widgets of a parameter in highlight colour 0 … 3. */
    void highlightParameter (int index, bool on, int colourIndex);

    /** The parameter the host is told a widget stands for; -1 for any other component. */
    int getControlParameterIndex (const juce::Component& widget) const;

    /** The parameter a slider or value label sets; -1 for any other component. */
    int getWidgetParameter (const juce::Component* widget) const;

    /** The value label of a parameter of the rows, the region or InterSpeed, or null. */
    MyJuceLabel* getValueLabel (int parameter) const;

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
    // The sound-holding effect's own widgets; owned by the component.
    juce::Component* displayFrame = nullptr;
    juce::Component* valuesFrame = nullptr;
    juce::Component* rightBlockFrame = nullptr;
    juce::Component* rightLabelFrame = nullptr;
    juce::Component* leftBlockFrame = nullptr;
    juce::Component* leftLabelFrame = nullptr;
    std::array<MyJuceLabel*, numSliderRows> rowLabels {};
    std::array<MyJuceSlider*, numSliderRows> rowSliders {};
    std::array<juce::Label*, numSliderRows> rowCaptions {};
    std::array<MyJuceLabel*, 4> regionLabels {};
    std::array<juce::Label*, 4> regionCaptions {};
    MyJuceSimpleTextButton* freezeButton = nullptr;
    MyJuceSimpleTextButton* resetPhasesButton = nullptr;
    MyJuceSimpleTextButton* randomPhasesButton = nullptr;
    GlaskorView* captureView = nullptr;
    juce::HyperlinkButton* newVersionLink = nullptr;

private:
    void handleViewChange();
    void layOutRows (int w, int h, int left, int right);
    void pressMomentary (juce::Button& button, int index);

    Glaskor& glaskor;
    juce::Image familyImage, wordmarkImage, logoImage, signatureImage, textureImage;
    std::array<float, GlaskorView::maxMarkers> markerScratch {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlaskorComponent)
};
