/*
 * Edits trajectories in a working store: input from fields, pads, buttons or the slot list changes
 * the store, and the view and fields are then refreshed from it. setEditedSlot is the hub; it
 * makes a slot trajectory A, which the point and shape operations address, and reloads the
 * controls. The store keeps coordinates in 0..1, while the fields are read as -1..1. Escape and
 * Return are passed to the view by hand to drop or carry out a pending conversion of the curve.
 * The dialog ends with 1 for OK and 0 for Cancel.
 */
#include "EditTrajectory3DComponent.h"

#include <cstring>

#include "EditorPrompts.h"
#include "EditorStyle.h"
#include "PanelInput.h"
#include "dialogs/DialogStyle.h"
#include "gui/SharedFont.h"
#include "values/ValueHelpers.h"

namespace
{
const SlotListComponent::ClipboardKind clipboardKind { "One Trajectory", "All Trajectories", "Copy all trajectories", "Paste All Trajectories", "</Trajectory>", TrajectoryStore::maxClipboardBytes };

int slotOfValue (float value)
{
    // Turns a parameter value into a slot number held to 0..numSlots - 1. Layout values go through
    // it too, which works because both stores have 32 slots.
    return juce::jlimit (0, TrajectoryStore::numSlots - 1, valueToStepIndex (value, TrajectoryStore::numSlots));
}

juce::KeyPress escapeKey()
{
    return juce::KeyPress (juce::KeyPress::escapeKey);
}
} // namespace

//==============================================================================
TrajectoryListComponent::TrajectoryListComponent()
    : SlotListComponent ("Trajectory list", clipboardKind)
{
}

//==============================================================================
EditTrajectory3DComponent::EditTrajectory3DComponent (const juce::File& dataFolder)
    : layouts (dataFolder)
{
    setName ("EditTrajectory3DComponent");
    // Taken from the store, in place of the member's initial 1, so that editedSlot and trajectory
    // A agree from the start.
    editedSlot = trajectories.getTrajectoryA();
    // A negative current index is held to 0, so that layoutIndex starts as a usable slot.
    layoutIndex = std::max (0, layouts.getCurrentIndex());

    for (auto* frame : { &trajectoryFrame, &speakersFrame, &pointFrame, &projectionFrame })
        frame->setTextLabelPosition (juce::Justification::centredLeft);

    EditorStyle::setUpButtons ({ { importButton, "Import", "Load XML File in selected Slot" },
                                 { exportButton, "Export", "Save selected Slot in XML File" },
                                 { cancelButton, "Cancel", "Cancel changes and exit" },
                                 { okButton, "OK", "Save changes and exit" },
                                 { resetButton, "Reset Trajectories", "Reset all trajectory to default" },
                                 { addPointButton, "Add Point", "" },
                                 { fromSpeakersButton, "Trajectory from Speakers", "Save selected Slot in XML File" } },
                               *this);
    // This button is left out of the table above, so its listener is attached separately.
    deletePointButton.addListener (this);

    for (auto* caption : { &xCaption, &yCaption, &zCaption, &curveCaption })
        EditorStyle::styleCaption (*caption, 12.0f, false);

    EditorStyle::styleField (nameField, true, false);
    EditorStyle::styleField (xField, true, true);
    EditorStyle::styleField (yField, true, true);
    EditorStyle::styleField (zField, true, true);
    EditorStyle::styleField (pointNumber, false, true);
    nameField.setTooltip ("Edit trajectory name");
    xField.setTooltip ("x coordinate / angle");
    yField.setTooltip ("y coordinate / radius");
    zField.setTooltip ("z coordinate");
    pointNumber.setTooltip ("speaker number");

    layoutChooser.setFont (SharedFont::makeFont (11.0f, true));
    layoutChooser.setJustificationType (juce::Justification::centredBottom);
    layoutChooser.setBackgroundColour (juce::Colour (0xff000000));
    layoutChooser.setTextColour (juce::Colour (0xffffd79d));
    layoutChooser.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    layoutChooser.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00999999));
    layoutChooser.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff00ffff));
    layoutChooser.setEditable (false, false, false);
    layoutChooser.setTooltip ("speakers position");

    orderSlider.setRange (0.0, 1.0, 0.0);
    orderSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    orderSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    orderSlider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffdcfdfd));
    orderSlider.setTooltip ("interpolation order");
    // The middle of the slider stands for an order of 0, as orders run from -1 to 1.
    orderSlider.defaultValue = 0.5f;

    trajectoryList.setName ("TrajectoryList");
    trajectoryList.listBox.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff000000));

    // JUCE draws later children in front of earlier ones, so each frame is listed before the
    // controls it encloses. Keep that order when adding a control.
    for (auto* child : std::initializer_list<juce::Component*> { &trajectoryFrame, &speakersFrame, &view, &importButton, &exportButton, &cancelButton, &okButton, &resetButton, &nameField, &trajectoryList, &pointFrame, &xCaption, &xField, &yCaption, &yField, &pointNumber, &zCaption, &zField, &orderSlider, &addPointButton, &deletePointButton, &closedToggle, &projectionFrame, &trajectoryToggle, &pointsToggle, &speakersToggle, &layoutChooser, &showSpeakersToggle, &sizePad, &rotatePad, &translatePad, &curveCaption, &fromSpeakersButton })
        addAndMakeVisible (child);

    // Added last so that the corner grip stays in front of the other children.
    addAndMakeVisible (resizer);

    for (auto* toggle : { &closedToggle, &trajectoryToggle, &pointsToggle, &speakersToggle, &showSpeakersToggle })
        toggle->addListener (this);

    for (auto* field : { &nameField, &xField, &yField, &zField })
    {
        // The fields report in two ways: edited text arrives in labelTextChanged, a change message
        // in changeListenerCallback. The latter looks only for the coordinate fields, so a change
        // message from nameField does nothing there.
        field->addListener (this);
        field->addChangeListener (this);
    }

    layoutChooser.addChangeListener (this);
    orderSlider.addListener (this);
    view.addActionListener (this);
    trajectoryList.addActionListener (this);
    ShapeEditing::setUpPads (sizePad, rotatePad, translatePad, *this);

    // The view is handed the addresses of both stores. They are declared before it in the class
    // and so are destroyed after it, which keeps the pointers valid; moving the members around
    // would break that.
    view.setTrajectoryStore (&trajectories);
    view.layoutStore = &layouts;
    trajectoryList.owner = this;
    // Matches the Show Speakers toggle, which starts switched off; buttonClicked keeps the two in
    // step from then on.
    fromSpeakersButton.setEnabled (false);

    setSize (minimumWidth, minimumHeight);
    constrainer.setMinimumSize (minimumWidth, minimumHeight);
    constrainer.setComponents (&view, this);
    constrainer.extraHeight = 0;
    setWantsKeyboardFocus (true);
}

