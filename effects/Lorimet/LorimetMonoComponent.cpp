/*
 * Builds, places and paints the control panel of the one-channel effect. The constructor creates
 * the controls, binds them to parameter rows by index, and then sets the size, which leads to
 * resized. Slider and pad moves travel through those bindings to the effect, and the refresh
 * methods bring the effect's values back to the screen. paint draws the background beneath the
 * child components and takes the positions of the grey panel and the pad from their bounds, so the
 * layout has to come first.
 */
#include "LorimetMonoComponent.h"

#include "LorimetMono.h"
#include "LorimetMonoEditor.h"
#include "LorimetPictures.h"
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

// Alpha, red, green and blue from the top byte down: an opaque light grey.
constexpr juce::uint32 panelColour = 0xffededed;
} // namespace

// The owner is dereferenced in the base class initialiser already, so it must not be null.
LorimetMonoComponent::LorimetMonoComponent (LorimetMonoEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getLorimetMono(), ".lorimet"),
      lorimetMono (ownerEditor->getLorimetMono())
{
    setName ("LorimetMonoComponent");

    // Makes a fixed text beside a control. Unlike the value labels, captions are not bound to a
    // parameter row.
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
    // The pad comes from the plain add call, so this component registers itself as its listener
    // here.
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

    // These four rows are the ones with an agitation selector. The edges have none, as an edge
    // move restarts the agitation of the centre and the bandwidth instead.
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
    // Fetched by row index once the loop above has made them; resized places the selectors through
    // these pointers.
    centerAgitButton = getSelector (M::centerAgitIndex);
    bandAgitButton = getSelector (M::bandAgitIndex);
    gainAgitButton = getSelector (M::gainAgitIndex);
    mixAgitButton = getSelector (M::mixAgitIndex);

    // Slider moves go to the effect as they are: the effect keeps the
    // cutoffs in order. The pad sets x before y.
    const std::pair<MyJuceSlider*, int> sliders[] = { { highSlider, M::highIndex }, { lowSlider, M::lowIndex }, { gainSlider, M::gainIndex }, { mixSlider, M::mixIndex } };
    // Six labels face four sliders: the centre and the bandwidth have a value label but no slider,
    // because the pad bound below sets them.
    const std::pair<MyJuceLabel*, int> labels[] = { { centerLabel, M::centerIndex }, { bandwidthLabel, M::bandWidthIndex }, { gainLabel, M::gainIndex }, { highLabel, M::highIndex }, { lowLabel, M::lowIndex }, { mixLabel, M::mixIndex } };

    for (const auto& [slider, index] : sliders)
        bindSlider (slider, index);

    for (const auto& [label, index] : labels)
        bindLabel (label, index);

    bindPad (pad, M::centerIndex, M::bandWidthIndex);
    bindSwitch (passRejectButton, M::passRejectIndex);

    // The glide time's label stands for it and only steps by dragging: no
    // typing, no text listener. The MIDI button opens the panel learning.
    interSpeedLabelStandsForItsRow = true;
    interSpeedLabelStepsWithoutGestures = true;
    midiButtonLearns = true;
    interSpeedLabel->setEditable (false, false, false);
    interSpeedLabel->removeListener (this);

    // A change of size calls resized at once, and resized uses the pointers to all the controls.
    // Everything created above, the four selector pointers included, must therefore be set before
    // this line.
    setSize (naturalWidth, naturalHeight);

    // The title, logo, about and badge images stay in members because paint draws from them each
    // time; the pad background and the band image are handed on to their controls below.
    titleImage = LorimetPictures::title();
    logoImage = SuitePictures::makerLogo();
    aboutImage = LorimetPictures::logo();
    badgeImage = SuitePictures::badge ("1 x 1");
    padBackground = LorimetPictures::padBackground();
    bandImage = LorimetPictures::bandImage();
    setAboutImage (aboutImage);
    pad->setBackgroundImage (padBackground);
    bandView->setImage (bandImage);

    setSliderDefaults();

    // The undo and redo buttons keep the state this refresh gives them.
    refreshControls();
}

