#include "LorimetMonoComponent.h"

#include "LorimetMono.h"
#include "LorimetMonoEditor.h"
#include "LorimetPictures.h"
#include "LorimetWidgets.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using M = LorimetMono;
constexpr auto clear = WidgetStyles::clearEditorBackground;
constexpr auto bottom = juce::Justification::centredBottom;

MyMainComponent::SharedRows monoRows()
{
    MyMainComponent::SharedRows shared;
    shared.loadSpeed = M::loadSpeedIndex;
    shared.agitation = M::agitationIndex;
    shared.firstSelector = M::centerAgitIndex;
    shared.numSelectors = M::numSelectors;
    shared.amplitudes = { M::agitation1AmplIndex, M::agitation2AmplIndex, M::agitation3AmplIndex, M::agitation4AmplIndex };
    shared.speeds = { M::agitation1SpeedIndex, M::agitation2SpeedIndex, M::agitation3SpeedIndex, M::agitation4SpeedIndex };
    return shared;
}

constexpr juce::uint32 panelColour = 0xffededed;
} // namespace

LorimetMonoComponent::LorimetMonoComponent (LorimetMonoEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getLorimetMono(), monoRows(), ".lorimet"),
      lorimetMono (ownerEditor->getLorimetMono())
{
    setName ("LorimetMonoComponent");

    auto caption = [this] (const juce::String& text, juce::Justification justification)
    {
        auto* label = addCaption (text);
        label->setJustificationType (justification);
        return label;
    };

    // The children in the order of the control table: later ones lie above.
    panel = add (std::make_unique<juce::Component> ("cadreleft"));
    lpCaption = caption ("LP", juce::Justification::centred);
    hpCaption = caption ("HP", juce::Justification::centred);
    centerLabel = addValueLabel ("center frequency", bottom, clear, false);
    bandwidthLabel = addValueLabel ("bandwidth", bottom, clear, false);
    gainLabel = addValueLabel ("output gain", bottom, clear, false);
    highLabel = addValueLabel ("high cutoff frequency", bottom, clear, false);
    lowLabel = addValueLabel ("low cutoff frequency", bottom, clear, false);
    mixLabel = addValueLabel ("dry/wet", bottom, clear, false);
    makeInterSpeedLabel();
    highSlider = addSlider ("high cutoff frequency", false);
    lowSlider = addSlider ("low cutoff frequency", false);
    makeSuperSlider();
    makeInterSpeedSlider();
    gainSlider = addSlider ("output gain", true);
    makePresetGrid();
    makeSuperPreset();
    pad = add (std::make_unique<MyJuceSlider2D> ("Slider2DLeft"));
    pad->addListener (this);
    passRejectButton = addTextButton ("pass", "reject", "pass/reject switch", true);
    bandView = add (std::make_unique<MyLorimetView> ("bandViewL"));
    mixSlider = addSlider ("dry/wet", true);
    makeSaveButton();
    makeLoadButton();
    makeDepthKnob();
    makeAgitationButton();
    makeDepthLabel();
    makeSpeedKnob();
    makeSpeedLabel();
    centerCaption = caption ("center freq", juce::Justification::centredLeft);
    bandwidthCaption = caption ("bandwidth", juce::Justification::centredLeft);
    gainCaption = caption ("gain", juce::Justification::centredLeft);
    mixCaption = caption ("mix", juce::Justification::centredLeft);

    for (auto index : { M::centerAgitIndex, M::bandAgitIndex, M::gainAgitIndex, M::mixAgitIndex })
        makeSelector (index);

    makeLoadSpeedButton();
    makeAboutButton();
    makeMidiPanel();
    makeGeneratorSelector();
    makeMidiButton();
    makeOscButton();
    oscButton->setTooltip ("midi configuration");
    makeUndoButton();
    makeRedoButton();
    makeDocumentationButton();
    makeOscPanel();

    presetGrid->setName ("preset");
    superPreset->setName ("superpreset");
    centerAgitButton = getSelector (M::centerAgitIndex);
    bandAgitButton = getSelector (M::bandAgitIndex);
    gainAgitButton = getSelector (M::gainAgitIndex);
    mixAgitButton = getSelector (M::mixAgitIndex);

    // The glide time's label only steps by dragging: no typing, no text listener.
    interSpeedLabel->setEditable (false, false, false);
    interSpeedLabel->removeListener (this);

    setSize (naturalWidth, naturalHeight);

    titleImage = LorimetPictures::title();
    logoImage = SuitePictures::makerLogo();
    aboutImage = LorimetPictures::logo();
    badgeImage = SuitePictures::badge ("1 x 1");
    padBackground = LorimetPictures::padBackground();
    bandImage = LorimetPictures::bandImage();
    setAboutImage (aboutImage);
    pad->setBackgroundImage (padBackground);
    bandView->setImage (bandImage);

    updateSliderDefaults();

    // The undo and redo buttons keep the state this refresh gives them.
    refreshControls();
}

