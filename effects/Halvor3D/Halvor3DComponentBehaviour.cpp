// What the spatialiser's main component does of its own: the scene's moves,
// the tabs and Edit Mode, the layout menus that follow the channel counts,
// and the dialogs of its buttons, whose results reach the effect through
// its hand-over.

#include <cstdio>

#include "Halvor3D.h"
#include "Halvor3DComponent.h"
#include "Halvor3DEditor.h"
#include "dialogs/DialogStyle.h"
#include "editors/EasingComponent.h"
#include "editors/EditLayout3DComponent.h"
#include "editors/EditTrajectory3DComponent.h"
#include "editors/IOConfigComponent.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceTabbedComponent.h"
#include "routing/RoutingMatrix.h"
#include "values/SpatialValues.h"

namespace
{
using H = Halvor3D;

// Looks only at the first bus of the given direction. An effect without one has a null bus and
// counts as 0 channels, so callers need no check of their own.
int busChannels (juce::AudioProcessor& effect, bool input)
{
    const auto* bus = effect.getBus (input, 0);
    return bus != nullptr ? bus->getNumberOfChannels() : 0;
}

// "<word> %f": the number after the word; false when there is none.
bool readNumber (const juce::String& message, const char* format, float& value)
{
    // The words in the format must match the message and exactly one number must convert. "setX
    // 0.25" read with "setX %f" gives 0.25, while "setX" alone returns false and leaves the value
    // as it was. Only the first 100 characters are looked at.
    return std::sscanf (message.substring (0, 100).toRawUTF8(), format, &value) == 1;
}
} // namespace

//==============================================================================
bool Halvor3DComponent::keyPressed (const juce::KeyPress& key)
{
    // In a plug-in every key goes on to the host.
    return effect.wrapperType == juce::AudioProcessor::wrapperType_Standalone && handleSharedKeys (key);
}

void Halvor3DComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == tabs)
    {
        // The tab index is spread over 0 to 1: with two tabs the first gives 0 and the second 1,
        // which timerUpdate reads as layout mode above 0.5. The minimum of 2 keeps the divisor
        // from becoming zero. Only the parameter is written here; the scene and the edit button
        // follow it at the next tick.
        const auto pages = juce::jmax (2, tabs->getNumTabs());
        setSwitch (H::editModeIndex, (float) tabs->getCurrentTabIndex() / (float) (pages - 1));
        return;
    }

    // The position follows the player: its label's drags step nothing.
    if (source == trajectoriesTab->positionValue)
        return;

    MyMainComponent::changeListenerCallback (source);
}

// Handles the text messages that Halvor3DControl sends while the mouse works in the scene. A known
// word with an unreadable number is dropped here and does not go on to the shared handler.
void Halvor3DComponent::actionListenerCallback (const juce::String& message)
{
    float value = 0.0f;

    if (message.startsWith ("setX"))
    {
        if (readNumber (message, "setX %f", value))
            effect.setParameterFromEditor (H::sourceXIndex, value);
    }
    else if (message.startsWith ("setY"))
    {
        if (readNumber (message, "setY %f", value))
            effect.setParameterFromEditor (H::sourceYIndex, value);
    }
    else if (message.startsWith ("setZ"))
    {
        if (readNumber (message, "setZ %f", value))
            effect.setParameterFromEditor (H::sourceZIndex, value);
    }
    else if (message.startsWith ("beginChange"))
    {
        // All three gestures open together, since a drag moves X along with Y or Z and the message
        // does not say which. "endChange" has to close the same three, or a gesture would stay
        // open in the host.
        for (auto i : { H::sourceXIndex, H::sourceYIndex, H::sourceZIndex })
            effect.beginParameterGesture (i);
    }
    else if (message.startsWith ("endChange"))
    {
        for (auto i : { H::sourceXIndex, H::sourceYIndex, H::sourceZIndex })
            effect.endParameterGesture (i);
    }
    else if (message.startsWith ("setPosition"))
    {
        if (readNumber (message, "setPosition %f", value))
            effect.setParameterFromEditor (H::positionIndex, value);
    }
    else
    {
        MyMainComponent::actionListenerCallback (message);
    }
}

