// How the granulator's main component follows the effect (the rows whose
// ranges move together, the layout lists), what the grain-cloud window's
// messages do, the dialogs and the keys of the standalone program.

#include "HalvorGrainComponent.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "HalvorGrain.h"
#include "dialogs/DialogStyle.h"
#include "editors/EditLayoutComponent.h"
#include "editors/IOConfigComponent.h"

namespace
{
using H = HalvorGrain;

// Parses the window's centre message: "HalvorGrainHalvor 0.250000 0.750000" gives x = 0.25 and y =
// 0.75. With one readable number x is already overwritten, so the caller must use neither unless
// the result is true.
bool readCentreMessage (const juce::String& message, float& x, float& y)
{
    // strncpy writes no terminator when the source fills its limit; the zeroed buffer and the
    // limit of 99 characters keep one at the end for sscanf.
    char text[100] = {};
    std::strncpy (text, message.toRawUTF8(), sizeof (text) - 1);
    return std::sscanf (text, "HalvorGrainHalvor %f %f", &x, &y) == 2;
}
} // namespace

//==============================================================================
bool HalvorGrainComponent::keyPressed (const juce::KeyPress& key)
{
    // In a plug-in every key goes on to the host.
    return effect.wrapperType == juce::AudioProcessor::wrapperType_Standalone && handleSharedKeys (key);
}

// One drag moves the centre on both axes, so each of the window's messages acts on "Left/Right"
// and "Back/Front" together. Messages that are not the window's go to the base class.
void HalvorGrainComponent::actionListenerCallback (const juce::String& message)
{
    // The prefix alone decides the branch: a centre message whose numbers can't be read is dropped
    // here and does not reach the base class.
    if (message.startsWith ("HalvorGrainHalvor"))
    {
        float x = 0.0f, y = 0.0f;

        if (readCentreMessage (message, x, y))
        {
            // No flip is needed here: sendPosition callers already count y upwards from the bottom
            // edge.
            effect.setParameterFromEditor (H::leftRightIndex, x);
            effect.setParameterFromEditor (H::backFrontIndex, y);
        }
    }
    else if (message == "beginChange")
    {
        // Both gestures open even if the drag later keeps to one axis, because every position
        // message sets both parameters.
        effect.beginParameterGesture (H::leftRightIndex);
        effect.beginParameterGesture (H::backFrontIndex);
    }
    else if (message == "endChange")
    {
        effect.endParameterGesture (H::leftRightIndex);
        effect.endParameterGesture (H::backFrontIndex);
    }
    else
    {
        MyMainComponent::actionListenerCallback (message);
    }
}

void HalvorGrainComponent::buttonClicked (juce::Button* button)
{
    // Both fire at the press (the release is not acted on); "Edit Layout"
    // also at a click that the window's menu triggers.
    if (button == editLayoutButton)
    {
        // The exchange reads and clears the request in one step, so one menu request opens one
        // editor. A later click that is neither a press nor requested does nothing.
        if (DialogStyle::isPress (*button) || std::exchange (layoutEditorRequested, false))
            openLayoutEditor();
    }
    else if (button == ioButton)
    {
        if (DialogStyle::isPress (*button))
            openIOConfiguration();
    }
    else
    {
        MyMainComponent::buttonClicked (button);
    }
}

//==============================================================================
void HalvorGrainComponent::openLayoutEditorFromWindow()
{
    // triggerClick() delivers the click later through the message queue, so the request must be
    // noted first and kept until buttonClicked() takes it.
    layoutEditorRequested = true;
    editLayoutButton->triggerClick();
}

// The editor works on layouts copied from the effect; what the user does reaches the effect only
// through layoutEditorClosed() with ok set.
void HalvorGrainComponent::openLayoutEditor()
{
    layoutEditor = std::make_unique<EditLayoutComponent>();
    // Copied under the same read guard that refreshLayoutLists() uses, since the slots may be
    // replaced on another thread.
    halvorGrain.getStoreWork().read ([this]
                                     { layoutEditor->copyLayoutsFrom (halvorGrain.getLayouts()); });
    layoutEditor->selectLayout (effect.getParameterValue (H::speakersLayoutIndex));
    layoutEditor->showDialog (this, [component = juce::Component::SafePointer<HalvorGrainComponent> (this)] (bool ok)
                              {
                                  // The dialog can outlast this component; the SafePointer turns
                                  // null when the component is deleted, and the result is then
                                  // ignored.
                                  if (component != nullptr)
                                      component->layoutEditorClosed (ok); });
}

