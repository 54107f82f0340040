#include "EditLayout3DComponent.h"

#include <algorithm>
#include <cmath>

#include "EditorPrompts.h"
#include "EditorStyle.h"
#include "dialogs/DialogStyle.h"
#include "gui/SharedFont.h"
#include "platform/KeyState.h"
#include "values/ValueHelpers.h"
#include "xml/SpatialXml.h"

namespace
{
constexpr juce::uint32 fieldText = 0xffffd69c;

/** Clipboard texts of one layout or of all. */
const char* const oneLayoutHeader = "One Layout";
const char* const allLayoutsHeader = "All Layouts";

enum ClipboardItem
{
    copyOneItem = 1,
    copyAllItem = 2,
    pasteItem = 3
};

void styleCaption (juce::Label& caption, bool bold)
{
    DialogStyle::styleLabel (caption, 11.0f);
    caption.setFont (SharedFont::makeFont (11.0f, bold));
}

/** The name fields and the speaker number: black, centred at the bottom. */
void styleNameField (MyJuceLabel& field, bool editable)
{
    field.setJustificationType (juce::Justification::centredBottom);
    field.setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
    field.setColour (juce::Label::textColourId, juce::Colour (fieldText));
    field.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00999999));
    field.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffc8c8c8));
    field.setFont (SharedFont::makeFont (11.0f, true));
    field.setEditable (editable, editable, false);
    field.numericOnly = false;
}

void styleCoordinateField (MyJuceLabel& field, const juce::String& tooltip)
{
    field.setJustificationType (juce::Justification::centredBottom);
    field.setFont (SharedFont::makeFont (11.0f, true));
    field.setEditable (true, true, false);
    field.resetLook();
    field.setTooltip (tooltip);
}

juce::PopupMenu::Options menuOptions (juce::Component& widget, int itemToShow)
{
    return WidgetMenu::optionsFor (widget, itemToShow, 15).withMinimumWidth (0);
}

/** The number after the first word of a message ("Selected 3"); false when there is none. */
bool readNumberAfterWord (const juce::String& message, int& number)
{
    const auto tokens = juce::StringArray::fromTokens (message, " ", "");

    if (tokens.size() < 2 || ! tokens[1].containsOnly ("-0123456789") || tokens[1].isEmpty())
        return false;

    number = tokens[1].getIntValue();
    return true;
}

/** A file with the given extension appended when it has none. */
juce::File withExtension (const juce::File& file, const char* extension)
{
    return file.getFileExtension().isEmpty() ? juce::File (file.getFullPathName() + extension) : file;
}
} // namespace

//==============================================================================
LayoutListComponent::LayoutListComponent()
    : MyListComponent ("layout list")
{
}

juce::String LayoutListComponent::getItemText (int row)
{
    return owner != nullptr ? owner->getLayoutName (row) : juce::String();
}

void LayoutListComponent::rowClicked (int row, const juce::MouseEvent&)
{
    if (owner != nullptr)
        owner->setEditedSlot (row);
}

void LayoutListComponent::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    MyListComponent::listBoxItemClicked (row, e);

    if (owner != nullptr && e.mods.isRightButtonDown())
        owner->showClipboardMenu (row);
}

