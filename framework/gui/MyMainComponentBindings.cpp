// What a main component does with the widgets an effect binds to its
// parameters, and the shared rows taken from the effect's table.

#include "MyMainComponent.h"

#include "../dialogs/DialogStyle.h"
#include "../dialogs/MidiBindComponent.h"
#include "../effect/MyEffect.h"
#include "../parameters/ParameterRows.h"
#include "MyEditor.h"
#include "MyJuceLabel.h"
#include "MyJucePopup.h"
#include "MyJuceSimpleTextButton.h"
#include "MyJuceSlider.h"
#include "MyJuceSlider2D.h"
#include "MySelectAgitButton.h"

//==============================================================================
MyMainComponent::MyMainComponent (MyEditor& ownerEditor, MyEffect& ownerEffect, const juce::String& configurationExtension, const juce::StringArray& manualFiles)
    : MyMainComponent (ownerEditor, ownerEffect, sharedRowsOf (ownerEffect), configurationExtension, manualFiles)
{
}

// Collects the indices of the shared controls by asking the table for each role. It is static
// because the delegating constructor calls it while building its arguments, before any member of
// the component exists.
MyMainComponent::SharedRows MyMainComponent::sharedRowsOf (const MyEffect& effect)
{
    SharedRows shared;
    const auto* rows = effect.getParameterRows();
    jassert (rows != nullptr); // only for an effect with a table of rows

    // The assertion above stops debug builds only. In a release build a missing table ends here,
    // with loadSpeed, agitation and firstSelector at -1 and no selectors.
    if (rows == nullptr)
        return shared;

    shared.loadSpeed = rows->rowOf (RowRole::loadSpeed);
    shared.agitation = rows->rowOf (RowRole::agitationSwitch);
    // The selectors' span: rows between them that are none have no selector widget.
    shared.firstSelector = rows->firstSelectorRow();
    // Both ends of the span count, hence the + 1: a first selector at row 12 and a last at row 19
    // give 8. A negative first row means there are none, so the last row is not asked for.
    shared.numSelectors = shared.firstSelector >= 0 ? rows->lastSelectorRow() - shared.firstSelector + 1 : 0;

    // The generator number is zero-based here: g = 0 fills the entries of "Agitation 1".
    for (int g = 0; g < 4; ++g)
    {
        shared.amplitudes[(size_t) g] = rows->rowOf (RowRole::agitationAmplitude, g);
        shared.speeds[(size_t) g] = rows->rowOf (RowRole::agitationSpeed, g);
    }

    return shared;
}

//==============================================================================
void MyMainComponent::bind (Binding binding)
{
    // bindingOf returns the first match, so a second binding of the same widget would be ignored
    // by the event handlers while the loops over bindings still acted on it.
    jassert (binding.widget != nullptr && bindingOf (binding.widget) == nullptr);
    bindings.push_back (binding);
    // A binding adds at most two parameters, a pad's x and y, so five bindings need room for ten.
    // Reserving here lets refreshBoundControls fill both vectors without allocating.
    boundParameters.reserve (2 * bindings.size());
    changedNow.reserve (2 * bindings.size());
}

// The mapping is asked again at each call, so the answer for a widget that follows the selection
// may differ from one call to the next. A pad's yParameter does not pass through here and is used
// as bound.
int MyMainComponent::targetOf (const Binding& b) const
{
    return b.followsSelection ? effect.mapParameterIndex (b.parameter) : b.parameter;
}

// Records the binding only and registers no listener: the slider must already report to this
// component, as the add helpers arrange.
void MyMainComponent::bindSlider (MyJuceSlider* slider, int parameter, Follows follows)
{
    Binding b { slider, BindingKind::slider, parameter };
    b.followsSelection = follows == Follows::selection;
    bind (b);
}

void MyMainComponent::bindLabel (MyJuceLabel* label, int parameter, Follows follows)
{
    Binding b { label, BindingKind::label, parameter };
    b.followsSelection = follows == Follows::selection;
    bind (b);
}

