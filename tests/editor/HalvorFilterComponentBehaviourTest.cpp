/*
 * Drives the filter bank's editor with messages, clicks, drags and ticks, and checks which band's
 * parameters change. The effect holds the selected band; the rows of controls are laid out by band
 * 1's indices, and the selected band is added to find the parameter they stand for. A selection
 * reaches the controls in two steps: it is set on the effect, and a refresh then brings the rows
 * and views up to date. The views report what the user does as text messages to
 * actionListenerCallback, so several tests send such texts directly. The layout and routing panels
 * edit a copy until OK.
 */
#include <gtest/gtest.h>

#include "FilterSources.h"
#include "HalvorFilterEditorFixture.h"
#include "HighlightProbe.h"
#include "editors/EditLayoutComponent.h"
#include "editors/IOConfigComponent.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSlider.h"
#include "gui/MySelectAgitButton.h"

namespace
{
using H = HalvorFilter;
using C = HalvorFilterComponent;
using Calls = std::vector<std::string>;

// Bands count from 0 here, so 2 is band 3. The refresh lets the controls take over the new band,
// and the record is cleared last so that a test sees its own calls alone.
void select (HalvorFilterEditorFixture& f, int band)
{
    f.main().selectBand (band);
    f.refresh();
    f.effect.calls.clear();
}
} // namespace

TEST (HalvorFilterComponent, TheBandRowsStandForTheSelectedBand)
{
    HalvorFilterEditorFixture f;
    auto& c = f.main();
    select (f, 2);

    // A band parameter takes consecutive indices, one per band: centre starts at 6, so band 3 has
    // 6 + 2 = 8.
    EXPECT_EQ (f.editor->getControlParameterIndex (*c.rowSliders[C::centreRow]), 8);
    EXPECT_EQ (f.editor->getControlParameterIndex (*c.rowValues[C::stereoRotationRow]), H::stereoRotationIndex + 2);
    EXPECT_EQ (f.editor->getControlParameterIndex (*c.rowSelectors[C::delayRow]), H::centreAgitIndex + 32 + 2);
    EXPECT_EQ (f.editor->getControlParameterIndex (*c.bandSwitches[0]), H::muteIndex) << "the switches keep their bands";

    // A drag on a band row's slider edits band 3, in one gesture.
    f.drag (*c.rowSliders[C::widthRow], { 20.0f, 7.0f }, { 90.0f, 7.0f });
    const auto width3 = H::widthIndex + 2;
    // The filter takes in band 1's width as well, so a gesture that began or ended on the wrong
    // band would show here.
    EXPECT_EQ (f.effect.callsFor ({ H::widthIndex, width3 }).front(), "begin " + std::to_string (width3));
    EXPECT_EQ (f.effect.callsFor ({ H::widthIndex, width3 }).back(), "end " + std::to_string (width3));
    EXPECT_TRUE (f.effect.callsFor ({ H::widthIndex }).empty()) << "band 1 untouched";

    // The selectors' menu messages name band 1's parameter; band 3's changes.
    c.actionListenerCallback ("ChangeAgitation 64 0.375");
    // The message carries 64, band 1's index, and the selected band is added to it: 64 + 2 = 66.
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (H::centreAgitIndex + 2), 0.375f);
}