EditTrajectory3DComponent::~EditTrajectory3DComponent()
{
    // Rendering has to stop first, while the stores and the view it works with still exist. Next
    // the window goes, and finally the list loses its owner, so that it cannot call back into a
    // panel that is being torn down.
    view.shutdownRendering();
    dialogWindow.reset();
    trajectoryList.owner = nullptr;
}

//==============================================================================
void EditTrajectory3DComponent::copyTrajectoriesFrom (const TrajectoryStore& store)
{
    // Only the store changes here. The controls catch up when selectTrajectory is called
    // afterwards, so the owner should call the two in that order.
    trajectories.copyFrom (store);
}

void EditTrajectory3DComponent::selectTrajectory (float value)
{
    const auto slot = slotOfValue (value);
    editedSlot = slot;
    trajectoryList.showRow (slot);
    setEditedSlot (slot);
}

void EditTrajectory3DComponent::copyLayoutsFrom (const LayoutStore& store)
{
    layouts.copyFrom (store);
    // The names are added in slot order, so item i stands for slot i. That is what lets the
    // chooser's value be turned into a layout slot by slotOfValue.
    juce::StringArray names;

    for (int i = 0; i < LayoutStore::numSlots; ++i)
        names.add (layouts.getLayoutName (i));

    layoutChooser.setItems (names);
}

void EditTrajectory3DComponent::selectLayout (float value)
{
    layoutIndex = slotOfValue (value);
    layoutChooser.setValue (value, false);
    // trajectoryFromSpeakers reads the store's current layout and not layoutIndex, so the two must
    // change together.
    layouts.setCurrentLayout (layoutIndex);
    view.refreshPoints();
}