void MyMainComponent::bindSelector (MySelectAgitButton* selector, int parameter, Follows follows)
{
    Binding b { selector, BindingKind::selector, parameter };
    b.followsSelection = follows == Follows::selection;
    bind (b);
}
void MyMainComponent::bindSwitch (MyJuceSimpleTextButton* button, int parameter) { bind ({ button, BindingKind::toggle, parameter }); }
void MyMainComponent::bindMomentarySwitch (MyJuceSimpleTextButton* button, int parameter, PressGesture gesture)
{
    // The values follow the order of Binding's members, so a member moved or inserted there
    // changes their meaning here: yParameter, yFirst, gesturesYFirst, then oneGesture.
    bind ({ button, BindingKind::momentary, parameter, -1, false, false, gesture == PressGesture::pressToRelease });
}

void MyMainComponent::bindPopup (MyJucePopup* popup, int parameter)
{
    bind ({ popup, BindingKind::popup, parameter });
    // The other bind methods leave listening to whoever made the widget. A popup is registered
    // here, since its choices reach handleBoundPopup only through changeListenerCallback.
    popup->addChangeListener (this);
}

void MyMainComponent::bindPad (MyJuceSlider2D* pad, int xParameter, int yParameter, PadOrder valueOrder, PadOrder gestureOrder, PadReport report)
{
    // The order of the two values and the order of the two gestures are independent flags, so a
    // pad can send y first and still open its gestures with x.
    bind ({ pad, BindingKind::pad, xParameter, yParameter, valueOrder == PadOrder::yFirst, gestureOrder == PadOrder::yFirst, false, report == PadReport::asX });
}

// Compares addresses in a linear search. The result points into the bindings vector, so it must
// not be kept across a later bind, which may move the elements.
const MyMainComponent::Binding* MyMainComponent::bindingOf (const juce::Component* widget) const
{
    for (const auto& b : bindings)
        if (b.widget == widget)
            return &b;

    return nullptr;
}

std::vector<std::pair<juce::Component*, int>> MyMainComponent::getBoundWidgets() const
{
    std::vector<std::pair<juce::Component*, int>> bound;

    // The indices are those of this moment: an entry for a widget that follows the selection goes
    // out of date when the selection changes.
    for (const auto& b : bindings)
        bound.emplace_back (b.widget, b.reported ? targetOf (b) : -1);

    return bound;
}

// False as well when the effect has no table or the table finds no row for the index, so callers
// need not check either first.
bool MyMainComponent::isSynchronisableRow (int index) const
{
    const auto* rows = effect.getParameterRows();
    const auto* row = rows != nullptr ? rows->find (index) : nullptr;
    return row != nullptr && row->isSyncable;
}

//==============================================================================
int MyMainComponent::getWidgetParameter (const juce::Component* widget) const
{
    // Answers what a widget sets, not what the host is told, so the reported flag plays no part: a
    // pad bound with PadReport::asNone still gives its x parameter here.
    if (const auto shared = getSharedWidgetParameter (widget); shared >= 0)
        return shared;

    const auto* b = bindingOf (widget);
    return b != nullptr ? targetOf (*b) : -1;
}

int MyMainComponent::getControlParameterIndex (const juce::Component& widget) const
{
    // This test has to come first: findSharedParameter claims the glide time's label as a widget
    // that stands for none, and its answer would end the search.
    if (&widget == interSpeedLabel && interSpeedLabelStandsForItsRow)
        return MyEffect::interSpeedParameter;

    // A shared widget ends the search even when its index is -1; only a component that is not
    // shared goes on to the bindings.
    if (int index = -1; findSharedParameter (widget, index))
        return index;

    const auto* b = bindingOf (&widget);
    return b != nullptr && b->reported ? targetOf (*b) : -1;
}

// Marks every bound widget of the parameter, not just the first, so a slider and its value label
// light up together. The result tells highlightParameter whether a repaint is needed.
bool MyMainComponent::highlightBound (int index, bool on, int colourIndex)
{
    auto marked = false;

    for (const auto& b : bindings)
    {
        // The current target is compared: a widget bound to 10 that the selection maps to 14
        // answers to 14 and not to 10.
        if (targetOf (b) != index || b.kind == BindingKind::pad)
            continue;

        if (auto* selector = dynamic_cast<MySelectAgitButton*> (b.widget))
            selector->setHighlight (on, colourIndex);
        else if (auto* slider = dynamic_cast<MyJuceSlider*> (b.widget))
            slider->setHighlight (on, colourIndex);
        else if (auto* label = dynamic_cast<MyJuceLabel*> (b.widget))
            label->setHighlight (on, colourIndex);
        else if (auto* button = dynamic_cast<MyJuceSimpleTextButton*> (b.widget))
            button->setHighlight (on, colourIndex);
        else if (auto* popup = dynamic_cast<MyJucePopup*> (b.widget))
            popup->setHighlight (on, colourIndex);

        marked = true;
    }

    return marked;
}