TEST (HalvorFilterComponent, TheViewsMessagesEditTheSelectedBand)
{
    HalvorFilterEditorFixture f;
    auto& c = f.main();

    // A selection names a band, but edits the selected one.
    select (f, 2);
    // The two numbers are the edges of the band: the centre is (0.25 + 0.5) / 2 = 0.375 and the
    // width 0.5 - 0.25 = 0.25. The 7 picks no band, and the doubled space must not shift the
    // fields.
    c.actionListenerCallback ("HalvorFilterSelection  7 0.250000 0.500000");
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (H::centreIndex + 2), 0.375f);
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (H::widthIndex + 2), 0.25f);

    // A Begin message is a Begin, not a selection of band "Begin".
    f.effect.calls.clear();
    c.actionListenerCallback ("HalvorFilterSelection Begin 2");
    c.actionListenerCallback ("HalvorFilterSelection End 2");
    EXPECT_EQ (f.effect.callsFor ({ 8, 12 }), (Calls { "begin 8", "begin 12", "end 8", "end 12" }));

    struct Placement
    {
        const char* message;
        int band;
        float angle, radius;
    };

    // The numbers after the band are x and y from the middle of the view. The radius is twice the
    // distance, held to 1. The angle is 0.5 along positive y and grows towards positive x: (0.5,
    // 0) gives 0.75 and (0.5, 0.5) gives 0.625. Straight along negative y the range wraps, and 0
    // is expected, not 1.
    const std::vector<Placement> placements {
        { "HalvorFilterHalvor 1 0.000000 0.500000", 1, 0.5f, 1.0f },
        { "HalvorFilterHalvor 1 0.500000 0.000000", 1, 0.75f, 1.0f },
        { "HalvorFilterHalvor 3 -0.250000 0.000000", 3, 0.25f, 0.5f },
        { "HalvorFilterHalvor 0 0.000000 -0.200000", 0, 0.0f, 0.4f },
        { "HalvorFilterHalvor 0 0.500000 0.500000", 0, 0.625f, 1.0f }, // 1.414 held to the range
    };

    for (const auto& p : placements)
    {
        c.actionListenerCallback (p.message);
        // Unlike a selection message, a placement message moves the selection to the band it
        // names.
        EXPECT_EQ (f.effect.getSelectedBand(), p.band) << p.message;
        EXPECT_NEAR (f.effect.getParameterValue (H::angleIndex + p.band), p.angle, 1.0e-5f) << p.message;
        EXPECT_NEAR (f.effect.getParameterValue (H::radiusIndex + p.band), p.radius, 1.0e-5f) << p.message;
    }

    // The placement view's gestures select their band first.
    f.effect.calls.clear();
    c.actionListenerCallback ("beginChange 3");
    c.actionListenerCallback ("endChange 3");
    // Band 0 is still selected from the last placement, so angle 30 + 3 = 33 and radius 26 + 3 =
    // 29 show that the band came from the message.
    EXPECT_EQ (f.effect.callsFor ({ H::angleIndex + 3, H::radiusIndex + 3 }), (Calls { "begin 33", "begin 29", "end 33", "end 29" }));

    // Incomplete messages change nothing.
    const auto before = currentValues (f.effect);
    // Both messages lack their second number. They must be dropped whole, not carried out with a
    // value made up for the gap.
    c.actionListenerCallback ("HalvorFilterSelection 2 0.5");
    c.actionListenerCallback ("HalvorFilterHalvor 1 0.2");
    EXPECT_EQ (currentValues (f.effect), before);
}

TEST (HalvorFilterComponent, AShiftClickSwitchesTheSyncOfASynchronisableValueOnly)
{
    HalvorFilterEditorFixture f;
    auto& c = f.main();
    select (f, 1);
    const auto delay2 = H::delayIndex + 1, centre2 = H::centreIndex + 1;
    ASSERT_FALSE (f.effect.isSyncOn (delay2));

    f.keys.hold (false, false, true);
    f.click (*c.rowValues[C::delayRow]);
    EXPECT_TRUE (f.effect.isSyncOn (delay2)) << "band 2's Delay";
    EXPECT_FALSE (f.effect.isSyncOn (H::delayIndex)) << "not band 1's";

    f.effect.calls.clear();
    // Shift is still held for this click. Centre has no sync to switch, so the record holds the
    // begin and end of a plain press, with no set between them.
    f.click (*c.rowValues[C::centreRow]);
    f.keys.releaseAll();
    EXPECT_EQ (f.effect.callsFor ({ centre2 }), (Calls { "begin 7", "end 7" }));
}