LorimetMonoComponent::~LorimetMonoComponent() = default;

void LorimetMonoComponent::updateSliderDefaults()
{
    setSharedSliderDefaults();
    highSlider->defaultValue = lorimetMono.getParameterDefault (M::highIndex);
    lowSlider->defaultValue = lorimetMono.getParameterDefault (M::lowIndex);
    mixSlider->defaultValue = lorimetMono.getParameterDefault (M::mixIndex);
    gainSlider->defaultValue = lorimetMono.getParameterDefault (M::gainIndex);
    pad->defaultX = lorimetMono.getParameterDefault (M::centerIndex);
    pad->defaultY = lorimetMono.getParameterDefault (M::bandWidthIndex);
}

//==============================================================================
void LorimetMonoComponent::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();

    panel->setBounds (0, 0, W - 86, H - 95);
    lpCaption->setBounds (0, H - 113, 18, 15);
    hpCaption->setBounds (0, H - 130, 21, 15);
    centerLabel->setBounds (84, 11, 51, 14);
    bandwidthLabel->setBounds (W - 280, 11, 50, 14);
    gainLabel->setBounds (W - 164, H - 147, 31, 14);
    highLabel->setBounds (W - 164, H - 131, 75, 14);
    lowLabel->setBounds (W - 164, H - 114, 75, 14);
    mixLabel->setBounds (W - 125, H - 147, 28, 14);
    interSpeedLabel->setBounds (W - 81, 157, 50, 14);
    highSlider->setBounds (22, H - 131, W - 191, 16);
    lowSlider->setBounds (22, H - 115, W - 191, 16);
    superSlider->setBounds (10, H - 73, W - 19, 16);
    interSpeedSlider->setBounds (W - 23, 6, 12, 144);
    gainSlider->setBounds (W - 154, 33, 16, H - 185);
    presetGrid->setBoundsAndLayout (W - 81, 6, 50, 144);
    superPreset->setBoundsAndLayout (8, H - 88, W - 15, 13);
    pad->setBoundsAndLayout (20, 33, W - 188, H - 181);
    passRejectButton->setBounds (W - 218, 11, 51, 14);
    bandView->setBoundsAndRescale (20, H - 147, W - 188, 13);
    mixSlider->setBounds (W - 116, 33, 16, H - 185);
    saveButton->setBounds (W - 120, H - 48, 64, 14);
    loadButton->setBounds (W - 120, H - 32, 64, 14);
    depthKnob->setBounds (W - 82, 198, 32, 32);
    agitationButton->setBounds (W - 81, 248, 75, 14);
    depthLabel->setBounds (W - 83, 230, 33, 14);
    speedKnob->setBounds (W - 38, 198, 32, 32);
    speedLabel->setBounds (W - 42, 230, 38, 14);
    centerCaption->setBounds (24, 11, 60, 14);
    bandwidthCaption->setBounds (W - 335, 11, 55, 14);
    gainCaption->setBounds (W - 158, 11, 30, 14);
    mixCaption->setBounds (W - 118, 11, 26, 14);
    centerAgitButton->setBounds (135, 11, 8, 14);
    bandAgitButton->setBounds (W - 230, 11, 8, 14);
    gainAgitButton->setBounds (W - 133, H - 147, 8, 14);
    mixAgitButton->setBounds (W - 97, H - 147, 8, 14);
    loadSpeedButton->setBounds (W - 25, 157, 20, 14);
    aboutButton->setBounds (W - 49, H - 48, 47, 46);
    midiPanel->setBounds (W / 2 - 156, H - 52, 274, 52);
    generatorSelector->setBounds (W - 81, 181, 75, 14);
    oscButton->setBounds (W - 87, H - 16, 31, 14);
    undoButton->setBounds (W - 81, H - 114, 36, 14);
    redoButton->setBounds (W - 42, H - 114, 36, 14);
    documentationButton->setBounds (0, H - 46, 158, 46);
    oscPanel->setBounds (W / 2 - 156, H - 52, 274, 52);
    midiButton->setBounds (W - 120, H - 16, 31, 14); // beside the OSC button
}

