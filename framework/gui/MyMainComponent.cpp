/*
 * Creates the controls that the editor's panels share, paints their background and connects them
 * to the effect. User actions arrive in the handleShared methods, which find the parameter number
 * of the widget and pass the value to the effect as a host gesture. The other direction is
 * refreshSharedControls, which takes the effect's change flags and updates the widgets. SharedRows
 * supplies the parameter numbers that differ between panels. The make methods must run before the
 * first refresh, because it uses the preset grid, the super preset, the undo and redo buttons and
 * the MIDI panel without testing them for null.
 */
#include "MyMainComponent.h"

#include <cmath>

#include "../dialogs/AboutComponent.h"
#include "../dialogs/DialogStyle.h"
#include "../dialogs/MidiBindComponent.h"
#include "../dialogs/OSCConfigComponent.h"
#include "../effect/MyEffect.h"
#include "../platform/KeyState.h"
#include "MyEditor.h"
#include "MyJuceLabel.h"
#include "MyJucePopup.h"
#include "MyJucePresets.h"
#include "MyJuceSimpleTextButton.h"
#include "MyJuceSlider.h"
#include "MyJuceSuperPreset.h"
#include "MySelectAgitButton.h"
#include "SharedFont.h"
#include "WidgetColours.h"
#include "WidgetStyles.h"

namespace
{
constexpr int identifyHighlightMs = 2000;
constexpr juce::uint32 speedThumbColour = 0xfff2f2f2;
constexpr juce::uint32 panelColour = 0xff4e4e56;
constexpr juce::uint32 frameColour = 0xffbcbcc2;
constexpr juce::uint32 stripeColour = 0xff8996a0;
} // namespace

//==============================================================================
MyMainComponent::MyMainComponent (MyEditor& ownerEditor, MyEffect& ownerEffect, const SharedRows& rows, const juce::String& configurationExtension, const juce::StringArray& manualFiles)
    : documents (ownerEffect, configurationExtension, manualFiles),
      editor (ownerEditor),
      effect (ownerEffect),
      sharedRows (rows)
{
    // One entry per selector parameter, null until makeSelector fills it, so code that walks the
    // list has to allow for null. A negative count gives an empty list.
    selectors.assign ((size_t) juce::jmax (0, rows.numSelectors), nullptr);
}

MyMainComponent::~MyMainComponent()
{
    // In creation order, as they were made.
    for (auto& widget : widgets)
        widget.reset();
}

//==============================================================================
MyJuceLabel* MyMainComponent::addValueLabel (const juce::String& tooltip, juce::Justification justification, juce::uint32 editorBackground, bool toggleable)
{
    auto* label = add (std::make_unique<MyJuceLabel> ("new label", "123"));
    WidgetStyles::valueLabel (*label, tooltip, justification, editorBackground, toggleable);
    // Two separate registrations: the first is for juce::Label's own callbacks such as text edits,
    // the second for the label's change messages.
    label->addListener (this);
    label->addChangeListener (this);
    return label;
}

MyJuceSlider* MyMainComponent::addSlider (const juce::String& tooltip, bool vertical)
{
    auto* slider = add (std::make_unique<MyJuceSlider> ("new slider"));
    WidgetStyles::linearSlider (*slider, tooltip, vertical);
    slider->addListener (this);
    return slider;
}

juce::Label* MyMainComponent::addCaption (const juce::String& text)
{
    auto* caption = add (std::make_unique<juce::Label> ("new label", text));
    WidgetStyles::caption (*caption, text, juce::Justification::centredLeft);
    return caption;
}

MyJuceSimpleTextButton* MyMainComponent::addTextButton (const juce::String& text, const juce::String& textWhenOn, const juce::String& tooltip, bool toggle)
{
    auto* button = add (std::make_unique<MyJuceSimpleTextButton> ("new button"));
    WidgetStyles::textButton (*button, text, textWhenOn, tooltip, toggle);
    button->addListener (this);
    return button;
}

juce::Slider* MyMainComponent::addKnob (const juce::String& tooltip)
{
    auto* knob = add (std::make_unique<juce::Slider> ("new slider"));
    WidgetStyles::knob (*knob, tooltip);
    knob->addListener (this);
    return knob;
}

