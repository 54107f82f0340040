// What the main component does when a widget moves, and how it follows the effect.

#include "TessilComponent.h"

#include "Tessils.h"
#include "TessilsEditor.h"
#include "dialogs/AboutComponent.h"
#include "dialogs/DialogStyle.h"
#include "dialogs/MidiBindComponent.h"
#include "gui/WidgetStyles.h"
#include "platform/KeyState.h"

namespace
{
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
void TessilComponent::forEachParameterOf (juce::Slider* slider, Function&& function)
{
    // The pad stands for both its parameters, x first.
    if (slider == pad)
    {
        function (Tessils::centerIndex);
        function (Tessils::widthIndex);
        return;
    }

    const auto index = getWidgetParameter (slider);

    if (index >= 0)
        function (index);
}

void TessilComponent::sliderValueChanged (juce::Slider* slider)
{
    forEachParameterOf (slider, [this, slider] (int index)
                        {
                            const auto value = slider != pad ? slider->getValue() : (index == Tessils::centerIndex ? pad->xValue : pad->yValue);
                            effect.setParameterFromEditor (index, (float) value); });
}

void TessilComponent::sliderDragStarted (juce::Slider* slider)
{
    forEachParameterOf (slider, [this] (int index)
                        { effect.beginParameterGesture (index); });
}

void TessilComponent::sliderDragEnded (juce::Slider* slider)
{
    forEachParameterOf (slider, [this] (int index)
                        { effect.endParameterGesture (index); });
}

void TessilComponent::labelTextChanged (juce::Label* label)
{
    const auto index = getWidgetParameter (label);

    if (index >= 0)
        editor->setParameterFromText (index, label->getText());
}

void TessilComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == superPreset)
    {
        for (int slot = 0; slot < 8; ++slot)
            effect.setSuperPresetSlot (slot, superPreset->getSlotPreset (slot));

        return;
    }

    if (source == presetGrid)
    {
        const auto cell = presetGrid->lastCell;

        switch (presetGrid->lastAction)
        {
            case 0:
                effect.beginParameterGesture (Tessils::presetIndex);
                effect.setParameterFromEditor (Tessils::presetIndex, (float) cell / 15.0f);
                effect.endParameterGesture (Tessils::presetIndex);
                break;
            case 1:
            case 2:
            case 3:
                effect.savePreset (cell, presetGrid->lastAction);
                break;
            case 4:
                effect.finishInterpolation();
                break;
            default:
                break;
        }

        return;
    }

    if (source == generatorSelector)
    {
        effect.selectedAgitation = juce::jlimit (0, 3, generatorSelector->getSelectedIndex());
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
    else if (code == 0 && (label == interSpeedLabel || label == firstLabel || label == rangeLabel || label == speedLabel))
        effect.setParameterSyncOn (index, label->getToggleState());
}

void TessilComponent::actionListenerCallback (const juce::String& message)
{
    int index = 0;
    float value = 0.0f;

    if (WidgetStyles::readAgitationMessage (message, index, value))
        effect.setParameterFromEditor (index, value);
}

