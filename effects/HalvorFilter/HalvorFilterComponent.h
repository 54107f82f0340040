#pragma once

#include <array>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "HalvorFilterHalvorControl.h"
#include "HalvorFilterView.h"
#include "gui/MyMainComponent.h"
#include "routing/RoutingMatrix.h"

class EditLayoutComponent;
class HalvorFilter;
class HalvorFilterEditor;
class IOConfigComponent;

/** The main component of the filter bank's editor: the spectrum view with
    the four band ranges at the top left, the selected band's ten rows below
    it in two halves, the square band placement view, the mix, gain and
    spread rows; in the right-hand column the band selector and switches,
    the presets, the agitation and the output layout with the buttons of
    the layout editor and of the I/O panel; the super-preset row and the
    small buttons at the bottom.

    The band rows exist once and show the selected band: they are bound to
    band 1's parameters and follow the effect's selection (mapParameterIndex),
    so MyMainComponent turns what the user does with them into changes of
    the selected band. Of its own it turns the two views' messages into band
    edits, follows the band and input-channel state, refills the output
    list and runs the two dialogs.

    Message thread only.
*/
class HalvorFilterComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 600, naturalHeight = 600;
    static constexpr int numRows = 10;

    explicit HalvorFilterComponent (HalvorFilterEditor* editor);
    ~HalvorFilterComponent() override;

    /** The views' read-outs, every editor tick: the spectra, the current
        band and the Nyquist frequency to the spectrum view, the placement
        view's refresh and the selected band's turning Angle. */
    void updateDisplays();

    /** Every control brought to the effect (refreshControls), then repainted where needed. */
    void refreshFromEffect() { refreshControls(); }

    /** The output-layout list: the store's names, only the usable ones enabled. */
    void refreshLayoutList();

    /** Writes the selected band, 0 … 3 or any other value for none, and
        marks every parameter changed so that every row shows it. */
    void selectBand (int band);

    int getControlParameterIndex (const juce::Component& widget) const;

    /** The dialogs, each opened asynchronously; the open one, or null. */
    EditLayoutComponent* getLayoutEditor() const noexcept { return layoutEditor.get(); }
    IOConfigComponent* getIOPanel() const noexcept { return ioPanel.get(); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    // Rows in the order of their places: the left half (centre, width,
    // amplitude, delay, feedback), then the right half (angle, radius,
    // rotation, stereo size, stereo rotation).
    enum Row
    {
        centreRow,
        widthRow,
        amplitudeRow,
        delayRow,
        feedbackRow,
        angleRow,
        radiusRow,
        rotationRow,
        stereoSizeRow,
        stereoRotationRow
    };

    /** Band 1's parameter and selector of each row. */
    static int rowParameter (int row);
    static int rowSelector (int row);

    std::array<juce::Component*, 3> bandPanels {};
    juce::Component* cadreDisplay = nullptr;
    HalvorFilterHalvorControl* placementView = nullptr;
    std::array<juce::Component*, 2> globalPanels {};
    HalvorFilterView* spectrumView = nullptr;
    MyJucePopup* bandSelector = nullptr;
    std::array<MyJuceSimpleTextButton*, 4> bandSwitches {};
    std::array<juce::Label*, numRows> rowCaptions {};
    std::array<MyJuceSlider*, numRows> rowSliders {};
    std::array<MyJuceLabel*, numRows> rowValues {};
    std::array<MySelectAgitButton*, numRows> rowSelectors {};
    std::array<juce::Label*, 3> globalCaptions {};
    std::array<MyJuceSlider*, 3> globalSliders {};
    std::array<MyJuceLabel*, 3> globalValues {};
    juce::Label* outputCaption = nullptr;
    MyJucePopup* outputList = nullptr;
    MyJuceSimpleTextButton* layoutButton = nullptr;
    MyJuceSimpleTextButton* ioButton = nullptr;

private:
    void refreshOwnControls() override;
    void followInputChannels();
    void openLayoutEditor();
    void openIOPanel();
    void layoutEditorClosed (bool ok);
    void ioPanelClosed (bool ok);

    HalvorFilterEditor& filterEditor;
    HalvorFilter& filter;
    int lastOutputCount = -1;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;
    std::vector<float> spectra;
    std::unique_ptr<EditLayoutComponent> layoutEditor;
    std::unique_ptr<IOConfigComponent> ioPanel;
    std::unique_ptr<RoutingMatrix> editedRouting;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorFilterComponent)
};
