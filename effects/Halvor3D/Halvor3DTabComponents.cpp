/*
 * Lays out and paints two fixed-size pages of sliders, menus and buttons, and refills their menus
 * from the trajectory and layout stores. The widgets reach the pages through public pointers that
 * start out null, so each use here checks for null or goes through a helper that does.
 * Construction gives a page its size; its widgets get their bounds in resized(), which has to run
 * once the pointers are set. Menu refills keep the chosen index, and followChannelCounts() decides
 * from remembered counts when the layout menus need one.
 */
#include "Halvor3DTabComponents.h"

#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MySelectAgitButton.h"
#include "layouts/LayoutStore.h"
#include "sources/SourceSet.h"
#include "trajectories/TrajectoryStore.h"

namespace
{
constexpr int pageWidth = 201, pageHeight = 124;

// The rightmost 60 pixels, behind the value labels, are black.
void paintPage (juce::Component& page, juce::Graphics& g)
{
    // On a page 201 wide the strip starts at x = 141, between the sliders, which end by 139, and
    // the value labels at 144.
    g.setColour (juce::Colours::black);
    g.fillRect (page.getWidth() - 60, 0, 60, page.getHeight());
}

// The line of a slider under a fine drag, over the page.
void paintFineDragLines (juce::Graphics& g, std::initializer_list<MyJuceSlider*> sliders)
{
    for (auto* slider : sliders)
        if (slider != nullptr)
            slider->paintFineDragLine (g);
}

void place (juce::Component* widget, int x, int y, int w, int h)
{
    if (widget != nullptr)
        widget->setBounds (x, y, w, h);
}
} // namespace

//==============================================================================
Trajectories3DTabComponent::Trajectories3DTabComponent()
    : juce::Component ("Trajectories3DTabComponent")
{
    // The new size makes JUCE call resized() at once, but the widget pointers are still null, so
    // that call places nothing. Setting the same size again later does not trigger it.
    setSize (pageWidth, pageHeight);
}

void Trajectories3DTabComponent::rebuildTrajectoryMenus (const TrajectoryStore& store)
{
    juce::StringArray names;

    for (int slot = 0; slot < TrajectoryStore::numSlots; ++slot)
        names.add (store.getTrajectoryName (slot));

    for (auto* menu : { trajectoryAMenu, trajectoryBMenu })
    {
        if (menu == nullptr)
            continue;

        // The choice is held as a slot index, not a name, so it stays on its slot even if that
        // slot was renamed.
        const auto chosen = menu->getSelectedIndex();
        menu->setItems (names);
        menu->setValue ((float) chosen, true);
    }
}

void Trajectories3DTabComponent::paint (juce::Graphics& g) { paintPage (*this, g); }

// JUCE calls this once the child widgets are drawn; painted in paint(), the lines would lie
// beneath them.
void Trajectories3DTabComponent::paintOverChildren (juce::Graphics& g) { paintFineDragLines (g, { interpolationSlider, speedSlider, positionSlider }); }

void Trajectories3DTabComponent::resized()
{
    // Row tops scale with the height, while x, widths and heights are fixed pixels. At 124 high
    // the rows come to 34, 58, 82 and 102, and the two menus, 28 above the first, to 6.
    const auto r1 = proportionOfHeight (0.2742f);
    const auto r2 = proportionOfHeight (0.4677f);
    const auto r3 = proportionOfHeight (0.6613f);
    const auto r4 = proportionOfHeight (0.8226f);

    place (positionCaption, 10, r3 - 12, 110, 14);
    place (speedCaption, 9, r2 - 12, 110, 14);
    place (interpolationCaption, 9, r1 - 12, 110, 14);
    place (interpolationSlider, 11, r1, 127, 14);
    place (interpolationValue, 144, r1, 48, 14);
    place (speedSlider, 11, r2, 127, 14);
    place (speedValue, 144, r2, 48, 14);
    place (interpolationAgitButton, 192, r1, 8, 14);
    place (speedAgitButton, 192, r2, 8, 14);
    place (trajectoryAMenu, 9, r1 - 28, 63, 14);
    place (trajectoryBMenu, 74, r1 - 28, 63, 14);
    place (followTangentButton, 3, r4, 44, 14);
    place (playModeMenu, 142, r4, 58, 14);
    place (startButton, 48, r4, 44, 14);
    place (positionSlider, 12, r3, 127, 14);
    place (positionValue, 144, r3, 48, 14);
    place (positionAgitButton, 192, r3, 8, 14);
    place (easingButton, 93, r4, 44, 14);
}