//==============================================================================
EditLayout3DComponent::EditLayout3DComponent (const juce::File& dataFolder)
    : layouts (dataFolder)
{
    setName ("EditLayout3DComponent");
    EditorStyle::setMenuColours (speakerMenuLookAndFeel);

    layoutFrame.setTextLabelPosition (juce::Justification::centredLeft);
    speakerFrame.setTextLabelPosition (juce::Justification::centredLeft);

    EditorStyle::setUpButtons ({ { loadButton, "Load", "Load XML File in selected Slot" },
                                 { saveButton, "Save", "Save selected Slot in XML File" },
                                 { cancelButton, "Cancel", "Cancel changes and exit" },
                                 { okButton, "OK", "Save changes and exit" },
                                 { resetAllButton, "Reset All", "Load all layouts to default" },
                                 { defaultButton, "Default", "load default layout for number of channels" },
                                 { saveAllButton, "Save All", "Save bank of layouts" },
                                 { loadAllButton, "Load All", "Load bank of layouts" },
                                 { saveAsDefaultButton, "Save as Default", "Save current bank of layout as default" } },
                               *this);

    channelCountBox.setRange (1.0, 64.0, 1.0);
    channelCountBox.setSliderStyle (juce::Slider::IncDecButtons);
    channelCountBox.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 80, 20);
    channelCountBox.setColour (juce::Slider::textBoxTextColourId, juce::Colour (fieldText));
    channelCountBox.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff000000));
    channelCountBox.addListener (this);

    styleCaption (channelsCaption, false);
    styleCaption (xCaption, true);
    styleCaption (yCaption, true);
    styleCaption (zCaption, true);

    styleNameField (nameField, true);
    styleNameField (speakerNameField, true);
    styleNameField (speakerNumber, false);
    speakerNumber.setTooltip ("speaker number");
    styleCoordinateField (xField, "x coordinate / angle");
    styleCoordinateField (yField, "y coordinate / radius");
    styleCoordinateField (zField, "z coordinate");

    layoutList.setName ("LayoutList");
    layoutList.listBox.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff000000));

    for (auto* child : std::initializer_list<juce::Component*> { &layoutFrame, &view, &loadButton, &saveButton, &cancelButton, &okButton, &resetAllButton, &defaultButton, &channelCountBox, &channelsCaption, &nameField, &layoutList, &speakerFrame, &speakerNameField, &xCaption, &xField, &yCaption, &yField, &speakerNumber, &zCaption, &zField, &sizePad, &rotatePad, &translatePad, &saveAllButton, &loadAllButton, &saveAsDefaultButton })
        addAndMakeVisible (child);

    addAndMakeVisible (resizer);

    for (auto* field : { &nameField, &speakerNameField, &xField, &yField, &zField })
        field->addListener (this);

    for (auto* field : { &speakerNumber, &xField, &yField, &zField })
        field->addChangeListener (this);

    view.addActionListener (this);
    layoutList.addActionListener (this);

    for (auto* pad : { &sizePad, &rotatePad, &translatePad })
        pad->addActionListener (this);

    view.setLayoutStore (&layouts);
    layoutList.owner = this;
    sizePad.setText ("S");
    rotatePad.setText ("R");
    translatePad.setText ("T");

    // The store asks its questions through the editor's boxes. A bank's
    // answer for the active slot arrives later, so the slot is shown again.
    layouts.onLoadQuestion = [safe = juce::Component::SafePointer<EditLayout3DComponent> (this)] (const LayoutStore::Message& question, std::function<void (bool)> answer)
    {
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

    setSize (800, 600);
    constrainer.setMinimumSize (minimumWidth, minimumHeight);
    constrainer.setComponents (&view, this);
    constrainer.extraHeight = 0;
    setWantsKeyboardFocus (true);

    setEditedSlot (1);
    selectListRow (1);
}

EditLayout3DComponent::~EditLayout3DComponent()
{
    view.shutdownRendering();
    dialogWindow.reset();
    layoutList.owner = nullptr;
}

//==============================================================================
void EditLayout3DComponent::copyLayoutsFrom (const LayoutStore& store)
{
    layouts.copyFrom (store);
}

void EditLayout3DComponent::selectLayout (float value)
{
    const auto slot = juce::jlimit (0, LayoutStore::numSlots - 1, valueToStepIndex (value, LayoutStore::numSlots));
    editedSlot = activeSlot = slot;
    selectListRow (slot);
    setEditedSlot (slot);
}

