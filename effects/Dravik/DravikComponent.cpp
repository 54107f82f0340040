// The moving-source effect's main component: its widgets, their layout and
// the painted panel.

#include "DravikComponent.h"

#include <cmath>

#include "Dravik.h"
#include "DravikEditor.h"
#include "DravikPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using D = Dravik;

// One line of the parameter column. The caption gets a label of its own, while the tooltip text
// goes to both the row's slider and its value label.
struct Row
{
    const char* caption;
    const char* tooltip;
    float fraction; // of (H − 96), where the row lies
};

// The seven rows of the parameter column, from the top (as rowParameters).
const std::array<Row, DravikComponent::numRows> rows { {
    { "amplitude variation", "amplitude variation with distance", 0.0845f },
    { "dravik variation", "pitch variation with distance", 0.2218f },
    { "following time", "time to reach the cursor", 0.3486f },
    { "circle amplitude", "amplitude of circular movement", 0.4859f },
    { "circle frequency", "frequency of circular movement", 0.6197f },
    { "channel separation", "distance between channels", 0.757f },
    { "channel phase", "phase between channels", 0.8908f },
} };

// Fill colours for paint(): valuesColour lies under both the value column and the display area,
// padColour under the pad alone.
constexpr juce::uint32 valuesColour = 0xffededed;
constexpr juce::uint32 padColour = 0xff2e180b;
} // namespace

//==============================================================================
int DravikComponent::rowPosition (int row, int height)
{
    // The product in single precision, to the nearest integer, halves to even.
    return (int) std::nearbyint ((float) (height - 96) * rows[(size_t) juce::jlimit (0, numRows - 1, row)].fraction);
}

// Builds the panel in a fixed order: create the widgets, load the pictures, size the component,
// then bind the widgets to their parameters and fetch the values. The widgets' pointers start as
// null and are filled here, and the later steps use them without a test.
DravikComponent::DravikComponent (DravikEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getDravik(), ".dravik"),
      dravik (ownerEditor->getDravik())
{
    setName ("DravikComponent");

    const auto clear = WidgetStyles::clearEditorBackground;
    const auto bottom = juce::Justification::centredBottom;

    // These three are plain components that draw nothing. paint() reads their bounds and fills the
    // rectangles itself, so moving a frame in resized() moves the painted area with it.
    valuesFrame = add (std::make_unique<juce::Component> ("cadreValeurs"));
    labelsFrame = add (std::make_unique<juce::Component> ("cadreLabel"));
    displayFrame = add (std::make_unique<juce::Component> ("cadreDisplay"));

    makePresetGrid();
    makeInterSpeedSlider();
    makeInterSpeedLabel();
    makeLoadSpeedButton();
    makeSuperSlider();
    makeSuperPreset();

    pad = add (std::make_unique<DravikControl>());
    pad->setName ("dravikControl");

    makeSaveButton();
    makeLoadButton();

    gainSlider = addSlider ("output gain", false);
    gainValue = addValueLabel ("output gain", bottom, clear, false);
    mixSlider = addSlider ("dry/wet", false);
    mixValue = addValueLabel ("dry/wet", bottom, clear, false);
    xPosValue = addValueLabel ("horizontal position", bottom, clear, false);
    yPosValue = addValueLabel ("vertical position", bottom, clear, false);

    for (int k = 0; k < numRows; ++k)
    {
        // True for rows 2 and 4 only, whose parameters are 7 (followingTimeIndex) and 9
        // (circleFrequencyIndex); the other value labels pass false.
        const auto toggles = rowParameters[(size_t) k] == D::followingTimeIndex || rowParameters[(size_t) k] == D::circleFrequencyIndex;
        rowValues[(size_t) k] = addValueLabel (rows[(size_t) k].tooltip, bottom, clear, toggles);
    }

    gainCaption = addCaption ("gain");
    mixCaption = addCaption ("mix");
    xPosCaption = addCaption ("X pos");
    yPosCaption = addCaption ("Y pos");

    // Row 1 is left out here and gets its caption further down, so all seven entries are filled
    // before resized() reads them.
    for (int k : { 0, 2, 3, 4, 5, 6 })
        rowCaptions[(size_t) k] = addCaption (rows[(size_t) k].caption);

    makeDepthKnob();
    makeAgitationButton();
    makeDepthLabel();
    makeSpeedKnob();
    makeSpeedLabel();

    // Covers parameters 18 to 28, eleven selectors: gain, mix, Y pos, X pos, then the seven rows
    // from the top.
    for (int i = 0; i < D::numSelectors; ++i)
        makeSelector (D::gainAgitIndex + i);

    makeAboutButton();
    makeMidiPanel();
    makeGeneratorSelector();
    makeMidiButton();
    makeOscButton();
    rowCaptions[1] = addCaption (rows[1].caption);

    // The index picks the row, so this sequence sets only the order of creation, not where a
    // slider lies.
    for (int k : { 1, 2, 3, 4, 5, 6, 0 })
        rowSliders[(size_t) k] = addSlider (rows[(size_t) k].tooltip, false);

    makeUndoButton();
    makeRedoButton();
    makeDocumentationButton();
    makeOscPanel();

    logoImage = SuitePictures::makerLogo();
    titleImage = DravikPictures::title();
    aboutImage = DravikPictures::aboutArt();
    badgeImage = SuitePictures::badge ("2|2");

    // The ground comes before the first layout, which rescales it.
    pad->setBackgroundImage (DravikPictures::padBackground());
    // The change from an empty size calls resized() at once, and that reaches for the widgets and
    // selectors without checking them. Anything laid out there must therefore be created above
    // this line.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (aboutImage);

    pad->setSecondSourceShown (true);
    pad->addListener (this);

    bindSlider (gainSlider, D::gainIndex);
    bindLabel (gainValue, D::gainIndex);
    bindSlider (mixSlider, D::mixIndex);
    bindLabel (mixValue, D::mixIndex);

    for (size_t k = 0; k < (size_t) numRows; ++k)
    {
        // A row's slider and value label share one parameter. The table skips 10 and 11, X pos and
        // Y pos, which belong to the pad, so row 5 is parameter 12.
        bindSlider (rowSliders[k], rowParameters[k]);
        bindLabel (rowValues[k], rowParameters[k]);
    }

    // The pad sets X pos, then Y pos, and stands for neither towards the host.
    bindLabel (xPosValue, D::xPosIndex);
    bindLabel (yPosValue, D::yPosIndex);
    bindPad (pad, D::xPosIndex, D::yPosIndex, PadOrder::xFirst, PadOrder::xFirst, PadReport::asNone);

    // A press of the MIDI button shows the binding panel learning.
    midiButtonLearns = true;

    setSliderDefaults();
    refreshControls();
}