void TessilComponent::buttonClicked (juce::Button* button)
{
    const auto setSwitch = [this] (int index, float value)
    {
        effect.beginParameterGesture (index);
        effect.setParameterFromEditor (index, value);
        effect.endParameterGesture (index);
    };

    if (button == loadSpeedButton)
    {
        setSwitch (Tessils::loadSpeedIndex, button->getToggleState() ? 1.0f : 0.0f);
    }
    else if (button == agitationButton)
    {
        setSwitch (Tessils::agitationIndex, button->getToggleState() ? 1.0f : 0.0f);
    }
    else if (button == aboutButton)
    {
        (new AboutComponent())->show (effect);
    }
    else if (button == midiButton)
    {
        // The button fires at the press and at the release; the press acts.
        if (DialogStyle::isPress (*button))
            midiPanel->setVisible (! midiPanel->isVisible());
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
    else if (button == documentationButton)
    {
        documents.openManual();
    }
    else
    {
        for (int i = 0; i < numSelectors; ++i)
            if (button == selectors[(size_t) i])
                setSwitch (Tessils::firstAgitIndex + i, selectors[(size_t) i]->getValue());
    }
}

bool TessilComponent::keyPressed (const juce::KeyPress& key)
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
void TessilComponent::refreshControls()
{
    const auto value = [this] (int i)
    { return effect.getParameterValue (i); };
    const auto text = [this] (int i)
    { return effect.getParameterValueText (i); };
    const auto taken = [this] (int i)
    { return effect.takeParameterChanged (i); };

    if (taken (Tessils::superSliderIndex))
        superSlider->setSliderValue (value (Tessils::superSliderIndex), false, true);

    if (taken (Tessils::interSpeedIndex))
    {
        interSpeedSlider->setSliderValue (value (Tessils::interSpeedIndex), false, true);
        interSpeedLabel->setTextIfChanged (text (Tessils::interSpeedIndex), juce::dontSendNotification);
        setLabelToggle (*interSpeedLabel, effect.isSyncOn (Tessils::interSpeedIndex));
    }

    for (size_t k = 0; k < (size_t) numRows; ++k)
    {
        const auto i = rowParameters[k];

        if (! taken (i))
            continue;

        rowSliders[k]->setSliderValue (value (i), false, true);
        rowLabels[k]->setTextIfChanged (text (i), juce::dontSendNotification);
    }

    // The span's four parameters move together: every flag is taken.
    auto spanChanged = taken (Tessils::widthIndex);
    spanChanged = taken (Tessils::centerIndex) || spanChanged;
    spanChanged = taken (Tessils::rangeIndex) || spanChanged;
    spanChanged = taken (Tessils::firstIndex) || spanChanged;

    if (spanChanged)
    {
        firstLabel->setTextIfChanged (text (Tessils::firstIndex), juce::dontSendNotification);
        setLabelToggle (*firstLabel, effect.isSyncOn (Tessils::firstIndex));
        rangeLabel->setTextIfChanged (text (Tessils::rangeIndex), juce::dontSendNotification);
        setLabelToggle (*rangeLabel, effect.isSyncOn (Tessils::rangeIndex));
        pad->setXValue (value (Tessils::centerIndex));
        pad->setYValue (value (Tessils::widthIndex));
    }

    const auto depth = getDepthParameter();
    const auto speed = getSpeedParameter();
    const auto showDepth = [&]
    {
        depthKnob->setValue (value (depth), juce::dontSendNotification);
        depthLabel->setTextIfChanged (text (depth), juce::dontSendNotification);
    };
    const auto showSpeed = [&]
    {
        speedKnob->setValue (value (speed), juce::dontSendNotification);
        speedLabel->setTextIfChanged (text (speed), juce::dontSendNotification);
        setLabelToggle (*speedLabel, effect.isSyncOn (speed));
    };

    if (effect.takeSelectedAgitationChanged())
    {
        generatorSelector->setValue ((float) juce::jlimit (0, 3, effect.selectedAgitation.load()), true);
        showDepth();
        showSpeed();
    }

    if (taken (depth))
        showDepth();

    if (taken (speed))
        showSpeed();

    if (taken (Tessils::agitationIndex))
        agitationButton->setToggleState (value (Tessils::agitationIndex) > 0.5f, juce::dontSendNotification);

    if (taken (Tessils::loadSpeedIndex))
        loadSpeedButton->setToggleState (value (Tessils::loadSpeedIndex) != 0.0f, juce::dontSendNotification);

    for (int i = Tessils::firstAgitIndex; i <= Tessils::mixAgitIndex; ++i)
        if (taken (i))
            getSelector (i)->setValue (value (i));

    if (taken (Tessils::presetIndex))
    {
        presetGrid->showLoadedPreset (value (Tessils::presetIndex), effect.hasPresetBeenLoaded());
        int states[16] = {};
        effect.getPresetStates (states);
        presetGrid->setPresetStates (states);
    }

    presetGrid->setInterpolationProgress (effect.getInterpolationProgress());

    for (int slot = 0; slot < 8; ++slot)
        superPreset->setSlotPreset (slot, effect.getSuperPresetSlot (slot));

    if (undoButton->isEnabled() != effect.canUndo())
        undoButton->setEnabled (effect.canUndo());

    if (redoButton->isEnabled() != effect.canRedo())
        redoButton->setEnabled (effect.canRedo());

    if (midiPanel->isVisible())
        midiPanel->refresh();

    if (effect.identifyRequested)
        showIdentifyRequest();
}

void TessilComponent::showIdentifyRequest()
{
    oscButton->setHighlight (true, 0);
    effect.setIdentifyRequested (false);

    juce::Timer::callAfterDelay (identifyHighlightMs, [button = juce::Component::SafePointer<MyJuceSimpleTextButton> (oscButton)]
                                 {
                                     if (button != nullptr)
                                         button->setHighlight (false, 0); });
}

void TessilComponent::updateTapDisplay()
{
    float positions[MyTessilView::maxTaps];
    float amplitudes[MyTessilView::maxTaps];
    const auto count = effect.getTapDisplay (positions, amplitudes);

    if (count > 0)
        tapView->setTaps (positions, amplitudes, juce::jmin (count, (int) MyTessilView::maxTaps));
}