void EditLayout3DComponent::showDialog (juce::Component* parent, std::function<void (bool)> onClosed)
{
    dialogWindow.reset();
    dialogWindow = std::make_unique<PanelDialog> ("Layout Editor", juce::Colour (0xffd3d3d3));
    dialogWindow->onCancel = [this]
    { dialogWindow->exitModalState (0); };
    dialogWindow->setUsingNativeTitleBar (true);
    dialogWindow->setTitleBarButtonsRequired (0, false);
    dialogWindow->setTitleBarHeight (20);

    // The system's title bar lies outside the window's bounds here, so the
    // window takes the panel's size as it is.
    dialogWindow->setContentNonOwned (this, true);
    dialogWindow->centreAroundComponent (parent, dialogWindow->getWidth(), dialogWindow->getHeight());
    dialogWindow->setWantsKeyboardFocus (true);
    dialogWindow->keepAboveHostWindows();

    juce::Component::SafePointer<EditLayout3DComponent> panel (this);
    dialogWindow->runModal ([panel, onClosed = std::move (onClosed)] (int result)
                            {
        if (panel != nullptr && onClosed)
            onClosed (result != 0); });
}

//==============================================================================
void EditLayout3DComponent::selectListRow (int row)
{
    layoutList.currentRow = row;
    layoutList.listBox.selectRow (row);
    layoutList.repaint();
}

void EditLayout3DComponent::showEditedCount()
{
    channelCountBox.setValue (layouts.getSpeakerCount (editedSlot), juce::dontSendNotification);
}

void EditLayout3DComponent::storeEditedLayout()
{
    layouts.storeCurrentAs (nameField.getText(), editedSlot);
}

void EditLayout3DComponent::setEditedSlot (int slot)
{
    editedSlot = juce::jlimit (0, LayoutStore::numSlots - 1, slot);
    refreshEditedLayout();
    showEditedCount();
    selectedSpeaker = 0;
    speakerNumber.setTextIfChanged ("1", juce::dontSendNotification);
    showSpeakerValues();
    view.selectedSpeaker = 0;
    view.refresh();
}

void EditLayout3DComponent::refreshEditedLayout()
{
    layouts.setCurrentLayout (editedSlot);
    view.refresh();
    nameField.setTextIfChanged (layouts.getLayoutName (editedSlot), juce::dontSendNotification);
}

Speaker* EditLayout3DComponent::getSelectedRecord()
{
    // Speakers beyond the count are still records of the layout; a number
    // outside the record never reaches one.
    if (selectedSpeaker < 0 || selectedSpeaker >= SpeakerLayout::maxSpeakers)
        return nullptr;

    return &layouts.currentLayout.speakers[selectedSpeaker];
}

void EditLayout3DComponent::showSpeakerValues()
{
    const auto* speaker = getSelectedRecord();

    if (speaker == nullptr)
        return;

    speakerNameField.setTextIfChanged (speaker->getName(), juce::dontSendNotification);

    const auto a = 2.0f * speaker->x - 1.0f;
    const auto b = 2.0f * speaker->y - 1.0f;
    const auto c = 2.0f * speaker->z - 1.0f;

    if (view.getCoordinateMode() == 2)
    {
        const auto r = std::sqrt (a * a + b * b);
        const auto t = (int) juce::radiansToDegrees (std::atan2 (b, a));
        xField.setTextIfChanged (juce::String ((450 - t) % 360), juce::dontSendNotification);
        yField.setTextIfChanged (juce::String (r, 2), juce::dontSendNotification);
    }
    else
    {
        xField.setTextIfChanged (juce::String (a, 2), juce::dontSendNotification);
        yField.setTextIfChanged (juce::String (b, 2), juce::dontSendNotification);
    }

    zField.setTextIfChanged (juce::String (c, 2), juce::dontSendNotification);
}