LorimetMonoComponent::~LorimetMonoComponent() = default;

//==============================================================================
void LorimetMonoComponent::resized()
{
    // The offsets count from the right and bottom edges, so those groups keep their distance from
    // the edge while the pad, the band view and the long sliders take up the change in size. At
    // 600 by 400 the pad is 412 wide and 219 high; at 700 by 400 it is 512 wide.
    const auto W = getWidth();
    const auto H = getHeight();

    // This plain component shows nothing of its own; its bounds tell paint where the grey area
    // lies.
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
    // Starts exactly where the high slider ends, at H - 131 + 16 = H - 115, so the two edges sit
    // directly above one another.
    lowSlider->setBounds (22, H - 115, W - 191, 16);
    superSlider->setBounds (10, H - 73, W - 19, 16);
    interSpeedSlider->setBounds (W - 23, 6, 12, 144);
    gainSlider->setBounds (W - 154, 33, 16, H - 185);
    presetGrid->setBoundsAndLayout (W - 81, 6, 50, 144);
    superPreset->setBoundsAndLayout (8, H - 88, W - 15, 13);
    pad->setBoundsAndLayout (20, 33, W - 188, H - 181);
    passRejectButton->setBounds (W - 218, 11, 51, 14);
    // Shares the left edge and the width of the pad and begins one pixel below it: the pad ends at
    // 33 + H - 181 = H - 148. Change the two together to keep them aligned.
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
    // The selectors start at the pixel where their value label ends: here 84 + 51 = 135, for the
    // bandwidth W - 280 + 50 = W - 230. A label that moves or grows needs its selector moved too.
    centerAgitButton->setBounds (135, 11, 8, 14);
    bandAgitButton->setBounds (W - 230, 11, 8, 14);
    gainAgitButton->setBounds (W - 133, H - 147, 8, 14);
    mixAgitButton->setBounds (W - 97, H - 147, 8, 14);
    loadSpeedButton->setBounds (W - 25, 157, 20, 14);
    aboutButton->setBounds (W - 49, H - 48, 47, 46);
    // The MIDI and the OSC panel have the same bounds, which also take in the title's rectangle
    // from paint, so a visible panel covers the title.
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
    // The shared panel has to be drawn first, as the fills below go over it. The title is centred:
    // it starts at W / 2 - 71 and is 142 wide.
    paintSharedPanel (g, logoImage, titleImage, { W / 2 - 71, H - 37, 142, 24 }, aboutImage, badgeImage, PanelFrames::outlined);

    g.setColour (juce::Colour (panelColour));
    // One pixel is left free on all sides, so the shared panel still shows as a rim around the
    // grey. At 600 by 400 the panel is 514 by 305 and the fill 512 by 303.
    g.fillRect (panel->getBounds().reduced (1));
    g.setColour (juce::Colours::black);
    // The pad paints over this later, so black shows wherever its own drawing leaves gaps.
    g.fillRect (pad->getBounds());
}

//==============================================================================
void LorimetMonoComponent::refreshControls()
{
    // Every control, each time: the flags of the channel's own rows are not read.
    lorimetMono.setAllParametersChanged (true);
    MyMainComponent::refreshControls();
    // Left set, the flags would report every parameter as changed to whatever reads them next.
    lorimetMono.setAllParametersChanged (false);
}

void LorimetMonoComponent::refreshOwnControls()
{
    const auto value = [this] (int i)
    { return lorimetMono.getParameterValue (i); };

    // The view takes the low edge before the high one, the reverse of the row order. A pass/reject
    // value other than 0 counts as reject.
    bandView->setBand (value (M::lowIndex), value (M::highIndex), value (M::passRejectIndex) != 0.0f);
}
