#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

#include "PanelDialog.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSimpleTextButton.h"

/*  What the three small choice panels of the spatial XML files share
    (LoadXMLComponent, SaveXMLComponent, SaveMemoryComponent): a panel of
    250 × 85 for one kind of slot, 0 trajectory or 1 speaker layout, with a
    menu of the 32 slots, a message that tells the choice once it is
    complete, OK (hidden until then, and never hidden again) and Cancel. A
    panel only collects the choice; its caller reads it after OK and does
    the work with its store.

    Message thread only.
*/
class XmlChoicePanel : public juce::Component,
                       public juce::ChangeListener,
                       public juce::Button::Listener
{
public:
    enum Kind
    {
        trajectoryKind = 0,
        layoutKind = 1
    };

    static constexpr int panelWidth = 250, panelHeight = 85;

    ~XmlChoicePanel() override;

    /** The menu's items become "<slot number> - <name>", the last one shown
        without a change message, the first disabledSlots of them disabled.
        The choice made so far stays. */
    void setSlotNames (const juce::StringArray& names);

    /** Shows the panel in a modal window titled for its kind, centred on the
        component, and returns at once; onClosed gets true for OK, false for
        Cancel, Escape and the window's closing, while the panel lives. */
    void showDialog (juce::Component* centreOn, std::function<void (bool ok)> onClosed = {});

    juce::DialogWindow* getDialogWindow() const noexcept { return dialogWindow.get(); }

    /** The slot chosen (0-31), and the text of its menu item. */
    int getSlot() const noexcept { return slot; }
    juce::String getSlotText() const { return slotText; }

    /** The message as composed last; the label shows it once the choice is complete. */
    juce::String getMessage() const { return message; }
    juce::String getTitle() const { return title; }

    /** How many leading slots the menu shows disabled. */
    int disabledSlots = 0;

    MyJucePopup slotMenu { "slot menu", "123" };
    juce::Label slotLabel { "slot label", "Select a slot" };
    juce::Label messageLabel { "message", "  " };
    MyJuceSimpleTextButton okButton { "OK" };
    MyJuceSimpleTextButton cancelButton { "Cancel" };

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

protected:
    XmlChoicePanel (const juce::String& titleForKind, int initialSlot);

    /** A label of the panels: the shared font at 12, centred left. */
    static void styleLabel (juce::Label& label);

    /** A button of the panels, triggered when pressed, telling the panel. */
    void setUpButton (MyJuceSimpleTextButton& button, const juce::String& text);

    /** Keeps the message; when the choice is complete, shows it and OK. */
    void setMessage (const juce::String& composed, bool complete);

    /** The children in their order, OK hidden until the choice is complete. */
    void addChildren (std::initializer_list<juce::Component*> children);

    /** A slot was picked in the menu (slot and slot text are set). */
    virtual void slotChosen() = 0;

    /** A button other than OK and Cancel, at its press. */
    virtual void buttonPressed (juce::Button&) {}

    int slot;
    juce::String slotText;

private:
    juce::String message;
    juce::String title;
    std::unique_ptr<PanelDialog> dialogWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlChoicePanel)
};

/*  The load and export panels: besides the slot, an XML file chosen with
    "Browse Files", whose texts become the file's name; the next chooser
    starts in the folder of the file chosen last. */
class XmlFilePanel : public XmlChoicePanel
{
public:
    juce::File getFile() const { return file; }

    juce::Label fileLabel { "file label", "Select a file" };
    MyJuceSimpleTextButton browseButton { "Browse Files" };

    void resized() override;

protected:
    /** A panel whose chooser opens a file, or saves one (warning before one
        is overwritten), with the prompt as its title; the file row above
        the slot row or below it. */
    XmlFilePanel (const juce::String& titleForKind, const juce::String& chooserPrompt, bool saving, bool fileRowFirst);

    /** The file the user chose; the panel keeps it and shows its name when
        this returns true. */
    virtual bool fileChosen (const juce::File& chosen) = 0;

    void buttonPressed (juce::Button& button) override;

    juce::File file;

private:
    juce::String prompt;
    bool savesFile, fileFirst;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlFilePanel)
};

/** A kind's text: the trajectory's for kind 0, the speaker layout's for kind 1, else empty. */
juce::String textForKind (int kind, const char* trajectoryText, const char* layoutText);
