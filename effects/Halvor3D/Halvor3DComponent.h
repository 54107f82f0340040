#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

#include "Halvor3DControl.h"
#include "Halvor3DTabComponents.h"
#include "gui/MyMainComponent.h"

class EasingComponent;
class EditLayout3DComponent;
class EditTrajectory3DComponent;
class Halvor3D;
class Halvor3DEditor;
class IOConfigComponent;
class LayoutStore;
class MyJuceTabbedComponent;
class RoutingMatrix;
class SourceSet;
class TrajectoryStore;

/** The main component of the 3-D spatialiser's editor: the 3-D scene with
    the super-preset row and slider below it, the "Trajectories" and
    "Position" tabs, the source rows with gain and mix above them, the
    preset and agitation column, the configuration buttons and the shared
    bottom row.

    Its widgets, the tab pages' included, are bound to their parameters
    (MyMainComponent does what they do and brings them back to the
    effect's values). Of its own it turns the scene's messages into moves of
    the source centre and of the position, the tabs into Edit Mode, follows
    Edit Mode every 50 ms (timerUpdate) into the scene, the tabs and the edit
    button, keeps the layout menus in step with the channel counts, and
    opens the layout, trajectory, easing and I/O dialogs, whose results go
    to the effect through its handover.

    Message thread only.
*/
class Halvor3DComponent : public MyMainComponent
{
public:
    static constexpr int naturalWidth = 700, naturalHeight = 520;

    explicit Halvor3DComponent (Halvor3DEditor& editor);
    ~Halvor3DComponent() override;

    /** The scene takes the effect's stores (the editor calls these once, in this order). */
    void attachTrajectoryStore (TrajectoryStore& store) { view3D->setTrajectoryStore (&store); }
    void attachLayoutStore (LayoutStore& store) { view3D->setLayoutStore (&store); }
    void attachSourceSet (SourceSet& set) { view3D->setSourceSet (&set); }

    /** Every 50 ms: the scene's levels, the curves after a change of
        trajectories, Edit Mode followed into the scene, the tabs and the edit
        button, and in trajectory mode the controls of the player. */
    void timerUpdate (bool trajectoryChanged);

    /** The dialogs of the edit and I/O buttons; each runs asynchronously and
        lives until it closes. */
    void openLayoutEditorDialog();
    void openTrajectoryEditorDialog();
    void openIOConfigDialog();
    void openEasingDialog();

    /** The dialogs open now; null when closed. */
    EditLayout3DComponent* getLayoutEditor() const noexcept { return layoutEditor.get(); }
    EditTrajectory3DComponent* getTrajectoryEditor() const noexcept { return trajectoryEditor.get(); }
    IOConfigComponent* getIOConfig() const noexcept { return ioConfig.get(); }
    RoutingMatrix* getEditedRouting() const noexcept { return editedRouting.get(); }
    EasingComponent* getEasingChooser() const noexcept { return easingChooser.get(); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    // Its own widgets, in creation order (the shared ones are MyMainComponent's).
    juce::Component* valuesFrame = nullptr;
    juce::Component* lowerValuesFrame = nullptr;
    MyJucePopup* dopplerModePopup = nullptr;
    juce::Label* rotationCaption = nullptr;
    juce::Label* sizeCaption = nullptr;
    juce::Label* orientationCaption = nullptr;
    juce::Label* distanceCaption = nullptr;
    juce::Label* spreadCaption = nullptr;
    juce::Component* labelFrame = nullptr;
    juce::Component* displayFrame = nullptr;
    Halvor3DControl* view3D = nullptr;
    MyJuceSlider* gainSlider = nullptr;
    MyJuceLabel* gainValue = nullptr;
    MyJuceSlider* mixSlider = nullptr;
    MyJuceLabel* mixValue = nullptr;
    MyJuceSlider* spreadSlider = nullptr;
    MyJuceLabel* spreadValue = nullptr;
    MyJuceSlider* distanceSlider = nullptr;
    MyJuceLabel* distanceValue = nullptr;
    MyJuceSlider* orientationZSlider = nullptr;
    MyJuceLabel* orientationZValue = nullptr;
    MyJuceSlider* sizeSlider = nullptr;
    MyJuceLabel* sizeValue = nullptr;
    MyJuceSlider* rotationZSlider = nullptr;
    MyJuceLabel* rotationZValue = nullptr;
    juce::Label* gainCaption = nullptr;
    juce::Label* mixCaption = nullptr;
    MyJuceTabbedComponent* tabs = nullptr;
    Trajectories3DTabComponent* trajectoriesTab = nullptr;
    Source3DTabComponent* positionTab = nullptr;
    MyJuceSimpleTextButton* editButton = nullptr;
    MyJuceSlider* dopplerVariationSlider = nullptr;
    MyJuceLabel* dopplerVariationValue = nullptr;
    juce::Label* apertureCaption = nullptr;
    MyJuceSlider* apertureSlider = nullptr;
    MyJuceLabel* apertureValue = nullptr;
    MyJuceSimpleTextButton* ioConfigButton = nullptr;
    MyJuceSimpleTextButton* leapButton = nullptr;
    MyJuceSlider* orientationXSlider = nullptr;
    MyJuceSlider* orientationYSlider = nullptr;
    MyJuceSlider* rotationXSlider = nullptr;
    MyJuceSlider* rotationYSlider = nullptr;
    juce::Label* orientationZAxisLabel = nullptr;
    juce::Label* orientationXAxisLabel = nullptr;
    juce::Label* orientationYAxisLabel = nullptr;
    MyJuceLabel* orientationXValue = nullptr;
    MyJuceLabel* orientationYValue = nullptr;
    juce::Label* rotationZAxisLabel = nullptr;
    juce::Label* rotationXAxisLabel = nullptr;
    juce::Label* rotationYAxisLabel = nullptr;
    MyJuceLabel* rotationXValue = nullptr;
    MyJuceLabel* rotationYValue = nullptr;
    juce::ToggleButton* binauralToggle = nullptr;
    juce::Label* priorityCaption = nullptr;
    MyJuceSlider* prioritySlider = nullptr;
    MyJuceLabel* priorityValue = nullptr;

private:
    void makeTrajectoriesPage();
    void makePositionPage();
    void setEditButtonText (const juce::String& text);
    void refreshOwnControls() override;
    void takeEditedLayouts();
    void takeEditedTrajectories();

    Halvor3D& halvor;
    juce::Image familyLogo, productLogo, makerLogo, makerBadge;

    std::unique_ptr<EditLayout3DComponent> layoutEditor;
    std::unique_ptr<EditTrajectory3DComponent> trajectoryEditor;
    std::unique_ptr<IOConfigComponent> ioConfig;
    std::unique_ptr<RoutingMatrix> editedRouting; // the I/O panel's copy
    std::unique_ptr<EasingComponent> easingChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Halvor3DComponent)
};