// On OK the edited layouts go to the effect first and the lists are refilled after, so that they
// show the new names. This must happen before the editor is destroyed, as the layouts handed over
// belong to it.
void HalvorGrainComponent::layoutEditorClosed (bool ok)
{
    if (ok && layoutEditor != nullptr)
    {
        // Each dialog fills only the slot of the store it edits: the layouts here, the routing in
        // ioConfigurationClosed(). The others stay null.
        halvorGrain.takeEditedStores ({ nullptr, &layoutEditor->getLayouts(), nullptr });
        refreshLayoutLists();
    }

    // The panel is still calling back: it goes once the call is over.
    juce::MessageManager::callAsync ([component = juce::Component::SafePointer<HalvorGrainComponent> (this)]
                                     {
                                         if (component != nullptr)
                                             component->layoutEditor.reset(); });
}

void HalvorGrainComponent::openIOConfiguration()
{
    // The panel edits a copy, which reaches the effect on OK.
    editedRouting = halvorGrain.getStoreWork().read ([this]
                                                     { return std::make_unique<RoutingMatrix> (halvorGrain.getRouting()); });
    ioPanel = std::make_unique<IOConfigComponent>();
    // The panel works on editedRouting itself, so the matrix has to live at least as long as the
    // panel.
    ioPanel->setRoutingMatrix (*editedRouting);
    ioPanel->showDialog (this, [component = juce::Component::SafePointer<HalvorGrainComponent> (this)] (bool ok)
                         {
                             if (component != nullptr)
                                 component->ioConfigurationClosed (ok); });
}

// On OK the edited copy is handed over and the usable layouts are read again; on Cancel the copy
// is simply dropped with the panel.
void HalvorGrainComponent::ioConfigurationClosed (bool ok)
{
    if (ok && editedRouting != nullptr)
    {
        halvorGrain.takeEditedStores ({ nullptr, nullptr, editedRouting.get() });
        refreshLayoutLists();
    }

    // Deferred for the same reason as in layoutEditorClosed(): this runs inside the panel's own
    // callback.
    juce::MessageManager::callAsync ([component = juce::Component::SafePointer<HalvorGrainComponent> (this)]
                                     {
                                         if (component != nullptr)
                                         {
                                             // The panel goes before the matrix it refers to.
                                             component->ioPanel.reset();
                                             component->editedRouting.reset();
                                         } });
}

//==============================================================================
void HalvorGrainComponent::refreshLayoutLists()
{
    // Names and usable flags are gathered into local copies under the read guard, and the widgets
    // are filled from these afterwards. Runs after a confirmed dialog and when a channel count
    // changes.
    auto& layouts = halvorGrain.getLayouts();
    juce::StringArray names;
    juce::Array<bool> speakersUsable, sourcesUsable;

    // A state read on a host's thread may be replacing the slots.
    halvorGrain.getStoreWork().read ([&]
                                     {
                                         for (int slot = 0; slot < 32; ++slot)
                                             names.add (layouts.getLayoutName (slot));

                                         speakersUsable = layouts.getUsableLayouts();
                                         sourcesUsable = halvorGrain.getSources().getUsableLayouts(); });

    for (auto* list : { outputLayoutList, inputLayoutList })
    {
        const auto value = list->getValue (false);
        list->setItems (names);
        list->setValue (value, false);
    }

    outputLayoutList->setItemsEnabled (speakersUsable);
    inputLayoutList->setItemsEnabled (sourcesUsable);
    // The effect has the last word: whatever value was put back above, both lists end on the
    // current parameters.
    outputLayoutList->setValue (effect.getParameterValue (H::speakersLayoutIndex), false);
    inputLayoutList->setValue (effect.getParameterValue (H::sourcesLayoutIndex), false);
}

// The position is set before the refresh, so the repaint shows the new centre. This also replaces
// the window's own idea of the centre with the one the effect holds.
void HalvorGrainComponent::updateSourcePosition()
{
    halvorControl->setSourcePosition (effect.getParameterValue (H::leftRightIndex), effect.getParameterValue (H::backFrontIndex));
    halvorControl->refresh();
}

// A parameter without a slider or label is skipped, so this may be called for any index the effect
// knows.
void HalvorGrainComponent::showRow (int parameter)
{
    if (auto* slider = sliderOf (parameter))
        slider->setSliderValue (effect.getParameterValue (parameter), false, true);

    if (auto* label = labelOf (parameter))
    {
        label->setTextIfChanged (effect.getParameterValueText (parameter), juce::dontSendNotification);

        if (parameter == H::durationIndex || parameter == H::delayIndex)
            showSyncState (*label, effect.isSyncOn (parameter));
    }
}

