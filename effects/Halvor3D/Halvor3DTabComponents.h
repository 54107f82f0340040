#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LayoutStore;
class MyJuceLabel;
class MyJucePopup;
class MyJuceSimpleTextButton;
class MyJuceSlider;
class MySelectAgitButton;
class SourceSet;
class TrajectoryStore;

/*  The two pages of the spatialiser's tabbed area, 201 × 124 each. The main
    component makes their widgets (with its bindings, so that it is their
    listener, brings them to the effect's values, marks them and reports
    them to the host) and hands each page its own; a page lays them out,
    paints its ground and keeps its menus' items. Message thread only.
*/

/** The "Trajectories" page: the two trajectories and their mix, the speed,
    the position, the play mode, restart, the orientation switch and the
    easing curve. */
class Trajectories3DTabComponent : public juce::Component
{
public:
    Trajectories3DTabComponent();

    /** Both trajectory menus take the store's 32 names. */
    void rebuildTrajectoryMenus (const TrajectoryStore& store);

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    juce::Label* positionCaption = nullptr;
    juce::Label* speedCaption = nullptr;
    juce::Label* interpolationCaption = nullptr;
    MyJuceSlider* interpolationSlider = nullptr;
    MyJuceLabel* interpolationValue = nullptr;
    MyJuceSlider* speedSlider = nullptr;
    MyJuceLabel* speedValue = nullptr;
    MySelectAgitButton* interpolationAgitButton = nullptr;
    MySelectAgitButton* speedAgitButton = nullptr;
    MyJucePopup* trajectoryAMenu = nullptr;
    MyJucePopup* trajectoryBMenu = nullptr;
    MyJuceSimpleTextButton* followTangentButton = nullptr;
    MyJucePopup* playModeMenu = nullptr;
    MyJuceSimpleTextButton* startButton = nullptr;
    MyJuceSlider* positionSlider = nullptr;
    MyJuceLabel* positionValue = nullptr;
    MySelectAgitButton* positionAgitButton = nullptr;
    MyJuceSimpleTextButton* easingButton = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Trajectories3DTabComponent)
};

/** The "Position" page: the centre of the sources (x, y, z) and the layouts
    of the speakers and of the source channels. */
class Source3DTabComponent : public juce::Component
{
public:
    Source3DTabComponent();

    /** Both menus take the 32 layout names; the speakers menu enables the
        layouts that fit the output channels, the sources menu those that
        fit the sources. */
    void rebuildLayoutMenus (const LayoutStore& layouts, const SourceSet& sources);

    /** Rebuilds the menus once for each bus whose channel count (0 for no
        bus) changed since the last call; true when it rebuilt them. */
    bool followChannelCounts (int outputs, int inputs, const LayoutStore& layouts, const SourceSet& sources);

    /** How often the menus were rebuilt. */
    int getRebuildCount() const noexcept { return rebuilds; }

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    juce::Label* zCaption = nullptr;
    juce::Label* yCaption = nullptr;
    juce::Label* xCaption = nullptr;
    MyJuceSlider* xSlider = nullptr;
    MyJuceLabel* xValue = nullptr;
    MyJuceSlider* ySlider = nullptr;
    MyJuceLabel* yValue = nullptr;
    MySelectAgitButton* xAgitButton = nullptr;
    MySelectAgitButton* yAgitButton = nullptr;
    MyJucePopup* speakersMenu = nullptr;
    juce::Label* speakersCaption = nullptr;
    MyJucePopup* sourcesMenu = nullptr;
    juce::Label* sourcesCaption = nullptr;
    MyJuceSlider* zSlider = nullptr;
    MyJuceLabel* zValue = nullptr;
    MySelectAgitButton* zAgitButton = nullptr;

private:
    int lastOutputs = -1, lastInputs = -1;
    int rebuilds = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Source3DTabComponent)
};
