/*
 * Builds, lays out and paints the window of the spectral drift effect. The constructor creates the
 * controls, ties them to the effect's parameters by index, hands the display its two reading
 * functions and only then sets the size, which brings in resized. There most positions are counted
 * from the right and bottom edges, so that extra room goes to the display and the long sliders.
 * Several plain components serve as frames: they get their bounds in resized, and paint fills
 * those rectangles behind the labels.
 */
#include "OmbrettComponent.h"

#include "OmbrettEditor.h"
#include "OmbrettPictures.h"
#include "OmbrettStereo.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MySelectAgitButton.h"
#include "gui/WidgetStyles.h"

namespace
{
using S = OmbrettStereo;

constexpr juce::uint32 greyEditor = WidgetStyles::greyEditorBackground;

// The threshold's editor lets the panel show through.
constexpr juce::uint32 transparentEditor = 0x005c5c5c;

// The drift and freeze switches: grey when off, blue when on.
const juce::Colour switchOffFill (0xff808080);
const juce::Colour switchOnFill (64, 132, 217);
} // namespace

//==============================================================================
OmbrettComponent::OmbrettComponent (OmbrettEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getOmbrett(), ".ombrett", { "Trevant Tools Ombrett_Fr.pdf", "Trevant Tools Ombrett_Eng.pdf" }),
      ombrett (ownerEditor->getOmbrett()),
      spectrum ((size_t) OmbrettEngine::maxBins, 0.0f)
{
    setName ("OmbrettComponent");

    // This and the three cadreLabels components are plain JUCE components that draw nothing
    // themselves. They hold rectangles for paint to fill.
    cadre = add (std::make_unique<juce::Component> ("cadre"));
    cadreLabelsAgit = add (std::make_unique<juce::Component> ("cadreLabelsAgit"));
    makeSpeedLabel();
    cadreLabels = add (std::make_unique<juce::Component> ("cadreLabels"));
    mixLabel = addValueLabel ("dry/wet", juce::Justification::centredRight, greyEditor, false);
    cadreLabels2 = add (std::make_unique<juce::Component> ("cadreLabels2"));
    gainLabel = addValueLabel ("output gain", juce::Justification::centredBottom, greyEditor, false);

    display = add (std::make_unique<MyJuceOmbrettDisplay>());
    display->setName ("OmbrettDisplay");
    display->addListener (this);

    // The last argument is true for the tall sliders, threshold and gain, and false for the wide
    // ones; the bounds in resized have to agree with it.
    speedSlider = addSlider ("ombrett time in seconds", false);
    puritySlider = addSlider ("low amplitude partials filtering", false);
    grainSlider = addSlider ("spectral granularity", false);
    mixSlider = addSlider ("dry/wet", false);
    thresholdSlider = addSlider ("maximum sample time in random mode amplitude threshold in automatic mode", true);
    speedValueLabel = addValueLabel ("interpolation speed", juce::Justification::centredRight, greyEditor, true);
    purityLabel = addValueLabel ("low amplitude partials filtering", juce::Justification::centredRight, greyEditor, false);
    grainLabel = addValueLabel ("spectral granularity", juce::Justification::centredRight, greyEditor, false);
    transpositionLabel = addValueLabel ("transposition", juce::Justification::centred, greyEditor, false);
    spectralShiftLabel = addValueLabel ("amount of spectral shift", juce::Justification::centred, greyEditor, false);
    thresholdLabel = addValueLabel ("maximum sample time in random mode amplitude threshold in automatic mode", juce::Justification::centredRight, transparentEditor, false);
    makeSuperSlider();
    makePresetGrid();
    makeSuperPreset();

    // The last argument is true for the buttons that bindSwitch takes below, and false for Sample
    // and Silence, which are bound as momentary switches.
    driftButton = addTextButton ("Ombrett", "Ombrett", "start/stop ombrett", true);
    sampleButton = addTextButton ("Sample", "Sample", "sample a new input sound", false);

    bandsPopup = add (std::make_unique<MyJucePopup> ("new label", "123"));
    WidgetStyles::valuePopup (*bandsPopup, "number of sinusoid for processing audio");

    // Item i stands for 128 x 2^i bins, counted from 0, so the indices 8 and 9 used below are
    // 32768 and 65536. An item inserted before them would shift both.
    for (auto* bands : { "128", "256", "512", "1024", "2048", "4096", "8192", "16384", "32768", "65536" })
        bandsPopup->addItem (bands);

    // Adobe Audition gives at most 32768 samples a frame: the two largest
    // cannot be had there.
    if (effect.getHostType().isAdobeAudition())
    {
        // A frame has twice as many samples as bins: 32768 bins would need 65536 samples, while
        // 16384 bins need exactly 32768 and stay available.
        bandsPopup->setItemEnabled (8, false);
        bandsPopup->setItemEnabled (9, false);
    }

    // These bounds do not depend on the window's size, and resized does not set them, so the popup
    // is moved here.
    bandsPopup->setBounds (40, 12, 38, 14);

    makeInterSpeedSlider();
    makeInterSpeedLabel();
    lockScaleButton = addTextButton ("U", "L", "transposition lock", true);
    lockShiftButton = addTextButton ("U", "L", "shift lock", true);

    modePopup = add (std::make_unique<MyJucePopup> ("new label", "123"));
    WidgetStyles::valuePopup (*modePopup, "interpolation mode");

    for (auto* mode : { "periodic", "one shot", "random", "auto" })
        modePopup->addItem (mode);

    levelMeter = add (std::make_unique<MyJuceVuMeter> ("vumeter"));
    makeSaveButton();
    makeLoadButton();
    gainSlider = addSlider ("output gain", true);
    musicScaleButton = addTextButton ("C", "D", "transposition continuous or discrete (semitone)", true);
    makeDepthKnob();
    makeAgitationButton();
    makeDepthLabel();
    makeSpeedKnob();
    cpuMeter = add (std::make_unique<MyJuceVuMeter> ("vumeterCPU"));

    // The loop relies on the agitation indices from scale to mix being consecutive and including
    // all eight that resized asks for by name.
    for (int i = S::scaleAgitIndex; i <= S::mixAgitIndex; ++i)
        makeSelector (i);

    bandsCaption = addCaption ("bands");
    speedCaption = addCaption ("speed");
    purityCaption = addCaption ("purity");
    grainCaption = addCaption ("grain");
    gainCaption = addCaption ("gain");
    scaleCaption = addCaption ("scale");
    shiftCaption = addCaption ("shift");
    mixCaption = addCaption ("mix");
    cpuCaption = addCaption ("CPU");

    for (auto* caption : { bandsCaption, speedCaption, purityCaption, grainCaption, gainCaption, scaleCaption, shiftCaption, mixCaption, cpuCaption })
        caption->setJustificationType (juce::Justification::centredRight);

    makeLoadSpeedButton();
    makeAboutButton();
    makeNewVersionLink();
    makeMidiPanel();
    makeGeneratorSelector();
    freezeButton = addTextButton ("Freeze", "Freeze", "freeze the ombrett", true);
    makeMidiButton();
    makeOscButton();
    makeOscPanel();
    makeUndoButton();
    makeRedoButton();
    makeDocumentationButton();
    silenceButton = addTextButton ("Silence", "Silence", "sample a silence", false);

    for (auto* button : { driftButton, freezeButton })
    {
        button->offColour = switchOffFill;
        button->onColour = switchOnFill;
    }

    // A slider and its value label are bound to the same index, as here the mix label and further
    // down the mix slider. The pad shares its two parameters with labels in the same way: x with
    // the spectral shift label, y with the transposition label.
    bindLabel (mixLabel, S::mixIndex);
    bindLabel (gainLabel, S::gainIndex);
    bindPad (display, S::freqShiftIndex, S::freqScaleIndex, PadOrder::xFirst, PadOrder::yFirst);
    bindSlider (speedSlider, S::speedIndex);
    bindSlider (puritySlider, S::purityIndex);
    bindSlider (grainSlider, S::grainIndex);
    bindSlider (mixSlider, S::mixIndex);
    bindSlider (thresholdSlider, S::thresholdIndex);
    bindLabel (speedValueLabel, S::speedIndex);
    bindLabel (purityLabel, S::purityIndex);
    bindLabel (grainLabel, S::grainIndex);
    bindLabel (transpositionLabel, S::freqScaleIndex);
    bindLabel (spectralShiftLabel, S::freqShiftIndex);
    bindLabel (thresholdLabel, S::thresholdIndex);
    bindSwitch (driftButton, S::ombrettIndex);
    bindMomentarySwitch (sampleButton, S::sampleIndex, PressGesture::pressToRelease);
    bindPopup (bandsPopup, S::bandsIndex);
    bindSwitch (lockScaleButton, S::lockScaleIndex);
    bindSwitch (lockShiftButton, S::lockShiftIndex);
    bindPopup (modePopup, S::modeIndex);
    bindSlider (gainSlider, S::gainIndex);
    bindSwitch (musicScaleButton, S::musicScaleIndex);
    bindSwitch (freezeButton, S::freezeIndex);
    bindMomentarySwitch (silenceButton, S::silenceIndex, PressGesture::pressToRelease);

    // The glide time's label switches its tempo sync at every message and
    // steps without gestures; it stands for no parameter towards the host.
    interSpeedLabelStepsWithoutGestures = true;

    // The two meter pictures are kept as members because they are used twice: the meters receive
    // them below, and paint draws them behind the meters.
    levelMeterImage = OmbrettPictures::levelMeter();
    logoImage = OmbrettPictures::logo();
    aboutImage = OmbrettPictures::aboutArt();
    cpuMeterImage = OmbrettPictures::cpuMeter();
    footerImage = OmbrettPictures::footer();
    footerSmallImage = OmbrettPictures::footerSmall();
    levelMeter->setImage (levelMeterImage);
    cpuMeter->setImage (cpuMeterImage);

    // Both functions refer to the effect and are called from the display's timer, so the effect
    // has to outlive the display. followEffect also calls each of them once right here.
    display->followEffect ([&o = ombrett]
                           { return o.getTargetCount(); },
                           [&o = ombrett]
                           { return o.isDriftShown(); });

    // JUCE calls resized from within setSize, and resized uses its control pointers without
    // checking them. Every control placed there therefore has to be created above this line.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (aboutImage);

    setSliderDefaults();
    refreshControls();
}