void EditLayout3DComponent::readSpeakerValues (float& x, float& y, float& z)
{
    if (view.getCoordinateMode() == 2)
    {
        const auto angle = (int) xField.getText().getFloatValue();
        const auto r = yField.getText().getFloatValue();
        const auto theta = juce::degreesToRadians ((float) (((450 - angle) % 360 + 360) % 360));
        x = 0.5f + (r / 2.0f) * std::cos (theta);
        y = 0.5f + (r / 2.0f) * std::sin (theta);
    }
    else
    {
        x = (xField.getText().getFloatValue() + 1.0f) / 2.0f;
        y = (yField.getText().getFloatValue() + 1.0f) / 2.0f;
    }

    x = juce::jlimit (0.0f, 1.0f, x);
    y = juce::jlimit (0.0f, 1.0f, y);
    z = juce::jlimit (0.0f, 1.0f, (zField.getText().getFloatValue() + 1.0f) / 2.0f);
}

void EditLayout3DComponent::pasteLayout (const juce::String& text, int slot)
{
    layouts.loadLayoutFromText (text, slot);
}

//==============================================================================
void EditLayout3DComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffdcdcdc));
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (view.getBounds());
}

void EditLayout3DComponent::resized()
{
    const auto w = getWidth(), h = getHeight();

    layoutFrame.setBounds (w - 121, 0, 120, 158);
    view.setBounds (112, 8, w - 240, h - 16);
    loadButton.setBounds (w - 111, 118, 100, 14);
    saveButton.setBounds (w - 111, 138, 100, 14);
    cancelButton.setBounds (w - 111, h - 45, 100, 14);
    okButton.setBounds (w - 111, h - 24, 100, 14);
    resetAllButton.setBounds (w - 112, h - 129, 100, 14);
    defaultButton.setBounds (w - 111, 98, 100, 14);
    channelCountBox.setBounds (w - 60, 41, 51, 12);
    channelsCaption.setBounds (w - 115, 39, 63, 16);
    nameField.setBounds (w - 111, 18, 100, 14);
    layoutList.setBounds (8, 8, 96, h - 16);
    speakerFrame.setBounds (w - 121, 163, 120, 109);
    speakerNameField.setBounds (w - 92, 181, 83, 14);
    xCaption.setBounds (w - 112, 202, 18, 16);
    xField.setBounds (w - 90, 202, 79, 14);
    yCaption.setBounds (w - 111, 223, 18, 16);
    yField.setBounds (w - 89, 223, 79, 14);
    speakerNumber.setBounds (w - 113, 181, 18, 14);
    zCaption.setBounds (w - 111, 245, 18, 16);
    zField.setBounds (w - 89, 245, 79, 14);
    sizePad.setBounds (w - 113, 61, 30, 30);
    rotatePad.setBounds (w - 76, 61, 30, 30);
    translatePad.setBounds (w - 39, 61, 30, 30);
    saveAllButton.setBounds (w - 112, h - 87, 100, 14);
    loadAllButton.setBounds (w - 112, h - 108, 100, 13);
    saveAsDefaultButton.setBounds (w - 112, h - 66, 100, 14);
    resizer.setBounds (w - 12, h - 12, 12, 12);
}

bool EditLayout3DComponent::keyPressed (const juce::KeyPress& key)
{
    constexpr float turn = 0.035f, step = 0.01f;

    /** An arrow's turn with Alt, else its move; Shift moves the vertical arrows' step onto z. */
    struct Arrow
    {
        int keyCode;
        float angleXY, angleYZ, dx, dy;
        bool shiftMovesUp;
    };

    const Arrow arrows[] = { { juce::KeyPress::leftKey, turn, 0.0f, -step, 0.0f, false },
                             { juce::KeyPress::rightKey, -turn, 0.0f, step, 0.0f, false },
                             { juce::KeyPress::upKey, 0.0f, -turn, 0.0f, step, true },
                             { juce::KeyPress::downKey, 0.0f, turn, 0.0f, -step, true } };

    const auto code = key.getKeyCode();
    const auto mods = key.getModifiers();
    const auto* arrow = std::find_if (std::begin (arrows), std::end (arrows), [code] (const Arrow& a)
                                      { return a.keyCode == code; });

    if (arrow != std::end (arrows))
    {
        if (mods.isAltDown())
            layouts.rotateLayout (editedSlot, arrow->angleXY, arrow->angleYZ);
        else if (mods.isShiftDown() && arrow->shiftMovesUp)
            layouts.translateLayout (editedSlot, 0.0f, 0.0f, arrow->dy);
        else
            layouts.translateLayout (editedSlot, arrow->dx, arrow->dy, 0.0f);
    }
    else if (code == 'C' || code == 'c')
    {
        layouts.centreLayout (editedSlot);
    }
    else
    {
        return false;
    }

    layouts.setCurrentLayout (editedSlot);
    view.refresh();
    showSpeakerValues();
    return true;
}

