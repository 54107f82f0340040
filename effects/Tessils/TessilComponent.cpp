/*
 * Creates the controls of the multi-tap delay, ties them to parameters and places them. The
 * constructor makes the widgets first, then hands over the pictures and sets the size, which runs
 * resized over all of them. resized measures mostly from the right and bottom edges, so extra
 * width goes to the pad and the tap view, and extra height to the pad and the gaps between the
 * rows. The rectangles it gives the three frames are what paint fills behind the controls.
 */
#include "TessilComponent.h"

#include "Tessils.h"
#include "TessilsEditor.h"
#include "TessilsPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/WidgetStyles.h"

namespace
{
// One row of the slider column. The tables rows, rowFractions, rowParameters and
// rowSelectorParameters are joined by index alone, so a row moved in one has to move in all four.
struct Row
{
    const char* caption;
    int captionWidth;
    const char* sliderTooltip;
    const char* labelTooltip;
};

// Top to bottom, as rowParameters.
const std::array<Row, TessilComponent::numRows> rows { {
    { "gain", 32, "output gain", "output gain" },
    { "mix", 32, "dry/wet", "dry/wet" },
    { "nr of delays", 65, "number of tap delays", "number of tap delays" },
    { "amp distrib", 65, "distribution of amplitudes", "distribution of amplitudes" },
    { "del distrib", 65, "distribution of delays", "distribution of delays" },
    { "random del", 65, "depth of random variation", "depth of random variation" },
    { "var rate", 65, "speed of random variation", "speed of random variation" },
    { "feedback", 65, "feedback", "feedback" },
    { "mono/stereo", 65, "stereo width", "stereo spread" },
} };

// The rows spread over the height: the fraction of (h − 96) above each.
constexpr std::array<float, TessilComponent::numRows> rowFractions { 0.0493f, 0.1549f, 0.2711f, 0.3697f, 0.4824f, 0.5880f, 0.6972f, 0.8028f, 0.9085f };

constexpr juce::uint32 openEditorBackground = WidgetStyles::greyEditorBackground;
constexpr juce::uint32 transparentEditorBackground = WidgetStyles::clearEditorBackground;

} // namespace

//==============================================================================
TessilComponent::TessilComponent (TessilsEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getTessils(), ".tessils"),
      tessils (ownerEditor->getTessils())
{
    setName ("TessilComponent");

    // The frames draw nothing themselves; they hold the rectangles that resized sets and paint
    // fills.
    valuesFrame = add (std::make_unique<juce::Component> ("cadreValeurs"));
    labelFrame = add (std::make_unique<juce::Component> ("cadreLabel"));
    displayFrame = add (std::make_unique<juce::Component> ("cadreDisplay"));

    makePresetControls();
    makeSuperSlider();
    firstLabel = addValueLabel ("value of first delay", juce::Justification::centredBottom, transparentEditorBackground, true);
    rangeLabel = addValueLabel ("delay range", juce::Justification::centredBottom, transparentEditorBackground, true);

    for (int k = 0; k < numRows; ++k)
        rowLabels[(size_t) k] = addValueLabel (rows[(size_t) k].labelTooltip, juce::Justification::centredBottom, k == 0 ? openEditorBackground : transparentEditorBackground, false);

    for (int k = 0; k < numRows; ++k)
        rowSliders[(size_t) k] = addSlider (rows[(size_t) k].sliderTooltip, false);

    pad = add (std::make_unique<MyJuceSlider2D> ("Slider2DLeft"));
    pad->setName ("new component");
    pad->addListener (this);

    // The span has no sliders: first and range are bound to labels, center and width to the two
    // axes of the pad below.
    bindLabel (firstLabel, Tessils::firstIndex);
    bindLabel (rangeLabel, Tessils::rangeIndex);

    for (size_t k = 0; k < (size_t) numRows; ++k)
    {
        // Slider and label of a row share one parameter: row 0 has 4, the gain, and row 2 has 9,
        // the tap count.
        bindSlider (rowSliders[k], rowParameters[k]);
        bindLabel (rowLabels[k], rowParameters[k]);
    }

    bindPad (pad, Tessils::centerIndex, Tessils::widthIndex);

    tapView = add (std::make_unique<MyTessilView> ("vumeter"));
    tapView->setName ("tessilView");

    makeSaveButton();
    makeLoadButton();

    firstCaption = addCaption ("first");
    rangeCaption = addCaption ("range");

    for (int k = 0; k < numRows; ++k)
        rowCaptions[(size_t) k] = addCaption (rows[(size_t) k].caption);

    makeAgitationControls();

    // The selector parameters run without a gap from 20, first, to 30, mix. That is not the order
    // of the rows, so resized finds a row's selector through rowSelectorParameters: row 0, gain,
    // has 29.
    for (int i = 0; i < numSelectors; ++i)
        makeSelector (Tessils::firstAgitIndex + i);

    makeBottomRow (true, OscPanelPlace::last);

    logoImage = TessilsPictures::logo();
    titleImage = TessilsPictures::title();
    aboutImage = TessilsPictures::aboutArt();
    badgeImage = TessilsPictures::badge();

    // The grounds come before the first layout, which rescales them: the
    // editor's first size is this one, and would not lay out again.
    pad->setBackgroundImage (TessilsPictures::padBackground());
    tapView->setBackgroundImage (TessilsPictures::displayBackground());
    // setSize calls resized at once, which dereferences the widgets, so one created after this
    // line would still be null there.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (aboutImage);

    setSliderDefaults();
    refreshControls();
}

