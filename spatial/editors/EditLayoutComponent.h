#pragma once

#include "LayoutEditorPanel.h"
#include "gui/MyJuceSlider.h"
#include "views/EditLayoutControl.h"

/*  The "Layout Editor" of the plane: the shared panel (LayoutEditorPanel)
    over a square speaker view (EditLayoutControl), with the speaker's weight
    in the "Speaker" frame, the spread of the view's gain map and the "Grid"
    menu (rectangular or polar snapping; polar shows the position as angle
    "A" and radius "R").

    The weight slider spans −10..+10 dB; showing a speaker never writes its
    weight, only a move of the slider does.

    Message thread only.
*/
class EditLayoutComponent : public LayoutEditorPanel
{
public:
    /** A panel editing slot 1 of the default bank of the data folder. */
    explicit EditLayoutComponent (const juce::File& dataFolder = LayoutStore::getDefaultDataFolder());
    ~EditLayoutComponent() override;

    /** Makes the slot the edited one and refreshes every control. */
    void selectSlot (int slot) { setEditedSlot (slot); }

    /** Copies the edited slot into the current layout, refreshes the view and shows the slot's name. */
    void applySlot() { refreshEditedLayout(); }

    /** Shows the selected speaker in the speaker fields. */
    void refreshSpeakerFields() { showSpeakerValues(); }

    /** The X and Y fields (or angle and radius) as a position in the square. */
    void speakerPositionFromFields (float& x, float& y) const { readPosition (x, y); }

    /** A layout pasted as "Speakers" text into the slot. */
    void pasteLayoutText (const juce::String& text, int slot) { pasteLayout (text, slot); }

    /** The weight slider's position for a weight: (dB + 10) / 20, held to 0..1. */
    static double weightToSlider (float weight);

    /** The weight of a slider position: 10^((20·value − 10) / 20). */
    static float sliderToWeight (double value);

    //==============================================================================
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;

    EditLayoutControl speakerView { "theEditLayoutControl" };
    MyJuceSlider spreadSlider { "spread" };
    juce::Label spreadLabel { "spread caption", "spread" };
    MyJuceSimpleTextButton gridButton { "Grid" };
    juce::Label weightLabel { "weight caption", "Weight" };
    MyJuceSlider weightSlider { "weight" };

protected:
    void refreshView() override { speakerView.refresh(); }
    void setViewSelection (int speaker) override { speakerView.selectedSpeaker = speaker; }
    void speakerCountChanging (int n) override;
    bool showsAngleAndRadius() const override { return speakerView.getGridMode() == 2; }
    void showOwnSpeakerValues (const Speaker& speaker) override;
    void padStep (Pad pad, int dx, int dy, bool rightButton) override;

private:
    void showGridMenu();
    void showGridMode();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditLayoutComponent)
};