//==============================================================================
void EditLayout3DComponent::labelTextChanged (juce::Label* label)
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
        view.selectedSpeaker = selectedSpeaker;
        view.refresh();
    }
    else if (label == &xField || label == &yField || label == &zField)
    {
        if (auto* speaker = getSelectedRecord())
            readSpeakerValues (speaker->x, speaker->y, speaker->z);

        storeEditedLayout();
        showSpeakerValues();
        view.refresh();
    }
}

bool EditLayout3DComponent::isSpeakerField (const juce::ChangeBroadcaster* source) const
{
    return source == &xField || source == &yField || source == &zField;
}

void EditLayout3DComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &speakerNumber)
    {
        if (speakerNumber.gestureCode == 2.0f)
            showSpeakerMenu();
    }
    else if (isSpeakerField (source))
    {
        speakerFieldChanged (source == &xField ? xField : (source == &yField ? yField : zField));
    }
}

void EditLayout3DComponent::speakerFieldChanged (MyJuceLabel& field)
{
    const auto step = KeyState::current().isCtrlDown() ? 0.01f : 0.1f;
    auto v = field.getText().getFloatValue();

    if (field.gestureCode == 1.0f)
        v += step;
    else if (field.gestureCode == -1.0f)
        v -= step;

    field.setText (juce::String (juce::jlimit (-1.0f, 1.0f, v), 2), juce::dontSendNotification);

    if (auto* speaker = getSelectedRecord())
        readSpeakerValues (speaker->x, speaker->y, speaker->z);

    storeEditedLayout();
    showSpeakerValues();
    view.refresh();
}

void EditLayout3DComponent::showSpeakerMenu()
{
    juce::PopupMenu menu;

    for (int k = 1; k <= layouts.currentLayout.getCount(); ++k)
        menu.addItem (k, juce::String (k), true, k == selectedSpeaker + 1);

    menu.setLookAndFeel (&speakerMenuLookAndFeel);
    juce::Component::SafePointer<EditLayout3DComponent> panel (this);

    WidgetMenu::show (menu, menuOptions (speakerNumber, selectedSpeaker + 1), [panel] (int k)
                      {
        if (panel == nullptr || k <= 0 || k > panel->layouts.currentLayout.getCount())
            return;

        panel->selectedSpeaker = k - 1;
        panel->speakerNumber.setText (juce::String (k), juce::dontSendNotification);
        panel->showSpeakerValues();
        panel->view.selectedSpeaker = panel->selectedSpeaker;
        panel->view.refresh();
        panel->repaint(); });
}

//==============================================================================
void EditLayout3DComponent::actionListenerCallback (const juce::String& message)
{
    int n = 0;

    if (message == "Speakers update")
    {
        storeEditedLayout();
        repaint();
    }
    else if (message.startsWith ("Selected"))
    {
        // The view's number is of the live layout; any other is stale.
        if (! readNumberAfterWord (message, n) || n < 0 || n >= layouts.currentLayout.getCount())
            return;

        selectedSpeaker = n;
        speakerNumber.setText (juce::String (n + 1), juce::dontSendNotification);
        showSpeakerValues();
        repaint();
    }
    else if (message.startsWith ("Drag") || message.startsWith ("Copy"))
    {
        if (! readNumberAfterWord (message, n) || n < 0 || n >= LayoutStore::numSlots)
            return;

        if (message.startsWith ("Drag"))
            layouts.moveLayout (editedSlot, n);
        else
            layouts.copyLayout (editedSlot, n);

        setEditedSlot (n);
        selectListRow (n);
        repaint();
    }
    else if (message.startsWith ("SizeControl") || message.startsWith ("TranslateControl") || message.startsWith ("RotateControl"))
    {
        handlePadMessage (message);
    }
}