OmbrettComponent::~OmbrettComponent() = default;

//==============================================================================
void OmbrettComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    cadre->setBounds (1, 1, w - 87, h - 96);
    cadreLabelsAgit->setBounds (w - 81, 235, 76, 14);
    speedLabel->setBounds (w - 42, 235, 38, 14);
    // The frame fits its contents: 1 pixel of border, 38 of label and 8 of selector make the width
    // of 47. Four rows 19 pixels apart, each 14 high, with a pixel above and below make 3 x 19 +
    // 14 + 2 = 73. A label moved here needs its frame moved too.
    cadreLabels->setBounds (w - 230, h - 174, 47, 73);
    mixLabel->setBounds (w - 229, h - 116, 38, 14);
    cadreLabels2->setBounds (w - 173, h - 191, 83, 14);
    gainLabel->setBounds (w - 133, h - 191, 35, 14);
    // The display places itself at (6, 28), so its right edge is at w - 183 and its bottom at h -
    // 177, level with the bottom of cadreLabels2. Each call also sends the curve back to the
    // bottom and restarts the display's timer.
    display->setBoundsAndLayout (w - 189, h - 205);
    // The four long sliders run from 44 to w - 256 and take up all the extra width; at w = 300
    // nothing would be left of them.
    speedSlider->setBounds (44, h - 172, w - 300, 12);
    puritySlider->setBounds (44, h - 153, w - 300, 12);
    grainSlider->setBounds (44, h - 134, w - 300, 12);
    mixSlider->setBounds (44, h - 115, w - 300, 12);
    thresholdSlider->setBounds (w - 150, 30, 12, h - 228);
    speedValueLabel->setBounds (w - 229, h - 173, 38, 14);
    purityLabel->setBounds (w - 229, h - 154, 38, 14);
    grainLabel->setBounds (w - 229, h - 135, 38, 14);
    transpositionLabel->setBounds (w - 171, h - 153, 73, 14);
    spectralShiftLabel->setBounds (w - 171, h - 116, 74, 14);
    thresholdLabel->setBounds (w - 172, h - 191, 31, 14);
    superSlider->setBounds (9, h - 73, w - 19, 16);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    superPreset->setBoundsAndLayout (7, h - 88, w - 15, 13);
    // Drift and Freeze follow the middle of the window, Sample and Silence its right edge. The row
    // just fits at w = 545: Freeze ends at 272 - 13 = 259, where Sample begins, and Drift begins
    // at 78, where the bands popup ends.
    driftButton->setBounds (w / 2 - 194, 11, 129, 14);
    sampleButton->setBounds (w - 286, 11, 50, 14);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    lockScaleButton->setBounds (w - 140, h - 170, 27, 14);
    lockShiftButton->setBounds (w - 140, h - 133, 50, 14);
    modePopup->setBounds (w - 176, 12, 43, 14);
    // The picture behind this meter is drawn by paint with its own numbers, one pixel further
    // left, so a change here has to be made there as well.
    levelMeter->setBoundsAndLayout (w - 172, 29, 13, h - 226);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    gainSlider->setBounds (w - 116, 30, 12, h - 228);
    musicScaleButton->setBounds (w - 117, h - 170, 27, 14);
    depthKnob->setBounds (w - 82, 197, 34, 34);
    agitationButton->setBounds (w - 81, 254, 75, 14);
    depthLabel->setBounds (w - 83, 235, 40, 14);
    speedKnob->setBounds (w - 39, 197, 34, 34);
    cpuMeter->setBoundsAndLayout (w - 81, h - 115, 75, 11);
    // Each selector starts where its label ends: the transposition label begins at w - 171 and is
    // 73 wide, which gives w - 98. Changing a label's width means moving its selector.
    getSelector (S::scaleAgitIndex)->setBounds (w - 98, h - 153, 8, 14);
    getSelector (S::shiftAgitIndex)->setBounds (w - 97, h - 116, 8, 14);
    getSelector (S::speedAgitIndex)->setBounds (w - 191, h - 173, 8, 14);
    getSelector (S::purityAgitIndex)->setBounds (w - 191, h - 154, 8, 14);
    getSelector (S::grainAgitIndex)->setBounds (w - 191, h - 135, 8, 14);
    getSelector (S::thresholdAgitIndex)->setBounds (w - 141, h - 191, 8, 14);
    getSelector (S::mixAgitIndex)->setBounds (w - 191, h - 116, 8, 14);
    getSelector (S::gainAgitIndex)->setBounds (w - 98, h - 191, 8, 14);
    bandsCaption->setBounds (4, 13, 36, 14);
    speedCaption->setBounds (5, h - 173, 36, 14);
    purityCaption->setBounds (4, h - 154, 36, 14);
    grainCaption->setBounds (4, h - 135, 36, 14);
    gainCaption->setBounds (w - 125, 13, 28, 14);
    scaleCaption->setBounds (w - 179, h - 169, 36, 14);
    shiftCaption->setBounds (w - 174, h - 132, 30, 14);
    mixCaption->setBounds (4, h - 116, 36, 14);
    cpuCaption->setBounds (w - 58, h - 127, 30, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    newVersionLink->setBounds (proportionOfWidth (0.5f) - 100, h - 14, 200, 17);
    midiPanel->setBounds (w / 2 - 127, h - 52, 274, 52);
    generatorSelector->setBounds (w - 81, 181, 75, 14);
    freezeButton->setBounds (w / 2 - 63, 11, 50, 14);
    midiButton->setBounds (w - 120, h - 16, 32, 14); // beside the OSC button
    oscButton->setBounds (w - 86, h - 16, 31, 14);
    // This is the same rectangle as the MIDI panel's, so the two panels cannot be read at the same
    // time.
    oscPanel->setBounds (w / 2 - 127, h - 52, 274, 52);
    undoButton->setBounds (w - 80, h - 147, 36, 14);
    redoButton->setBounds (w - 42, h - 147, 36, 14);
    documentationButton->setBounds (0, h - 46, 158, 46);
    silenceButton->setBounds (w - 234, 11, 50, 14);
}

void OmbrettComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    paintSharedPanel (g, logoImage, footerImage, { w / 2 - 73, h - 37, 146, 24 }, aboutImage, footerSmallImage);

    // JUCE draws images with the opacity of the current colour, so an opaque one is set before
    // each meter picture.
    g.setColour (juce::Colours::black);
    g.drawImage (cpuMeterImage, w - 81, h - 114, 75, 10, 0, 0, cpuMeterImage.getWidth(), cpuMeterImage.getHeight());

    g.setColour (juce::Colour (0xffededed));
    // This fill has to come before the level meter's picture and the black grounds of the display
    // and its neighbouring labels, which lie inside this rectangle and would vanish under it.
    g.fillRect (cadre->getBounds().reduced (1));

    g.setColour (juce::Colours::black);
    g.drawImage (levelMeterImage, w - 173, 29, 13, h - 226, 0, 0, levelMeterImage.getWidth(), levelMeterImage.getHeight());

    // The black set for the meter picture is still current here. The cast gives the list a single
    // pointer type, since the display's own differs from the frames'.
    for (auto* frame : { cadreLabels, cadreLabels2, cadreLabelsAgit, (juce::Component*) display })
        g.fillRect (frame->getBounds());
}