void EditTrajectory3DComponent::showDialog (juce::Component* parent, std::function<void (bool)> onClosed)
{
    // An earlier window is destroyed before a new one is built. The assignment alone would build
    // the new window around this panel first and delete the old one afterwards.
    dialogWindow.reset();
    dialogWindow = PanelDialog::forPanel ("Trajectory Editor", *this, parent);
    // Closing by way of the window takes the same path as the Cancel button, so a pending
    // conversion is dropped there too.
    dialogWindow->onCancel = [this]
    { cancel(); };

    // The panel keeps the keyboard focus for its keys.
    dialogWindow->setWantsKeyboardFocus (false);
    view.refreshPoints();
    dialogWindow->keepAboveHostWindows();
    dialogWindow->runModalFor (*this, std::move (onClosed));
}

void EditTrajectory3DComponent::cancel()
{
    // The view is given Escape first, so that no armed conversion survives into the next showing.
    // Without a window this is all that happens.
    view.keyPressed (escapeKey());

    if (dialogWindow != nullptr)
        dialogWindow->exitModalState (0);
}

//==============================================================================
void EditTrajectory3DComponent::setEditedSlot (int slot)
{
    // Numbers out of range are held to the nearest slot: -1 becomes 0 and 40 becomes 31.
    editedSlot = juce::jlimit (0, TrajectoryStore::numSlots - 1, slot);

    // A conversion of the curve armed for the slot shown until now is dropped.
    view.keyPressed (escapeKey());

    // Must come before editedRecord(), which returns the record of trajectory A; otherwise the
    // controls would be filled from the previous slot.
    trajectories.selectTrajectoryA (editedSlot, true);
    view.refreshPoints();
    nameField.setTextIfChanged (trajectories.getTrajectoryName (editedSlot), juce::dontSendNotification);

    const auto& record = editedRecord();
    // Maps the order from -1..1 to the slider's 0..1: an order of -0.5 is shown at 0.25.
    // sliderValueChanged does the reverse.
    orderSlider.setSliderValue (record.getOrder() * 0.5 + 0.5, false, true);
    // Set without notification, because buttonClicked would write the state straight back into the
    // store.
    closedToggle.setToggleState (record.isClosed(), juce::dontSendNotification);

    // Records with more points than the view marks keep their name, order and closed state
    // editable, but their point controls are disabled and not refilled.
    const auto editable = record.getCount() <= EditTrajectory3DControl::maxShownPoints;
    enablePointControls (editable);

    if (! editable)
        return;

    // Indices count from 0 and the field from 1, so the first point is shown as "1". The second
    // refresh below lets the view follow the new selection.
    selectedPoint = 0;
    pointNumber.setText ("1", juce::dontSendNotification);
    showPointValues();
    view.refreshPoints();
}

void EditTrajectory3DComponent::enablePointControls (bool enabled)
{
    for (auto* control : std::initializer_list<juce::Component*> { &pointFrame, &pointNumber, &xField, &yField, &zField, &addPointButton, &deletePointButton })
        control->setEnabled (enabled);
}

void EditTrajectory3DComponent::showPointValues()
{
    const auto& record = editedRecord();

    // With an empty record or a selection past its end, the fields keep their text.
    if (selectedPoint < 0 || selectedPoint >= record.getCount())
        return;

    const auto& p = record.points[selectedPoint];
    // The fields are set without notification. A notification would reach labelTextChanged, which
    // stores the fields and calls this method again.
    xField.setText (EditTrajectory3DControl::coordinateText (p.x), juce::dontSendNotification);
    yField.setText (EditTrajectory3DControl::coordinateText (p.y), juce::dontSendNotification);
    zField.setText (EditTrajectory3DControl::coordinateText (p.z), juce::dontSendNotification);
}

void EditTrajectory3DComponent::readPointValues (TrajectoryPoint& point) const
{
    // Maps -1..1 to 0..1 and holds the result there: -1 gives 0, 0.5 gives 0.75 and 3 gives 1.
    // Text that is no number reads as 0 in JUCE and so lands in the middle, at 0.5.
    const auto read = [] (const juce::Label& field)
    { return juce::jlimit (0.0f, 1.0f, (field.getText().getFloatValue() + 1.0f) * 0.5f); };

    point.x = read (xField);
    point.y = read (yField);
    point.z = read (zField);
}

