/*
 * Tests the panel that binds MIDI controllers to an effect's parameters. While the panel is
 * visible learn mode is on: a parameter is touched, and the next control change is bound to it.
 * The tests send messages straight into the effect's MIDI input and then pump the message loop,
 * since the panel's labels follow through the editor's change callback. They check both the labels
 * and the effect's own bindings, including after unbinding, resetting, hiding and deleting the
 * panel.
 */
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/MidiView.h"

namespace
{
struct BindPanel : PanelFixture<MidiBindComponent>
{
    BindPanel()
    {
        // As the main component does: refresh on every change while visible.
        editor.onChange = [this]
        {
            if (panel.isVisible())
                panel.refresh();
        };
    }

    /** A control change arriving from a MIDI input and applied. */
    void controlChange (int channel, int controller, int value)
    {
        // The message is queued and then processed in the same call, so a test can check its
        // effect on the parameters without pumping; the labels still need the message loop.
        effect.midiInput.push (juce::MidiMessage::controllerEvent (channel, controller, value));
        effect.processMidiInput();
    }

    /** Touches a parameter in learn mode, binds it to a control change and
        waits for the refresh that shows it. */
    void learn (int index, int channel, int controller)
    {
        // The parameter has to be touched before the message arrives, because the message binds
        // the one touched last. The wait ends when both labels match, for channel 2 when the text
        // starts with "2 : ". A timeout is not reported here, so callers check the result
        // themselves.
        effect.setParameterFromEditor (index, 0.3f);
        controlChange (channel, controller, 64);
        pumpMessagesUntil ([&]
                           { return panel.parameterName.getText() == effect.getParameterDisplayName (index)
                                    && panel.bindingText.getText().startsWith (juce::String (channel) + " : "); },
                           1000);
    }
};

// Searches direct children only and returns null when no button has that text.
juce::Button* findButton (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
            return button;

    return nullptr;
}

/** Answers the open Reset All question by clicking one of its buttons. */
void answer (juce::AlertWindow& question, const juce::String& buttonText)
{
    auto* button = findButton (question, buttonText);
    ASSERT_NE (button, nullptr) << buttonText;
    ScriptedMouse mouse (question);
    mouse.click (*button, button->getLocalBounds().getCentre().toFloat());
    // Pumping lets the answer take effect and the question close, so callers must not use their
    // reference to it afterwards.
    pumpMessages (20);
}

// Counts by kind, because a cleared binding keeps its old number and would otherwise still look
// bound.
int boundCount (TestEffect& effect)
{
    int count = 0;

    for (int i = 0; i < TestEffect::numParameters; ++i)
        count += effect.getMidiBinding (i)->kind != MidiBinding::none ? 1 : 0;

    return count;
}
} // namespace

//==============================================================================
TEST (MidiBindComponent, ShowingSwitchesLearnOnAndTheNextMessageBindsTheParameterTouched)
{
    BindPanel f;
    EXPECT_FALSE (f.panel.isVisible()) << "created hidden";
    EXPECT_EQ (f.panel.getWidth(), 274);
    EXPECT_EQ (f.panel.getHeight(), 50);
    EXPECT_EQ (f.panel.parameterCaption.getText(), "Parameter :");
    EXPECT_EQ (f.panel.messageCaption.getText(), "Message :");
    EXPECT_EQ (f.panel.parameterName.getText(), "");
    EXPECT_EQ (f.panel.bindingText.getText(), "Gain") << "until the first refresh with learn on";
    EXPECT_FALSE (f.effect.isMidiLearnOn());

    // Called directly, since the editor's callback skips a hidden panel. This way refresh itself
    // is tested with learn off.
    f.panel.refresh();
    EXPECT_EQ (f.panel.bindingText.getText(), "Gain") << "learn off: the labels keep their texts";

    f.panel.setVisible (true);
    EXPECT_TRUE (f.effect.isMidiLearnOn());

    f.learn (TestEffect::mixIndex, 2, 7);
    EXPECT_EQ (f.panel.parameterName.getText(), "Mix");
    EXPECT_EQ (f.panel.bindingText.getText(), "2 : Main Volume");
    const auto& binding = *f.effect.getMidiBinding (TestEffect::mixIndex);
    EXPECT_EQ (binding.kind, MidiBinding::controlChange);
    EXPECT_EQ (binding.channel, 2);
    EXPECT_EQ (binding.number, 7);

    // The binding works: the controller moves the parameter.
    f.controlChange (2, 7, 127);
    // 127 is the highest controller value, so the parameter must land exactly on the top of its
    // range.
    EXPECT_EQ (f.effect.getParameterValue (TestEffect::mixIndex), 1.0f);
}