void LorimetMonoComponent::paint (juce::Graphics& g)
{
    const auto W = getWidth(), H = getHeight();
    paintSharedPanel (g, logoImage, titleImage, { W / 2 - 71, H - 37, 142, 24 }, aboutImage, badgeImage, PanelFrames::outlined);

    g.setColour (juce::Colour (panelColour));
    g.fillRect (panel->getBounds().reduced (1));
    g.setColour (juce::Colours::black);
    g.fillRect (pad->getBounds());
}

void LorimetMonoComponent::paintOverChildren (juce::Graphics& g)
{
    for (auto* slider : { highSlider, lowSlider, superSlider, interSpeedSlider, mixSlider, gainSlider })
        slider->paintFineDragLine (g);

    pad->paintFineDragLine (g, 0.0f, 0.0f);
}

//==============================================================================
int LorimetMonoComponent::channelParameterOf (const juce::Component* widget) const
{
    const std::pair<const juce::Component*, int> rows[] = {
        { highSlider, M::highIndex },
        { highLabel, M::highIndex },
        { lowSlider, M::lowIndex },
        { lowLabel, M::lowIndex },
        { gainSlider, M::gainIndex },
        { gainLabel, M::gainIndex },
        { mixSlider, M::mixIndex },
        { mixLabel, M::mixIndex },
        { pad, M::centerIndex },
        { centerLabel, M::centerIndex },
        { bandwidthLabel, M::bandWidthIndex },
        { passRejectButton, M::passRejectIndex },
    };

    for (const auto& [w, index] : rows)
        if (w == widget)
            return index;

    return -1;
}

int LorimetMonoComponent::parameterIndexOf (const juce::Component& widget) const
{
    // The glide time's label stands for it too.
    if (&widget == interSpeedLabel)
        return M::interSpeedIndex;

    if (int index = -1; findSharedParameter (widget, index))
        return index;

    return channelParameterOf (&widget);
}

int LorimetMonoComponent::highlightParameter (int index, bool on, int colourIndex)
{
    if (index < 0 || index >= M::numParameters)
        return 0;

    if (! highlightShared (index, on, colourIndex))
    {
        auto mark = [on, colourIndex] (auto*... widgets)
        { (widgets->setHighlight (on, colourIndex), ...); };

        switch (index)
        {
            case M::mixIndex:
                mark (mixSlider, mixLabel);
                break;
            case M::gainIndex:
                mark (gainSlider, gainLabel);
                break;
            case M::highIndex:
                mark (highSlider, highLabel);
                break;
            case M::lowIndex:
                mark (lowSlider, lowLabel);
                break;
            case M::centerIndex:
                mark (centerLabel);
                break;
            case M::bandWidthIndex:
                mark (bandwidthLabel);
                break;
            case M::passRejectIndex:
                mark (passRejectButton);
                break;
            default:
                break;
        }
    }

    repaint();
    return 0;
}

