// What the main component does when a widget moves, and how it follows the effect.

#include "KelvaneComponent.h"

#include "Kelvane.h"
#include "KelvaneEditor.h"
#include "dialogs/AboutComponent.h"
#include "dialogs/DialogStyle.h"
#include "dialogs/MidiBindComponent.h"
#include "gui/WidgetStyles.h"
#include "platform/KeyState.h"

namespace
{
using K = Kelvane;

constexpr int identifyHighlightMs = 2000;

void setLabelToggle (MyJuceLabel& label, bool on)
{
    if (label.getToggleState() != on)
    {
        label.setToggleState (on);
        label.repaint();
    }
}
} // namespace

//==============================================================================
template <typename Function>
void KelvaneComponent::forEachParameterOf (juce::Slider* slider, Function&& function, bool widthFirst)
{
    // The pad stands for Center (x) and Width (y): its moves set Width first,
    // its gestures begin and end with Center.
    if (slider == pad)
    {
        function (widthFirst ? K::widthIndex : K::centerIndex);
        function (widthFirst ? K::centerIndex : K::widthIndex);
        return;
    }

    const auto index = getWidgetParameter (slider);

    if (index >= 0)
        function (index);
}

void KelvaneComponent::sliderValueChanged (juce::Slider* slider)
{
    forEachParameterOf (
        slider, [this, slider] (int index)
        {
            const auto value = slider != pad ? slider->getValue() : (index == K::centerIndex ? pad->xValue : pad->yValue);
            effect.setParameterFromEditor (index, (float) value); },
        true);
}

void KelvaneComponent::sliderDragStarted (juce::Slider* slider)
{
    forEachParameterOf (
        slider, [this] (int index)
        { effect.beginParameterGesture (index); },
        false);
}

void KelvaneComponent::sliderDragEnded (juce::Slider* slider)
{
    forEachParameterOf (
        slider, [this] (int index)
        { effect.endParameterGesture (index); },
        false);
}

void KelvaneComponent::labelTextChanged (juce::Label* label)
{
    const auto index = getWidgetParameter (label);

    if (index >= 0)
        editor->setParameterFromText (index, label->getText());
}

void KelvaneComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == superPreset)
    {
        for (int slot = 0; slot < 8; ++slot)
            effect.setSuperPresetSlot (slot, superPreset->getSlotPreset (slot));

        return;
    }

    if (source == presets)
    {
        const auto cell = presets->lastCell;

        switch (presets->lastAction)
        {
            case 0:
                effect.beginParameterGesture (K::presetIndex);
                effect.setParameterFromEditor (K::presetIndex, (float) ((double) cell / 15.0));
                effect.endParameterGesture (K::presetIndex);
                break;
            case 4:
                effect.finishInterpolation();
                break;
            default:
                effect.savePreset (cell, presets->lastAction);
                break;
        }

        return;
    }

    if (source == agitationSelector)
    {
        effect.selectedAgitation = juce::jlimit (0, 3, agitationSelector->getSelectedIndex());
        effect.setSelectedAgitationChanged (true);
        effect.requestChangeNotification();
        return;
    }

    auto* label = dynamic_cast<MyJuceLabel*> (source);
    const auto index = getWidgetParameter (label);

    if (index < 0)
        return;

    const auto code = juce::roundToInt (label->gestureCode);

    if (code == 2)
        effect.beginParameterGesture (index);
    else if (code == 1)
        editor->stepParameterUp (index);
    else if (code == -1)
        editor->stepParameterDown (index);
    else if (code == -2)
        effect.endParameterGesture (index);
    else if (code == 0 && (label == interSpeedLabel || label == agitationSpeedLabel))
        effect.setParameterSyncOn (index, label->getToggleState());
}

void KelvaneComponent::actionListenerCallback (const juce::String& message)
{
    int index = 0;
    float value = 0.0f;

    if (WidgetStyles::readAgitationMessage (message, index, value))
        effect.setParameterFromEditor (index, value);
}

void KelvaneComponent::buttonClicked (juce::Button* button)
{
    const auto setSwitch = [this] (int index, float value)
    {
        effect.beginParameterGesture (index);
        effect.setParameterFromEditor (index, value);
        effect.endParameterGesture (index);
    };

    if (button == loadSpeedButton)
    {
        setSwitch (K::loadSpeedIndex, button->getToggleState() ? 1.0f : 0.0f);
    }
    else if (button == agitationButton)
    {
        setSwitch (K::agitationIndex, button->getToggleState() ? 1.0f : 0.0f);
    }
    else if (button == aboutButton)
    {
        (new AboutComponent())->show (effect);
    }
    else if (button == midiButton)
    {
        // The button fires at the press and at the release; the press acts.
        // The panel switches MIDI learn on while it is shown.
        if (DialogStyle::isPress (*button))
            midiBindPanel->setVisible (true);
    }
    else if (button == saveButton || button == loadButton)
    {
        if (DialogStyle::isPress (*button))
            documents.chooseConfigurationFile (button == saveButton);
    }
    else if (button == undoButton)
    {
        if (button->isEnabled())
            effect.undo();
    }
    else if (button == redoButton)
    {
        if (button->isEnabled())
            effect.redo();
    }
    else if (button == docButton)
    {
        documents.openManual();
    }
    else
    {
        for (int i = 0; i < numSelectors; ++i)
            if (button == selectors[(size_t) i])
                setSwitch (K::lowAgitIndex + i, selectors[(size_t) i]->getValue());
    }
}