void MyMainComponent::highlightParameter (int index, bool on, int colourIndex)
{
    // The bound widgets are tried only when no shared widget stands for the index, and nothing is
    // repainted when neither group has one.
    if (highlightShared (index, on, colourIndex) || highlightBound (index, on, colourIndex))
        repaint();
}

void MyMainComponent::setSliderDefaults()
{
    setSharedSliderDefaults();

    for (const auto& b : bindings)
    {
        if (b.kind == BindingKind::slider)
        {
            // The default is that of the parameter the slider was bound to, not of the selected
            // group's, so it does not change with the selection.
            static_cast<MyJuceSlider*> (b.widget)->defaultValue = effect.getParameterDefault (b.parameter);
        }
        else if (b.kind == BindingKind::pad)
        {
            auto* pad = static_cast<MyJuceSlider2D*> (b.widget);
            pad->defaultX = effect.getParameterDefault (b.parameter);
            pad->defaultY = effect.getParameterDefault (b.yParameter);
        }
    }
}

//==============================================================================
bool MyMainComponent::handleBoundSlider (juce::Slider* slider, SliderEvent event)
{
    const auto* b = bindingOf (slider);

    if (b == nullptr || (b->kind != BindingKind::slider && b->kind != BindingKind::pad))
        return false;

    if (b->kind == BindingKind::slider)
    {
        // The target is worked out afresh for each event. The begin and end of a drag therefore
        // name the same parameter only while the selection stays put during the drag.
        const auto index = targetOf (*b);

        switch (event)
        {
            case SliderEvent::valueChanged:
                effect.setParameterFromEditor (index, (float) slider->getValue());
                break;
            case SliderEvent::dragStarted:
                effect.beginParameterGesture (index);
                break;
            case SliderEvent::dragEnded:
                effect.endParameterGesture (index);
                break;
        }

        return true;
    }

    // A pad stands for both its parameters.
    auto* pad = static_cast<MyJuceSlider2D*> (slider);
    // The gestures are closed in the order they were opened, not nested: with x = 3, y = 4 and
    // gesturesYFirst, 4 begins before 3 and also ends before 3.
    const auto first = b->gesturesYFirst ? b->yParameter : b->parameter;
    const auto second = b->gesturesYFirst ? b->parameter : b->yParameter;

    switch (event)
    {
        case SliderEvent::valueChanged:
            // The two tests on yFirst around the single x write give either y, x or x, y. Both
            // values are sent at each change, even if the pointer moved along one axis only.
            if (b->yFirst)
                effect.setParameterFromEditor (b->yParameter, (float) pad->yValue);

            effect.setParameterFromEditor (b->parameter, (float) pad->xValue);

            if (! b->yFirst)
                effect.setParameterFromEditor (b->yParameter, (float) pad->yValue);

            break;
        case SliderEvent::dragStarted:
            effect.beginParameterGesture (first);
            effect.beginParameterGesture (second);
            break;
        case SliderEvent::dragEnded:
            effect.endParameterGesture (first);
            effect.endParameterGesture (second);
            break;
    }

    return true;
}