void EditLayout3DComponent::handlePadMessage (const juce::String& message)
{
    auto& pad = message.startsWith ("SizeControl") ? sizePad : (message.startsWith ("RotateControl") ? rotatePad : translatePad);

    if (message.contains ("StartDragXYControler"))
    {
        pad.setMouseCursor (&pad == &sizePad ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::UpDownLeftRightResizeCursor);
        return;
    }

    if (message.contains ("EndDragXYControler"))
    {
        pad.setMouseCursor (juce::MouseCursor::NormalCursor);
        return;
    }

    if (! message.contains ("XYControler"))
        return;

    const auto tokens = juce::StringArray::fromTokens (message, " ", "");

    if (tokens.size() < 4)
        return;

    const auto dx = (float) tokens[2].getIntValue();
    const auto dy = (float) tokens[3].getIntValue();
    const auto& keys = KeyState::current();

    if (&pad == &sizePad)
    {
        const auto axes = keys.isKeyDown ('D') ? 3 : (keys.isKeyDown ('H') ? 2 : (keys.isKeyDown ('W') ? 1 : 0));
        layouts.scaleLayout (editedSlot, 1.0f - dy / 100.0f, axes);
    }
    else if (&pad == &translatePad)
    {
        // The pad's own right-button flag, as well as the buttons held now:
        // the message arrives after the event that sent it.
        const auto rightButton = tokens[4].getIntValue() != 0 || juce::ModifierKeys::currentModifiers.isRightButtonDown();

        if (rightButton || keys.isShiftDown())
            layouts.translateLayout (editedSlot, dx / 100.0f, 0.0f, -dy / 100.0f);
        else
            layouts.translateLayout (editedSlot, dx / 100.0f, -dy / 100.0f, 0.0f);
    }
    else
    {
        layouts.rotateLayout (editedSlot, dx / 100.0f, dy / 100.0f);
    }

    layouts.setCurrentLayout (editedSlot);
    view.refresh();
    showSpeakerValues();
}

//==============================================================================
void EditLayout3DComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &channelCountBox)
        return;

    if (editedSlot == activeSlot)
    {
        EditorPrompts::notify ("Edit Layout", "You cannot change the number of channels of the active layout");
        channelCountBox.setValue (layouts.getSpeakerCount (activeSlot), juce::dontSendNotification);
        return;
    }

    const auto n = (int) channelCountBox.getValue();

    if (view.selectedSpeaker >= n)
        view.selectedSpeaker = 0;

    layouts.setSpeakerCount (editedSlot, n);
    layouts.setCurrentLayout (editedSlot);
    view.refresh();
    nameField.setTextIfChanged (layouts.getLayoutName (editedSlot), juce::dontSendNotification);
    repaint();
}

void EditLayout3DComponent::chooseFile (const juce::String& title, const juce::String& patterns, bool saving, std::function<void (const juce::File&)> onChosen)
{
    EditorPrompts::FileRequest request;
    request.title = title;
    request.patterns = patterns;
    request.startFolder = lastFile == juce::File() ? juce::File() : lastFile.getParentDirectory();
    request.saving = saving;

    juce::Component::SafePointer<EditLayout3DComponent> panel (this);
    EditorPrompts::chooseFile (request, [panel, onChosen = std::move (onChosen)] (const juce::File& file)
                               {
        if (panel != nullptr)
            onChosen (file); });
}

