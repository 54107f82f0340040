/*
 * Builds the controls of the filter bank's editor, ties them to parameters, lays them out and
 * paints the ground beneath them. The constructor creates the widgets, binds them by parameter
 * index, loads the pictures and then sets the natural size, which runs the first layout. After
 * that resized() places the widgets from the width and height alone, and paint() reads back the
 * bounds given to the frames. The value rows come from parallel arrays indexed by row number, so
 * their order must agree throughout.
 */
#include "KelvaneComponent.h"

#include <cmath>

#include "Kelvane.h"
#include "KelvaneEditor.h"
#include "KelvanePictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using K = Kelvane;

// One line of the value column: its caption, the caption's width in pixels, and the tooltip that
// the row's slider and value label share.
struct Row
{
    const char* name;
    int nameWidth;
    const char* tooltip;
};

// Top to bottom, as rowParameters.
const std::array<Row, KelvaneComponent::numRows> rows { {
    { "gain", 32, "output gain" },
    { "mix", 32, "dry/wet" },
    { "nr of filters", 62, "number of resonant filters" },
    { "distrib curve", 73, "frequency distribution of resonant filters" },
    { "random factor", 73, "random variation of filters frequencies" },
    { "S&H rate", 63, "speed of random variation" },
    { "resonance", 60, "filter resonance" },
    { "mono/stereo", 66, "stereo width" },
} };

// The rows spread over the height: the fraction of (h − 96) above each.
constexpr std::array<float, KelvaneComponent::numRows> rowFractions { 0.0422f, 0.1655f, 0.2923f, 0.419f, 0.5423f, 0.6655f, 0.7887f, 0.9155f };

constexpr juce::uint32 fieldColour = 0xffededed;
} // namespace

//==============================================================================
KelvaneComponent::KelvaneComponent (KelvaneEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getKelvane(), ".kelvane"),
      kelvane (ownerEditor->getKelvane())
{
    using J = juce::Justification;
    constexpr auto clear = WidgetStyles::clearEditorBackground;

    setName ("KelvaneComponent");

    // The three frames are plain components without behaviour: resized() sets their bounds and
    // paint() fills them, so the layout numbers are written once.
    valuesFrame = add (std::make_unique<juce::Component> ("cadreValeurs"));
    labelsFrame = add (std::make_unique<juce::Component> ("cadreLabel"));
    displayFrame = add (std::make_unique<juce::Component> ("cadreDisplay"));

    makePresetGrid();
    makeInterSpeedSlider();
    makeInterSpeedLabel();
    makeLoadSpeedButton();
    makeSuperPreset();
    makeSuperSlider();

    pad = add (std::make_unique<MyJuceSlider2D> ("Slider2DLeft"));
    pad->setName ("new component");
    pad->addListener (this);

    // Its moves set Width before Center.
    bindPad (pad, K::centerIndex, K::widthIndex, PadOrder::yFirst);

    filterView = add (std::make_unique<KelvaneView> ("vumeter"));
    filterView->setName ("kelvaneView");

    lowLabel = addValueLabel ("lowest frequency", J::centredBottom, clear, false);
    highLabel = addValueLabel ("highest frequency", J::centredBottom, clear, false);

    for (size_t k = 0; k < (size_t) numRows; ++k)
        rowSliders[k] = addSlider (rows[k].tooltip, false);

    for (size_t k = 0; k < (size_t) numRows; ++k)
        rowLabels[k] = addValueLabel (rows[k].tooltip, J::centredBottom, clear, false);

    bindLabel (lowLabel, K::lowIndex);
    bindLabel (highLabel, K::highIndex);

    // The row number k joins rows, rowFractions, rowParameters and rowSelectorParameters, so a row
    // added or moved in one must be added or moved in all four. Slider and label are bound to the
    // same parameter; row 2, for example, binds both to parameter 12, Nr of Filters.
    for (size_t k = 0; k < (size_t) numRows; ++k)
    {
        bindSlider (rowSliders[k], rowParameters[k]);
        bindLabel (rowLabels[k], rowParameters[k]);
    }

    makeSaveButton();
    makeLoadButton();
    makeDepthKnob();
    makeAgitationButton();
    makeDepthLabel();
    makeSpeedKnob();
    makeSpeedLabel();

    lowName = addCaption ("low");
    highName = addCaption ("high");

    for (size_t k = 0; k < (size_t) numRows; ++k)
        rowNames[k] = addCaption (rows[k].name);

    // Relies on the selector parameters being consecutive: ten from lowAgitIndex, 20 to 29, the
    // first two for Low and High and the other eight for the rows.
    for (int i = 0; i < numSelectors; ++i)
        makeSelector (K::lowAgitIndex + i);

    makeAboutButton();
    makeMidiPanel();
    makeGeneratorSelector();
    makeMidiButton();
    makeOscButton();
    makeOscPanel();
    makeUndoButton();
    makeRedoButton();
    makeDocumentationButton();

    familyWordmark = SuitePictures::makerLogo();
    productWordmark = KelvanePictures::productWordmark();
    makerLogo = KelvanePictures::makerLogo();
    makerMark = SuitePictures::badge ("TRV");

    // The grounds come before the first layout, which rescales them: the
    // editor's first size is this one, and would not lay out again.
    backgroundImage = KelvanePictures::background();
    pad->setBackgroundImage (backgroundImage);
    filterView->setImage (backgroundImage);
    // A change of size calls resized() at once, which dereferences the widgets and selectors
    // without checks, so all of them must have been created above this line.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (makerLogo);

    setSliderDefaults();
    // The stored choice is held to the range 0 to 3 before it reaches the selector; a 5, for
    // example, selects 3.
    generatorSelector->setValue ((float) juce::jlimit (0, 3, effect.selectedAgitation.load()), true);
    refreshControls();
}