TEST (MidiBindComponent, CloseHidesThePanelOnReleaseAndEndsLearning)
{
    BindPanel f;
    f.panel.setVisible (true);
    f.learn (TestEffect::gainIndex, 1, 74);
    ASSERT_EQ (f.panel.bindingText.getText(), "1 : CC 74");

    // Press and release are sent separately so that the panel's state between them can be checked.
    f.mouse.press (f.panel.closeButton, { 5, 5 });
    pumpMessages (5);
    EXPECT_TRUE (f.panel.isVisible()) << "Close fires on release";
    f.mouse.release (f.panel.closeButton, { 5, 5 });
    pumpMessages (5);
    EXPECT_FALSE (f.panel.isVisible());
    EXPECT_FALSE (f.effect.isMidiLearnOn());

    // A message now moves the bound parameter but binds nothing new, and
    // the labels keep their last texts.
    f.effect.setParameterFromEditor (TestEffect::mixIndex, 0.2f);
    f.controlChange (3, 1, 64);
    // Time for a refresh to arrive, so that the unchanged labels below mean something.
    pumpMessages (50);
    EXPECT_EQ (f.effect.getMidiBinding (TestEffect::mixIndex)->kind, MidiBinding::none);
    EXPECT_EQ (f.panel.parameterName.getText(), "Gain");
    EXPECT_EQ (f.panel.bindingText.getText(), "1 : CC 74");

    // Hidden by the main component, or deleted while shown: learning ends too.
    f.panel.setVisible (true);
    f.panel.setVisible (false);
    EXPECT_FALSE (f.effect.isMidiLearnOn());

    {
        // The inner block destroys this panel while it is still visible, so its destructor has to
        // end learn mode. The editor and the effect outlive it.
        MidiBindComponent shown (&f.editor);
        f.editor.addAndMakeVisible (shown);
        ASSERT_TRUE (f.effect.isMidiLearnOn());
    }

    EXPECT_FALSE (f.effect.isMidiLearnOn());
}

TEST (MidiBindComponent, UnBindClearsTheLearnedBindingOnThePress)
{
    BindPanel f;
    f.panel.setVisible (true);
    f.learn (TestEffect::mixIndex, 4, 11);
    // Gain is learned last, so it is the binding that UnBind must clear, while Mix keeps its own.
    f.learn (TestEffect::gainIndex, 4, 12);
    ASSERT_EQ (boundCount (f.effect), 2);

    f.mouse.press (f.panel.unbindButton, { 5, 5 });
    pumpMessages (20);
    EXPECT_EQ (f.effect.getMidiBinding (TestEffect::gainIndex)->kind, MidiBinding::none);
    EXPECT_EQ (f.effect.getMidiBinding (TestEffect::gainIndex)->number, 12) << "only the kind goes";
    EXPECT_EQ (f.effect.getMidiBinding (TestEffect::mixIndex)->kind, MidiBinding::controlChange);
    f.mouse.release (f.panel.unbindButton, { 5, 5 });
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return f.panel.bindingText.getText().isEmpty(); },
                                    1000))
        << "the refresh after the change shows the binding gone";
    EXPECT_TRUE (f.panel.isVisible());
}

TEST (MidiBindComponent, ResetAllAsksFirstAndOnlyOkClearsEveryBinding)
{
    BindPanel f;
    f.panel.setVisible (true);
    f.learn (TestEffect::mixIndex, 1, 20);
    f.learn (TestEffect::gainIndex, 1, 21);
    ASSERT_EQ (boundCount (f.effect), 2);

    f.click (f.panel.resetAllButton);
    // The click returns with the question still open, so it does not block the test, and the
    // pointer is valid until the question is answered.
    auto* question = f.panel.getOpenQuestion();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), "Reset All MIDI Bindings");
    EXPECT_TRUE (question->isCurrentlyModal());
    answer (*question, "Cancel");
    // The panel is asked again, because the earlier pointer is stale once the question has closed.
    EXPECT_EQ (f.panel.getOpenQuestion(), nullptr);
    EXPECT_EQ (boundCount (f.effect), 2) << "cancelled, every binding stays";

    f.click (f.panel.resetAllButton);
    ASSERT_NE (f.panel.getOpenQuestion(), nullptr);
    answer (*f.panel.getOpenQuestion(), "OK");
    EXPECT_EQ (boundCount (f.effect), 0);
    EXPECT_EQ (f.effect.getMidiBinding (TestEffect::gainIndex)->number, 21) << "only the kinds go";
}

TEST (MidiBindComponent, AQuestionOrTableStillOpenWhenThePanelGoesIsClosedWithIt)
{
    BindPanel f;
    *f.effect.getMidiBinding (TestEffect::mixIndex) = { MidiBinding::controlChange, 1, 30, 60, 0 };

    for (auto* buttonName : { "reset all", "view" })
    {
        SCOPED_TRACE (buttonName);
        // Held by a unique_ptr so that the test chooses the moment of destruction. Each pass gets
        // a fresh panel, while the fixture's own stays hidden.
        auto panel = std::make_unique<MidiBindComponent> (&f.editor);
        f.editor.addAndMakeVisible (*panel);
        panel->setTopLeftPosition (63, 148);
        auto* button = juce::String (buttonName) == "view" ? &panel->viewButton : &panel->resetAllButton;
        f.mouse.press (*button, { 5, 5 });
        pumpMessages (20);

        // The pointer turns null when its component is deleted. Whichever button was pressed, it
        // ends up on the window that opened: the question if there is one, otherwise the table.
        juce::Component::SafePointer<juce::Component> opened (panel->getOpenQuestion());

        if (opened == nullptr)
            opened = panel->getOpenView();

        ASSERT_NE (opened, nullptr);
        panel.reset();
        // Checked before any message is pumped, so the panel's destructor must delete the open
        // window itself and not leave that for later.
        EXPECT_EQ (opened, nullptr);
        pumpMessages (50);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        // Closing the question this way must not count as OK, so the binding set at the start
        // survives both passes.
        EXPECT_EQ (f.effect.getMidiBinding (TestEffect::mixIndex)->kind, MidiBinding::controlChange);
        // The pressed button was deleted with its panel, so the release goes to the window
        // instead, and the next pass starts with the mouse button up.
        f.mouse.release (f.window, { 1, 1 });
    }
}
