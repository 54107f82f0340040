#include "EditLayout3DComponent.h"

#include <algorithm>
#include <cmath>

#include "EditorPrompts.h"
#include "EditorStyle.h"
#include "PanelInput.h"
#include "dialogs/DialogStyle.h"
#include "gui/SharedFont.h"
#include "values/ValueHelpers.h"
#include "xml/SpatialXml.h"

namespace
{
constexpr juce::uint32 fieldText = 0xffffd69c;

const SlotListComponent::ClipboardKind clipboardKind { "One Layout", "All Layouts", "Copy all layouts", "Paste All Layouts", "</Speakers>", SpatialXml::maxDocumentBytes };

void styleCoordinateField (MyJuceLabel& field, const juce::String& tooltip)
{
    field.setJustificationType (juce::Justification::centredBottom);
    field.setFont (SharedFont::makeFont (11.0f, true));
    field.setEditable (true, true, false);
    field.resetLook();
    field.setTooltip (tooltip);
}
} // namespace

//==============================================================================
LayoutListComponent::LayoutListComponent()
    : SlotListComponent ("layout list", clipboardKind)
{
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

    EditorStyle::styleCaption (channelsCaption, 11.0f, false);
    EditorStyle::styleCaption (xCaption, 11.0f, true);
    EditorStyle::styleCaption (yCaption, 11.0f, true);
    EditorStyle::styleCaption (zCaption, 11.0f, true);

    EditorStyle::styleField (nameField, true, false);
    EditorStyle::styleField (speakerNameField, true, false);
    EditorStyle::styleField (speakerNumber, false, false);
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
    ShapeEditing::setUpPads (sizePad, rotatePad, translatePad, *this);

    view.setLayoutStore (&layouts);
    layoutList.owner = this;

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
    layoutList.showRow (1);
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
    layoutList.showRow (slot);
    setEditedSlot (slot);
}

void EditLayout3DComponent::showDialog (juce::Component* parent, std::function<void (bool)> onClosed)
{
    dialogWindow.reset();
    dialogWindow = PanelDialog::forPanel ("Layout Editor", *this, parent);
    dialogWindow->onCancel = [this]
    { dialogWindow->exitModalState (0); };
    dialogWindow->setWantsKeyboardFocus (true);
    dialogWindow->keepAboveHostWindows();
    dialogWindow->runModalFor (*this, std::move (onClosed));
}

//==============================================================================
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
    return handleShapeKey (key);
}

void EditLayout3DComponent::centreShape()
{
    layouts.centreLayout (editedSlot);
}

void EditLayout3DComponent::translateShape (float dx, float dy, float dz)
{
    layouts.translateLayout (editedSlot, dx, dy, dz);
}

void EditLayout3DComponent::rotateShape (float angleXY, float angleYZ)
{
    layouts.rotateLayout (editedSlot, angleXY, angleYZ);
}

void EditLayout3DComponent::scaleShape (float factor, int axes)
{
    layouts.scaleLayout (editedSlot, factor, axes);
}

void EditLayout3DComponent::shapeChanged()
{
    layouts.setCurrentLayout (editedSlot);
    view.refresh();
    showSpeakerValues();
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
    PanelInput::stepField (field);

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

    WidgetMenu::show (menu, EditorStyle::menuOptions (speakerNumber, selectedSpeaker + 1), [panel] (int k)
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
        if (! PanelInput::readNumberAfterWord (message, n) || n < 0 || n >= layouts.currentLayout.getCount())
            return;

        selectedSpeaker = n;
        speakerNumber.setText (juce::String (n + 1), juce::dontSendNotification);
        showSpeakerValues();
        repaint();
    }
    else if (message.startsWith ("Drag") || message.startsWith ("Copy"))
    {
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
    EditorPrompts::chooseFileFor (*this, EditorPrompts::startingAt (lastFile, title, patterns, saving), std::move (onChosen));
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
            lastFile = EditorPrompts::withExtension (file, ".lay");
            layouts.saveLayout (lastFile, editedSlot); });
    }
    else if (button == &resetAllButton)
    {
        layouts.loadDefaults();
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
        juce::Component::SafePointer<EditLayout3DComponent> panel (this);
        EditorPrompts::ask ("Save as Default", "Are you sure to use the current layouts bank as default ?", "OK", "Cancel", false, [panel] (bool ok)
                            {
            if (panel != nullptr && ok)
                panel->layouts.saveDefaultUserBank(); });
    }
}