KelvaneComponent::~KelvaneComponent() = default;

//==============================================================================
int KelvaneComponent::getRowY (int row) const
{
    // The product in single precision, rounded to nearest with ties to even.
    return (int) std::nearbyint ((float) (getHeight() - 96) * rowFractions[(size_t) juce::jlimit (0, numRows - 1, row)]) + 1;
}

// The columns on the right hang from the right edge and the strip at the foot from the bottom
// edge, both at fixed sizes; the pad and the rows' spacing take up the change in size. At 580 by
// 380 the pad gets 275 by 216 pixels.
void KelvaneComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    valuesFrame->setBounds (w - 294, 1, 208, h - 96);
    labelsFrame->setBounds (w - 144, 6, 54, h - 105);
    displayFrame->setBounds (1, 1, w - 295, h - 96);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 19, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    generatorSelector->setBounds (w - 81, 181, 75, 14);
    depthKnob->setBounds (w - 82, 198, 32, 32);
    speedKnob->setBounds (w - 38, 198, 32, 32);
    depthLabel->setBounds (w - 83, 230, 37, 14);
    speedLabel->setBounds (w - 42, 230, 38, 14);
    agitationButton->setBounds (w - 81, 248, 75, 14);
    // The pad ends at h - 158 and the filter view starts one pixel lower, 36 high, which leaves
    // room for the Low and High captions at h - 116. A change to one offset has to be carried
    // through the others.
    pad->setBoundsAndLayout (6, 6, w - 305, h - 164);
    filterView->setBoundsAndLayout (6, h - 157, w - 305, 36);
    lowName->setBounds (15, h - 116, 32, 14);
    lowLabel->setBounds (41, h - 116, 48, 14);
    getSelector (K::lowAgitIndex)->setBounds (89, h - 116, 8, 14);
    highName->setBounds (w - 388, h - 116, 32, 14);
    highLabel->setBounds (w - 357, h - 116, 50, 14);
    getSelector (K::highAgitIndex)->setBounds (w - 307, h - 116, 8, 14);

    for (size_t k = 0; k < (size_t) numRows; ++k)
    {
        // At the natural height of 380 the first row lies at 284 × 0.0422 = 11.98, rounded to 12,
        // plus 1 = 13, and the last at 261, so its 14 pixels end inside the values frame.
        const auto y = getRowY ((int) k);
        rowNames[k]->setBounds (w - 294, y, rows[k].nameWidth, 14);
        rowSliders[k]->setBounds (w - 224, y, 76, 14);
        rowLabels[k]->setBounds (w - 143, y, 45, 14);
        getSelector (rowSelectorParameters[k])->setBounds (w - 98, y, 8, 14);
    }

    undoButton->setBounds (w - 80, h - 115, 36, 14);
    redoButton->setBounds (w - 42, h - 115, 36, 14);
    superPreset->setBoundsAndLayout (7, h - 88, w - 15, 13);
    superSlider->setBounds (9, h - 73, w - 19, 16);
    // Both panels get the same rectangle, one exactly over the other.
    midiPanel->setBounds (w / 2 - 129, h - 52, 274, 52);
    oscPanel->setBounds (w / 2 - 129, h - 52, 274, 52);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    midiButton->setBounds (w - 120, h - 16, 32, 14); // beside the OSC button
    oscButton->setBounds (w - 87, h - 16, 31, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    documentationButton->setBounds (0, h - 46, 158, 46);
}

void KelvaneComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    paintSharedPanel (g, familyWordmark, productWordmark, { w / 2 - 51, h - 39, 102, 26 }, makerLogo, makerMark);

    // The order matters: the labels frame lies inside the values frame and the pad inside the
    // display frame, so the black areas must be filled after the light ones. Reducing the light
    // fields by one pixel leaves a rim of the panel visible.
    g.setColour (juce::Colour (fieldColour));
    g.fillRect (valuesFrame->getBounds().reduced (1));
    g.fillRect (displayFrame->getBounds().reduced (1));
    g.setColour (juce::Colours::black);
    g.fillRect (labelsFrame->getBounds());
    g.fillRect (pad->getBounds());
}
