/*
 * Adds to the shared layout panel what the plane editor needs: a speaker view with a grid menu, a
 * spread slider and a weight slider. The spread goes straight into the view, while a weight goes
 * into the selected speaker's record, which is then stored before the view is refreshed. Clicks
 * and slider moves that are not for these controls are handed on to LayoutEditorPanel, so the
 * overrides must keep forwarding them. The grid mode lives in the view alone; captions, button
 * state and field values are derived from it after each choice.
 */
#include "EditLayoutComponent.h"

#include <cmath>

#include "EditorStyle.h"
#include "dialogs/DialogStyle.h"
#include "platform/KeyState.h"

namespace
{
// The ids double as grid modes: the chosen id goes unchanged to setGridMode. They start at 1
// because a JUCE popup menu reports 0 when it is dismissed without a choice.
enum GridItem
{
    rectangularItem = 1,
    polarItem = 2
};

void styleSlider (MyJuceSlider& slider, const char* tooltip)
{
    // The interval of 0.0 makes the slider continuous. Both sliders run over 0..1, and their users
    // map that range to their own unit.
    slider.setRange (0.0, 1.0, 0.0);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (220, 253, 253));
    slider.setTooltip (tooltip);
}
} // namespace

EditLayoutComponent::EditLayoutComponent (const juce::File& dataFolder)
    : LayoutEditorPanel (dataFolder, 32, "Reset all layouts to default", std::make_unique<juce::LookAndFeel_V2>())
{
    setName ("EditLayoutComponent");

    DialogStyle::setUpButton (gridButton, "Grid", "Grid", true);
    gridButton.setTooltip ("Display rectangular/polar grid");
    gridButton.addListener (this);

    EditorStyle::styleCaption (spreadLabel, 11.0f, false);
    EditorStyle::styleCaption (weightLabel, 11.0f, true);
    EditorStyle::styleField (xField, true, true);
    EditorStyle::styleField (yField, true, true);
    xField.setTooltip ("x coordinate / angle");
    yField.setTooltip ("y coordinate / radius");

    styleSlider (spreadSlider, "area of influence of  speaker");
    styleSlider (weightSlider, "speaker weight");
    // Alt-click goes back to the view's first spread and to 0 dB.
    spreadSlider.defaultValue = speakerView.spread;
    weightSlider.defaultValue = 0.5f;
    // The view holds the spread, so the slider takes its start from there; the other direction
    // runs through sliderValueChanged.
    spreadSlider.setSliderValue (speakerView.spread, false, true);
    spreadSlider.addListener (this);
    weightSlider.addListener (this);

    speakerView.setLayoutStore (&layouts);

    finishSetUp ({ &layoutFrame, &speakerView, &loadButton, &saveButton, &cancelButton, &okButton, &resetAllButton, &defaultButton, &channelCountBox, &channelsCaption, &nameField, &layoutList, &spreadSlider, &spreadLabel, &gridButton, &speakerFrame, &speakerNameField, &xCaption, &xField, &yCaption, &yField, &speakerNumber, &weightLabel, &weightSlider, &sizePad, &rotatePad, &translatePad, &saveAllButton, &loadAllButton, &saveAsDefaultButton },
                 speakerView,
                 speakerView,
                 600,
                 410);
}

EditLayoutComponent::~EditLayoutComponent()
{
    // dialogWindow is inherited, so left alone it would be destroyed only after the controls of
    // this class. Resetting it here closes the window while the panel is still whole.
    dialogWindow.reset();
}

//==============================================================================
double EditLayoutComponent::weightToSlider (float weight)
{
    // 0 dB gives 0.5 and 5 dB gives 0.75; 14 dB would give 1.2 and is held to 1.0.
    return juce::jlimit (0.0, 1.0, ((double) EditLayoutControl::weightToDecibels (weight) + 10.0) / 20.0);
}

float EditLayoutComponent::sliderToWeight (double value)
{
    // The ends are 10^-0.5, about 0.316, and 10^0.5, about 3.162, so the slider cannot set a
    // weight of zero.
    return (float) std::pow (10.0, (20.0 * value - 10.0) / 20.0);
}

void EditLayoutComponent::showOwnSpeakerValues (const Speaker& speaker)
{
    // Only a move of the slider writes the weight: a weight beyond its ends
    // is shown at the end and kept.
    weightSlider.setSliderValue (weightToSlider (speaker.weight), false, true);
}

void EditLayoutComponent::speakerCountChanging (int n)
{
    // With n speakers the valid numbers are 0 to n - 1. For n = 4 a gain map speaker of 4 sends
    // the selection back to 0, while 3 is kept.
    if (speakerView.getGainMapSpeaker() >= n)
        speakerView.selectedSpeaker = 0;
}

void EditLayoutComponent::padStep (Pad pad, int dx, int dy, bool)
{
    if (pad == Pad::size)
    {
        const auto& keys = KeyState::current();
        // A dy of -10 scales by 1.1, a dy of 10 by 0.9. H is tested before W, so it wins when both
        // are held.
        scaleShape ((float) (1.0 - dy / 100.0), keys.isKeyDown ('H') ? 3 : (keys.isKeyDown ('W') ? 1 : 0));
    }
    else if (pad == Pad::translate)
    {
        // A dx of 20 moves the shape by 0.1. The sign of dy is turned, and the third offset stays
        // 0 because this editor works in the plane.
        translateShape ((float) dx / 200.0f, (float) -dy / 200.0f, 0.0f);
    }
    else
    {
        // Both directions feed one angle: dx = 10 with dy = -10 gives -0.1, while equal dx and dy
        // cancel out.
        rotateShape ((float) (dy / 100.0 - dx / 100.0) * 0.5f, 0.0f);
    }
}