TEST (HalvorFilterComponent, ChoosingABandShowsItInEveryRowAtTheNextRefresh)
{
    HalvorFilterEditorFixture f;
    auto& c = f.main();

    // A different value per row, 0.2, 0.25, 0.3 and so on, makes swapped rows show up, and the + 3
    // puts the values on band 4.
    for (int r = 0; r < C::numRows; ++r)
        f.effect.setParameterValue (C::rowParameter (r) + 3, 0.2f + 0.05f * (float) r);

    f.refresh();
    f.click (*c.bandSelector);
    ASSERT_TRUE (f.menus.isOpen());
    // The choices count from 1, so 4 is band index 3. The pump lets the choice arrive before the
    // refresh brings the rows up to date.
    f.menus.choose (4);
    pumpMessages (5);
    f.refresh();

    EXPECT_EQ (f.effect.getSelectedBand(), 3);
    EXPECT_EQ (c.placementView->selectedBand, 3);
    EXPECT_EQ (c.bandSelector->getText(), "4");

    for (int r = 0; r < C::numRows; ++r)
    {
        const auto index = C::rowParameter (r) + 3;
        EXPECT_EQ (c.rowValues[(size_t) r]->getText(), f.effect.getParameterValueText (index)) << f.effect.getParameterDisplayName (index);
        EXPECT_NEAR (c.rowSliders[(size_t) r]->getValue(), f.effect.getParameterValue (index), 1.0e-6) << f.effect.getParameterDisplayName (index);
    }
}

TEST (HalvorFilterComponent, NoBandSelectedLeavesTheRowsOnBandOneAndTheViewsWithoutABand)
{
    HalvorFilterEditorFixture f;
    auto& c = f.main();
    select (f, 2);

    // An Alt reset with no band current used to send this.
    c.actionListenerCallback ("SelectedSelection -1");
    f.refresh();
    EXPECT_EQ (f.effect.getSelectedBand(), -1);
    // Adding -1 to the centre index would give 5, which belongs to no band's centre, so the row
    // has to fall back to band 1's index, 6.
    EXPECT_EQ (f.editor->getControlParameterIndex (*c.rowSliders[C::centreRow]), H::centreIndex);
    EXPECT_EQ (c.bandSelector->getText(), "") << "no item shown";
    EXPECT_EQ (c.placementView->selectedBand, -1);

    // The wheels have nothing to move.
    f.effect.calls.clear();
    // The record is cleared before this tick, so a write by the tick itself would fail the check
    // below just as one by a wheel would.
    f.editor->timerUpdate();
    f.mouse.wheel (*c.placementView, { 20.0f, 20.0f }, 0.0f, 1.0f);
    f.mouse.wheel (*c.spectrumView, { 20.0f, 20.0f }, 0.0f, 1.0f);
    pumpMessages (5);
    EXPECT_TRUE (f.effect.calls.empty());
}

TEST (HalvorFilterComponent, AHostHighlightMarksABandRowOnlyForTheSelectedBand)
{
    HalvorFilterEditorFixture f;
    auto& c = f.main();
    const auto centreMarked = [&c]
    {
        HighlightProbe probe (c);
        probe.add ("centre slider", c.rowSliders[C::centreRow]);
        probe.add ("centre value", c.rowValues[C::centreRow]);
        return probe.marked();
    };

    select (f, 0);
    f.editor->highlightParameter (H::centreIndex + 1, true, 1);
    EXPECT_TRUE (centreMarked().empty()) << "Center 2 with band 1 selected";
    // The mark is switched off before the band changes, or it could carry over into the second
    // half of the test.
    f.editor->highlightParameter (H::centreIndex + 1, false, 1);

    select (f, 1);
    f.editor->highlightParameter (H::centreIndex + 1, true, 1);
    EXPECT_EQ (centreMarked(), (Calls { "centre slider", "centre value" })) << "Center 2 with band 2 selected";
    f.editor->highlightParameter (H::centreIndex + 1, false, 1);
}

