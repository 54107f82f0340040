/*
 * Ties MIDI learn to the visibility of a small panel. Every show or hide passes through
 * visibilityChanged, which switches learn in the effect, so the button handlers only need to call
 * setVisible. The reset question and the table window run modally without blocking and delete
 * themselves; the panel follows them through SafePointers, which turn null at that moment.
 */
#include "MidiBindComponent.h"

#include "../effect/MyEffect.h"
#include "../gui/MyEditor.h"
#include "DialogStyle.h"
#include "MidiView.h"

MidiBindComponent::MidiBindComponent (MyEditor* ownerEditor)
    : editor (ownerEditor),
      effect (ownerEditor->getEffect())
{
    for (auto* label : { &parameterCaption, &messageCaption, &parameterName, &bindingText })
    {
        DialogStyle::styleLabel (*label, 12.0f);
        addAndMakeVisible (*label);
    }

    DialogStyle::styleField (parameterName);
    DialogStyle::styleField (bindingText);

    // Close keeps the button's defaults and fires on release.
    closeButton.setButtonText ("Close");
    DialogStyle::setUpButton (unbindButton, "UnBind", "UnBind", false);
    DialogStyle::setUpButton (resetAllButton, "Reset All", "Reset All", false);
    DialogStyle::setUpButton (viewButton, "View", "View", false);

    for (auto* button : { &closeButton, &unbindButton, &resetAllButton, &viewButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    setSize (274, 50);
}

MidiBindComponent::~MidiBindComponent()
{
    // Learning with no panel to show it would bind parameters unseen.
    if (isVisible())
        effect.setMidiLearnOn (false);

    // Both refer to the effect, which may go soon after its editor.
    delete question.getComponent();
    // A window that has already closed itself left a null pointer here, and deleting null does
    // nothing.
    delete view.getComponent();
}

void MidiBindComponent::refresh()
{
    // With learn off the labels keep the texts they last showed.
    if (! effect.isMidiLearnOn())
        return;

    parameterName.setText (effect.getMidiLearnParameterName(), juce::dontSendNotification);
    bindingText.setText (effect.getLastMidiMessageText(), juce::dontSendNotification);
}

void MidiBindComponent::visibilityChanged()
{
    effect.setMidiLearnOn (isVisible());
}

//==============================================================================
void MidiBindComponent::buttonClicked (juce::Button* button)
{
    // Close must be handled before the press test: it fires on release, when the button is no
    // longer down, and the test would drop it.
    if (button == &closeButton)
    {
        setVisible (false);
        return;
    }

    // The others act on the press; the release that follows does nothing.
    if (! DialogStyle::isPress (*button))
        return;

    if (button == &unbindButton)
        effect.clearLearnedMidiBinding();
    else if (button == &resetAllButton)
        askToResetAll();
    else if (button == &viewButton)
        openView();
}

void MidiBindComponent::askToResetAll()
{
    // One question at a time. The pointer turns null when the box deletes itself, and the button
    // works again.
    if (question != nullptr)
        return;

    auto* box = new juce::AlertWindow ("Reset All MIDI Bindings", "Press 'OK' to reset all MIDI Bindings", juce::MessageBoxIconType::QuestionIcon, this);
    box->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    box->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    question = box;

    // The answer arrives after this method has returned, possibly when the panel is gone, so the
    // callback must not hold a plain this.
    juce::Component::SafePointer<MidiBindComponent> safeThis (this);
    auto onAnswer = [safeThis] (int result)
    {
        // Only OK gives 1; Cancel and Escape give 0 and leave the bindings alone.
        if (safeThis != nullptr && result == 1)
            safeThis->effect.clearAllMidiBindings();
    };

    // Returns at once. The last argument lets the modal manager delete the box after the answer.
    box->enterModalState (true, juce::ModalCallbackFunction::create (onAnswer), true);
}

void MidiBindComponent::openView()
{
    // Hiding first switches learn off through visibilityChanged before the table appears.
    setVisible (false);

    // A table that is still open is kept, not opened twice.
    if (view == nullptr)
        view = new MidiView (&effect);
}

//==============================================================================
void MidiBindComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (DialogStyle::panelFill));
}

void MidiBindComponent::resized()
{
    parameterCaption.setBounds (0, 9, 72, 16);
    messageCaption.setBounds (0, 27, 72, 13);
    // The captions reach 10 pixels under the value fields, which were added later and so lie on
    // top.
    parameterName.setBounds (62, 9, 94, 16);
    bindingText.setBounds (62, 27, 94, 16);
    closeButton.setBounds (208, 9, 61, 16);
    unbindButton.setBounds (158, 9, 48, 16);
    resetAllButton.setBounds (208, 27, 61, 16);
    viewButton.setBounds (158, 27, 48, 16);
}
