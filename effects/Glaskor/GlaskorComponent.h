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
    painted panel.

    Its widgets are bound to their parameters, so MyMainComponent turns what
    the user does into parameter changes of the effect (bracketed by
    gestures) and follows the effect: refreshControls after each change
    message brings the controls whose parameters changed back to the
    effect's values. Of its own it shows the loop region, whose four
    parameters move together, edits it through the capture view, and feeds
    the view every 50 ms (updateDisplay).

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

    /** Feeds the capture view: frozen look, overview peaks, voice positions. */
    void updateDisplay();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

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

private:
    /** The loop region's labels and view (every flag of the four is taken)
        and the Stereo slider, which a mono input on one output cannot use. */
    void refreshOwnControls() override;
    void handleViewChange();
    void layOutRows (int w, int h, int left, int right);

    Glaskor& glaskor;
    juce::Image familyImage, wordmarkImage, logoImage, signatureImage, textureImage;
    std::array<float, GlaskorView::maxMarkers> markerScratch {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlaskorComponent)
};