TEST (HalvorFilterComponent, AMonoInputGreysAndDisablesTheSatelliteRows)
{
    HalvorFilterEditorFixtureOf<1> f;
    auto& c = f.main();
    // The same checks serve both states. The captions are judged by their text colour, the slider,
    // value and selector by whether they are enabled, and the rotation row has to stay enabled in
    // both states.
    const auto satellitesShown = [&c] (bool shown)
    {
        for (auto row : { C::stereoSizeRow, C::stereoRotationRow })
        {
            const auto i = (size_t) row;
            EXPECT_EQ (c.rowSliders[i]->isEnabled(), shown) << c.rowCaptions[i]->getText();
            EXPECT_EQ (c.rowValues[i]->isEnabled(), shown) << c.rowCaptions[i]->getText();
            EXPECT_EQ (c.rowSelectors[i]->isEnabled(), shown) << c.rowCaptions[i]->getText();
            EXPECT_EQ (c.rowCaptions[i]->findColour (juce::Label::textColourId), shown ? juce::Colours::black : juce::Colour (0xff808080)) << c.rowCaptions[i]->getText();
        }

        EXPECT_TRUE (c.rowSliders[C::rotationRow]->isEnabled());
    };

    satellitesShown (false);

    // The host gives the effect a stereo input.
    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::create5point1());
    ASSERT_TRUE (f.effect.setBusesLayout (stereo));
    f.effect.prepareToPlay (44100.0, 512);
    ASSERT_TRUE (f.effect.hasStereoInput());
    f.editor->processorChanged (nullptr);
    satellitesShown (true);
}

TEST (HalvorFilterComponent, TheLayoutEditorOpensWithoutWaitingAndItsOKReachesTheEffect)
{
    HalvorFilterEditorFixture f;
    auto& c = f.main();

    // The placement view's menu entry presses "Edit Layout" for it.
    f.mouse.click (*c.placementView, { 3.0f, 3.0f }, true);
    ASSERT_TRUE (f.menus.isOpen());
    Calls entries;

    for (const auto& item : f.menus.items())
        entries.push_back (item.separator ? "-" : (item.text + (item.ticked ? " *" : "")).toStdString());

    EXPECT_EQ (entries, (Calls { "Display Gains", "Display Levels *", "Display Infos", "-", "Rectangulat Grid", "Polar Grid", "-", "Open Layout Editor" }));
    // 4 is the entry's id and not its place: Open Layout Editor stands eighth in the list.
    f.menus.choose (4);
    ASSERT_TRUE (pumpMessagesUntil ([&c]
                                    { return c.getLayoutEditor() != nullptr; }));
    // Good while the dialog is open. After the wait for a null layout editor further down, neither
    // panel nor dialog may be used.
    auto* panel = c.getLayoutEditor();
    auto* dialog = panel->getDialogWindow();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isCurrentlyModal());
    EXPECT_EQ (panel->getActiveSlot(), 3) << "the layout the effect plays";

    // A press on the button while it is open opens no second one.
    f.click (*c.layoutButton);
    EXPECT_EQ (c.getLayoutEditor(), panel);

    // Another slot that six outputs can play is renamed.
    const auto usable = f.effect.getLayouts().getUsableLayouts();
    auto slot = 0;

    // Passes over slot 3, which is playing, slots that are not usable and slots without speakers.
    // The bound is tested first, so usable is not read past the last slot.
    while (slot < LayoutStore::numSlots && (slot == 3 || ! usable[slot] || f.effect.getLayouts().getSpeakerCount (slot) == 0))
        ++slot;

    ASSERT_LT (slot, LayoutStore::numSlots);
    const auto name = f.effect.getLayouts().getLayoutName (slot);
    panel->getLayouts().setLayoutName (slot, "Edited Layout");
    EXPECT_EQ (f.effect.getLayouts().getLayoutName (slot), name) << "the effect's store waits for OK";
    f.effect.calls.clear();

    ScriptedMouse mouse (*dialog);
    mouse.click (panel->okButton, { 5.0f, 5.0f });
    ASSERT_TRUE (pumpMessagesUntil ([&c]
                                    { return c.getLayoutEditor() == nullptr; }));
    EXPECT_EQ (f.effect.getLayouts().getLayoutName (slot), "Edited Layout");
    EXPECT_EQ (f.effect.callsFor ({ H::speakersLayoutIndex }), (Calls { "set 51" })) << "Speakers Layout selected again";

    // The refilled list offers the new name.
    f.effect.setParameterValue (H::speakersLayoutIndex, stepIndexToValue (slot, 32));
    f.refresh();
    EXPECT_EQ (c.outputList->getSelectedText(), "Edited Layout");
}