//==============================================================================
void MyMainComponent::makePresetGrid()
{
    presetGrid = add (std::make_unique<MyJucePresets> ("preset"));
    // Replaces the name given to the constructor, so a search by component name has to use this
    // one.
    presetGrid->setName ("new preset");
    presetGrid->addChangeListener (this);
    presetGrid->setEffect (&effect);
}

void MyMainComponent::makeInterSpeedSlider() { interSpeedSlider = addSlider ("interpolation time", true); }

void MyMainComponent::makeInterSpeedLabel()
{
    // The label is toggleable because its toggle state stands for the parameter's sync state,
    // which refreshSharedControls shows. The speed label works the same way; the depth label has
    // no sync and is made without it.
    interSpeedLabel = addValueLabel ("interpolation time", juce::Justification::centredBottom, WidgetStyles::clearEditorBackground, true);
}

void MyMainComponent::makeLoadSpeedButton() { loadSpeedButton = addTextButton ("M", "M", "interpolation time memory recall", true); }

void MyMainComponent::makeSuperPreset()
{
    superPreset = add (std::make_unique<MyJuceSuperPreset> ("superpreset"));
    superPreset->setName ("new superpreset");
    superPreset->addChangeListener (this);
}

void MyMainComponent::makeSuperSlider() { superSlider = addSlider ("interpolation between presets", false); }

void MyMainComponent::makeSaveButton() { saveButton = addTextButton ("Save", "Save", "save configuration", false); }

void MyMainComponent::makeLoadButton() { loadButton = addTextButton ("Load", "Load", "load configuration", false); }

void MyMainComponent::makeDepthKnob() { depthKnob = addKnob ("agitation depth"); }

void MyMainComponent::makeDepthLabel()
{
    depthLabel = addValueLabel ("agitation depth", juce::Justification::centred, WidgetStyles::greyEditorBackground, false);
}

void MyMainComponent::makeSpeedKnob()
{
    speedKnob = addKnob ("agitation speed");
    speedKnob->setColour (juce::Slider::thumbColourId, juce::Colour (speedThumbColour));
}

void MyMainComponent::makeSpeedLabel()
{
    speedLabel = addValueLabel ("agitation speed", juce::Justification::centred, WidgetStyles::greyEditorBackground, true);
}

void MyMainComponent::makeAgitationButton() { agitationButton = addTextButton ("Off", "On", "agitation on/off", true); }

void MyMainComponent::makeGeneratorSelector()
{
    generatorSelector = add (std::make_unique<MyJucePopup> ("new label", "123"));
    WidgetStyles::agitationSelector (*generatorSelector);
    generatorSelector->addListener (this);
    generatorSelector->addChangeListener (this);
    // The generator number is limited to 0 … 3 wherever this class reads or stores it, because it
    // also indexes the amplitudes and speeds of SharedRows.
    generatorSelector->setValue ((float) juce::jlimit (0, 3, effect.selectedAgitation.load()), true);
}

MySelectAgitButton* MyMainComponent::addSelector (int parameter)
{
    auto* selector = add (std::make_unique<MySelectAgitButton> ("new button"));
    WidgetStyles::selectorButton (*selector, parameter);
    selector->addListener (this);
    // A selector reports in two ways: clicks reach handleSharedButton, and action messages
    // carrying a parameter and a value reach actionListenerCallback.
    selector->addActionListener (this);
    return selector;
}

void MyMainComponent::makeSelector (int parameter)
{
    // Selector parameters are numbered in one run, so the offset from the first is the place in
    // the list: with firstSelector 40, parameter 43 goes to entry 3. findSharedParameter and
    // handleSharedButton reverse this sum.
    const auto i = parameter - sharedRows.firstSelector;
    jassert (juce::isPositiveAndBelow (i, (int) selectors.size()));

    // In a release build the assertion above is gone, and a number outside the run is ignored
    // instead of writing past the list.
    if (! juce::isPositiveAndBelow (i, (int) selectors.size()))
        return;

    selectors[(size_t) i] = addSelector (parameter);
}