//==============================================================================
void EditLayoutComponent::resized()
{
    const auto w = getWidth(), h = getHeight();

    // The right column hangs on the right edge and its lower buttons on the bottom edge, so extra
    // room goes to the view and to the height of the list. At 600 by 410 the view gets 360 by 394.
    layoutFrame.setBounds (w - 121, 0, 120, 161);
    speakerView.setBounds (112, 8, w - 240, h - 16);
    loadButton.setBounds (w - 111, 120, 100, 14);
    saveButton.setBounds (w - 111, 141, 100, 14);
    cancelButton.setBounds (w - 111, h - 42, 100, 14);
    okButton.setBounds (w - 111, h - 22, 100, 14);
    resetAllButton.setBounds (w - 112, h - 122, 100, 14);
    defaultButton.setBounds (w - 111, 99, 100, 14);
    channelCountBox.setBounds (w - 60, 41, 51, 12);
    channelsCaption.setBounds (w - 115, 39, 63, 16);
    nameField.setBounds (w - 111, 18, 100, 14);
    layoutList.setBounds (8, 8, 96, h - 16);
    spreadSlider.setBounds (w - 76, h - 161, 68, 12);
    spreadLabel.setBounds (w - 119, h - 163, 46, 14);
    gridButton.setBounds (w - 111, h - 145, 100, 14);
    speakerFrame.setBounds (w - 121, 164, 120, 85);
    speakerNameField.setBounds (w - 92, 182, 83, 14);
    xCaption.setBounds (w - 118, 206, 18, 16);
    xField.setBounds (w - 103, 206, 40, 14);
    yCaption.setBounds (w - 64, 206, 18, 16);
    yField.setBounds (w - 49, 206, 40, 14);
    speakerNumber.setBounds (w - 113, 182, 18, 14);
    weightLabel.setBounds (w - 120, 229, 42, 16);
    weightSlider.setBounds (w - 80, 231, 70, 12);
    sizePad.setBounds (w - 113, 61, 30, 30);
    rotatePad.setBounds (w - 76, 61, 30, 30);
    translatePad.setBounds (w - 39, 61, 30, 30);
    saveAllButton.setBounds (w - 112, h - 82, 100, 14);
    loadAllButton.setBounds (w - 112, h - 102, 100, 14);
    saveAsDefaultButton.setBounds (w - 112, h - 62, 100, 14);
    placeCorner();
}

//==============================================================================
void EditLayoutComponent::buttonClicked (juce::Button* button)
{
    if (button != &gridButton)
    {
        LayoutEditorPanel::buttonClicked (button);
        return;
    }

    if (DialogStyle::isPress (*button))
        showGridMenu();
}

void EditLayoutComponent::showGridMenu()
{
    const auto mode = speakerView.getGridMode();
    juce::PopupMenu menu;
    menu.addItem (rectangularItem, "Rectangular", true, mode == 1);
    menu.addItem (polarItem, "Polar", true, mode == 2);
    menu.setLookAndFeel (menuLookAndFeel.get());
    // The menu's callback may run after the panel is gone. The safe pointer is null by then, where
    // a captured this would dangle.
    juce::Component::SafePointer<EditLayoutComponent> panel (this);

    WidgetMenu::show (menu, EditorStyle::menuOptions (gridButton, rectangularItem), [panel] (int item)
                      {
        if (panel == nullptr || (item != rectangularItem && item != polarItem))
            return;

        // The mode has to be set first, since showGridMode and showsAngleAndRadius both ask the
        // view for it.
        panel->speakerView.setGridMode (item);
        panel->speakerView.refresh();
        panel->showGridMode();
        panel->showSpeakerValues(); });
}

void EditLayoutComponent::showGridMode()
{
    const auto polar = speakerView.getGridMode() == 2;
    xCaption.setText (polar ? "A" : "X", juce::dontSendNotification);
    yCaption.setText (polar ? "R" : "Y", juce::dontSendNotification);
    // The button is lit for either grid, mode 1 or 2, and dark for mode 0.
    gridButton.setToggleState (speakerView.getGridMode() != 0, juce::dontSendNotification);
}

//==============================================================================
void EditLayoutComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &spreadSlider)
    {
        // The spread is a setting of the view and not of the layout, so nothing is stored here.
        speakerView.spread = (float) spreadSlider.getValue();
        speakerView.refresh();
    }
    else if (slider == &weightSlider)
    {
        // There may be no selected record, in which case no weight is written. The record is
        // changed in place, so this has to come before the layout is stored.
        if (auto* speaker = getSelectedRecord())
            speaker->weight = sliderToWeight (weightSlider.getValue());

        storeEditedLayout();
        speakerView.refresh();
    }
    else
    {
        LayoutEditorPanel::sliderValueChanged (slider);
    }
}
