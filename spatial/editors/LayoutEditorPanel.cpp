/*
 * Edits a bank of speaker layouts in a working store of its own. Edits travel in two directions:
 * the speaker fields and the view change the current layout, which storeEditedLayout writes to the
 * edited slot, while the pads, the count box and the load buttons change slots, and
 * setCurrentLayout copies the edited one back. Whichever side changed must be carried over before
 * the other is used, or the older copy overwrites the newer. Widgets are filled with
 * dontSendNotification, so that showing a slot does not count as editing it.
 */
#include "LayoutEditorPanel.h"

#include <cmath>

#include "EditorPrompts.h"
#include "EditorStyle.h"
#include "PanelInput.h"
#include "dialogs/DialogStyle.h"
#include "values/ValueHelpers.h"

namespace
{
constexpr juce::uint32 fieldText = 0xffffd69c;
} // namespace

LayoutEditorPanel::LayoutEditorPanel (const juce::File& dataFolder, int maxChannels, const char* resetAllTooltip, std::unique_ptr<juce::LookAndFeel> menuLook)
    : layouts (dataFolder),
      menuLookAndFeel (std::move (menuLook))
{
    // The look is used here without a test, so the derived panel must pass one that is not null.
    EditorStyle::setMenuColours (*menuLookAndFeel);

    layoutFrame.setTextLabelPosition (juce::Justification::centredLeft);
    speakerFrame.setTextLabelPosition (juce::Justification::centredLeft);

    EditorStyle::setUpButtons ({ { loadButton, "Load", "Load XML File in selected Slot" },
                                 { saveButton, "Save", "Save selected Slot in XML File" },
                                 { cancelButton, "Cancel", "Cancel changes and exit" },
                                 { okButton, "OK", "Save changes and exit" },
                                 { resetAllButton, "Reset All", resetAllTooltip },
                                 { defaultButton, "Default", "load default layout for number of channels" },
                                 { saveAllButton, "Save All", "Save bank of layouts" },
                                 { loadAllButton, "Load All", "Load bank of layouts" },
                                 { saveAsDefaultButton, "Save as Default", "Save current bank of layout as default" } },
                               *this);

    channelCountBox.setRange (1.0, (double) maxChannels, 1.0);
    channelCountBox.setSliderStyle (juce::Slider::IncDecButtons);
    channelCountBox.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 80, 20);
    channelCountBox.setColour (juce::Slider::textBoxTextColourId, juce::Colour (fieldText));
    channelCountBox.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff000000));
    channelCountBox.addListener (this);

    EditorStyle::styleCaption (channelsCaption, 11.0f, false);
    EditorStyle::styleCaption (xCaption, 11.0f, true);
    EditorStyle::styleCaption (yCaption, 11.0f, true);

    EditorStyle::styleField (nameField, true, false);
    EditorStyle::styleField (speakerNameField, true, false);
    EditorStyle::styleField (speakerNumber, false, false);
    speakerNumber.setTooltip ("speaker number");

    layoutList.setName ("LayoutList");
    layoutList.listBox.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff000000));

    // A derived panel that has coordinate fields of its own must add itself as their listener;
    // labelTextChanged treats labels it does not know as coordinates.
    for (auto* field : { &nameField, &speakerNameField, &xField, &yField })
        field->addListener (this);

    speakerNumber.addChangeListener (this);
    layoutList.addActionListener (this);
    ShapeEditing::setUpPads (sizePad, rotatePad, translatePad, *this);
    layoutList.owner = this;

    // The store asks its questions through the editor's boxes. A bank's
    // answer for the active slot arrives later, so the slot is shown again.
    layouts.onLoadQuestion = [safe = juce::Component::SafePointer<LayoutEditorPanel> (this)] (const LayoutStore::Message& question, std::function<void (bool)> answer)
    {
        // The answer is passed on before the refresh, because it may replace the slot that the
        // refresh then reads. The safe pointer covers a panel that is deleted while the question
        // is open.
        EditorPrompts::ask (question.title, question.text, question.confirmButton, question.cancelButton, true, [safe, answer = std::move (answer)] (bool loadIt)
                            {
            answer (loadIt);

            if (safe != nullptr)
            {
                safe->refreshEditedLayout();
                safe->showEditedCount();
                safe->layoutList.repaint();
            } });
    };

    layouts.onImportRefused = [] (const LayoutStore::Message& notice)
    { EditorPrompts::notify (notice.title, notice.text); };
}