//==============================================================================
Source3DTabComponent::Source3DTabComponent()
    : juce::Component ("Source3DTabComponent")
{
    setSize (pageWidth, pageHeight);
}

void Source3DTabComponent::rebuildLayoutMenus (const LayoutStore& layouts, const SourceSet& sources)
{
    juce::StringArray names;

    for (int slot = 0; slot < LayoutStore::numSlots; ++slot)
        names.add (layouts.getLayoutName (slot));

    const std::pair<MyJucePopup*, juce::Array<bool>> menus[] = { { speakersMenu, layouts.getUsableLayouts() }, { sourcesMenu, sources.getUsableLayouts() } };

    for (const auto& [menu, usable] : menus)
    {
        if (menu == nullptr)
            continue;

        const auto chosen = menu->getSelectedIndex();
        menu->setItems (names);
        menu->setItemsEnabled (usable);
        // The earlier choice goes back even when its layout is now disabled, so a refill does not
        // pick another layout by itself.
        menu->setValue ((float) chosen, true);
    }

    ++rebuilds;
}

// The counts only tell that something changed and are not passed on. The store and the source set
// are asked which layouts fit, so they must already know the new counts when this is called.
bool Source3DTabComponent::followChannelCounts (int outputs, int inputs, const LayoutStore& layouts, const SourceSet& sources)
{
    auto rebuilt = false;

    // Both remembered counts start at -1, so a first call with 2 outputs and 2 inputs rebuilds
    // twice; the same call again changes nothing and returns false.
    for (auto [count, last] : { std::pair<int, int*> { outputs, &lastOutputs }, std::pair<int, int*> { inputs, &lastInputs } })
    {
        if (count != *last)
        {
            *last = count;
            rebuildLayoutMenus (layouts, sources);
            rebuilt = true;
        }
    }

    return rebuilt;
}

void Source3DTabComponent::paint (juce::Graphics& g) { paintPage (*this, g); }

void Source3DTabComponent::paintOverChildren (juce::Graphics& g) { paintFineDragLines (g, { xSlider, ySlider, zSlider }); }

void Source3DTabComponent::resized()
{
    // At 124 high the rows fall at 46, 72 and 99. The two layout menus above them keep fixed tops
    // of 3 and 19.
    const auto r1 = proportionOfHeight (0.371f);
    const auto r2 = proportionOfHeight (0.5807f);
    const auto r3 = proportionOfHeight (0.7984f);

    place (zCaption, 9, r3 - 10, 110, 14);
    place (yCaption, 9, r2 - 9, 110, 11);
    place (xCaption, 9, r1 - 9, 110, 11);
    place (xSlider, 11, r1, 127, 14);
    place (xValue, 144, r1, 48, 14);
    place (ySlider, 11, r2, 127, 14);
    place (yValue, 144, r2, 48, 14);
    place (xAgitButton, 192, r1, 8, 14);
    place (yAgitButton, 192, r2, 8, 14);
    place (speakersMenu, 140, 3, 60, 14);
    place (speakersCaption, 8, 5, 128, 11);
    place (sourcesMenu, 140, 19, 60, 14);
    place (sourcesCaption, 8, 21, 128, 11);
    place (zSlider, 8, r3 + 3, 127, 14);
    place (zValue, 144, r3, 48, 14);
    place (zAgitButton, 192, r3, 8, 14);
}