// Leaves out superSlider, which a panel has to make itself: refreshSharedControls uses it as soon
// as its parameter is marked as changed.
void MyMainComponent::makePresetControls()
{
    makePresetGrid();
    makeInterSpeedSlider();
    makeInterSpeedLabel();
    makeLoadSpeedButton();
    makeSuperPreset();
}

// The generator selector that decides which parameters these knobs stand for is made in
// makeBottomRow, not here.
void MyMainComponent::makeAgitationControls()
{
    makeDepthKnob();
    makeAgitationButton();
    makeDepthLabel();
    makeSpeedKnob();
    makeSpeedLabel();
}

// Creation order is also the order in which the destructor deletes the widgets. The OSC panel is
// the one part whose place varies: just before the undo button, or after everything else.
void MyMainComponent::makeBottomRow (bool withNewVersionLink, OscPanelPlace oscPanelPlace)
{
    makeAboutButton();

    if (withNewVersionLink)
        makeNewVersionLink();

    makeMidiPanel();
    makeGeneratorSelector();
    makeMidiButton();
    makeOscButton();

    if (oscPanelPlace == OscPanelPlace::beforeUndo)
        makeOscPanel();

    makeUndoButton();
    makeRedoButton();
    makeDocumentationButton();

    if (oscPanelPlace == OscPanelPlace::last)
        makeOscPanel();
}

void MyMainComponent::makeNewVersionLink()
{
    newVersionLink = add (std::make_unique<juce::HyperlinkButton> ("new version", juce::URL ("https://shop.trevant.example")), false);
    newVersionLink->setFont (SharedFont::makeFont (11.0f, false), false, juce::Justification::horizontallyCentred);
    newVersionLink->setColour (juce::HyperlinkButton::textColourId, juce::Colour (WidgetColours::lightGrey));
}

void MyMainComponent::makeAboutButton()
{
    aboutButton = add (std::make_unique<juce::ImageButton> ("new button"));
    aboutButton->addListener (this);
}

void MyMainComponent::setAboutImage (const juce::Image& image)
{
    // The button keeps its size and the image is scaled into it with its proportions kept. The
    // hover and pressed images are left empty, for which JUCE uses the normal one. Needs
    // makeAboutButton to have run.
    aboutButton->setImages (false, true, true, image, 1.0f, juce::Colours::transparentBlack, {}, 1.0f, juce::Colours::transparentBlack, {}, 1.0f, juce::Colours::transparentBlack);
}

void MyMainComponent::makeMidiPanel()
{
    midiPanel = add (std::make_unique<MidiBindComponent> (&editor), false);
    midiPanel->setName ("new component");
    // Listening to both panels lets componentVisibilityChanged hide one when the other opens.
    midiPanel->addComponentListener (this);
}

void MyMainComponent::makeMidiButton() { midiButton = addTextButton ("Midi", "Midi", "midi configuration", false); }

void MyMainComponent::makeOscButton()
{
    // It opens the OSC configuration panel, and an identify request marks it.
    oscButton = addTextButton ("OSC", "OSC", {}, false);
}

void MyMainComponent::makeUndoButton()
{
    // Made without addTextButton, so WidgetStyles::textButton is not applied to this button or to
    // redo. Their enabled state is kept up to date by refreshSharedControls.
    undoButton = add (std::make_unique<MyJuceSimpleTextButton> ("new button"));
    undoButton->setButtonText ("undo");
    undoButton->addListener (this);
}

void MyMainComponent::makeRedoButton()
{
    redoButton = add (std::make_unique<MyJuceSimpleTextButton> ("new button"));
    redoButton->setButtonText ("redo");
    redoButton->addListener (this);
}

void MyMainComponent::makeDocumentationButton()
{
    // No images: an invisible clickable area over the painted logo.
    documentationButton = add (std::make_unique<juce::ImageButton> ("new button"));
    documentationButton->setTooltip ("open documentation");
    documentationButton->addListener (this);
}

void MyMainComponent::makeOscPanel()
{
    oscPanel = add (std::make_unique<OSCConfigComponent> (&editor), false);
    oscPanel->setName ("new component");
    oscPanel->addComponentListener (this);
}