void EditTrajectory3DComponent::storePointValues()
{
    const auto& record = editedRecord();

    if (selectedPoint >= 0 && selectedPoint < record.getCount())
    {
        // The record is read-only here, so the fields are read into a copy of the point and handed
        // to the store as a new position.
        auto point = record.points[selectedPoint];
        readPointValues (point);
        trajectories.setPointPosition (selectedPoint, point.x, point.y, point.z);
    }

    // The fields are filled again from the store, so that text out of range or not a number gives
    // way to the value really kept.
    showPointValues();
    view.refreshPoints();
}

void EditTrajectory3DComponent::trajectoryFromSpeakers()
{
    const auto& layout = layouts.currentLayout;
    const auto count = layout.getCount();

    // No speakers would make a closed trajectory of no points.
    if (count == 0)
        return;

    auto record = std::make_unique<TrajectoryRecord>();
    // Clears the whole record before it is filled, so the points past count are zero. The loop
    // below relies on a layout never holding more speakers than a record has points.
    std::memset (record.get(), 0, sizeof (TrajectoryRecord));
    record->count = count;
    record->closed = 1;

    for (int i = 0; i < count; ++i)
        record->points[i] = { layout.speakers[i].x, layout.speakers[i].y, layout.speakers[i].z, 0.0f };

    record->setOrder (0.0f);
    trajectories.setTrajectoryRecord (editedSlot, *record);
    trajectories.setTrajectoryName (editedSlot, layouts.getLayoutName (layouts.getCurrentIndex()));
    repaint();
    // Choosing the same slot again is deliberate: it reloads the name, order and closed state,
    // returns to the first point and enables the point controls again if the replaced record had
    // too many points.
    setEditedSlot (editedSlot);
}

void EditTrajectory3DComponent::pasteTrajectory (const juce::String& text, int slot)
{
    // Changes the store only; no control is refreshed here.
    trajectories.loadTrajectoryFromText (text, slot);
}

//==============================================================================
void EditTrajectory3DComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffdcdcdc));
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (trajectoryList.getBounds());
    g.fillRect (view.getBounds());
}

void EditTrajectory3DComponent::resized()
{
    const auto w = getWidth(), h = getHeight();

    // The right column is placed from the right edge, with its frames at fixed heights and the
    // last three buttons measured from the bottom. At the minimum height of 600 the Projection
    // frame ends at 484 and Reset Trajectories starts at 531, so lowering the minimum much would
    // make them overlap.
    trajectoryFrame.setBounds (w - 122, 0, 120, 153);
    speakersFrame.setBounds (w - 125, 309, 120, 83);
    view.setBounds (112, 8, w - 240, h - 16);
    importButton.setBounds (w - 112, 115, 100, 14);
    exportButton.setBounds (w - 112, 133, 100, 14);
    cancelButton.setBounds (w - 116, h - 51, 100, 14);
    okButton.setBounds (w - 116, h - 33, 100, 14);
    resetButton.setBounds (w - 116, h - 69, 100, 14);
    nameField.setBounds (w - 112, 18, 100, 14);
    trajectoryList.setBounds (8, 8, 96, h - 16);
    pointFrame.setBounds (w - 121, 159, 120, 143);
    xCaption.setBounds (w - 113, 199, 18, 16);
    xField.setBounds (w - 91, 199, 76, 14);
    yCaption.setBounds (w - 112, 219, 18, 16);
    yField.setBounds (w - 90, 219, 76, 14);
    pointNumber.setBounds (w - 91, 179, 76, 14);
    zCaption.setBounds (w - 112, 239, 18, 16);
    zField.setBounds (w - 90, 239, 76, 14);
    orderSlider.setBounds (w - 83, 55, 73, 14);
    addPointButton.setBounds (w - 113, 259, 100, 14);
    deletePointButton.setBounds (w - 113, 279, 100, 14);
    closedToggle.setBounds (w - 112, 35, 98, 16);
    projectionFrame.setBounds (w - 124, 398, 120, 86);
    trajectoryToggle.setBounds (w - 112, 417, 98, 16);
    pointsToggle.setBounds (w - 112, 437, 98, 16);
    speakersToggle.setBounds (w - 112, 457, 98, 16);
    layoutChooser.setBounds (w - 112, 329, 92, 14);
    showSpeakersToggle.setBounds (w - 112, 349, 98, 16);
    sizePad.setBounds (w - 114, 77, 30, 30);
    rotatePad.setBounds (w - 77, 77, 30, 30);
    translatePad.setBounds (w - 40, 77, 30, 30);
    curveCaption.setBounds (w - 120, 56, 37, 10);
    fromSpeakersButton.setBounds (w - 114, 368, 100, 14);
    resizer.setBounds (w - 12, h - 12, 12, 12);
}

