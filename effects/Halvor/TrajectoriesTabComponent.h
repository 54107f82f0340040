#pragma once

#include "HalvorTabComponent.h"

class MyJuceLabel;
class MyJucePopup;
class MyJuceSimpleTextButton;
class MyJuceSlider;
class MySelectAgitButton;

/** The "Trajectories" page of the 2-D spatialiser's tabs: trajectories A
    and B and the interpolation between them, the speed, the position along
    the trajectory, the play mode, Start, Abs/Rel Position and the button of
    the dynamics chooser.

    The main component makes the widgets, binds them to their parameters
    and hands them over (adopt); this page places them, paints the strip
    behind the values, fills the trajectory lists and shows the position
    as the player moves it. Message thread only.
*/
class TrajectoriesTabComponent : public HalvorTabComponent
{
public:
    explicit TrajectoriesTabComponent (Halvor& effect);
    ~TrajectoriesTabComponent() override;

    // The widgets in their stacking order; the main component owns them.
    juce::Label *positionCaption = nullptr, *speedCaption = nullptr, *interpolationCaption = nullptr;
    MyJuceSlider* interpolationSlider = nullptr;
    MyJuceLabel* interpolationValue = nullptr;
    MyJuceSlider* speedSlider = nullptr;
    MyJuceLabel* speedValue = nullptr;
    MySelectAgitButton *interpolationAgit = nullptr, *speedAgit = nullptr;
    MyJucePopup *trajectoryAPopup = nullptr, *trajectoryBPopup = nullptr;
    MyJuceSimpleTextButton* absRelButton = nullptr;
    MyJucePopup* modePopup = nullptr;
    MyJuceSimpleTextButton* startButton = nullptr;
    MyJuceSlider* positionSlider = nullptr;
    MyJuceLabel* positionValue = nullptr;
    MySelectAgitButton* positionAgit = nullptr;
    MyJuceSimpleTextButton* dynamicsButton = nullptr;

    /** Makes the widgets its children, in their order. */
    void adopt();

    /** Both trajectory popups take the 32 trajectory names, all enabled. */
    void refreshTrajectoryLists();

    /** The position slider and text from Position, changed or not. */
    void refreshPosition();

    void resized() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrajectoriesTabComponent)
};