// Keeps at most one of the two configuration panels open. Hiding the other panel calls this method
// again for that panel, but it is then invisible and the first test returns, so the calls do not
// go round in circles.
void MyMainComponent::componentVisibilityChanged (juce::Component& component)
{
    if (! component.isVisible())
        return;

    for (auto* panel : { static_cast<juce::Component*> (midiPanel), static_cast<juce::Component*> (oscPanel) })
        if (panel != nullptr && panel != &component)
            panel->setVisible (false);
}

// Has an effect on sliders that already exist, so call it after they are made; a panel without one
// of them is skipped.
void MyMainComponent::setSharedSliderDefaults()
{
    if (superSlider != nullptr)
        superSlider->defaultValue = effect.getParameterDefault (MyEffect::superSliderParameter);

    if (interSpeedSlider != nullptr)
        interSpeedSlider->defaultValue = effect.getParameterDefault (MyEffect::interSpeedParameter);
}

//==============================================================================
int MyMainComponent::getDepthParameter() const
{
    // One depth knob serves four generators: with generator 2 selected it stands for
    // amplitudes[2]. The result changes with the selection, so it must be looked up at each use
    // and not kept.
    return sharedRows.amplitudes[(size_t) juce::jlimit (0, 3, effect.selectedAgitation.load())];
}

int MyMainComponent::getSpeedParameter() const
{
    return sharedRows.speeds[(size_t) juce::jlimit (0, 3, effect.selectedAgitation.load())];
}

MySelectAgitButton* MyMainComponent::getSelector (int parameter) const
{
    const auto i = parameter - sharedRows.firstSelector;
    // Null means either that the parameter is not a selector or that its selector has not been
    // made yet.
    return juce::isPositiveAndBelow (i, (int) selectors.size()) ? selectors[(size_t) i] : nullptr;
}

int MyMainComponent::getSharedWidgetParameter (const juce::Component* widget) const
{
    // Widgets that were not made are null members, so without this test a null argument would
    // match the first of them and return its parameter.
    if (widget == nullptr)
        return -1;

    if (widget == superSlider)
        return MyEffect::superSliderParameter;

    if (widget == interSpeedSlider || widget == interSpeedLabel)
        return MyEffect::interSpeedParameter;

    if (widget == depthKnob || widget == depthLabel)
        return getDepthParameter();

    if (widget == speedKnob || widget == speedLabel)
        return getSpeedParameter();

    return -1;
}

// Tells three cases apart: true with a parameter number, true with -1 for a shared widget that
// stands for no parameter, and false for a widget that is not shared, which leaves index
// untouched. The glide time is tested first because getSharedWidgetParameter, asked near the end,
// would give its label a number.
bool MyMainComponent::findSharedParameter (const juce::Component& widget, int& index) const
{
    // The glide time's label is left out: the host sees it on its slider.
    if (&widget == interSpeedLabel || (&widget == interSpeedSlider && ! interSpeedSliderStandsForItsRow))
        index = -1;
    else if (&widget == presetGrid)
        index = MyEffect::presetParameter;
    else if (&widget == loadSpeedButton)
        index = sharedRows.loadSpeed;
    else if (&widget == agitationButton)
        index = sharedRows.agitation;
    else if (const auto found = std::find (selectors.begin(), selectors.end(), &widget); found != selectors.end())
        index = sharedRows.firstSelector + (int) std::distance (selectors.begin(), found);
    else if (const auto p = getSharedWidgetParameter (&widget); p >= 0)
        index = p;
    else
        return false;

    return true;
}