LayoutEditorPanel::~LayoutEditorPanel()
{
    // The window goes first, while the panel's widgets still exist. Left to member destruction it
    // would outlive them, since it is declared before them.
    dialogWindow.reset();
    layoutList.owner = nullptr;
}

// Must be called from the derived constructor, not from this class's own: setEditedSlot reaches
// refreshView and setViewSelection, which are pure virtual until the derived part exists. The view
// has to be ready to show a layout by then.
void LayoutEditorPanel::finishSetUp (std::initializer_list<juce::Component*> children, juce::Component& view, juce::ActionBroadcaster& viewMessages, int width, int height)
{
    for (auto* child : children)
        addAndMakeVisible (child);

    // Added after the other children so that it lies in front of them and receives the mouse in
    // its corner.
    addAndMakeVisible (resizer);
    viewMessages.addActionListener (this);

    setSize (width, height);
    constrainer.setMinimumSize (width, height);
    constrainer.setComponents (&view, this);
    constrainer.extraHeight = 0;

    setEditedSlot (1);
    layoutList.showRow (1);
}

void LayoutEditorPanel::placeCorner()
{
    resizer.setBounds (getWidth() - 12, getHeight() - 12, 12, 12);
}

//==============================================================================
void LayoutEditorPanel::copyLayoutsFrom (const LayoutStore& store)
{
    layouts.copyFrom (store);
}

void LayoutEditorPanel::selectLayout (float value)
{
    // The clamp keeps the index within 0..numSlots - 1 whatever the parameter holds. This is the
    // one place in this code that moves activeSlot; choosing a row in the list changes editedSlot
    // alone.
    const auto slot = juce::jlimit (0, LayoutStore::numSlots - 1, valueToStepIndex (value, LayoutStore::numSlots));
    editedSlot = activeSlot = slot;
    layoutList.showRow (slot);
    setEditedSlot (slot);
}

void LayoutEditorPanel::showDialog (juce::Component* parent, std::function<void (bool)> onClosed)
{
    // Any earlier window is destroyed before the panel is put into a new one.
    dialogWindow.reset();
    dialogWindow = PanelDialog::forPanel ("Layout Editor", *this, parent);
    // Result 0 stands for a cancelled dialog and 1, sent by the OK button, for an accepted one.
    dialogWindow->onCancel = [this]
    { dialogWindow->exitModalState (0); };
    dialogWindow->setWantsKeyboardFocus (true);
    dialogWindow->keepAboveHostWindows();
    dialogWindow->runModalFor (*this, std::move (onClosed));
}

//==============================================================================
void LayoutEditorPanel::showEditedCount()
{
    // A notification here would run sliderValueChanged, which would show its refusal for the
    // active slot and set the count again for any other.
    channelCountBox.setValue (layouts.getSpeakerCount (editedSlot), juce::dontSendNotification);
}

void LayoutEditorPanel::storeEditedLayout()
{
    // Takes both the name field and the current layout as they stand, so both must already belong
    // to editedSlot. Changing editedSlot without refreshEditedLayout would write one slot's
    // content over another.
    layouts.storeCurrentAs (nameField.getText(), editedSlot);
}

void LayoutEditorPanel::setEditedSlot (int slot)
{
    // The slot is set first because the calls below read it. The selection returns to the first
    // speaker, index 0 shown as "1", before the speaker fields are filled from it.
    editedSlot = juce::jlimit (0, LayoutStore::numSlots - 1, slot);
    refreshEditedLayout();
    showEditedCount();
    selectedSpeaker = 0;
    speakerNumber.setTextIfChanged ("1", juce::dontSendNotification);
    showSpeakerValues();
    setViewSelection (0);
    refreshView();
}

