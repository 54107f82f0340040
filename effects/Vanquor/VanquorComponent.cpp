// The spectral transposer's main component: its widgets, their layout and
// the painted panel.

#include "VanquorComponent.h"

#include <cmath>

#include "Vanquor.h"
#include "VanquorEditor.h"
#include "VanquorPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using V = Vanquor;

constexpr juce::uint32 displayFrameColour = 0xffededed;
constexpr juce::uint32 padFrameColour = 0xff111f42;
} // namespace

//==============================================================================
VanquorComponent::VanquorComponent (VanquorEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getVanquor(), ".vanquor"),
      vanquor (ownerEditor->getVanquor())
{
    setName ("VanquorComponent");

    // The MIDI button shows the binding panel with learning on.
    midiButtonLearns = true;

    // The add helpers return plain pointers that are kept as members. resized and paint use them
    // without a null check, so each widget they touch must be made before setSize runs further
    // down.
    cadreDisplay = add (std::make_unique<juce::Component> ("cadreDisplay"));
    makePresetControls();

    mixSlider = addSlider ("dry/wet", true);
    mixLabel = addValueLabel ("dry/wet", juce::Justification::centredBottom, WidgetStyles::clearEditorBackground, false);
    scaleLabel = addValueLabel ("transposition", juce::Justification::centredBottom, WidgetStyles::clearEditorBackground, false);
    shiftLabel = addValueLabel ("amount of spectral shift", juce::Justification::centredBottom, WidgetStyles::clearEditorBackground, false);

    bandsPopup = add (std::make_unique<MyJucePopup> ("new label", "123"));
    WidgetStyles::valuePopup (*bandsPopup, "frequency resolution");

    // Index k stands for "Bands" k / 5: half the frame sizes 256 to 8192.
    for (auto text : { "128", "256", "512", "1024", "2048", "4096" })
        bandsPopup->addItem (text);

    // Unlike the mix slider, the pad and the locks, the popup has no bind call:
    // changeListenerCallback writes its value to "Bands", refreshOwnControls reads it back, and
    // getControlParameterIndex and highlightParameter single it out. These four must keep naming
    // the same index. The order of the items matters too: "1024" at index 3 stands for 3 / 5 =
    // 0.6.
    bandsPopup->addChangeListener (this);

    view = add (std::make_unique<VanquorView> ("noName"));
    view->setName ("vanquorView");
    view->setSpectrumColour (juce::Colour (spectrumColour));
    view->addListener (this);

    lockScaleButton = addTextButton ("U", "L", "transposition lock", true);
    lockShiftButton = addTextButton ("U", "L", "shift lock", true);

    bindSlider (mixSlider, V::mixIndex);
    bindLabel (mixLabel, V::mixIndex);
    bindLabel (scaleLabel, V::freqScaleIndex);
    bindLabel (shiftLabel, V::freqShiftIndex);

    // The pad sets the offset, then the scale; its gestures go the other way round.
    bindPad (view, V::freqShiftIndex, V::freqScaleIndex, PadOrder::xFirst, PadOrder::yFirst);
    bindSwitch (lockScaleButton, V::lockScaleIndex);
    bindSwitch (lockShiftButton, V::lockShiftIndex);
    makeSaveButton();
    makeLoadButton();
    makeAgitationControls();

    scaleCaption = addCaption ("scale");
    shiftCaption = addCaption ("shift");
    bandsCaption = addCaption ("bands");
    mixCaption = addCaption ("mix");

    // Relies on the three selector indices being consecutive, in the order in which
    // makeParameterRows adds them. resized fetches each one by index, so the loop has to cover
    // them before the first layout.
    for (int s = V::scaleAgitIndex; s <= V::mixAgitIndex; ++s)
        makeSelector (s);

    makeSuperSlider();
    makeBottomRow (true, OscPanelPlace::beforeUndo);

    logoImage = SuitePictures::makerLogo();
    titleImage = VanquorPictures::title();
    aboutImage = VanquorPictures::aboutArt();
    badgeImage = SuitePictures::badge ("1|2");

    // The pad's ground comes before the first layout, which rescales it.
    view->setBackgroundImage (VanquorPictures::padBackground());
    view->setThumbImage (VanquorPictures::padThumb());
    // The change from 0 × 0 calls resized before setSize returns, and resized reaches the widgets
    // made above, hence its place after the last make call.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (aboutImage);

    // The base class is complete by now, so virtual calls made from here reach this class's
    // overrides, such as refreshOwnControls, which needs bandsPopup to exist.
    setSliderDefaults();
    refreshControls();
}