void Halvor3DComponent::buttonClicked (juce::Button* button)
{
    // The dialog buttons act at the press.
    if (button == editButton || button == ioConfigButton || button == trajectoriesTab->easingButton)
    {
        // Other callbacks of these three buttons end here too, so the shared handler gets none of
        // them.
        if (! DialogStyle::isPress (*button))
            return;

        // The edit button is what is left after the two named ones, and the Edit Mode parameter
        // picks its dialog: above 0.5 the layouts, otherwise the trajectories.
        if (button == ioConfigButton)
            openIOConfigDialog();
        else if (button == trajectoriesTab->easingButton)
            openEasingDialog();
        else if (effect.getParameterValue (H::editModeIndex) > 0.5f)
            openLayoutEditorDialog();
        else
            openTrajectoryEditorDialog();

        return;
    }

    if (button == leapButton)
    {
        // The toggle state as it stands in this callback decides between on and off, so it has to
        // be up to date before the callback comes.
        if (button->getToggleState())
            effect.auxiliaryButtonOn();
        else
            effect.auxiliaryButtonOff();

        return;
    }

    if (button == binauralToggle)
        return;

    MyMainComponent::buttonClicked (button);
}

//==============================================================================
void Halvor3DComponent::refreshOwnControls()
{
    // Layouts and sources are read inside one store read, so the menus are built from a matching
    // pair. The output count goes first and the input count second; swapped, the speaker and
    // source menus would follow the wrong side.
    halvor.getStoreWork().read ([this]
                                { positionTab->followChannelCounts (busChannels (effect, false), busChannels (effect, true), halvor.getLayouts(), halvor.getSources()); });
}

void Halvor3DComponent::setEditButtonText (const juce::String& text)
{
    // This check spares the button a new setup when the text already stands.
    if (editButton->getCurrentText() != text)
        editButton->setup (text, text, false, true);
}

void Halvor3DComponent::timerUpdate (bool trajectoryChanged)
{
    // The parameter is the one truth about Edit Mode, whoever changed it: a tab, the host or a
    // preset. The scene's own mode serves as the memory of the last tick, so the block below runs
    // only on a change.
    const auto layoutMode = effect.getParameterValue (H::editModeIndex) > 0.5f;
    view3D->refreshLevels();

    if (trajectoryChanged)
        view3D->startCurveFade();

    if ((view3D->getEditMode() != 0) != layoutMode)
    {
        view3D->setEditMode (layoutMode ? 1 : 0);
        tabs->setCurrentTab (layoutMode ? 1 : 0, false);
        setEditButtonText (layoutMode ? "Edit Layouts" : "Edit Trajectories");
    }

    // The player moves Position: the trajectories' controls follow it.
    if (! layoutMode)
        refreshControls();

    // The effect keeps the scene's camera and switches as they stand.
    view3D->getViewState (halvor.viewState);
}

//==============================================================================
void Halvor3DComponent::openLayoutEditorDialog()
{
    // Assigning a new panel destroys the former one, if there was one. The panel works on its own
    // copy of the layouts, so nothing reaches the effect until the dialog is confirmed.
    layoutEditor = std::make_unique<EditLayout3DComponent>();
    halvor.getStoreWork().read ([this]
                                { layoutEditor->copyLayoutsFrom (halvor.getLayouts()); });
    // Selecting comes after the copy because the selection refers to the layouts just taken over.
    layoutEditor->selectLayout (effect.getParameterValue (H::speakersSetIndex));

    // The dialog outlives this call, and the component may be deleted before it closes. The
    // pointer then turns null and the result is dropped.
    juce::Component::SafePointer<Halvor3DComponent> safe (this);
    layoutEditor->showDialog (this, [safe] (bool ok)
                              {
                                  if (safe == nullptr)
                                      return;

                                  // The edited layouts are still owned by the panel, so they must
                                  // be taken before the deferred reset below destroys it.
                                  if (ok)
                                      safe->takeEditedLayouts();

                                  // The panel goes once its window has finished with it.
                                  juce::MessageManager::callAsync ([safe]
                                                                   {
                                      // Checked a second time, since the component can also go
                                      // between the dialog's callback and this later message.
                                      if (safe != nullptr)
                                          safe->layoutEditor.reset(); }); });
}

void Halvor3DComponent::takeEditedLayouts()
{
    // The three places are trajectories, layouts and routing; null marks a store that this dialog
    // did not edit. The menus are then rebuilt from the effect's own layouts, after the hand-over,
    // so they list what the effect now holds.
    halvor.takeEditedStores ({ nullptr, &layoutEditor->getLayouts(), nullptr });
    halvor.getStoreWork().read ([this]
                                { positionTab->rebuildLayoutMenus (halvor.getLayouts(), halvor.getSources()); });
}