void LayoutEditorPanel::refreshEditedLayout()
{
    // Replaces the current layout, so edits that were not stored in a slot before this call are
    // lost.
    layouts.setCurrentLayout (editedSlot);
    refreshView();
    nameField.setTextIfChanged (layouts.getLayoutName (editedSlot), juce::dontSendNotification);
}

Speaker* LayoutEditorPanel::getSelectedRecord()
{
    // Speakers beyond the count are still records of the layout; a number
    // outside the record never reaches one.
    if (selectedSpeaker < 0 || selectedSpeaker >= SpeakerLayout::maxSpeakers)
        return nullptr;

    return &layouts.currentLayout.speakers[selectedSpeaker];
}

void LayoutEditorPanel::showSpeakerValues()
{
    const auto* speaker = getSelectedRecord();

    if (speaker == nullptr)
        return;

    speakerNameField.setTextIfChanged (speaker->getName(), juce::dontSendNotification);

    // Stored coordinates run from 0 to 1 and the fields from -1 to 1 with the centre at 0, so a
    // stored 0.75 shows as 0.50.
    const auto a = 2.0f * speaker->x - 1.0f;
    const auto b = 2.0f * speaker->y - 1.0f;

    if (showsAngleAndRadius())
    {
        const auto r = std::sqrt (a * a + b * b);
        // The angle is cut to whole degrees. atan2 counts anticlockwise from the X axis, while the
        // field counts clockwise from the top: x = 1, y = 0.5 gives a = 1, b = 0, t = 0 and shows
        // 450 % 360 = 90. As t lies within -180..180, 450 - t stays positive and one remainder is
        // enough.
        const auto t = (int) juce::radiansToDegrees (std::atan2 (b, a));
        xField.setTextIfChanged (juce::String ((450 - t) % 360), juce::dontSendNotification);
        yField.setTextIfChanged (juce::String (r, 2), juce::dontSendNotification);
    }
    else
    {
        xField.setTextIfChanged (juce::String (a, 2), juce::dontSendNotification);
        yField.setTextIfChanged (juce::String (b, 2), juce::dontSendNotification);
    }

    showOwnSpeakerValues (*speaker);
}

void LayoutEditorPanel::readPosition (float& x, float& y) const
{
    if (showsAngleAndRadius())
    {
        const auto angle = (int) xField.getText().getFloatValue();
        const auto r = yField.getText().getFloatValue();
        // The inverse of the conversion in showSpeakerValues. A typed angle can be of any size,
        // and the C++ remainder keeps the sign of its left operand, hence the added 360: 500 gives
        // -50, then 310. Text that is not a number reads as 0.
        const auto theta = juce::degreesToRadians ((float) (((450 - angle) % 360 + 360) % 360));
        x = 0.5f + (r / 2.0f) * std::cos (theta);
        y = 0.5f + (r / 2.0f) * std::sin (theta);
    }
    else
    {
        x = (xField.getText().getFloatValue() + 1.0f) / 2.0f;
        y = (yField.getText().getFloatValue() + 1.0f) / 2.0f;
    }

    // Each axis is limited by itself, so a point outside the square may change direction. Angle 0
    // with radius 2 gives y = 1.5, which becomes 1.
    x = juce::jlimit (0.0f, 1.0f, x);
    y = juce::jlimit (0.0f, 1.0f, y);
}

void LayoutEditorPanel::pasteLayout (const juce::String& text, int slot)
{
    layouts.loadLayoutFromText (text, slot);
}

//==============================================================================
void LayoutEditorPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffdcdcdc));
}

void LayoutEditorPanel::centreShape()
{
    // This and the three operations below work on the stored slot, not on the current layout. They
    // see the latest speaker edits because the edit handlers store at once, and shapeChanged must
    // follow to bring the result back.
    layouts.centreLayout (editedSlot);
}

void LayoutEditorPanel::translateShape (float dx, float dy, float dz)
{
    layouts.translateLayout (editedSlot, dx, dy, dz);
}

void LayoutEditorPanel::rotateShape (float angleXY, float angleYZ)
{
    layouts.rotateLayout (editedSlot, angleXY, angleYZ);
}

void LayoutEditorPanel::scaleShape (float factor, int axes)
{
    layouts.scaleLayout (editedSlot, factor, axes);
}