// Marks or unmarks the widget that shows a parameter. False means that nothing was marked, because
// the parameter has no shared widget or its row is not to be marked here.
bool MyMainComponent::highlightShared (int index, bool on, int colourIndex)
{
    const auto& r = sharedRows;

    if (index == MyEffect::presetParameter)
    {
        presetGrid->setHighlight (on, colourIndex);
    }
    else if (index == MyEffect::superSliderParameter)
    {
        superSlider->setHighlight (on, colourIndex);
    }
    else if (index == MyEffect::interSpeedParameter)
    {
        // A panel can opt out of marking this row; the caller then gets the same answer as for an
        // unknown parameter.
        if (! interSpeedMarked)
            return false;

        interSpeedSlider->setHighlight (on, colourIndex);
        interSpeedLabel->setHighlight (on, colourIndex);
    }
    else if (index == r.loadSpeed)
    {
        loadSpeedButton->setHighlight (on, colourIndex);
    }
    else if (std::find (r.amplitudes.begin(), r.amplitudes.end(), index) != r.amplitudes.end())
    {
        // The amplitudes of all generators share this label, so it is marked even when the
        // parameter belongs to a generator that is not selected at the moment.
        depthLabel->setHighlight (on, colourIndex);
    }
    else if (std::find (r.speeds.begin(), r.speeds.end(), index) != r.speeds.end())
    {
        speedLabel->setHighlight (on, colourIndex);
    }
    else if (index == r.agitation)
    {
        agitationButton->setHighlight (on, colourIndex);
    }
    else if (auto* selector = getSelector (index))
    {
        selector->setHighlight (on, colourIndex);
    }
    else
    {
        return false;
    }

    return true;
}