VanquorComponent::~VanquorComponent() = default;

//==============================================================================
void VanquorComponent::resized()
{
    // Offsets from w and h pin a widget to the right or bottom edge, plain numbers to the left or
    // top. The display, the pad, the mix slider and the super-preset's row and slider also
    // stretch. At 520 × 380 the pad is 372 × 252 at (8, 26), inside the display's 433 × 284 at (1,
    // 1).
    const auto w = getWidth();
    const auto h = getHeight();

    cadreDisplay->setBounds (1, 1, w - 87, h - 96);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    superPreset->setBoundsAndLayout (8, h - 88, w - 15, 13);
    mixSlider->setBounds (w - 123, 26, 14, h - 148);
    mixLabel->setBounds (w - 132, h - 116, 31, 14);
    scaleLabel->setBounds (46, 7, 39, 14);
    shiftLabel->setBounds (166, 7, 39, 14);
    bandsPopup->setBounds (w - 181, 7, 40, 14);
    view->setBoundsAndLayout (8, 26, w - 148, h - 128);
    lockScaleButton->setBounds (94, 7, 22, 14);
    lockShiftButton->setBounds (215, 7, 22, 14);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    depthKnob->setBounds (w - 82, 198, 32, 32);
    agitationButton->setBounds (w - 81, 248, 75, 14);
    depthLabel->setBounds (w - 83, 230, 37, 14);
    speedKnob->setBounds (w - 38, 198, 32, 32);
    speedLabel->setBounds (w - 42, 230, 38, 14);
    scaleCaption->setBounds (10, 7, 30, 14);
    shiftCaption->setBounds (133, 7, 31, 14);
    bandsCaption->setBounds (w - 219, 7, 36, 14);
    mixCaption->setBounds (w - 128, 7, 28, 14);
    // The selectors touch their labels: 46 + 39 = 85 here, 166 + 39 = 205 for the shift and w -
    // 132 + 31 = w - 101 for the mix. A wider label needs its selector moved along.
    getSelector (V::scaleAgitIndex)->setBounds (85, 7, 8, 14);
    getSelector (V::shiftAgitIndex)->setBounds (205, 7, 8, 14);
    getSelector (V::mixAgitIndex)->setBounds (w - 101, h - 116, 8, 14);
    superSlider->setBounds (10, h - 73, w - 19, 16);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    newVersionLink->setBounds (roundedHalf (w) - 100, h - 14, 200, 17);
    // The same rectangle as the OSC panel's below, so whichever is in front hides the other; at a
    // width of 520 it spans x = 124 to 398, across the painted title.
    midiPanel->setBounds (w / 2 - 136, h - 52, 274, 52);
    generatorSelector->setBounds (w - 81, 181, 75, 14);
    midiButton->setBounds (w - 120, h - 16, 31, 14); // beside the OSC button
    oscButton->setBounds (w - 87, h - 16, 31, 14);
    oscPanel->setBounds (w / 2 - 136, h - 52, 274, 52);
    undoButton->setBounds (w - 79, h - 114, 36, 14);
    redoButton->setBounds (w - 41, h - 114, 36, 14);
    documentationButton->setBounds (0, h - 46, 158, 46);
}

void VanquorComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    paintSharedPanel (g, logoImage, titleImage, { w / 2 - 43, h - 38, 86, 25 }, aboutImage, badgeImage);

    const auto display = cadreDisplay->getBounds();
    g.setColour (juce::Colour (displayFrameColour));
    // The frame lies one pixel inside the display: 431 × 282 at (2, 2) in the natural size. Below
    // a panel width of 89 the subtraction would go negative, hence the floor at 0.
    g.drawRect (display.getX() + 1, display.getY() + 1, juce::jmax (0, display.getWidth() - 2), juce::jmax (0, display.getHeight() - 2));
    g.setColour (juce::Colour (padFrameColour));
    g.drawRect (view->getBounds());
}

//==============================================================================
int VanquorComponent::getControlParameterIndex (const juce::Component& widget) const
{
    // Compared by address, so the popup object alone matches; other widgets are looked up by the
    // base class.
    return &widget == bandsPopup ? V::bandsIndex : MyMainComponent::getControlParameterIndex (widget);
}

void VanquorComponent::highlightParameter (int index, bool on, int colourIndex)
{
    if (index == V::bandsIndex)
        bandsPopup->setHighlight (on, colourIndex);
    else
        MyMainComponent::highlightParameter (index, on, colourIndex);

    repaint();
}
