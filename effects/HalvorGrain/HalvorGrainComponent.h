#pragma once

#include <array>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "HalvorGrainHalvorControl.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyMainComponent.h"
#include "routing/RoutingMatrix.h"

class EditLayoutComponent;
class GrainManager;
class HalvorGrain;
class HalvorGrainEditor;
class IOConfigComponent;
class LayoutStore;

/** The main component of the spatial granulator's editor: the top strip
    (mix, spread, gain, random gain), the grain-cloud window, the bottom
    panel of fourteen grain rows, the right-hand column (presets, glide,
    agitation, layouts, Hold) and the bottom strip.

    Its rows are bound to their parameters, so MyMainComponent turns what
    the user does into parameter changes of the effect and follows the
    effect. Of its own it shows the random ranges on the position, pitch,
    duration and delay sliders (the rows of each range move together),
    turns the window's centre moves into "Left/Right" and "Back/Front", fills
    the layout lists with the effect's layouts, and opens the layout editor
    and the I/O panel, whose confirmed edits it hands to the effect.

    Message thread only.
*/
class HalvorGrainComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 561, naturalHeight = 600;
    static constexpr int rowsPerColumn = 7;
    static constexpr int numRows = 4 + 2 * rowsPerColumn;

    /** The rows of the top strip: mix, spread (left half), gain, random gain (right half). */
    static constexpr std::array<int, 4> topParameters { 4, 9, 5, 6 };

    /** The rows of the bottom panel's columns, from the top. */
    static constexpr std::array<int, rowsPerColumn> leftParameters { 10, 11, 7, 8, 12, 17, 50 };
    static constexpr std::array<int, rowsPerColumn> rightParameters { 13, 14, 15, 16, 18, 19, 51 };

    explicit HalvorGrainComponent (HalvorGrainEditor* editor);
    ~HalvorGrainComponent() override;

    void setHalvorControlLayoutStore (LayoutStore* store);
    void setHalvorControlGrainManager (GrainManager* manager);

    /** Gives the window the current centre and lets it redraw; every editor tick. */
    void updateSourcePosition();

    /** Fills both layout lists with the 32 layouts' names and enables the usable ones. */
    void refreshLayoutLists();

    /** The window's "Open Layout Editor": a click of "Edit Layout". */
    void openLayoutEditorFromWindow();

    /** The slider and the value label of a row; null for a parameter without a row. */
    MyJuceSlider* sliderOf (int parameter) const;
    MyJuceLabel* labelOf (int parameter) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void actionListenerCallback (const juce::String& message) override;
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    // The granulator's own widgets (the shared ones are MyMainComponent's).
    juce::Component* displayFrame = nullptr;
    std::array<juce::Component*, 6> frames {};
    HalvorGrainHalvorControl* halvorControl = nullptr;
    std::array<MyJuceSlider*, numRows> rowSliders {};
    std::array<MyJuceLabel*, numRows> rowLabels {};
    std::array<juce::Label*, numRows> rowCaptions {};
    juce::Label* backwardCaption = nullptr;
    juce::Label* inputCaption = nullptr;
    juce::Label* outputCaption = nullptr;
    MyJucePopup* inputLayoutList = nullptr;
    MyJucePopup* outputLayoutList = nullptr;
    MyJucePopup* pitchModeList = nullptr;
    MyJucePopup* randomPitchModeList = nullptr;
    MyJuceSimpleTextButton* holdButton = nullptr;
    MyJuceSimpleTextButton* editLayoutButton = nullptr;
    MyJuceSimpleTextButton* ioButton = nullptr;

    /** The open dialogs, while they are open. */
    std::unique_ptr<EditLayoutComponent> layoutEditor;
    std::unique_ptr<IOConfigComponent> ioPanel;
    std::unique_ptr<RoutingMatrix> editedRouting; // the copy the I/O panel edits

private:
    void refreshOwnControls() override;
    void showRow (int parameter);
    void showRangeMarks (int parameter);
    void openLayoutEditor();
    void openIOConfiguration();
    void layoutEditorClosed (bool ok);
    void ioConfigurationClosed (bool ok);

    HalvorGrain& halvorGrain;
    juce::Image logoImage, titleImage, aboutImage;
    int lastOutputCount = -1, lastInputCount = -1;
    bool layoutEditorRequested = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorGrainComponent)
};
