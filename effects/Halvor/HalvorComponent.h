#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "HalvorControl.h"
#include "SourceTabComponent.h"
#include "TrajectoriesTabComponent.h"
#include "gui/MyMainComponent.h"
#include "routing/RoutingMatrix.h"

class EasingComponent;
class EditLayoutComponent;
class EditTrajectory3DComponent;
class Halvor;
class HalvorEditor;
class IOConfigComponent;
class MyElasticOverlay;
class MyJuceTabbedComponent;

/** The main component of the 2-D spatialiser's editor: the source and
    speaker view on the left with gain and mix above it, the tabs
    "Trajectories" and "Position" over the seven source rows in the middle,
    the presets, glide and agitation with the I/O button in the right-hand
    column, and the super-preset row and small buttons at the bottom.

    Its value widgets, the tabs' widgets among them, are bound to their
    parameters, so MyMainComponent turns what the user does into parameter
    changes (bracketed by gestures) and follows the effect. Of its own it
    turns the view's messages into writes of Left/Right and Back/Front,
    writes Edit Mode from a tab click and brings tabs, view and editor
    button to it at each tick without writing, and opens the layout,
    trajectory, I/O and dynamics dialogs, all asynchronous: on OK the edited
    stores reach the effect through its hand-over (Halvor::takeEditedStores).

    Message thread only.
*/
class HalvorComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 700, naturalHeight = 480;

    explicit HalvorComponent (HalvorEditor* editor);
    ~HalvorComponent() override;

    /** The row position of the source panel: round((H − 238) × f), halves to even. */
    int rowPosition (float fraction) const;

    /** The tick: the view, the mode of Edit Mode (tabs, view, editor
        button, without writing), the position, the orientation and the
        fine-drag guide of the tab sliders. */
    void updateDisplays (bool trajectoryChanged);

    /** Opens the editor that the editor button names, asynchronously. */
    void openStoreEditor();

    /** Opens the I/O panel on a copy of the effect's routing, asynchronously. */
    void openIOConfiguration();

    /** Opens the dynamics chooser next to the dynamics button, asynchronously. */
    void openDynamicsChooser();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    // The spatialiser's own widgets, owned by the component.
    juce::Component* cadreLabel = nullptr;
    juce::Component* cadreValeurs = nullptr;
    MyJuceTabbedComponent* tabs = nullptr;
    juce::Component* sourcePanel = nullptr;
    MyJucePopup* dopplerModePopup = nullptr;
    juce::Component* cadreDisplay = nullptr;
    HalvorControl* view = nullptr;
    MyJuceSlider *gainSlider = nullptr, *mixSlider = nullptr;
    MyJuceLabel *gainLabel = nullptr, *mixLabel = nullptr;

    /** The source rows from the top: spread, distance, Doppler, orientation, size, rotation, aperture. */
    static constexpr int numSourceRows = 7;
    std::array<juce::Component*, numSourceRows> sourceCaptions {}; // the Doppler row's is the mode popup
    std::array<MyJuceSlider*, numSourceRows> sourceSliders {};
    std::array<MyJuceLabel*, numSourceRows> sourceLabels {};
    static const std::array<int, numSourceRows> sourceParameters;
    static const std::array<float, numSourceRows> sourceRowFractions;

    juce::Label *gainCaption = nullptr, *mixCaption = nullptr;
    MyJuceSimpleTextButton* editorButton = nullptr;
    MyJuceSimpleTextButton* ioButton = nullptr;
    MyJuceSimpleTextButton* auxiliaryButton = nullptr;
    juce::ToggleButton* binauralSwitch = nullptr;
    MyElasticOverlay* fineDragOverlay = nullptr;

    TrajectoriesTabComponent* trajectoriesTab = nullptr;
    SourceTabComponent* sourceTab = nullptr;

    // The open dialogs (one of each at most), kept until the next opens or the editor closes.
    std::unique_ptr<EditLayoutComponent> layoutDialog;
    std::unique_ptr<EditTrajectory3DComponent> trajectoryDialog;
    std::unique_ptr<IOConfigComponent> ioDialog;
    std::unique_ptr<RoutingMatrix> editedRouting;
    std::unique_ptr<EasingComponent> dynamicsDialog;

private:
    void refreshOwnControls() override;
    void updateFineDragOverlay();
    void showEditMode (int mode);

    Halvor& halvor;
    juce::Image logoImage, titleImage, aboutImage, badgeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorComponent)
};