DravikComponent::~DravikComponent() = default;

//==============================================================================
void DravikComponent::resized()
{
    // Most widgets keep a fixed size; the frames, the pad, the gain and mix sliders and the two
    // super-preset widgets stretch. At the natural width of 550 the gain slider is 143 wide and
    // ends at 188, short of its value label at 199.
    const auto w = getWidth();
    const auto h = getHeight();

    valuesFrame->setBounds (w - 292, 1, 206, h - 96);
    labelsFrame->setBounds (w - 150, 6, 59, h - 106);
    // Starts at 1 and ends at w − 292, exactly where valuesFrame begins, so the two painted areas
    // meet without a gap.
    displayFrame->setBounds (1, 1, w - 293, h - 96);

    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    superSlider->setBounds (9, h - 73, w - 19, 16);
    superPreset->setBoundsAndLayout (7, h - 88, w - 15, 13);
    // Goes through the pad's own setBoundsAndLayout, since a plain setBounds would not start the
    // marker hold. The first layout in the constructor starts it too.
    pad->setBoundsAndLayout (5, 52, w - 301, h - 172);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);

    gainSlider->setBounds (45, 12, w - 407, 12);
    gainValue->setBounds (w - 351, 11, 47, 14);
    gainCaption->setBounds (11, 11, 32, 14);
    getSelector (D::gainAgitIndex)->setBounds (w - 304, 11, 8, 14);
    mixSlider->setBounds (45, 32, w - 407, 12);
    mixValue->setBounds (w - 351, 31, 47, 14);
    mixCaption->setBounds (11, 31, 32, 14);
    getSelector (D::mixAgitIndex)->setBounds (w - 304, 31, 8, 14);
    xPosCaption->setBounds (11, h - 114, 32, 14);
    xPosValue->setBounds (56, h - 114, 47, 14);
    getSelector (D::xPosAgitIndex)->setBounds (103, h - 114, 8, 14);
    yPosCaption->setBounds (w - 388, h - 114, 32, 14);
    yPosValue->setBounds (w - 351, h - 114, 47, 14);
    getSelector (D::yPosAgitIndex)->setBounds (w - 304, h - 114, 8, 14);

    for (int k = 0; k < numRows; ++k)
    {
        // At the natural height of 380, row 0 gives 284 × 0.0845 = 23.998, so r is 24: caption at
        // 14, value at 25, slider at 26.
        const auto r = rowPosition (k, h);
        rowCaptions[(size_t) k]->setBounds (w - 283, r - 10, 110, 14);
        rowSliders[(size_t) k]->setBounds (k == 0 ? w - 280 : w - 281, r + 2, 127, 12);
        rowValues[(size_t) k]->setBounds (w - 148, r + 1, 48, 14);
        // The rows' selectors are consecutive parameters, unlike the rows' own, so k can simply be
        // added: row 5 gives 22 + 5 = 27, separationAgitIndex.
        getSelector (D::amplitudeAgitIndex + k)->setBounds (w - 100, r + 1, 8, 14);
    }

    depthKnob->setBounds (w - 82, 198, 32, 32);
    speedKnob->setBounds (w - 38, 198, 32, 32);
    depthLabel->setBounds (w - 83, 230, 37, 14);
    speedLabel->setBounds (w - 42, 230, 38, 14);
    agitationButton->setBounds (w - 81, 248, 75, 14);
    generatorSelector->setBounds (w - 81, 181, 75, 14);
    undoButton->setBounds (w - 80, h - 114, 36, 14);
    redoButton->setBounds (w - 42, h - 114, 36, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    // Both panels take the same rectangle, so a change to one set of bounds has to be made to the
    // other as well.
    midiPanel->setBounds (w / 2 - 126, h - 52, 274, 52);
    oscPanel->setBounds (w / 2 - 126, h - 52, 274, 52);
    oscButton->setBounds (w - 87, h - 16, 31, 14);
    documentationButton->setBounds (0, h - 46, 158, 46);
    midiButton->setBounds (w - 120, h - 16, 31, 14); // beside the OSC button
}

void DravikComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    paintSharedPanel (g, logoImage, titleImage, { w / 2 - 64, getHeight() - 37, 128, 24 }, aboutImage, badgeImage);

    // The order of the fills matters: labelsFrame lies inside valuesFrame and the pad inside
    // displayFrame, so the larger areas come first or they would cover the smaller ones. The child
    // widgets are painted after all of this.
    g.setColour (juce::Colour (valuesColour));
    g.fillRect (valuesFrame->getBounds());
    g.fillRect (displayFrame->getBounds());
    g.setColour (juce::Colours::black);
    g.fillRect (labelsFrame->getBounds());
    g.setColour (juce::Colour (padColour));
    g.fillRect (pad->getBounds());
}