//==============================================================================
void LorimetMonoComponent::sliderValueChanged (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::valueChanged))
        return;

    if (slider == pad)
    {
        // x, then y.
        lorimetMono.setParameterFromEditor (M::centerIndex, (float) pad->xValue);
        lorimetMono.setParameterFromEditor (M::bandWidthIndex, (float) pad->yValue);
    }
    else if (const auto index = channelParameterOf (slider); index >= 0)
    {
        // As it is: the effect keeps the cutoffs in order.
        lorimetMono.setParameterFromEditor (index, (float) slider->getValue());
    }
}

void LorimetMonoComponent::sliderDragStarted (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragStarted))
        return;

    if (slider == pad)
    {
        lorimetMono.beginParameterGesture (M::centerIndex);
        lorimetMono.beginParameterGesture (M::bandWidthIndex);
    }
    else if (const auto index = channelParameterOf (slider); index >= 0)
    {
        lorimetMono.beginParameterGesture (index);
    }
}

void LorimetMonoComponent::sliderDragEnded (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::dragEnded))
        return;

    if (slider == pad)
    {
        lorimetMono.endParameterGesture (M::centerIndex);
        lorimetMono.endParameterGesture (M::bandWidthIndex);
    }
    else if (const auto index = channelParameterOf (slider); index >= 0)
    {
        lorimetMono.endParameterGesture (index);
    }
}

void LorimetMonoComponent::labelTextChanged (juce::Label* label)
{
    auto index = channelParameterOf (label);

    if (index < 0)
        index = getSharedWidgetParameter (label);

    if (index >= 0 && label != interSpeedLabel)
        editor.setParameterFromText (index, label->getText());
}

void LorimetMonoComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (handleSharedChange (source))
        return;

    auto* label = dynamic_cast<MyJuceLabel*> (source);

    if (label == nullptr)
        return;

    if (label == interSpeedLabel)
    {
        LorimetWidgets::interSpeedLabelChanged (lorimetMono, editor, *label);
        return;
    }

    auto index = channelParameterOf (label);

    if (index < 0)
        index = getSharedWidgetParameter (label);

    handleLabelGesture (*label, index, label == speedLabel);
}

void LorimetMonoComponent::buttonClicked (juce::Button* button)
{
    if (handleSharedButton (button))
        return;

    if (button == midiButton)
    {
        openMidiPanelOnPress (button);
    }
    else if (button == passRejectButton)
    {
        setSwitch (M::passRejectIndex, button->getToggleState() ? 1.0f : 0.0f);
    }
}

//==============================================================================
void LorimetMonoComponent::refreshControls()
{
    const auto value = [this] (int i)
    { return lorimetMono.getParameterValue (i); };
    const auto text = [this] (int i)
    { return lorimetMono.getParameterValueText (i); };

    // Every control, each time: the shared refresh writes those marked changed.
    lorimetMono.setAllParametersChanged (true);

    const std::pair<MyJuceSlider*, int> sliders[] = { { highSlider, M::highIndex }, { lowSlider, M::lowIndex }, { mixSlider, M::mixIndex }, { gainSlider, M::gainIndex } };

    for (const auto& [slider, index] : sliders)
        slider->setSliderValue (value (index), false, false);

    pad->setXValue (value (M::centerIndex));
    pad->setYValue (value (M::bandWidthIndex));

    const std::pair<MyJuceLabel*, int> labels[] = { { centerLabel, M::centerIndex }, { bandwidthLabel, M::bandWidthIndex }, { gainLabel, M::gainIndex }, { highLabel, M::highIndex }, { lowLabel, M::lowIndex }, { mixLabel, M::mixIndex } };

    for (const auto& [label, index] : labels)
        label->setTextIfChanged (text (index), juce::dontSendNotification);

    passRejectButton->setToggleState (value (M::passRejectIndex) != 0.0f, juce::dontSendNotification);
    bandView->setBand (value (M::lowIndex), value (M::highIndex), value (M::passRejectIndex) != 0.0f);

    refreshSharedControls();

    // The flags of the channel's own rows are not read.
    lorimetMono.setAllParametersChanged (false);
}
