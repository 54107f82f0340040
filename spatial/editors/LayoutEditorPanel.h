#pragma once

#include <functional>
#include <memory>

#include "LayoutListComponent.h"
#include "PanelDialog.h"
#include "ShapeEditing.h"
#include "gui/MyBoundsConstrainer.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MySliderValueBox.h"
#include "gui/MyXYControler.h"
#include "layouts/LayoutStore.h"

/*  What the two "Layout Editor" panels share (the room editor and the
    square one): the 32 named speaker layouts of a spatial effect, edited in
    a working store of the panel's own, with the list of slots at the left,
    the speaker view in the middle, and down the right edge the "Layout"
    frame (name, channel count, the size, rotation and translation pads,
    Default, Load, Save), the "Speaker" frame (number, name, X and Y or angle
    and radius), the bank buttons and Cancel / OK. Each panel adds its view
    and its own fields, places the widgets and says how its view is told.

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
class LayoutEditorPanel : public juce::Component,
                          public juce::ChangeListener,
                          public juce::ActionListener,
                          public juce::Button::Listener,
                          public juce::Slider::Listener,
                          public juce::Label::Listener,
                          public SlotListOwner,
                          protected ShapeEditing
{
public:
    ~LayoutEditorPanel() override;

    /** The working store takes the 32 layouts and names of the given one. */
    void copyLayoutsFrom (const LayoutStore& store);

    /** The slot of the effect's layout parameter (a value of 32 steps)
        becomes the edited and the active slot. */
    void selectLayout (float value);

    /** Shows the panel in the modal "Layout Editor" window, centred on the
        parent, and returns at once; onClosed gets true for OK, false for
        Cancel and Escape, while the panel lives. A second call replaces the
        first window. */
    void showDialog (juce::Component* parent, std::function<void (bool ok)> onClosed = {});

    juce::DialogWindow* getDialogWindow() const noexcept { return dialogWindow.get(); }

    /** The working layouts, which the owner takes after OK. */
    LayoutStore& getLayouts() noexcept { return layouts; }

    /** Makes the slot the edited one and refreshes every control. */
    void setEditedSlot (int slot) override;

    /** Copies the edited slot into the current layout, refreshes the view and shows the slot's name. */
    void refreshEditedLayout();

    /** Shows the selected speaker's name, position and the panel's own values in the speaker fields. */
    void showSpeakerValues();

    /** The X and Y fields (or angle and radius) as a position in the square, each within 0..1. */
    void readPosition (float& x, float& y) const;

    void pasteLayout (const juce::String& text, int slot);

    juce::String getLayoutName (int slot) const { return layouts.getLayoutName (slot); }

    int getSelectedSpeaker() const noexcept { return selectedSpeaker; }
    int getEditedSlot() const noexcept { return editedSlot; }
    int getActiveSlot() const noexcept { return activeSlot; }

    //==============================================================================
    void paint (juce::Graphics& g) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;

    juce::String getSlotName (int slot) const override { return layouts.getLayoutName (slot); }
    juce::String getSlotDocument (int slot) const override { return layouts.getLayoutXml (slot); }
    juce::String getDocumentName (const juce::String& document) const override { return LayoutStore::getLayoutNameFromXml (document); }
    void pasteDocument (const juce::String& document, int slot) override { pasteLayout (document, slot); }

protected:
    /** The widgets of both panels, set up; the channel count box spans
        1..maxChannels, the speaker menu takes the given look. */
    LayoutEditorPanel (const juce::File& dataFolder, int maxChannels, const char* resetAllTooltip, std::unique_ptr<juce::LookAndFeel> menuLook);

    /** Adds the children in order (the view and the panel's own widgets
        among the shared ones), the resize corner in front of them, binds the
        view's messages and size, gives the panel its size (which the corner
        keeps as the least) and edits slot 1. */
    void finishSetUp (std::initializer_list<juce::Component*> children, juce::Component& view, juce::ActionBroadcaster& viewMessages, int width, int height);

    /** Places the resize corner in the bottom right corner. */
    void placeCorner();

    /** The view shows the current layout again. */
    virtual void refreshView() = 0;

    /** The view's selected speaker. */
    virtual void setViewSelection (int speaker) = 0;

    /** The slot's count is about to become n: the view lets go of a speaker it will lose. */
    virtual void speakerCountChanging (int n) = 0;

    /** Whether the X and Y fields hold an angle and a radius. */
    virtual bool showsAngleAndRadius() const = 0;

    /** The panel's own fields of the selected speaker (height, weight). */
    virtual void showOwnSpeakerValues (const Speaker&) {}

    /** A coordinate field other than X and Y was edited into the speaker. */
    virtual void readOwnSpeakerValues (Speaker&) {}

    /** The speaker of the current layout that the fields show; nullptr for none. */
    Speaker* getSelectedRecord();

    void storeEditedLayout();
    void showEditedCount();

    /** A coordinate field edited or stepped: the speaker takes the fields' position. */
    void positionFieldChanged();

    void centreShape() override;
    void translateShape (float dx, float dy, float dz) override;
    void rotateShape (float angleXY, float angleYZ) override;
    void scaleShape (float factor, int axes) override;
    void shapeChanged() override;

    std::unique_ptr<PanelDialog> dialogWindow;
    LayoutStore layouts;
    MyBoundsConstrainer constrainer;
    juce::ResizableCornerComponent resizer { this, &constrainer };
    int selectedSpeaker = 0;
    int editedSlot = 1;
    int activeSlot = 1;
    juce::File lastFile;
    std::unique_ptr<juce::LookAndFeel> menuLookAndFeel;

public:
    juce::GroupComponent layoutFrame { "layout frame", "Layout" };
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
    MyXYControler sizePad { "SizeControl" };
    MyXYControler rotatePad { "RotateControl" };
    MyXYControler translatePad { "TranslateControl" };
    MyJuceSimpleTextButton saveAllButton { "Save All" };
    MyJuceSimpleTextButton loadAllButton { "Load All" };
    MyJuceSimpleTextButton saveAsDefaultButton { "Save as Default" };

private:
    void showSpeakerMenu();
    void chooseFile (const juce::String& title, const juce::String& patterns, bool saving, std::function<void (const juce::File&)> onChosen);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayoutEditorPanel)
};
