// How the 2-D spatialiser's main component turns the view's messages and
// the tabs into parameter writes, follows Edit Mode at each tick, and hands
// what its dialogs edited to the effect.

#include "HalvorComponent.h"

#include <cstdio>
#include <cstring>

#include "Halvor.h"
#include "HalvorEditor.h"
#include "editors/EasingComponent.h"
#include "editors/EditLayoutComponent.h"
#include "editors/EditTrajectory3DComponent.h"
#include "editors/IOConfigComponent.h"
#include "gui/MyElasticOverlay.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceTabbedComponent.h"
#include "values/SpatialValues.h"

namespace
{
using H = Halvor;

/** A gesture write: begin, the value, end. */
void writeInGesture (MyEffect& effect, int index, float value)
{
    // The value has to fall between begin and end, so that a host recording automation takes it as
    // one complete edit.
    effect.beginParameterGesture (index);
    effect.setParameterFromEditor (index, value);
    effect.endParameterGesture (index);
}
} // namespace

//==============================================================================
void HalvorComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == tabs)
    {
        // Spreads the tab indices over 0 to 1: with two tabs, index 0 writes 0.0 and index 1
        // writes 1 / (2 - 1) = 1.0, which updateDisplays reads back as mode 1. Taking at least 2
        // keeps the divisor from becoming zero.
        const auto count = juce::jmax (2, tabs->getNumTabs());
        writeInGesture (effect, H::editModeIndex, (float) tabs->getCurrentTabIndex() / (float) (count - 1));
        return;
    }

    MyMainComponent::changeListenerCallback (source);
}

// Compares by prefix, since the setX and setY messages carry their value as text behind the name.
// Values lie in the view's unit range, 0 to 1 across the plane. What matches no branch goes on to
// the base class.
void HalvorComponent::actionListenerCallback (const juce::String& message)
{
    // The view's messages are short; anything longer is not one of them.
    char text[100] = {};
    // Copies at most 99 bytes into a zeroed buffer, so the text stays terminated even when the
    // message is longer.
    std::strncpy (text, message.toRawUTF8(), sizeof (text) - 1);
    float v = 0.0f;

    if (message == "Trajectory update")
    {
        // The view sends this once a finished drawing has been handed to the effect. The first
        // write repeats the value already held; the second sets the other parameter to 0. Neither
        // is wrapped in a gesture.
        effect.setParameterFromEditor (H::interpolationIndex, effect.getParameterValue (H::interpolationIndex));
        effect.setParameterFromEditor (H::trajBIndex, 0.0f);
    }
    else if (message.startsWith ("setX"))
    {
        // Writes only when sscanf converted a number, so a message without a readable value leaves
        // the parameter alone.
        if (std::sscanf (text, "setX %f", &v) == 1)
            effect.setParameterFromEditor (H::leftRightIndex, v);
    }
    else if (message.startsWith ("setY"))
    {
        if (std::sscanf (text, "setY %f", &v) == 1)
            effect.setParameterFromEditor (H::backFrontIndex, v);
    }
    else if (message.startsWith ("beginChange"))
    {
        // A move of the centre changes both axes, so both gestures open together and endChange
        // must close both. The view's changeBegun flag keeps the two messages paired.
        effect.beginParameterGesture (H::leftRightIndex);
        effect.beginParameterGesture (H::backFrontIndex);
    }
    else if (message.startsWith ("endChange"))
    {
        effect.endParameterGesture (H::leftRightIndex);
        effect.endParameterGesture (H::backFrontIndex);
    }
    else
    {
        MyMainComponent::actionListenerCallback (message);
    }
}

void HalvorComponent::buttonClicked (juce::Button* button)
{
    // The component's own buttons are told apart by pointer; the rest fall through to the base
    // class.
    if (button == editorButton)
        openStoreEditor();
    else if (button == ioButton)
        openIOConfiguration();
    else if (button == trajectoriesTab->dynamicsButton)
    {
        // The button fires at the press and again at the release.
        if (button->isDown())
            openDynamicsChooser();
    }
    else if (button == auxiliaryButton)
    {
        // Nothing in this effect: the button stays hidden.
    }
    else
        MyMainComponent::buttonClicked (button);
}