bool KelvaneComponent::keyPressed (const juce::KeyPress& key)
{
    // In a plug-in every key goes on to the host.
    if (effect.wrapperType != juce::AudioProcessor::wrapperType_Standalone || ! KeyState::current().isCtrlDown())
        return false;

    const auto code = key.getKeyCode();

    if (code == 'z' || code == 'Z')
        return effect.undo();

    if (code == 'y' || code == 'Y')
        return effect.redo();

    // Ctrl with plus or minus would zoom elsewhere; here it does nothing.
    return code == '+' || code == '=' || code == '-' || code == juce::KeyPress::numberPadAdd || code == juce::KeyPress::numberPadSubtract;
}

//==============================================================================
void KelvaneComponent::refreshControls()
{
    const auto value = [this] (int i)
    { return effect.getParameterValue (i); };
    const auto text = [this] (int i)
    { return effect.getParameterValueText (i); };
    const auto taken = [this] (int i)
    { return effect.takeParameterChanged (i); };

    if (taken (K::superSliderIndex))
        superSlider->setSliderValue (value (K::superSliderIndex), false, true);

    if (taken (K::interSpeedIndex))
    {
        interSpeedSlider->setSliderValue (value (K::interSpeedIndex), false, true);
        interSpeedLabel->setTextIfChanged (text (K::interSpeedIndex), juce::dontSendNotification);
        setLabelToggle (*interSpeedLabel, effect.isSyncOn (K::interSpeedIndex));
    }

    for (size_t k = 0; k < (size_t) numRows; ++k)
    {
        const auto i = rowParameters[k];

        if (! taken (i))
            continue;

        rowSliders[k]->setSliderValue (value (i), false, true);
        rowLabels[k]->setTextIfChanged (text (i), juce::dontSendNotification);
    }

    // Low, High, Center and Width move together: every flag is taken.
    auto spanChanged = taken (K::widthIndex);
    spanChanged = taken (K::centerIndex) || spanChanged;
    spanChanged = taken (K::highIndex) || spanChanged;
    spanChanged = taken (K::lowIndex) || spanChanged;

    if (spanChanged)
    {
        pad->setXValue (value (K::centerIndex));
        pad->setYValue (value (K::widthIndex));
        lowLabel->setTextIfChanged (text (K::lowIndex), juce::dontSendNotification);
        highLabel->setTextIfChanged (text (K::highIndex), juce::dontSendNotification);
    }

    const auto depth = getDepthParameter();
    const auto speed = getSpeedParameter();
    const auto showDepth = [&]
    {
        agitationDepthKnob->setValue (value (depth), juce::dontSendNotification);
        agitationDepthLabel->setTextIfChanged (text (depth), juce::dontSendNotification);
    };
    const auto showSpeed = [&]
    {
        agitationSpeedKnob->setValue (value (speed), juce::dontSendNotification);
        agitationSpeedLabel->setTextIfChanged (text (speed), juce::dontSendNotification);
        setLabelToggle (*agitationSpeedLabel, effect.isSyncOn (speed));
    };

    if (effect.takeSelectedAgitationChanged())
    {
        agitationSelector->setValue ((float) juce::jlimit (0, 3, effect.selectedAgitation.load()), true);
        showDepth();
        showSpeed();
    }

    if (taken (depth))
        showDepth();

    if (taken (speed))
        showSpeed();

    if (taken (K::agitationIndex))
        agitationButton->setToggleState (value (K::agitationIndex) > 0.5f, juce::dontSendNotification);

    if (taken (K::loadSpeedIndex))
        loadSpeedButton->setToggleState (value (K::loadSpeedIndex) != 0.0f, juce::dontSendNotification);

    for (int i = K::lowAgitIndex; i <= K::stereoAgitIndex; ++i)
        if (taken (i))
            getSelector (i)->setValue (value (i));

    if (taken (K::presetIndex))
    {
        presets->showLoadedPreset (value (K::presetIndex), effect.hasPresetBeenLoaded());
        int states[16] = {};
        effect.getPresetStates (states);
        presets->setPresetStates (states);
    }

    presets->setInterpolationProgress (effect.getInterpolationProgress());

    for (int slot = 0; slot < 8; ++slot)
        superPreset->setSlotPreset (slot, effect.getSuperPresetSlot (slot));

    if (undoButton->isEnabled() != effect.canUndo())
        undoButton->setEnabled (effect.canUndo());

    if (redoButton->isEnabled() != effect.canRedo())
        redoButton->setEnabled (effect.canRedo());

    if (midiBindPanel->isVisible())
        midiBindPanel->refresh();

    if (effect.identifyRequested)
        showIdentifyRequest();
}

void KelvaneComponent::showIdentifyRequest()
{
    oscButton->setHighlight (true, 0);
    effect.setIdentifyRequested (false);

    juce::Timer::callAfterDelay (identifyHighlightMs, [button = juce::Component::SafePointer<MyJuceSimpleTextButton> (oscButton)]
                                 {
                                     if (button != nullptr)
                                         button->setHighlight (false, 0); });
}

void KelvaneComponent::updateFilterView()
{
    float positions[KelvaneView::maxFilters];
    float levels[KelvaneView::maxFilters];
    const auto count = effect.getFilterDisplayData (positions, levels);

    if (count > 0)
        filterView->setFilters (positions, levels, juce::jmin (count, (int) KelvaneView::maxFilters));
}