bool EditTrajectory3DComponent::keyPressed (const juce::KeyPress& key)
{
    // The result goes back to JUCE, which offers a key that was not used to the parent component.
    return handleShapeKey (key);
}

void EditTrajectory3DComponent::shapeDragStarted()
{
    // The centre is requested when a drag starts; the rotate and scale steps below do not ask for
    // it again.
    trajectories.computeCentre (trajectories.getTrajectoryA());
}

void EditTrajectory3DComponent::centreShape()
{
    trajectories.centreTrajectory (trajectories.getTrajectoryA());
}

void EditTrajectory3DComponent::translateShape (float dx, float dy, float dz)
{
    // Like the rotate and scale hooks, this changes only the store. The view and the fields follow
    // in shapeChanged.
    trajectories.translateTrajectory (trajectories.getTrajectoryA(), dx, dy, dz);
}

void EditTrajectory3DComponent::rotateShape (float angleXY, float angleYZ)
{
    trajectories.rotateTrajectory (trajectories.getTrajectoryA(), angleXY, angleYZ);
}

void EditTrajectory3DComponent::scaleShape (float factor, int axes)
{
    trajectories.scaleTrajectory (trajectories.getTrajectoryA(), factor, axes);
}

void EditTrajectory3DComponent::shapeChanged()
{
    // The fields follow, so that a value typed next writes no old coordinates back.
    view.refreshPoints();
    showPointValues();
    repaint();
}

//==============================================================================
MyJuceLabel* EditTrajectory3DComponent::findCoordinateField (const juce::ChangeBroadcaster* source) noexcept
{
    // Each field is converted to its ChangeBroadcaster base for the comparison, so the source
    // needs no cast. A source that is no coordinate field gives null.
    for (auto* field : { &xField, &yField, &zField })
        if (source == field)
            return field;

    return nullptr;
}

void EditTrajectory3DComponent::labelTextChanged (juce::Label* label)
{
    if (label == &nameField)
    {
        trajectories.setTrajectoryName (editedSlot, nameField.getText());
        // The list obtains its names through getSlotName, so a repaint is enough to show the new
        // one.
        repaint();
    }
    else if (label == &xField || label == &yField || label == &zField)
    {
        storePointValues();
    }
}

void EditTrajectory3DComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &layoutChooser)
    {
        // The same steps as in selectLayout, except that the chooser already holds the value.
        layoutIndex = slotOfValue (layoutChooser.getValue (false));
        layouts.setCurrentLayout (layoutIndex);
        view.refreshPoints();
    }
    else if (auto* field = findCoordinateField (source))
    {
        // After the step all three fields are stored on the same path as typed text, so the same
        // limits apply.
        PanelInput::stepField (*field);
        storePointValues();
    }
}

void EditTrajectory3DComponent::actionListenerCallback (const juce::String& message)
{
    int n = 0;

    if (message.startsWith ("Selected"))
    {
        // The view's number is of the live points; any other is stale.
        if (! PanelInput::readNumberAfterWord (message, n) || n < 0 || n >= editedRecord().getCount())
            return;

        // The message counts points from 0, so n = 4 is shown as point 5.
        selectedPoint = n;
        pointNumber.setText (juce::String (n + 1), juce::dontSendNotification);
        showPointValues();
        view.refreshPoints();
        repaint();
    }
    else if (message.startsWith ("Drag") || message.startsWith ("Copy"))
    {
        if (! PanelInput::readNumberAfterWord (message, n))
            return;

        // The edited slot is the source and n the target, for a move as well as for a copy. If the
        // store refuses, the selection stays where it was.
        const auto done = message.startsWith ("Drag") ? trajectories.moveTrajectory (editedSlot, n) : trajectories.copyTrajectory (editedSlot, n);

        if (! done)
            return;

        // The editor follows the trajectory to its new slot, and the list shows that row.
        setEditedSlot (n);
        trajectoryList.showRow (n);
        repaint();
    }
    else
    {
        // Whatever is neither a selection nor a slot transfer is tried as a message of one of the
        // three pads.
        handlePadMessage (message, sizePad, rotatePad, translatePad);
    }
}