//==============================================================================
bool MyMainComponent::handleSharedSlider (juce::Slider* slider, SliderEvent event)
{
    // Other sliders are left to the caller, which learns from false that it has to handle them.
    if (slider != superSlider && slider != interSpeedSlider && slider != depthKnob && slider != speedKnob)
        return false;

    const auto index = getSharedWidgetParameter (slider);

    // The host needs a begin before and an end after the value changes of a drag to record them as
    // one automation move, so the three events are passed on one to one.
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

bool MyMainComponent::handleSharedChange (juce::ChangeBroadcaster* source)
{
    if (source == superPreset)
    {
        // The change message does not say which slot moved, so all eight are written back.
        for (int slot = 0; slot < 8; ++slot)
            effect.setSuperPresetSlot (slot, superPreset->getSlotPreset (slot));

        return true;
    }

    if (source == presetGrid)
    {
        const auto cell = presetGrid->lastCell;

        // Action 0 loads the clicked cell and action 4 ends a running interpolation; other actions
        // go on to savePreset together with the cell.
        switch (presetGrid->lastAction)
        {
            case 0:
                effect.beginParameterGesture (MyEffect::presetParameter);
                // The 16 cells are spread over 0 … 1: cell 0 gives 0, cell 5 gives 0.333 and cell
                // 15 gives 1. A click has no drag, so the gesture begins and ends around this
                // single value.
                effect.setParameterFromEditor (MyEffect::presetParameter, (float) cell / 15.0f);
                effect.endParameterGesture (MyEffect::presetParameter);
                break;
            case 4:
                effect.finishInterpolation();
                break;
            default:
                effect.savePreset (cell, presetGrid->lastAction);
                break;
        }

        return true;
    }

    if (source == generatorSelector)
    {
        effect.selectedAgitation = juce::jlimit (0, 3, generatorSelector->getSelectedIndex());
        // Set after the new number is stored, so that a refresh which takes this flag reads the
        // new generator and moves both knobs to it.
        effect.setSelectedAgitationChanged (true);
        effect.requestChangeNotification();
        return true;
    }

    return false;
}

// Translates a label's gesture code: 2 and -2 begin and end a host gesture, 1 and -1 step the
// parameter up and down, and 0 stores the label's toggle state as the sync state. Code 0 does
// nothing for a label that shows no sync, and unlisted codes are ignored.
void MyMainComponent::handleLabelGesture (MyJuceLabel& label, int index, bool showsSync)
{
    // getSharedWidgetParameter gives -1 for a widget without a parameter, which must not reach the
    // effect.
    if (index < 0)
        return;

    const auto code = juce::roundToInt (label.gestureCode);

    if (code == 2)
        effect.beginParameterGesture (index);
    else if (code == 1)
        editor.stepParameterUp (index);
    else if (code == -1)
        editor.stepParameterDown (index);
    else if (code == -2)
        effect.endParameterGesture (index);
    else if (code == 0 && showsSync)
        effect.setParameterSyncOn (index, label.getToggleState());
}

// A click changes the value once, so the complete gesture is sent here and the host sees a
// finished edit.
void MyMainComponent::setSwitch (int index, float value)
{
    effect.beginParameterGesture (index);
    effect.setParameterFromEditor (index, value);
    effect.endParameterGesture (index);
}

bool MyMainComponent::openMidiPanelOnPress (juce::Button* button)
{
    // The null test matters when the MIDI button has not been made: a null argument would then
    // equal it and be dereferenced by isPress.
    if (button != midiButton || midiButton == nullptr || ! DialogStyle::isPress (*button))
        return false;

    // Showing the panel also hides the OSC panel, through componentVisibilityChanged. MIDI
    // learning is switched on together with it.
    midiPanel->setVisible (true);
    effect.setMidiLearnOn (true);
    return true;
}

// The MIDI button is not handled here and gives false; openMidiPanelOnPress is its counterpart.
bool MyMainComponent::handleSharedButton (juce::Button* button)
{
    // A null argument would match the first button that was not made, and the branch would then
    // dereference it.
    if (button == nullptr)
        return false;

    if (button == loadSpeedButton)
    {
        setSwitch (sharedRows.loadSpeed, button->getToggleState() ? 1.0f : 0.0f);
    }
    else if (button == agitationButton)
    {
        setSwitch (sharedRows.agitation, button->getToggleState() ? 1.0f : 0.0f);
    }
    else if (button == aboutButton)
    {
        (new AboutComponent())->show (effect);
    }
    else if (button == saveButton || button == loadButton)
    {
        // The buttons fire at the press and at the release; the press acts.
        if (DialogStyle::isPress (*button))
            documents.chooseConfigurationFile (button == saveButton);
    }
    else if (button == undoButton || button == redoButton)
    {
        if (button->isEnabled())
            button == undoButton ? effect.undo() : effect.redo();
    }
    else if (button == documentationButton)
    {
        documents.openManual();
    }
    else if (button == oscButton)
    {
        // The button fires at the press and at the release; the press acts.
        if (DialogStyle::isPress (*button))
            oscPanel->setVisible (! oscPanel->isVisible());
    }
    else if (const auto found = std::find (selectors.begin(), selectors.end(), button); found != selectors.end())
    {
        // A selector carries a value of its own, so that is sent rather than 0 or 1 from the
        // toggle state. The parameter number comes from the selector's place in the list.
        setSwitch (sharedRows.firstSelector + (int) std::distance (selectors.begin(), found), (*found)->getValue());
    }
    else
    {
        return false;
    }

    return true;
}

// The result tells JUCE whether the key was used; with false the key goes on to the parent
// components. For undo and redo the effect's own answer is returned.
bool MyMainComponent::handleSharedKeys (const juce::KeyPress& key)
{
    if (! KeyState::current().isCtrlDown())
        return false;

    const auto code = key.getKeyCode();

    // Both cases are accepted because the key code can be that of either letter.
    if (code == 'z' || code == 'Z')
        return effect.undo();

    if (code == 'y' || code == 'Y')
        return effect.redo();

    // In the standalone program Ctrl with plus or minus is reported as used although nothing is
    // done with it here. '=' is included because it shares a key with '+' on common layouts. In a
    // host these keys are passed on.
    if (effect.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        return code == '+' || code == '=' || code == '-' || code == juce::KeyPress::numberPadAdd || code == juce::KeyPress::numberPadSubtract;

    return false;
}

void MyMainComponent::actionListenerCallback (const juce::String& message)
{
    int index = 0;
    float value = 0.0f;

    // A message that cannot be read as a parameter and a value is dropped.
    if (! WidgetStyles::readAgitationMessage (message, index, value))
        return;

    // A bound selector names the parameter it was bound to.
    for (const auto& b : bindings)
        if (b.kind == BindingKind::selector && b.parameter == index)
        {
            // The message still carries the number that the selector was bound to, so it is
            // replaced by the binding's current target. The first matching binding decides; an
            // unbound selector keeps its number.
            index = targetOf (b);
            break;
        }

    effect.setParameterFromEditor (index, value);
}

//==============================================================================
void MyMainComponent::paintSharedPanel (juce::Graphics& g, const juce::Image& logo, const juce::Image& title, juce::Rectangle<int> titleArea, const juce::Image& about, const juce::Image& badge, PanelFrames frames)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto fitInside = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;

    g.fillAll (juce::Colour (panelColour));

    // JUCE draws images with the opacity of the current colour, so an opaque one is set before
    // them.
    g.setColour (juce::Colours::black);
    g.drawImageWithin (logo, 13, h - 40, 128, 27, fitInside);
    g.drawImageWithin (title, titleArea.getX(), titleArea.getY(), titleArea.getWidth(), titleArea.getHeight(), fitInside);
    // Without onlyReduceInSize a small image is also enlarged to fill its area, unlike the logo
    // and the title.
    g.drawImageWithin (about, w - 49, h - 48, 47, 46, juce::RectanglePlacement::centred);

    g.setColour (juce::Colour (frameColour));

    // The right column, the bottom row and the column's lower part are 2 pixels apart. At height
    // 400 the lower part runs from 177 to 304 and the bottom row from 306 to 346.
    for (const auto& frame : { juce::Rectangle<int> (w - 85, 2, 83, 173), juce::Rectangle<int> (2, h - 94, w - 4, 40), juce::Rectangle<int> (w - 85, 177, 83, h - 273) })
    {
        if (frames == PanelFrames::outlined)
            g.drawRect (frame);
        else
            g.fillRoundedRectangle (frame.toFloat(), 1.0f);
    }

    // These two blocks bridge the 2-pixel gaps: the first covers 172 to 190 across the gap at 175,
    // the second joins the lower part to the bottom row.
    g.fillRect (w - 62, 172, 35, 18);
    g.fillRect (w - 62, h - 110, 35, 18);

    g.setColour (juce::Colour (stripeColour));
    g.fillRect (0, h - 52, w, 2);
    g.setColour (juce::Colour (panelColour));
    // Cuts a gap 35 pixels wide into the middle of the stripe by painting the panel colour over
    // it, so it has to follow the stripe. It starts at h - 54, exactly where the bottom row ends,
    // and leaves that row whole.
    g.fillRect (w / 2 - 17, h - 54, 35, 9);

    g.setColour (juce::Colours::black);
    g.drawImage (badge, 130, h - 18, 31, 14, 0, 0, badge.getWidth(), badge.getHeight());
}

// Repaints on a real change only, since refreshSharedControls calls it with states that are often
// the same.
void MyMainComponent::showSyncState (MyJuceLabel& label, bool on)
{
    if (label.getToggleState() != on)
    {
        label.setToggleState (on);
        label.repaint();
    }
}

// Brings the widgets in line with the effect. Most updates depend on a change flag, so an
// unchanged control costs little; the interpolation progress, the super-preset slots and the undo
// state have no such flag here and are read at each call.
void MyMainComponent::refreshSharedControls()
{
    const auto value = [this] (int i)
    { return effect.getParameterValue (i); };
    const auto text = [this] (int i)
    { return effect.getParameterValueText (i); };
    // A negative number counts as unchanged, so a row marked as absent that way leaves its widget
    // untouched.
    const auto taken = [this] (int i)
    { return i >= 0 && effect.takeParameterChanged (i); };

    if (taken (MyEffect::superSliderParameter))
        superSlider->setSliderValue (value (MyEffect::superSliderParameter), false, true);

    if (taken (MyEffect::interSpeedParameter))
    {
        interSpeedSlider->setSliderValue (value (MyEffect::interSpeedParameter), false, true);
        interSpeedLabel->setTextIfChanged (text (MyEffect::interSpeedParameter), juce::dontSendNotification);
        showSyncState (*interSpeedLabel, effect.isSyncOn (MyEffect::interSpeedParameter));
    }

    // Looked up once for this refresh, so the knobs, their labels and the flags below refer to the
    // same two parameters.
    const auto depth = getDepthParameter();
    const auto speed = getSpeedParameter();
    const auto showDepth = [&]
    {
        // Without a notification the knob does not report the new value to handleSharedSlider,
        // which would send it back to the effect as if the user had turned it.
        depthKnob->setValue (value (depth), juce::dontSendNotification);
        depthLabel->setTextIfChanged (text (depth), juce::dontSendNotification);
    };
    const auto showSpeed = [&]
    {
        speedKnob->setValue (value (speed), juce::dontSendNotification);
        speedLabel->setTextIfChanged (text (speed), juce::dontSendNotification);
        showSyncState (*speedLabel, effect.isSyncOn (speed));
    };

    // Another generator shown: both knobs show it, changed or not.
    if (effect.takeSelectedAgitationChanged())
    {
        generatorSelector->setValue ((float) juce::jlimit (0, 3, effect.selectedAgitation.load()), true);
        showDepth();
        showSpeed();
    }

    // Stands apart from the generator change above: the selected generator's depth can also change
    // while the selection stays the same.
    if (taken (depth))
        showDepth();

    if (taken (speed))
        showSpeed();

    if (taken (sharedRows.agitation))
        agitationButton->setToggleState (value (sharedRows.agitation) > 0.5f, juce::dontSendNotification);

    // This button lights at any value other than 0, while the agitation button needs more than
    // 0.5.
    if (taken (sharedRows.loadSpeed))
        loadSpeedButton->setToggleState (value (sharedRows.loadSpeed) != 0.0f, juce::dontSendNotification);

    // The null test comes before the flag is taken, so the change flag of a selector that does not
    // exist yet is left for later.
    for (size_t k = 0; k < selectors.size(); ++k)
        if (const auto i = sharedRows.firstSelector + (int) k; selectors[k] != nullptr && taken (i))
            selectors[k]->setValue (value (i));

    if (taken (MyEffect::presetParameter))
    {
        // The parameter holds the preset as a fraction, as written by handleSharedChange, and the
        // effect says separately whether a preset has been loaded at all. The states of the 16
        // cells are renewed at the same time.
        presetGrid->showLoadedPreset (value (MyEffect::presetParameter), effect.hasPresetBeenLoaded());
        int states[16] = {};
        effect.getPresetStates (states);
        presetGrid->setPresetStates (states);
    }

    presetGrid->setInterpolationProgress (effect.getInterpolationProgress());

    // setSlotPreset sends no change message, so these values do not come back through
    // handleSharedChange.
    for (int slot = 0; slot < 8; ++slot)
        superPreset->setSlotPreset (slot, effect.getSuperPresetSlot (slot));

    if (undoButton->isEnabled() != effect.canUndo())
        undoButton->setEnabled (effect.canUndo());

    if (redoButton->isEnabled() != effect.canRedo())
        redoButton->setEnabled (effect.canRedo());

    // A hidden panel is not refreshed and catches up at the first refresh after it is shown.
    if (midiPanel->isVisible())
        midiPanel->refresh();

    if (effect.identifyRequested)
        showIdentifyRequest();
}

// Marks the OSC button for two seconds in answer to an identify request.
void MyMainComponent::showIdentifyRequest()
{
    oscButton->setHighlight (true, 0);
    // Cleared at once, or the next refresh would take the same request for a new one and restart
    // the time.
    effect.setIdentifyRequested (false);

    // The end is passed as a point in time and not as a delay, so an early timer call can work out
    // what is left: a request at 5000 ms ends at 7000 ms.
    unmarkOscButtonAt (juce::Time::getMillisecondCounterHiRes() + identifyHighlightMs);
}

void MyMainComponent::unmarkOscButtonAt (double endMs)
{
    // JUCE's timer thread charges a new timer with the time since its last
    // round, so the call may come early: it waits again for the rest.
    const auto remaining = juce::jmax (1, (int) std::ceil (endMs - juce::Time::getMillisecondCounterHiRes()));

    // The component may be deleted during the wait. The safe pointer then turns null and the call
    // returns, where a captured this would point to freed memory.
    juce::Timer::callAfterDelay (remaining, [component = juce::Component::SafePointer<MyMainComponent> (this), endMs]
                                 {
                                     if (component == nullptr)
                                         return;

                                     // With the end at 7000 ms, a call at 6990 starts another wait
                                     // of 10 ms, and the mark is removed by the first call at or
                                     // after 7000. Rounding up and the minimum of 1 ms keep the
                                     // repeated wait from having no delay.
                                     if (juce::Time::getMillisecondCounterHiRes() < endMs)
                                         component->unmarkOscButtonAt (endMs);
                                     else
                                         component->oscButton->setHighlight (false, 0); });
}
