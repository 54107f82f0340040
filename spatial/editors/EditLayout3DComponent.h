#pragma once

#include <functional>
#include <memory>

#include "PanelDialog.h"
#include "ShapeEditing.h"
#include "SlotListComponent.h"
#include "gui/MyBoundsConstrainer.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MySliderValueBox.h"
#include "gui/MyXYControler.h"
#include "layouts/LayoutStore.h"
#include "views/EditLayout3DControl.h"

/** The layout editor's list of the 32 slot names, with the clipboard texts
    "One Layout" and "All Layouts". */
class LayoutListComponent : public SlotListComponent
{
public:
    LayoutListComponent();
};

/*  The "Layout Editor": the 32 named speaker layouts of a spatial effect,
    edited in a working store of the panel's own. The list of slots at the
    left, the room view in the middle, and down the right edge the "Layout"
    frame (name, channel count, the size, rotation and translation pads,
    Default, Load, Save), the "Speaker" frame (number, name, X, Y, Z), the
    bank buttons and Cancel / OK.

    The store's current layout always holds a copy of the slot being edited:
    the view moves its speakers and the speaker fields edit it, and such
    edits reach the slot when the panel stores it back under the name
    field's text; whole-layout operations act on the slot, which is then
    copied into the current layout again.

    The owner fills the store (copyLayoutsFrom, selectLayout), shows the
    dialog and, when it closes with OK, copies getLayouts () back into the
    effect. The effect's slot (the active one) keeps its channel count, and
    imports protect it through the store's questions, which are asked here
    with the editor's boxes.

    Message thread only.
*/
class EditLayout3DComponent : public juce::Component,
                              public juce::ChangeListener,
                              public juce::ActionListener,
                              public juce::Button::Listener,
                              public juce::Slider::Listener,
                              public juce::Label::Listener,
                              public SlotListOwner,
                              private ShapeEditing
{
public:
    /** A panel editing slot 1 of the default bank of the data folder. */
    explicit EditLayout3DComponent (const juce::File& dataFolder = LayoutStore::getDefaultDataFolder());
    ~EditLayout3DComponent() override;

    /** The working store takes the 32 layouts and names of the given one. */
    void copyLayoutsFrom (const LayoutStore& store);

    /** The slot of the effect's layout parameter (a value of 32 steps)
        becomes the edited and the active slot. */
    void selectLayout (float value);

    /** Shows the panel in the modal "Layout Editor" window, centred on the
        parent, and returns at once; onClosed gets true for OK, false for
        Cancel and Escape, while the panel lives. */
    void showDialog (juce::Component* parent, std::function<void (bool ok)> onClosed = {});

    juce::DialogWindow* getDialogWindow() const noexcept { return dialogWindow.get(); }

    /** The working layouts, which the owner takes after OK. */
    LayoutStore& getLayouts() noexcept { return layouts; }

    /** Makes the slot the edited one and refreshes every control. */
    void setEditedSlot (int slot) override;

    /** Copies the edited slot into the current layout, refreshes the view and shows the slot's name. */
    void refreshEditedLayout();

    /** Shows the selected speaker's name and coordinates in the speaker fields. */
    void showSpeakerValues();

    /** The x, y and z fields as room coordinates, each within 0..1. */
    void readSpeakerValues (float& x, float& y, float& z);

    void pasteLayout (const juce::String& text, int slot);

    juce::String getLayoutName (int slot) const { return layouts.getLayoutName (slot); }

    int getSelectedSpeaker() const noexcept { return selectedSpeaker; }
    int getEditedSlot() const noexcept { return editedSlot; }
    int getActiveSlot() const noexcept { return activeSlot; }

    static constexpr int minimumWidth = 600, minimumHeight = 400;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;

    juce::String getSlotName (int slot) const override { return layouts.getLayoutName (slot); }
    juce::String getSlotDocument (int slot) const override { return layouts.getLayoutXml (slot); }
    juce::String getDocumentName (const juce::String& document) const override { return LayoutStore::getLayoutNameFromXml (document); }
    void pasteDocument (const juce::String& document, int slot) override { pasteLayout (document, slot); }

private:
    std::unique_ptr<PanelDialog> dialogWindow;
    LayoutStore layouts;
    MyBoundsConstrainer constrainer;
    juce::ResizableCornerComponent resizer { this, &constrainer };
    int selectedSpeaker = 0;
    int editedSlot = 1;
    int activeSlot = 1;
    juce::File lastFile;

    juce::LookAndFeel_V3 speakerMenuLookAndFeel;

public:
    juce::GroupComponent layoutFrame { "layout frame", "Layout" };
    EditLayout3DControl view { "theEditLayout3DControl" };
    MyJuceSimpleTextButton loadButton { "Load" };
    MyJuceSimpleTextButton saveButton { "Save" };
    MyJuceSimpleTextButton cancelButton { "Cancel" };
    MyJuceSimpleTextButton okButton { "OK" };
    MyJuceSimpleTextButton resetAllButton { "Reset All" };
    MyJuceSimpleTextButton defaultButton { "Default" };
    MySliderValueBox channelCountBox { "channel count" };
    juce::Label channelsCaption { "channels caption", "Channels" };
    MyJuceLabel nameField { "layout name", "Layout name" };
    LayoutListComponent layoutList;
    juce::GroupComponent speakerFrame { "speaker frame", "Speaker" };
    MyJuceLabel speakerNameField { "speaker name", "speaker name" };
    juce::Label xCaption { "x caption", "X" };
    MyJuceLabel xField { "x", "0.52" };
    juce::Label yCaption { "y caption", "Y" };
    MyJuceLabel yField { "y", "0.52" };
    MyJuceLabel speakerNumber { "speaker number", "1" };
    juce::Label zCaption { "z caption", "Z" };
    MyJuceLabel zField { "z", "0.52" };
    MyXYControler sizePad { "SizeControl" };
    MyXYControler rotatePad { "RotateControl" };
    MyXYControler translatePad { "TranslateControl" };
    MyJuceSimpleTextButton saveAllButton { "Save All" };
    MyJuceSimpleTextButton loadAllButton { "Load All" };
    MyJuceSimpleTextButton saveAsDefaultButton { "Save as Default" };

private:
    void showEditedCount();
    void storeEditedLayout();
    void speakerFieldChanged (MyJuceLabel& field);
    void showSpeakerMenu();
    void chooseFile (const juce::String& title, const juce::String& patterns, bool saving, std::function<void (const juce::File&)> onChosen);

    void centreShape() override;
    void translateShape (float dx, float dy, float dz) override;
    void rotateShape (float angleXY, float angleYZ) override;
    void scaleShape (float factor, int axes) override;
    void shapeChanged() override;
    Speaker* getSelectedRecord();
    bool isSpeakerField (const juce::ChangeBroadcaster* source) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditLayout3DComponent)
};