void EditTrajectory3DComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &orderSlider)
        return;

    // The slider's 0..1 becomes an order of -1..1: 0.75 gives 0.5. The call names no slot, as the
    // order is set on trajectory A.
    trajectories.setOrder ((float) ((orderSlider.getValue() - 0.5) * 2.0));
    // The full refresh also takes the selection back to the first point.
    setEditedSlot (editedSlot);
}

void EditTrajectory3DComponent::chooseFile (const juce::String& title, bool saving, std::function<void (const juce::File&)> onChosen)
{
    // Import and export share lastFile, so each prompt starts from the file used last by either of
    // them.
    EditorPrompts::chooseFileFor (*this, EditorPrompts::startingAt (lastFile, title, "*.xml", saving), std::move (onChosen));
}

void EditTrajectory3DComponent::buttonClicked (juce::Button* button)
{
    // A handler can be called for a press or for something else. OK, Cancel and Add Point skip the
    // press, while Import and Export act on nothing but the press.
    const auto press = DialogStyle::isPress (*button);

    if (button == &okButton || button == &cancelButton)
    {
        if (press)
            return;

        if (button == &cancelButton)
        {
            cancel();
            return;
        }

        // Return carries out a pending conversion of the curve into points.
        view.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

        // Closing comes after Return was sent, so that the points made from a pending curve are in
        // the store when the owner takes it.
        if (dialogWindow != nullptr)
            dialogWindow->exitModalState (1);
    }
    else if (button == &importButton || button == &exportButton)
    {
        if (! press)
            return;

        if (button == &importButton)
            chooseFile ("Import Trajectory", false, [this] (const juce::File& file)
                        {
                // The file is loaded into the slot being edited at the time of the choice;
                // selecting that slot again then fills the controls from the new record.
                lastFile = file;
                trajectories.loadTrajectory (file, editedSlot);
                setEditedSlot (editedSlot);
                repaint(); });
        else
            chooseFile ("Export Trajectory", true, [this] (const juce::File& file)
                        {
                // The extension is completed first, so that lastFile names the file really
                // written.
                lastFile = EditorPrompts::withExtension (file, ".xml");
                trajectories.saveTrajectory (lastFile, editedSlot); });
    }
    else if (button == &resetButton)
    {
        // A pending conversion is dropped first, so that it cannot be carried out on the restored
        // shapes. The reset touches the working store only, so Cancel still spares the owner's
        // trajectories.
        view.keyPressed (escapeKey());
        trajectories.resetToBuiltinShapes();
        trajectories.selectTrajectoryA (editedSlot, true);
        setEditedSlot (editedSlot);
        repaint();
    }
    else if (button == &addPointButton)
    {
        if (press)
            return;

        trajectories.addPoint();
        view.refreshPoints();
    }
    else if (button == &deletePointButton)
    {
        // After the last point went, the selection names none: the store refuses it.
        trajectories.removePoint (selectedPoint);
        view.refreshPoints();
    }
    else if (button == &closedToggle)
    {
        trajectories.setClosed (closedToggle.getToggleState());
        view.refreshPoints();
    }
    else if (button == &trajectoryToggle || button == &pointsToggle || button == &speakersToggle || button == &showSpeakersToggle)
    {
        // All four flags are copied whichever toggle was clicked, so the view cannot drift away
        // from the toggles.
        view.showCurveProjections = trajectoryToggle.getToggleState();
        view.showPointMarks = pointsToggle.getToggleState();
        view.showSpeakerMarks = speakersToggle.getToggleState();
        view.showSpeakers = showSpeakersToggle.getToggleState();
        // A trajectory can be taken from the speakers only while they are shown, so the user sees
        // the layout it will follow.
        fromSpeakersButton.setEnabled (view.showSpeakers);
        view.refreshPoints();
    }
    else if (button == &fromSpeakersButton)
    {
        trajectoryFromSpeakers();
    }
}