// Works out the stretch that a random amount can cover and draws it on the slider of the value it
// varies. The parameter must be a group's markedBy; others do nothing.
void HalvorGrainComponent::showRangeMarks (int parameter)
{
    const auto v = [this] (int i)
    { return (double) effect.getParameterValue (i); };
    const auto mark = [this] (int slider, double from, double to)
    {
        // Unlike showRow(), this does not check for null: it may be called only for parameters
        // that have a slider.
        auto* s = sliderOf (slider);
        s->getSliderLookAndFeel().setRangeMark ((float) from, (float) to);
        s->repaint();
    };

    switch (parameter)
    {
        // The random amount is the full width, centred on the value: 0.5 with an amount of 0.2
        // marks 0.4 to 0.6. The one amount marks both axes, and the ends are not clamped here.
        case H::randomPositionIndex:
            mark (H::leftRightIndex, v (H::leftRightIndex) - v (H::randomPositionIndex) / 2.0, v (H::leftRightIndex) + v (H::randomPositionIndex) / 2.0);
            mark (H::backFrontIndex, v (H::backFrontIndex) - v (H::randomPositionIndex) / 2.0, v (H::backFrontIndex) + v (H::randomPositionIndex) / 2.0);
            break;
        case H::pitchIndex:
            mark (H::pitchIndex, v (H::pitchIndex) - v (H::randomPitchIndex) / 2.0, v (H::pitchIndex) + v (H::randomPitchIndex) / 2.0);
            break;
        // Randomness only shortens, so the value itself is the upper end. The share is taken off
        // in seconds and turned back into a slider position: 2 s with an amount of 0.25 marks from
        // the position of 1.5 s.
        case H::durationIndex:
        {
            const auto seconds = (double) halvorGrainDurationSecondsOf ((float) v (H::durationIndex));
            mark (H::durationIndex, halvorGrainDurationPositionOf ((1.0 - v (H::randomDurationIndex)) * seconds), v (H::durationIndex));
            break;
        }
        // Works like the duration: a delay of 4 s with an amount of 0.5 is marked from the
        // position of 2 s up to the current value.
        case H::delayIndex:
        {
            const auto seconds = (double) halvorGrainDelaySecondsOf ((float) v (H::delayIndex));
            mark (H::delayIndex, halvorGrainDelayPositionOf ((1.0 - v (H::randomDelayIndex)) * seconds), v (H::delayIndex));
            break;
        }
        default:
            break;
    }
}

void HalvorGrainComponent::refreshOwnControls()
{
    const auto taken = [this] (int i)
    { return effect.takeParameterChanged (i); };

    // The rows of a random range move together: every flag of a group is
    // taken, and any change shows the whole group and its mark again.
    struct Group
    {
        std::array<int, 3> parameters;
        // How many entries of parameters count; the 0 that pads a pair is filler and must not be
        // read as an index.
        int count;
        // The parameter whose case in showRangeMarks() draws the group's mark.
        int markedBy;
    };

    static constexpr Group groups[] = {
        { { H::randomPositionIndex, H::backFrontIndex, H::leftRightIndex }, 3, H::randomPositionIndex },
        { { H::randomPitchIndex, H::pitchIndex, 0 }, 2, H::pitchIndex },
        { { H::randomDurationIndex, H::durationIndex, 0 }, 2, H::durationIndex },
        { { H::randomDelayIndex, H::delayIndex, 0 }, 2, H::delayIndex },
    };

    for (const auto& group : groups)
    {
        auto changed = false;

        // taken() stands before the "or" on purpose: the other way round, the first change would
        // stop the remaining flags from being taken, and they would show the group again next
        // time.
        for (int i = 0; i < group.count; ++i)
            changed = taken (group.parameters[(size_t) i]) || changed;

        if (! changed)
            continue;

        for (int i = group.count; --i >= 0;)
            showRow (group.parameters[(size_t) i]);

        // One mark call is enough for a group, as the position case marks both of its sliders.
        showRangeMarks (group.markedBy);
    }

    // The stored counts start at -1, so the first call fills the lists whatever the channel count
    // is.
    if (const auto outputs = effect.getTotalNumOutputChannels(); outputs != lastOutputCount)
    {
        lastOutputCount = outputs;
        refreshLayoutLists();
    }

    if (const auto inputs = effect.getTotalNumInputChannels(); inputs != lastInputCount)
    {
        lastInputCount = inputs;
        refreshLayoutLists();
    }
}