void LayoutEditorPanel::shapeChanged()
{
    // Without this copy the next storeEditedLayout would write the old shape over the changed
    // slot.
    layouts.setCurrentLayout (editedSlot);
    refreshView();
    showSpeakerValues();
}

//==============================================================================
void LayoutEditorPanel::labelTextChanged (juce::Label* label)
{
    if (label == &nameField)
    {
        storeEditedLayout();
        repaint();
    }
    else if (label == &speakerNameField)
    {
        if (auto* speaker = getSelectedRecord())
            speaker->setName (speakerNameField.getText(), Speaker::nameBytes - 1);

        storeEditedLayout();
        setViewSelection (selectedSpeaker);
        refreshView();
    }
    else
    {
        // Every other label that tells the panel is a coordinate field.
        positionFieldChanged();
    }
}

void LayoutEditorPanel::positionFieldChanged()
{
    if (auto* speaker = getSelectedRecord())
    {
        // Both coordinates are read again whichever field was edited, as an angle or radius alone
        // does not give a position.
        readPosition (speaker->x, speaker->y);
        readOwnSpeakerValues (*speaker);
    }

    storeEditedLayout();
    // Shows what was really stored in place of the typed text: an X of 1.5 becomes 1.25, is
    // limited to 1 and comes back as 1.00.
    showSpeakerValues();
    refreshView();
}

void LayoutEditorPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &speakerNumber && speakerNumber.gestureCode == 2.0f)
        showSpeakerMenu();
}

void LayoutEditorPanel::showSpeakerMenu()
{
    juce::PopupMenu menu;

    // Item numbers are speaker numbers from 1, because JUCE menus return 0 when dismissed.
    for (int k = 1; k <= layouts.currentLayout.getCount(); ++k)
        menu.addItem (k, juce::String (k), true, k == selectedSpeaker + 1);

    // The menu only borrows the look, which is why the panel owns it as a member.
    menu.setLookAndFeel (menuLookAndFeel.get());
    juce::Component::SafePointer<LayoutEditorPanel> panel (this);

    WidgetMenu::show (menu, EditorStyle::menuOptions (speakerNumber, selectedSpeaker + 1), [panel] (int k)
                      {
        // The choice arrives later, when the panel may be gone or the layout may have fewer
        // speakers, so the number is checked against the present count.
        if (panel == nullptr || k <= 0 || k > panel->layouts.currentLayout.getCount())
            return;

        panel->selectedSpeaker = k - 1;
        panel->speakerNumber.setText (juce::String (k), juce::dontSendNotification);
        panel->showSpeakerValues();
        panel->setViewSelection (panel->selectedSpeaker);
        panel->refreshView();
        panel->repaint(); });
}

//==============================================================================
void LayoutEditorPanel::actionListenerCallback (const juce::String& message)
{
    int n = 0;

    if (message == "Speakers update")
    {
        // The view has already moved speakers in the current layout; storing them here keeps the
        // slot equal to it.
        storeEditedLayout();
        repaint();
    }
    else if (message.startsWith ("Selected"))
    {
        // The view's number is of the live layout; any other is stale.
        if (! PanelInput::readNumberAfterWord (message, n) || n < 0 || n >= layouts.currentLayout.getCount())
            return;

        // The view is not told of the selection, since it is the sender.
        selectedSpeaker = n;
        speakerNumber.setText (juce::String (n + 1), juce::dontSendNotification);
        showSpeakerValues();
        repaint();
    }
    else if (message.startsWith ("Drag") || message.startsWith ("Copy"))
    {
        // The number is the target slot and the edited slot is the source: a Copy with 5 while
        // slot 2 is edited copies 2 to 5, then makes 5 the edited slot. A target outside the bank
        // is ignored.
        if (! PanelInput::readNumberAfterWord (message, n) || n < 0 || n >= LayoutStore::numSlots)
            return;

        if (message.startsWith ("Drag"))
            layouts.moveLayout (editedSlot, n);
        else
            layouts.copyLayout (editedSlot, n);

        setEditedSlot (n);
        layoutList.showRow (n);
        repaint();
    }
    else
    {
        handlePadMessage (message, sizePad, rotatePad, translatePad);
    }
}