TEST (HalvorFilterComponent, TheIOPanelEditsACopyThatOKHandsOver)
{
    HalvorFilterEditorFixture f;
    auto& c = f.main();
    const auto before = f.effect.getRouting().outputMap;

    f.click (*c.ioButton);
    auto* panel = c.getIOPanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (panel->getDialogWindow(), nullptr);
    EXPECT_TRUE (panel->getDialogWindow()->isCurrentlyModal());

    ScriptedMouse mouse (*panel->getDialogWindow());
    // Cells are 16 pixels wide, so x = 40 is the middle of column 2, and y = 8 lies in row 0.
    // After OK this reads as outputMap[0] = 2.
    mouse.click (panel->outputGrid, { 16.0f * 2 + 8.0f, 8.0f }); // host output 1 carries channel 3
    EXPECT_EQ (f.effect.getRouting().outputMap, before) << "the effect's routing waits for OK";

    mouse.click (panel->okButton, { 5.0f, 5.0f });
    ASSERT_TRUE (pumpMessagesUntil ([&c]
                                    { return c.getIOPanel() == nullptr; }));
    EXPECT_EQ (f.effect.getRouting().outputMap[0], 2);
    EXPECT_NE (f.effect.getRouting().outputMap, before);
}

TEST (HalvorFilterComponent, TheTickHandsTheViewsWhatTheEffectPublishes)
{
    HalvorFilterEditorFixture f;
    auto& c = f.main();
    select (f, 1);
    playTurningBands (f.effect);
    f.editor->timerUpdate();

    // The spectra of both inputs, above the floor where the chord sounds.
    ASSERT_EQ (c.spectrumView->getSpectrumCount(), 2);
    // y grows downwards, so the highest point of a curve has the smallest y. The search starts
    // from the bottom edge, and a result under half the height lies in the upper half.
    auto highest = (float) c.spectrumView->getHeight();

    for (int i = 0; i < c.spectrumView->getPointCount(); ++i)
        highest = juce::jmin (highest, c.spectrumView->getCurveY (i));

    EXPECT_LT (highest, 0.5f * (float) c.spectrumView->getHeight());
    EXPECT_FLOAT_EQ (c.spectrumView->nyquistHz, 22050.0f);
    EXPECT_EQ (c.spectrumView->currentBand, 1);

    // Band 2 turns: the view and the angle row follow it without a changed flag.
    const auto angle = FilterSources::angleFromValue (f.effect.getEngine().getTurnedAngle (1));
    // The view's points lie in a unit square with its middle at 0.5, so a radius of 1 maps to 0.5
    // and touches the edge.
    const auto r = 0.5f * f.effect.getEngine().getTurnedRadius (1);
    EXPECT_NEAR (c.placementView->bandPoints[1].x, 0.5f + r * std::cos (angle), 1.0e-5f);
    EXPECT_NEAR (c.placementView->bandPoints[1].y, 0.5f + r * std::sin (angle), 1.0e-5f);
    EXPECT_EQ (c.rowValues[C::angleRow]->getText(), f.effect.getParameterValueText (H::angleIndex + 1));
    EXPECT_EQ (c.placementView->satellitesPerBand, 2);
}