void Halvor3DComponent::openTrajectoryEditorDialog()
{
    // This editor needs the layouts as well as the trajectories. Both are copied within one read,
    // so that they belong to the same state of the stores.
    trajectoryEditor = std::make_unique<EditTrajectory3DComponent>();
    halvor.getStoreWork().read ([this]
                                {
                                    trajectoryEditor->copyTrajectoriesFrom (halvor.getTrajectories());
                                    trajectoryEditor->copyLayoutsFrom (halvor.getLayouts()); });
    // The editor opens on the trajectory chosen as A and on the current speaker layout.
    trajectoryEditor->selectTrajectory (effect.getParameterValue (H::trajAIndex));
    trajectoryEditor->selectLayout (effect.getParameterValue (H::speakersSetIndex));

    juce::Component::SafePointer<Halvor3DComponent> safe (this);
    trajectoryEditor->showDialog (this, [safe] (bool ok)
                                  {
                                      if (safe == nullptr)
                                          return;

                                      // The order is that of the layout dialog: take the result
                                      // first, while the panel still owns it, and delete the panel
                                      // in a later message.
                                      if (ok)
                                          safe->takeEditedTrajectories();

                                      juce::MessageManager::callAsync ([safe]
                                                                       {
                                          if (safe != nullptr)
                                              safe->trajectoryEditor.reset(); }); });
}

void Halvor3DComponent::takeEditedTrajectories()
{
    // Only the trajectories are handed over. The editor's copy of the layouts served for display
    // and is left behind.
    halvor.takeEditedStores ({ &trajectoryEditor->getTrajectories(), nullptr, nullptr });
    halvor.getStoreWork().read ([this]
                                { trajectoriesTab->rebuildTrajectoryMenus (halvor.getTrajectories()); });
}

void Halvor3DComponent::openIOConfigDialog()
{
    // The panel edits a copy; the effect takes it on OK.
    editedRouting = halvor.getStoreWork().read ([this]
                                                { return std::make_unique<RoutingMatrix> (halvor.getRouting()); });
    ioConfig = std::make_unique<IOConfigComponent>();
    // The panel is given the copy by reference, so the matrix has to stay alive as long as the
    // panel does.
    ioConfig->setRoutingMatrix (*editedRouting);

    // The scene names the speakers while their outputs are chosen.
    const auto infosWere = view3D->displayInfos;
    // The former setting is saved in the line before and travels into the callback by value.
    view3D->displayInfos = true;

    juce::Component::SafePointer<Halvor3DComponent> safe (this);
    ioConfig->showDialog (this, [safe, infosWere] (bool ok)
                          {
        if (safe == nullptr)
            return;

        // Restored on OK and on cancel alike, before the result is looked at.
        safe->view3D->displayInfos = infosWere;

        if (ok)
            safe->halvor.takeEditedStores ({ nullptr, nullptr, safe->editedRouting.get() });

        juce::MessageManager::callAsync ([safe]
                                         {
                                             if (safe != nullptr)
                                             {
                                                 // The panel goes first and the matrix it was given
                                                 // second, so that the panel is not left with a
                                                 // dangling reference.
                                                 safe->ioConfig.reset();
                                                 safe->editedRouting.reset();
                                             } }); });
}

void Halvor3DComponent::openEasingDialog()
{
    easingChooser = std::make_unique<EasingComponent>();
    int type = 0, mode = 0;
    // getEasing fills both variables by reference, so that the chooser opens on the easing in use.
    halvor.getTrajectories().getEasing (type, mode);
    easingChooser->setCurrent (type, mode);

    juce::Component::SafePointer<Halvor3DComponent> safe (this);
    easingChooser->showDialog (trajectoriesTab->easingButton, [safe] (bool chosen)
                               {
                                   if (safe == nullptr)
                                       return;

                                   if (chosen)
                                   {
                                       const auto choice = safe->easingChooser->getSelection();
                                       // Type and mode are folded into one selector value and sent
                                       // through the easing parameter. No store is handed over
                                       // here, unlike in the other dialogs.
                                       safe->setSwitch (H::easingIndex, easingSelectorValue (choice.type, choice.mode));
                                   }

                                   juce::MessageManager::callAsync ([safe]
                                                                    {
                                       if (safe != nullptr)
                                           safe->easingChooser.reset(); }); });
}
