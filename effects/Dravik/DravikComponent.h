#pragma once

#include <array>

#include "DravikControl.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyMainComponent.h"
#include "gui/MySelectAgitButton.h"

class Dravik;
class DravikEditor;

/** The main component of the moving-source effect's editor: gain and mix at
    the top left over the position pad, the seven rows of the parameter
    column beside it, the presets and agitation at the right edge, the
    super-preset at the bottom.

    Its widgets are bound to their parameters, so MyMainComponent turns what
    the user does into parameter changes of the effect (bracketed by
    gestures) and follows the effect: refreshControls after each change
    message brings the controls whose parameters changed back to the
    effect's values. The pad sets "X pos" and "Y pos" but stands for no
    parameter towards the host. Of its own it shows where the sources are
    every 50 ms (updateSourceMarkers).

    Message thread only.
*/
class DravikComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 550, naturalHeight = 380;
    static constexpr int numRows = 7;

    /** The parameters of the rows of the parameter column, from the top. */
    static constexpr std::array<int, numRows> rowParameters { 5, 6, 7, 8, 9, 12, 13 };

    /** Where row k lies: R(k) = (H − 96) × the row's fraction, rounded half to even. */
    static int rowPosition (int row, int height);

    explicit DravikComponent (DravikEditor* editor);
    ~DravikComponent() override;

    /** Moves the pad's source markers to where the effect has the sources. */
    void updateSourceMarkers();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    //==============================================================================
    // The moving-source effect's own widgets; owned by the component.
    juce::Component* valuesFrame = nullptr; // "cadreValeurs"
    juce::Component* labelsFrame = nullptr; // "cadreLabel"
    juce::Component* displayFrame = nullptr; // "cadreDisplay"
    DravikControl* pad = nullptr; // "dravikControl": x "X pos", y "Y pos"
    MyJuceSlider* gainSlider = nullptr;
    MyJuceLabel* gainValue = nullptr;
    MyJuceSlider* mixSlider = nullptr;
    MyJuceLabel* mixValue = nullptr;
    MyJuceLabel* xPosValue = nullptr;
    MyJuceLabel* yPosValue = nullptr;
    juce::Label* gainCaption = nullptr;
    juce::Label* mixCaption = nullptr;
    juce::Label* xPosCaption = nullptr;
    juce::Label* yPosCaption = nullptr;
    std::array<juce::Label*, numRows> rowCaptions {};
    std::array<MyJuceSlider*, numRows> rowSliders {};
    std::array<MyJuceLabel*, numRows> rowValues {};

private:
    Dravik& dravik;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikComponent)
};