bool MyMainComponent::handleBoundButton (juce::Button* button)
{
    const auto* b = bindingOf (button);

    if (b != nullptr && b->kind == BindingKind::selector)
    {
        // A selector carries a value of its own rather than an on or off state, so it is sent as
        // it is and not turned into 1 or 0.
        setSwitch (targetOf (*b), static_cast<MySelectAgitButton*> (button)->getValue());
        return true;
    }

    if (b == nullptr || (b->kind != BindingKind::toggle && b->kind != BindingKind::momentary))
        return false;

    // A momentary switch is on while it is held: two gestures, on and off,
    // or one from the press to the release.
    const auto on = b->kind == BindingKind::toggle ? button->getToggleState() : button->isDown();

    // setSwitch brackets each call by itself, so a momentary button makes one gesture for the 1
    // and another for the 0. Toggles come this way too, as bindSwitch leaves oneGesture false.
    if (! b->oneGesture)
    {
        setSwitch (b->parameter, on ? 1.0f : 0.0f);
        return true;
    }

    // The gesture opens before the 1 is set and closes after the 0, so both values lie inside it.
    // This needs the button to report its press and its release; without the second call the
    // gesture would stay open.
    if (on)
        effect.beginParameterGesture (b->parameter);

    effect.setParameterFromEditor (b->parameter, on ? 1.0f : 0.0f);

    if (! on)
        effect.endParameterGesture (b->parameter);

    return true;
}

bool MyMainComponent::handleBoundPopup (juce::ChangeBroadcaster* source)
{
    for (const auto& b : bindings)
    {
        if (b.kind != BindingKind::popup)
            continue;

        // The popup is converted to its ChangeBroadcaster base before comparing, because that is
        // the pointer the callback receives.
        if (auto* popup = static_cast<MyJucePopup*> (b.widget); static_cast<juce::ChangeBroadcaster*> (popup) == source)
        {
            setSwitch (b.parameter, popup->getValue (false));
            return true;
        }
    }

    return false;
}

void MyMainComponent::sliderValueChanged (juce::Slider* slider)
{
    // The shared handler is offered each slider event first, and the bindings see only what it
    // declines; the two drag callbacks below do the same.
    if (! handleSharedSlider (slider, SliderEvent::valueChanged))
        handleBoundSlider (slider, SliderEvent::valueChanged);
}

void MyMainComponent::sliderDragStarted (juce::Slider* slider)
{
    if (! handleSharedSlider (slider, SliderEvent::dragStarted))
        handleBoundSlider (slider, SliderEvent::dragStarted);
}

void MyMainComponent::sliderDragEnded (juce::Slider* slider)
{
    if (! handleSharedSlider (slider, SliderEvent::dragEnded))
        handleBoundSlider (slider, SliderEvent::dragEnded);
}

void MyMainComponent::labelTextChanged (juce::Label* label)
{
    // Serves shared and bound labels alike. A label that stands for no parameter gives -1, and its
    // text is dropped.
    if (const auto index = getWidgetParameter (label); index >= 0)
        editor.setParameterFromText (index, label->getText());
}

void MyMainComponent::interSpeedLabelChanged (MyJuceLabel& label)
{
    // The sync state is written at every message, before the step, so a step that follows works
    // with the label's current state.
    effect.setParameterSyncOn (MyEffect::interSpeedParameter, label.getToggleState());
    // After rounding, 1 steps up and -1 steps down; any other code changes the sync state only.
    const auto code = juce::roundToInt (label.gestureCode);

    if (code == 1)
        editor.stepParameterUp (MyEffect::interSpeedParameter);
    else if (code == -1)
        editor.stepParameterDown (MyEffect::interSpeedParameter);
}

void MyMainComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (handleSharedChange (source) || handleBoundPopup (source))
        return;

    auto* label = dynamic_cast<MyJuceLabel*> (source);

    if (label == nullptr)
        return;

    // This must come before the general path, since handleLabelGesture would bracket the steps
    // with gestures.
    if (label == interSpeedLabel && interSpeedLabelStepsWithoutGestures)
    {
        interSpeedLabelChanged (*label);
        return;
    }

    const auto index = getWidgetParameter (label);
    // Whether a click may switch tempo sync is decided by the parameter's row, not by the label.
    handleLabelGesture (*label, index, isSynchronisableRow (index));
}

void MyMainComponent::buttonClicked (juce::Button* button)
{
    if (handleSharedButton (button))
        return;

    // midiButton is null until the effect's component makes it, so without the null test a null
    // button would match it and be dereferenced below.
    if (button != nullptr && button == midiButton)
    {
        if (midiButtonLearns)
            openMidiPanelOnPress (button);
        else if (DialogStyle::isPress (*button)) // it fires at the press and at the release
            midiPanel->setVisible (! midiPanel->isVisible());

        return;
    }

    handleBoundButton (button);
}