bool HalvorComponent::keyPressed (const juce::KeyPress& key)
{
    // The result tells JUCE whether the key was used up; false lets it travel on to the parent
    // component.
    return handleSharedKeys (key);
}

//==============================================================================
void HalvorComponent::refreshOwnControls()
{
    sourceTab->refreshChannelCounts();
}

void HalvorComponent::showEditMode (int mode)
{
    view->setEditMode (mode);
    // The tab follows without a notification; otherwise the tick would come back through
    // changeListenerCallback as a parameter write.
    tabs->setCurrentTab (mode, false);

    const juce::String text = mode == 1 ? "Edit Layouts" : "Edit Trajectories";

    // Comparing first spares the button a set-up and a repaint when its caption is already right.
    if (editorButton->getButtonText() != text)
    {
        editorButton->setup (text, text, false, true);
        editorButton->repaint();
    }
}

void HalvorComponent::updateDisplays (bool trajectoryChanged)
{
    // Mode 1 begins just above the middle: 0.5 itself still gives 0, 0.51 gives 1. openStoreEditor
    // uses the same threshold, so the caption and the editor that opens agree.
    const auto mode = effect.getParameterValue (H::editModeIndex) > 0.5f ? 1 : 0;

    if (trajectoryChanged)
    {
        // The curves are rebuilt before the refresh below, so that its repaint already shows the
        // new paths.
        view->rebuildCurves();
        trajectoriesTab->refreshTrajectoryLists();
    }

    view->refresh (true);

    // The view's own mode serves as the memory of what was last shown. The caption tested here is
    // one that showEditMode does not set itself, so a button still carrying it is brought into
    // line even when the mode is unchanged.
    if (view->getEditMode() != mode || editorButton->getButtonText() == "Edit Trajectory")
        showEditMode (mode);

    // The position is followed only in mode 0, when the trajectories tab is the one in front.
    if (mode == 0)
        trajectoriesTab->refreshPosition();

    // The orientation moves while the set turns.
    auto* orientation = sourceSliders[3];
    // Index 3 is the orientation, counting from 0 in the row order given in the header.
    orientation->setSliderValue (effect.getParameterValue (H::sourceOrientationIndex), false, true);
    sourceLabels[3]->setTextIfChanged (effect.getParameterValueText (H::sourceOrientationIndex), juce::dontSendNotification);

    updateFineDragOverlay();
}

void HalvorComponent::updateFineDragOverlay()
{
    // One overlay serves all six sliders: the first that reports a fine-drag line gets it, and the
    // loop ends there. Only when none does is the overlay hidden.
    for (auto* slider : { trajectoriesTab->interpolationSlider, trajectoriesTab->speedSlider, trajectoriesTab->positionSlider, sourceTab->leftRightSlider, sourceTab->backFrontSlider, sourceTab->followingSlider })
    {
        float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;

        if (slider != nullptr && slider->getFineDragLine (x1, y1, x2, y2))
        {
            // The line comes in screen coordinates, as the overlay takes its corners.
            fineDragOverlay->setCorners (x1, y1, x2, y2);
            fineDragOverlay->setShown (true);
            return;
        }
    }

    fineDragOverlay->setShown (false);
}

