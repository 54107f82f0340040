#pragma once

#include <functional>
#include <memory>

#include "PanelDialog.h"
#include "ShapeEditing.h"
#include "SlotListComponent.h"
#include "gui/MyBoundsConstrainer.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyXYControler.h"
#include "layouts/LayoutStore.h"
#include "trajectories/TrajectoryStore.h"
#include "views/EditTrajectory3DControl.h"

/** The trajectory editor's list of the 32 slot names, with the clipboard
    texts "One Trajectory" and "All Trajectories". */
class TrajectoryListComponent : public SlotListComponent
{
public:
    TrajectoryListComponent();
};

/*  The "Trajectory Editor": the 32 named trajectories of a spatial effect,
    edited in a working store of the panel's own, with a working copy of
    the effect's layouts that only shows speakers and gives a trajectory
    through them. The list of slots at the left, the room view in the
    middle, and down the right edge the "Trajectory" frame (name, closed,
    order, the size, rotation and translation pads, Import, Export), the
    "Point" frame (number, X, Y, Z, Add Point, Delete current Point), the
    "Speakers" frame (layout, Show Speakers, Trajectory from Speakers), the
    "Projection" frame, Reset Trajectories and Cancel / OK.

    The edited slot is always trajectory A of the working store: every point
    and shape operation addresses trajectory A, and showing a slot makes it
    trajectory A. Records of more than 64 points (the built-in circle and
    spiral, or a curve taken over as points) show their name and curve, but
    their points cannot be edited.

    The owner fills the copies (copyTrajectoriesFrom, selectTrajectory,
    copyLayoutsFrom, selectLayout), shows the dialog and, when it closes
    with OK, copies getTrajectories () back into the effect; the layouts are
    never copied back. OK carries out a pending conversion of the curve into
    points, Cancel and Escape drop it.

    Message thread only.
*/
class EditTrajectory3DComponent : public juce::Component,
                                  public juce::ChangeListener,
                                  public juce::ActionListener,
                                  public juce::Button::Listener,
                                  public juce::Label::Listener,
                                  public juce::Slider::Listener,
                                  public SlotListOwner,
                                  private ShapeEditing
{
public:
    /** A panel over the built-in trajectories and the layouts of the data folder. */
    explicit EditTrajectory3DComponent (const juce::File& dataFolder = LayoutStore::getDefaultDataFolder());
    ~EditTrajectory3DComponent() override;

    /** The working store takes the 32 records and names of the given one. */
    void copyTrajectoriesFrom (const TrajectoryStore& store);

    /** The slot of the effect's trajectory parameter (a value of 32 steps)
        becomes the edited slot. */
    void selectTrajectory (float value);

    /** The working layouts take the 32 layouts and names of the given store,
        and the layout chooser their names. */
    void copyLayoutsFrom (const LayoutStore& store);

    /** The layout of the effect's layout parameter (a value of 32 steps) is shown. */
    void selectLayout (float value);

    /** Shows the panel in the modal "Trajectory Editor" window, centred on
        the parent, and returns at once; onClosed gets true for OK, false for
        Cancel and Escape, while the panel lives. */
    void showDialog (juce::Component* parent, std::function<void (bool ok)> onClosed = {});

    juce::DialogWindow* getDialogWindow() const noexcept { return dialogWindow.get(); }

    /** The working trajectories, which the owner takes after OK. */
    TrajectoryStore& getTrajectories() noexcept { return trajectories; }
    LayoutStore& getLayouts() noexcept { return layouts; }

    /** Makes the slot the edited one (trajectory A) and refreshes every control. */
    void setEditedSlot (int slot) override;

    /** The selected point's coordinates into the x, y and z fields. */
    void showPointValues();

    /** The x, y and z fields, as room coordinates within 0..1, into the point. */
    void readPointValues (TrajectoryPoint& point) const;

    /** The edited slot becomes a closed trajectory through the speakers of
        the layout shown, named after it; nothing for a layout without speakers. */
    void trajectoryFromSpeakers();

    void pasteTrajectory (const juce::String& text, int slot);

    int getEditedSlot() const noexcept { return editedSlot; }
    int getLayoutIndex() const noexcept { return layoutIndex; }
    int getSelectedPoint() const noexcept { return selectedPoint; }

    static constexpr int minimumWidth = 800, minimumHeight = 600;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void sliderValueChanged (juce::Slider* slider) override;

    juce::String getSlotName (int slot) const override { return trajectories.getTrajectoryName (slot); }
    juce::String getSlotDocument (int slot) const override { return trajectories.trajectoryToText (slot); }
    juce::String getDocumentName (const juce::String& document) const override { return TrajectoryStore::getTrajectoryNameFromText (document); }
    void pasteDocument (const juce::String& document, int slot) override { pasteTrajectory (document, slot); }

private:
    std::unique_ptr<PanelDialog> dialogWindow;
    TrajectoryStore trajectories;
    LayoutStore layouts;
    MyBoundsConstrainer constrainer;
    juce::ResizableCornerComponent resizer { this, &constrainer };
    int editedSlot = 1;
    int layoutIndex = 0;
    juce::File lastFile;
    int selectedPoint = 0;

public:
    juce::GroupComponent trajectoryFrame { "trajectory frame", "Trajectory" };
    juce::GroupComponent speakersFrame { "speakers frame", "Speakers" };
    EditTrajectory3DControl view { "theEditTrajectoryControl" };
    MyJuceSimpleTextButton importButton { "Import" };
    MyJuceSimpleTextButton exportButton { "Export" };
    MyJuceSimpleTextButton cancelButton { "Cancel" };
    MyJuceSimpleTextButton okButton { "OK" };
    MyJuceSimpleTextButton resetButton { "Reset Trajectories" };
    MyJuceLabel nameField { "trajectory name", "Trajectory name" };
    TrajectoryListComponent trajectoryList;
    juce::GroupComponent pointFrame { "point frame", "Point" };
    juce::Label xCaption { "x caption", "X" };
    MyJuceLabel xField { "x", "0.52" };
    juce::Label yCaption { "y caption", "Y" };
    MyJuceLabel yField { "y", "0.52" };
    MyJuceLabel pointNumber { "point number", "1" };
    juce::Label zCaption { "z caption", "Z" };
    MyJuceLabel zField { "z", "0.52" };
    MyJuceSlider orderSlider { "order" };
    MyJuceSimpleTextButton addPointButton { "Add Point" };
    MyJuceSimpleTextButton deletePointButton { "Delete current Point" };
    juce::ToggleButton closedToggle { "closed" };
    juce::GroupComponent projectionFrame { "projection frame", "Projection" };
    juce::ToggleButton trajectoryToggle { "Trajectory" };
    juce::ToggleButton pointsToggle { "Points" };
    juce::ToggleButton speakersToggle { "Speakers" };
    MyJucePopup layoutChooser { "layout", "123" };
    juce::ToggleButton showSpeakersToggle { "Show Speakers" };
    MyXYControler sizePad { "SizeControl" };
    MyXYControler rotatePad { "RotateControl" };
    MyXYControler translatePad { "TranslateControl" };
    juce::Label curveCaption { "curve caption", "curve" };
    MyJuceSimpleTextButton fromSpeakersButton { "Trajectory from Speakers" };

private:
    const TrajectoryRecord& editedRecord() const noexcept { return trajectories.getTrajectoryRecord (trajectories.getTrajectoryA()); }
    MyJuceLabel* findCoordinateField (const juce::ChangeBroadcaster* source) noexcept;
    void enablePointControls (bool enabled);
    void storePointValues();
    void cancel();
    void chooseFile (const juce::String& title, bool saving, std::function<void (const juce::File&)> onChosen);

    void shapeDragStarted() override;
    void centreShape() override;
    void translateShape (float dx, float dy, float dz) override;
    void rotateShape (float angleXY, float angleYZ) override;
    void scaleShape (float factor, int axes) override;
    void shapeChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditTrajectory3DComponent)
};