//==============================================================================
void MyMainComponent::refreshBoundControls()
{
    // Every flag is taken once, whatever the other widgets of a parameter
    // say; a widget that follows the selection stands for its group's
    // parameter of the moment.
    boundParameters.clear();

    // The inner list holds a widget's target and, for a pad, its y parameter; the -1 that stands
    // in for other kinds is skipped. A slider and a label on parameter 7 leave a single entry for
    // 7.
    for (const auto& b : bindings)
        for (auto parameter : { targetOf (b), b.kind == BindingKind::pad ? b.yParameter : -1 })
            if (parameter >= 0 && std::find (boundParameters.begin(), boundParameters.end(), parameter) == boundParameters.end())
                boundParameters.push_back (parameter);

    changedNow.resize (boundParameters.size());

    // The flags are all taken before any widget is updated, so the first widget of a parameter
    // cannot use up the flag that a second one still needs.
    for (size_t k = 0; k < boundParameters.size(); ++k)
        changedNow[k] = effect.takeParameterChanged (boundParameters[k]) ? 1 : 0;

    // Looks up the flag taken above by its position in boundParameters; a parameter that is not
    // listed counts as unchanged.
    const auto changed = [this] (int parameter)
    {
        const auto found = std::find (boundParameters.begin(), boundParameters.end(), parameter);
        return found != boundParameters.end() && changedNow[(size_t) std::distance (boundParameters.begin(), found)] != 0;
    };

    for (const auto& b : bindings)
    {
        const auto p = targetOf (b);

        // A pad is refreshed when either of its parameters changed, and then takes both values.
        if (! changed (p) && ! (b.kind == BindingKind::pad && changed (b.yParameter)))
            continue;

        switch (b.kind)
        {
            case BindingKind::slider:
                static_cast<MyJuceSlider*> (b.widget)->setSliderValue (effect.getParameterValue (p), false, true);
                break;
            case BindingKind::label:
            {
                auto* label = static_cast<MyJuceLabel*> (b.widget);
                // Without notification, since a refresh that reached labelTextChanged would send
                // the shown text back to the effect as if it had been typed.
                label->setTextIfChanged (effect.getParameterValueText (p), juce::dontSendNotification);

                if (isSynchronisableRow (p))
                    showSyncState (*label, effect.isSyncOn (p));

                break;
            }
            case BindingKind::toggle:
            case BindingKind::momentary:
                // Any value other than zero shows as on, so 0.3 lights the button just as 1 does.
                // For a momentary switch this is display only: its clicks are read from isDown,
                // not from the toggle state.
                static_cast<MyJuceSimpleTextButton*> (b.widget)->setToggleState (effect.getParameterValue (p) != 0.0f, juce::dontSendNotification);
                break;
            case BindingKind::pad:
            {
                auto* pad = static_cast<MyJuceSlider2D*> (b.widget);
                pad->setXValue (effect.getParameterValue (p));
                pad->setYValue (effect.getParameterValue (b.yParameter));
                break;
            }
            case BindingKind::popup:
                static_cast<MyJucePopup*> (b.widget)->setValue (effect.getParameterValue (p), false);
                break;
            case BindingKind::selector:
                static_cast<MySelectAgitButton*> (b.widget)->setValue (effect.getParameterValue (p));
                break;
        }
    }
}

void MyMainComponent::refreshControls()
{
    // The order decides who gets a changed flag: one taken here is already spent when the bound
    // widgets and then the shared ones look for theirs.
    refreshOwnControls();
    refreshBoundControls();
    refreshSharedControls();
}

void MyMainComponent::paintOverChildren (juce::Graphics& g)
{
    // Only the slider under a fine drag draws its line, in its parent's
    // coordinates: a slider placed on a page of its own is drawn by that page.
    for (const auto& widget : widgets)
    {
        // The loop goes over all owned widgets rather than the bindings, so shared sliders and
        // ones that were never bound are covered too.
        if (widget->getParentComponent() != this)
            continue;

        if (auto* slider = dynamic_cast<MyJuceSlider*> (widget.get()))
            slider->paintFineDragLine (g);
        else if (auto* pad = dynamic_cast<MyJuceSlider2D*> (widget.get()))
            pad->paintFineDragLine (g, 0.0f, 0.0f);
    }
}