//==============================================================================
void LayoutEditorPanel::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &channelCountBox)
        return;

    if (editedSlot == activeSlot)
    {
        EditorPrompts::notify ("Edit Layout", "You cannot change the number of channels of the active layout");
        // Puts the refused number back without a notification, which would bring this callback
        // round again.
        channelCountBox.setValue (layouts.getSpeakerCount (activeSlot), juce::dontSendNotification);
        return;
    }

    const auto n = (int) channelCountBox.getValue();
    // Must come before the count changes, so that the view can drop a selected speaker while its
    // record is still counted.
    speakerCountChanging (n);
    layouts.setSpeakerCount (editedSlot, n);
    layouts.setCurrentLayout (editedSlot);
    refreshView();
    nameField.setTextIfChanged (layouts.getLayoutName (editedSlot), juce::dontSendNotification);
    repaint();
}

void LayoutEditorPanel::chooseFile (const juce::String& title, const juce::String& patterns, bool saving, std::function<void (const juce::File&)> onChosen)
{
    EditorPrompts::chooseFileFor (*this, EditorPrompts::startingAt (lastFile, title, patterns, saving), std::move (onChosen));
}

void LayoutEditorPanel::buttonClicked (juce::Button* button)
{
    // OK and Cancel act on the callback that is not a press, Default acts on either, and the
    // buttons below act on the press alone.
    const auto press = DialogStyle::isPress (*button);

    if (button == &okButton || button == &cancelButton)
    {
        if (! press && dialogWindow != nullptr)
            dialogWindow->exitModalState (button == &okButton ? 1 : 0);

        return;
    }

    if (button == &defaultButton)
    {
        // The number comes from the count box. For the active slot that is its existing count,
        // because sliderValueChanged refuses other values.
        layouts.makeDefaultLayout (editedSlot, (int) channelCountBox.getValue());
        refreshEditedLayout();
        repaint();
        return;
    }

    if (! press)
        return;

    if (button == &loadButton)
    {
        chooseFile ("Load Channels Layout", "*.xml;*.lay", false, [this] (const juce::File& file)
                    {
            // The active slot goes along so that the store can ask before touching it. When it
            // asks, the refresh below may run before the answer, and the onLoadQuestion handler
            // refreshes again afterwards.
            layouts.loadLayout (file, editedSlot, activeSlot);
            refreshEditedLayout();
            showEditedCount();
            repaint(); });
    }
    else if (button == &saveButton)
    {
        chooseFile ("Save Channels Layout", "*.lay", true, [this] (const juce::File& file)
                    {
            // The name is kept with its extension, so the file written is also where the next
            // chooser starts.
            lastFile = EditorPrompts::withExtension (file, ".lay");
            layouts.saveLayout (lastFile, editedSlot); });
    }
    else if (button == &resetAllButton)
    {
        layouts.loadDefaults();
        // Shows slot 1 as on opening, while activeSlot keeps its value.
        setEditedSlot (1);
        layoutList.showRow (1);
        repaint();
    }
    else if (button == &saveAllButton)
    {
        chooseFile ("Save All Layout", "*.ala", true, [this] (const juce::File& file)
                    {
            lastFile = EditorPrompts::withExtension (file, ".ala");
            layouts.saveBank (lastFile); });
    }
    else if (button == &loadAllButton)
    {
        chooseFile ("Load All Layout", "*.ala", false, [this] (const juce::File& file)
                    {
            layouts.loadBank (file, activeSlot);

            // The edited slot may have been replaced: show it, so that a later
            // store of the current layout does not write the old one back.
            refreshEditedLayout();
            showEditedCount();
            repaint(); });
    }
    else if (button == &saveAsDefaultButton)
    {
        // The answer comes after this method has returned, so the panel is held by a safe pointer.
        juce::Component::SafePointer<LayoutEditorPanel> panel (this);
        EditorPrompts::ask ("Save as Default", "Are you sure to use the current layouts bank as default ?", "OK", "Cancel", false, [panel] (bool ok)
                            {
            if (panel != nullptr && ok)
                panel->layouts.saveDefaultUserBank(); });
    }
}