void EditLayout3DComponent::buttonClicked (juce::Button* button)
{
    const auto press = DialogStyle::isPress (*button);

    if (button == &okButton || button == &cancelButton)
    {
        if (! press && dialogWindow != nullptr)
            dialogWindow->exitModalState (button == &okButton ? 1 : 0);

        return;
    }

    if (button == &defaultButton)
    {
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
            layouts.loadLayout (file, editedSlot, activeSlot);
            refreshEditedLayout();
            showEditedCount();
            repaint(); });
    }
    else if (button == &saveButton)
    {
        chooseFile ("Save Channels Layout", "*.lay", true, [this] (const juce::File& file)
                    {
            lastFile = withExtension (file, ".lay");
            layouts.saveLayout (lastFile, editedSlot); });
    }
    else if (button == &resetAllButton)
    {
        layouts.loadDefaults();
        setEditedSlot (1);
        selectListRow (1);
        repaint();
    }
    else if (button == &saveAllButton)
    {
        chooseFile ("Save All Layout", "*.ala", true, [this] (const juce::File& file)
                    {
            lastFile = withExtension (file, ".ala");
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
        juce::Component::SafePointer<EditLayout3DComponent> panel (this);
        EditorPrompts::ask ("Save as Default", "Are you sure to use the current layouts bank as default ?", "OK", "Cancel", false, [panel] (bool ok)
                            {
            if (panel != nullptr && ok)
                panel->layouts.saveDefaultUserBank(); });
    }
}

//==============================================================================
void EditLayout3DComponent::showClipboardMenu (int row)
{
    auto clipboard = juce::SystemClipboard::getTextFromClipboard();

    // A text longer than a layout file may be is no paste of ours.
    if (clipboard.getNumBytesAsUTF8() > SpatialXml::maxDocumentBytes)
        clipboard.clear();

    juce::PopupMenu menu;
    menu.addItem (copyOneItem, "Copy '" + layouts.getLayoutName (row) + "'");
    menu.addItem (copyAllItem, "Copy all layouts");

    if (clipboard.startsWith (oneLayoutHeader))
    {
        menu.addSeparator();
        menu.addItem (pasteItem, "Paste '" + LayoutStore::getLayoutNameFromXml (clipboard.fromFirstOccurrenceOf ("<?xml", true, false)) + "'");
    }
    else if (clipboard.startsWith (allLayoutsHeader))
    {
        menu.addSeparator();
        menu.addItem (pasteItem, "Paste All Layouts");
    }

    menu.setLookAndFeel (&clipboardMenuLookAndFeel);
    juce::Component::SafePointer<EditLayout3DComponent> panel (this);

    WidgetMenu::show (menu, menuOptions (layoutList, 1), [panel, row, clipboard] (int item)
                      {
        if (panel == nullptr)
            return;

        auto& store = panel->layouts;

        if (item == copyOneItem)
        {
            juce::SystemClipboard::copyTextToClipboard (juce::String (oneLayoutHeader) + "\n" + store.getLayoutXml (row));
        }
        else if (item == copyAllItem)
        {
            juce::String text (allLayoutsHeader);
            text << "\n";

            for (int i = 0; i < LayoutStore::numSlots; ++i)
                text << store.getLayoutXml (i);

            juce::SystemClipboard::copyTextToClipboard (text);
        }
        else if (item == pasteItem)
        {
            if (clipboard.startsWith (allLayoutsHeader))
                panel->pasteAllLayouts (clipboard);
            else
                panel->pasteLayout (clipboard.fromFirstOccurrenceOf ("<?xml", true, false), row);

            panel->setEditedSlot (row);
            panel->layoutList.repaint();
        } });
}

void EditLayout3DComponent::pasteAllLayouts (const juce::String& clipboardText)
{
    auto t = clipboardText;

    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        t = t.fromFirstOccurrenceOf ("<?xml", true, false);
        layouts.loadLayoutFromText (t.upToFirstOccurrenceOf ("</Speakers>", true, false), i);

        // Past this document's declaration, so that the next search finds the next one.
        t = t.fromFirstOccurrenceOf ("version", true, false);
    }
}