//==============================================================================
void HalvorComponent::openStoreEditor()
{
    auto* owner = getTopLevelComponent();
    // The dialog answers later, possibly after this component is gone. The callbacks therefore
    // hold a SafePointer, which turns null then, and test it before touching a member.
    juce::Component::SafePointer<HalvorComponent> safe (this);

    if (effect.getParameterValue (H::editModeIndex) > 0.5f)
    {
        layoutDialog = std::make_unique<EditLayoutComponent>();
        // The dialog works on its own copy, so Cancel needs no undoing. The copy is taken inside
        // the store work's read.
        halvor.getStoreWork().read ([&]
                                    { layoutDialog->copyLayoutsFrom (halvor.getLayouts()); });
        layoutDialog->selectLayout (effect.getParameterValue (H::speakersLayoutIndex));
        layoutDialog->showDialog (owner, [safe] (bool ok)
                                  {
                                      if (safe == nullptr || ! ok || safe->layoutDialog == nullptr)
                                          return;

                                      // The three places stand for trajectories, layouts and
                                      // routing; null marks a store that was not edited. The
                                      // hand-over comes first, so that the lists and the view
                                      // refresh after it.
                                      safe->halvor.takeEditedStores ({ nullptr, &safe->layoutDialog->getLayouts(), nullptr });
                                      safe->sourceTab->refreshLayoutLists();
                                      safe->view->refresh (true); });
        return;
    }

    trajectoryDialog = std::make_unique<EditTrajectory3DComponent>();
    halvor.getStoreWork().read ([&]
                                {
                                    // The trajectory editor receives the layouts as well, but on
                                    // OK only its trajectories are handed back.
                                    trajectoryDialog->copyTrajectoriesFrom (halvor.getTrajectories());
                                    trajectoryDialog->copyLayoutsFrom (halvor.getLayouts()); });
    trajectoryDialog->selectTrajectory (effect.getParameterValue (H::trajAIndex));
    trajectoryDialog->selectLayout (effect.getParameterValue (H::speakersLayoutIndex));
    trajectoryDialog->showDialog (owner, [safe] (bool ok)
                                  {
                                      if (safe == nullptr || ! ok || safe->trajectoryDialog == nullptr)
                                          return;

                                      safe->halvor.takeEditedStores ({ &safe->trajectoryDialog->getTrajectories(), nullptr, nullptr });
                                      safe->trajectoriesTab->refreshTrajectoryLists();
                                      safe->view->rebuildCurves(); });
}

void HalvorComponent::openIOConfiguration()
{
    // The panel edits a copy; the effect takes it on OK.
    editedRouting = halvor.getStoreWork().read ([this]
                                                { return std::make_unique<RoutingMatrix> (halvor.getRouting()); });
    ioDialog = std::make_unique<IOConfigComponent>();
    // The panel is given the component's copy, and the callback hands over that same object, so
    // editedRouting has to live as long as the dialog can still answer.
    ioDialog->setRoutingMatrix (*editedRouting);

    juce::Component::SafePointer<HalvorComponent> safe (this);
    ioDialog->showDialog (getTopLevelComponent(), [safe] (bool ok)
                          {
                              if (safe != nullptr && ok && safe->editedRouting != nullptr)
                                  safe->halvor.takeEditedStores ({ nullptr, nullptr, safe->editedRouting.get() }); });
}

void HalvorComponent::openDynamicsChooser()
{
    dynamicsDialog = std::make_unique<EasingComponent>();
    int type = 0, mode = 0;
    // getEasing fills in both numbers, so the chooser opens on the easing now in use.
    halvor.getTrajectories().getEasing (type, mode);
    dynamicsDialog->setCurrent (type, mode);

    juce::Component::SafePointer<HalvorComponent> safe (this);
    dynamicsDialog->showDialog (trajectoriesTab->dynamicsButton, [safe] (bool chosen)
                                {
                                    if (safe == nullptr || ! chosen || safe->dynamicsDialog == nullptr)
                                        return;

                                    const auto choice = safe->dynamicsDialog->getSelection();

                                    // A negative type or mode means there is no complete choice,
                                    // and nothing is written. The easing is a parameter, so it
                                    // goes through a gesture and not through takeEditedStores.
                                    if (choice.type >= 0 && choice.mode >= 0)
                                        writeInGesture (safe->effect, H::dynamicsIndex, easingSelectorValue (choice.type, choice.mode)); });
}