TessilComponent::~TessilComponent() = default;

//==============================================================================
void TessilComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The display and value panels meet at w - 301: at the natural width of 550 the display covers
    // x 1 to 249 and the values 249 to 464.
    valuesFrame->setBounds (w - 301, 1, 215, h - 96);
    // This column, from w - 146 to w - 93, backs both the row labels and the selectors that touch
    // their right edge.
    labelFrame->setBounds (w - 146, 7, 53, h - 106);
    displayFrame->setBounds (1, 1, w - 302, h - 96);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    superPreset->setBoundsAndLayout (7, h - 88, w - 15, 13);
    superSlider->setBounds (9, h - 73, w - 19, 16);
    firstCaption->setBounds (16, h - 113, 32, 14);
    firstLabel->setBounds (47, h - 113, 49, 14);
    getSelector (Tessils::firstAgitIndex)->setBounds (96, h - 113, 8, 14);
    rangeCaption->setBounds (w - 399, h - 113, 32, 14);
    rangeLabel->setBounds (w - 364, h - 113, 51, 14);
    getSelector (Tessils::rangeAgitIndex)->setBounds (w - 313, h - 113, 8, 14);

    for (size_t k = 0; k < (size_t) numRows; ++k)
    {
        // At the natural height h - 96 is 284, so row 0 lies at 14 + 1 = 15 and row 8 at 258 + 1 =
        // 259. The controls stay 14 high; only the gaps follow the height.
        const auto y = juce::roundToInt ((float) (h - 96) * rowFractions[k]) + 1;
        rowCaptions[k]->setBounds (w - 296, y, rows[k].captionWidth, 14);
        rowSliders[k]->setBounds (w - 233, y, 82, 14);
        rowLabels[k]->setBounds (w - 144, y, 43, 14);
        getSelector (rowSelectorParameters[k])->setBounds (w - 101, y, 8, 14);
    }

    pad->setBoundsAndLayout (5, 4, w - 310, h - 161);
    // One pixel below the pad and just as wide. A plain setBounds would leave the picture at its
    // former size.
    tapView->setBoundsAndRescale (5, h - 156, w - 310, 35);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    generatorSelector->setBounds (w - 81, 181, 75, 14);
    depthKnob->setBounds (w - 82, 198, 32, 32);
    speedKnob->setBounds (w - 38, 198, 32, 32);
    depthLabel->setBounds (w - 83, 230, 37, 14);
    speedLabel->setBounds (w - 42, 230, 38, 14);
    agitationButton->setBounds (w - 81, 248, 75, 14);
    undoButton->setBounds (w - 81, h - 113, 36, 14);
    redoButton->setBounds (w - 43, h - 113, 36, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    // Centred at 51.09 % of the width: 281 of 550, so the link runs from 181 to 381.
    newVersionLink->setBounds (proportionOfWidth (0.5109f) - 100, h - 14, 200, 17);
    // Both panels take the same rectangle, so the one in front covers the other if both are
    // visible.
    midiPanel->setBounds (w / 2 - 127, h - 52, 274, 52);
    oscPanel->setBounds (w / 2 - 127, h - 52, 274, 52);
    midiButton->setBounds (w - 120, h - 16, 32, 14); // beside the OSC button
    oscButton->setBounds (w - 86, h - 16, 31, 14);
    documentationButton->setBounds (0, h - 46, 158, 46);
}

void TessilComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The shared panel goes first because the fills below lie over it; the child components are
    // painted after this method, on top of both.
    paintSharedPanel (g, logoImage, titleImage, { w / 2 - 54, h - 37, 108, 24 }, aboutImage, badgeImage);

    g.setColour (juce::Colour (0xffededed));
    g.fillRect (valuesFrame->getBounds());
    g.fillRect (displayFrame->getBounds());
    // Black follows the light fills because the label column and the pad lie inside those panels
    // and would be covered.
    g.setColour (juce::Colours::black);
    g.fillRect (labelFrame->getBounds());
    g.fillRect (pad->getBounds());
}
