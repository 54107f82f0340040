/*
 * Adds a room view and a Z coordinate to the shared layout panel. The constructor styles the
 * fields, registers for their changes and hands the children to finishSetUp. Z is kept as 0..1 and
 * shown as −1..1, so showOwnSpeakerValues and the two reading methods must stay inverses of each
 * other. Changes from the three coordinate fields are handled here, and other broadcasters go on
 * to the base class.
 */
#include "EditLayout3DComponent.h"

#include "EditorStyle.h"
#include "PanelInput.h"
#include "gui/SharedFont.h"

namespace
{
void styleCoordinateField (MyJuceLabel& field, const juce::String& tooltip)
{
    field.setJustificationType (juce::Justification::centredBottom);
    field.setFont (SharedFont::makeFont (11.0f, true));
    field.setEditable (true, true, false);
    field.resetLook();
    field.setTooltip (tooltip);
}
} // namespace

EditLayout3DComponent::EditLayout3DComponent (const juce::File& dataFolder)
    : LayoutEditorPanel (dataFolder, 64, "Load all layouts to default", std::make_unique<juce::LookAndFeel_V3>())
{
    setName ("EditLayout3DComponent");

    EditorStyle::styleCaption (zCaption, 11.0f, true);
    styleCoordinateField (xField, "x coordinate / angle");
    styleCoordinateField (yField, "y coordinate / radius");
    styleCoordinateField (zField, "z coordinate");

    zField.addListener (this);

    // changeListenerCallback tells the three apart by address, so a field left out here would not
    // step with drags.
    for (auto* field : { &xField, &yField, &zField })
        field->addChangeListener (this);

    // The store belongs to the base class and so outlives the view, which is a member of this one.
    view.setLayoutStore (&layouts);
    // Lets the panel itself take the focus, so that keys reach keyPressed.
    setWantsKeyboardFocus (true);

    finishSetUp ({ &layoutFrame, &view, &loadButton, &saveButton, &cancelButton, &okButton, &resetAllButton, &defaultButton, &channelCountBox, &channelsCaption, &nameField, &layoutList, &speakerFrame, &speakerNameField, &xCaption, &xField, &yCaption, &yField, &speakerNumber, &zCaption, &zField, &sizePad, &rotatePad, &translatePad, &saveAllButton, &loadAllButton, &saveAsDefaultButton },
                 view,
                 view,
                 800,
                 600);
    constrainer.setMinimumSize (minimumWidth, minimumHeight);
}

EditLayout3DComponent::~EditLayout3DComponent()
{
    // Rendering stops while the view is still whole and its window still exists; the members are
    // destroyed only after this body.
    view.shutdownRendering();
    dialogWindow.reset();
}

//==============================================================================
void EditLayout3DComponent::showOwnSpeakerValues (const Speaker& speaker)
{
    // A z of 0.76 shows as 0.52. No notification is sent, so that showing a value is not taken for
    // an edit of it.
    zField.setTextIfChanged (juce::String (2.0f * speaker.z - 1.0f, 2), juce::dontSendNotification);
}

void EditLayout3DComponent::readOwnSpeakerValues (Speaker& speaker)
{
    // The text 0.52 gives 0.76, and 3 gives 2, which is limited to 1. Text without a number reads
    // as 0 and so puts the speaker at 0.5, the middle. As the field shows two decimals, a z of
    // 0.123 shows as −0.75 and reads back as 0.125.
    speaker.z = juce::jlimit (0.0f, 1.0f, (zField.getText().getFloatValue() + 1.0f) / 2.0f);
}

void EditLayout3DComponent::readSpeakerValues (float& x, float& y, float& z)
{
    readPosition (x, y);
    z = juce::jlimit (0.0f, 1.0f, (zField.getText().getFloatValue() + 1.0f) / 2.0f);
}

void EditLayout3DComponent::speakerCountChanging (int n)
{
    // Indices count from 0, so with n = 4 a selection of 3 stays, while 4 falls back to the first
    // speaker.
    if (view.selectedSpeaker >= n)
        view.selectedSpeaker = 0;
}

//==============================================================================
void EditLayout3DComponent::paint (juce::Graphics& g)
{
    LayoutEditorPanel::paint (g);
    g.setColour (juce::Colour (0xff000000));
    // Filled after the base class has painted, or its background would cover the black behind the
    // view.
    g.fillRect (view.getBounds());
}

void EditLayout3DComponent::resized()
{
    const auto w = getWidth(), h = getHeight();

    layoutFrame.setBounds (w - 121, 0, 120, 158);
    // The list on the left and the controls on the right have fixed widths, and the view takes
    // what remains: at 800 × 600 it spans x from 112 to 672, and at the minimum of 600 × 400 it is
    // still 360 × 384.
    view.setBounds (112, 8, w - 240, h - 16);
    loadButton.setBounds (w - 111, 118, 100, 14);
    saveButton.setBounds (w - 111, 138, 100, 14);
    cancelButton.setBounds (w - 111, h - 45, 100, 14);
    okButton.setBounds (w - 111, h - 24, 100, 14);
    // Counted up from the bottom edge, unlike the speaker fields, which are counted from the top.
    // At the minimum height of 400 this starts at 271 and the Z field ends at 259, so a much lower
    // minimum would make them overlap.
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
    placeCorner();
}

bool EditLayout3DComponent::keyPressed (const juce::KeyPress& key)
{
    return handleShapeKey (key);
}

void EditLayout3DComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &xField || source == &yField || source == &zField)
    {
        // The field must step before positionFieldChanged runs, so that the new text is what gets
        // read. The return keeps the base class from handling the same change again.
        PanelInput::stepField (source == &xField ? xField : (source == &yField ? yField : zField));
        positionFieldChanged();
        return;
    }

    LayoutEditorPanel::changeListenerCallback (source);
}
