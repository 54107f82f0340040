// The pitch shifter's main component: its widgets, their layout and the painted panel.

#include "PelmoraComponent.h"

#include <cmath>

#include "Pelmora.h"
#include "PelmoraEditor.h"
#include "PelmoraParams.h"
#include "PelmoraPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using P = Pelmora;

// Texts for one parameter row, kept as pointers to string literals. A null captionTooltip means
// makeRowCaption leaves the caption's tooltip as addCaption made it; in the table below, only
// "smooth" has one.
struct Row
{
    const char* caption;
    const char* sliderTooltip;
    const char* valueTooltip;
    const char* captionTooltip;
};

// Rows 3 to 19 in index order.
const std::array<Row, PelmoraComponent::numRows> rows { {
    { "transpose", "first transposition", "first transposition", nullptr },
    { "delay", "first delay", "first delay", nullptr },
    { "gain", "first output gain", "first output gain", nullptr },
    { "transpose", "second transposition", "second transposition", nullptr },
    { "delay", "second delay", "second delay", nullptr },
    { "gain", "second output gain", "second output gain", nullptr },
    { "frequency", "frequency of periodic modulation", "frequency of periodic modulation", nullptr },
    { "amplitude", "amplitude of periodic modulation", "amplitude of periodic modulation", nullptr },
    { "phase", "phase difference between modulations", "phase difference between modulations", nullptr },
    { "frequency", "frequency of random modulation", "frequency of random modulation", nullptr },
    { "amplitude", "amplitude of random modulation", "amplitude of random modulation", nullptr },
    { "smooth", "smoothness of random modulation", "smoothness of random modulation ", "random variation smoothness" },
    { "feedback", "feedback", "feedback", nullptr },
    { "mono/stereo", "stereo width", "stereo width", nullptr },
    { "direct", "direct sound input gain", "direct sound input gain", nullptr },
    { "crossfade", "window overlap", "window overlap", nullptr },
    { "window", "window duration", "window duration", nullptr },
} };

// Translates a parameter index into a table position: 3 gives rows[0], 19 gives rows[16]. There is
// no range check, so callers must stay within firstRow to lastRow.
const Row& rowOf (int parameter)
{
    return rows[(size_t) (parameter - PelmoraComponent::firstRow)];
}

// The rows in the order the editor creates their widgets: voice 1, the
// first delay of voice 2, then the right-hand rows (voice 2's gain row and
// its delay label come first of all).
constexpr int sliderRows[] = { 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };
// Row 7 is missing here as well as row 8, because the constructor makes both labels ahead of the
// loops. Listing them again would create a second widget and overwrite the pointer to the first.
constexpr int valueRows[] = { 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };

// Opaque ARGB ground of the two large panels that paint fills; the black value columns go on top
// of it.
constexpr juce::uint32 valuesColour = 0xffededed;
constexpr juce::uint32 padColour = 0xff202423;

// The nearest integer of a single-precision product, halves to even.
int nearest (float factor, int value)
{
    return (int) std::nearbyint (factor * (float) value);
}
} // namespace

//==============================================================================
PelmoraComponent::Bands PelmoraComponent::bandsFor (int height)
{
    // The lowest 96 pixels belong to the super-preset and the bottom buttons. The frames in
    // resized use the same h - 96, so the two must change together.
    const auto panel = height - 96;
    // b1 to b3 are the starts of the second, third and fourth band. At the natural height of 380
    // the panel is 284 and the bands start at 81, 153 and 218, for instance 0.2852 × 284 = 80.997,
    // rounded to 81.
    return { panel, nearest (0.2852f, panel), nearest (0.5387f, panel), nearest (0.7676f, panel) };
}

// A frame is a plain component that draws nothing itself. It only carries a rectangle that resized
// sets and paint may read.
juce::Component* PelmoraComponent::makeFrame (const char* name)
{
    return add (std::make_unique<juce::Component> (name));
}

// The array keeps a plain pointer for lookup through sliderOf. Call this once per row, since a
// second call would replace the pointer while the first slider still exists.
void PelmoraComponent::makeRowSlider (int parameter)
{
    rowSliders[(size_t) (parameter - firstRow)] = addSlider (rowOf (parameter).sliderTooltip, false);
}

void PelmoraComponent::makeRowValue (int parameter)
{
    // Only the two delays and the two modulation frequencies pass true for the last argument of
    // addValueLabel.
    const auto toggles = parameter == P::delay1Index || parameter == P::delay2Index || parameter == P::periodicFrequencyIndex || parameter == P::randomFrequencyIndex;
    rowValues[(size_t) (parameter - firstRow)] = addValueLabel (rowOf (parameter).valueTooltip, juce::Justification::centredBottom, WidgetStyles::clearEditorBackground, toggles);
}

void PelmoraComponent::makeRowCaption (int parameter)
{
    auto* caption = addCaption (rowOf (parameter).caption);

    if (const auto* tooltip = rowOf (parameter).captionTooltip)
        caption->setTooltip (tooltip);

    rowCaptions[(size_t) (parameter - firstRow)] = caption;
}

// Builds in a fixed order: widgets first, then images, the first layout, the bindings and finally
// the values. resized and refreshOwnControls use the widget pointers without null checks, so a new
// widget must be created before setSize.
PelmoraComponent::PelmoraComponent (PelmoraEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getPelmora(), ".pelmora"),
      pelmora (ownerEditor->getPelmora())
{
    setName ("PelmoraComponent");

    cadreLabel2 = makeFrame ("cadreLabel2");
    cadreDisplay = makeFrame ("cadreDisplay");
    cadreDisplay2 = makeFrame ("cadreDisplay2");
    // Made by hand along with the rest of this row, since sliderRows leaves row 8 out and the
    // selector loop below would miss it.
    makeSelector (P::gain2AgitIndex);
    makeRowValue (P::gain2Index);
    makeRowSlider (P::gain2Index);
    makeRowCaption (P::gain2Index);
    cadreValeurs = makeFrame ("cadreValeurs");
    makeRowValue (P::delay2Index);
    cadreValeur4 = makeFrame ("cadreValeur4");
    cadreLabel1 = makeFrame ("cadreLabel1");
    cadreValeur3 = makeFrame ("cadreValeur3");
    cadreValeur1 = makeFrame ("cadreValeur1");
    cadreValeur2 = makeFrame ("cadreValeur2");
    cadreDisplay1 = makeFrame ("cadreDisplay1");

    makePresetGrid();
    makeInterSpeedSlider();
    makeInterSpeedLabel();
    makeLoadSpeedButton();
    makeSuperPreset();
    makeSuperSlider();

    for (auto row : sliderRows)
        makeRowSlider (row);

    for (auto row : valueRows)
        makeRowValue (row);

    pad = add (std::make_unique<MyJuceSlider2D> ("Slider2DLeft"));
    pad->setName ("new component");
    pad->addListener (this);

    pitchDetectButton = addTextButton ("Pitch Detect", "Pitch Detect", "pitch detector on/off", true);
    makeSaveButton();
    makeLoadButton();
    makeDepthKnob();
    makeAgitationButton();
    makeDepthLabel();
    makeSpeedKnob();
    makeSpeedLabel();

    for (auto row : sliderRows)
        makeRowCaption (row);

    pitchDetectCaption = addCaption ("pitch detector");
    periodicModulationCaption = addCaption ("periodic modulation");
    randomModulationCaption = addCaption ("random modulation");

    // The agitation parameters are expected in the same order as the rows, at a constant distance:
    // row 3 maps to transpose1AgitIndex, row 4 to the index after it. layOutRow relies on the same
    // offset to find the selectors again.
    for (auto row : sliderRows)
        makeSelector (row + (P::transpose1AgitIndex - firstRow));

    makeAboutButton();
    makeMidiPanel();
    makeGeneratorSelector();
    // An empty string clears the tooltip, so the selector shows none whatever
    // makeGeneratorSelector gave it.
    generatorSelector->setTooltip ({});

    waveformPopup = add (std::make_unique<MyJucePopup> ("new label", "sinus"));
    WidgetStyles::valuePopup (*waveformPopup, "modulation waveform");

    // Five names, as many as the wave tables that the engine's constructor fills. A new table
    // needs its entry here too.
    for (int table = 0; table < 5; ++table)
        waveformPopup->addItem (PelmoraParams::waveformName (table));

    makeMidiButton();
    makeOscButton();
    makeUndoButton();
    makeRedoButton();
    makeDocumentationButton();
    makeOscPanel();

    logoImage = SuitePictures::makerLogo();
    titleImage = PelmoraPictures::title();
    aboutImage = PelmoraPictures::aboutArt();
    badgeImage = SuitePictures::badge ("1|2");

    // The pad's ground comes before the first layout, which rescales it.
    pad->setBackgroundImage (PelmoraPictures::padBackground());
    // setSize calls resized at once, which touches every row, button and frame, hence its place
    // after all the creation steps.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (aboutImage);

    // Covers rows 3 to 19 without a gap, including the two that were partly made ahead of the
    // loops, so the slider and label arrays must be full by now.
    for (int row = firstRow; row <= lastRow; ++row)
    {
        bindSlider (sliderOf (row), row);
        bindLabel (valueLabelOf (row), row);
    }

    // The horizontal axis drives the centre of the two transpositions and the vertical axis their
    // difference, matching setXValue and setYValue in refreshOwnControls.
    bindPad (pad, P::transposeIndex, P::transposeDifferenceIndex);
    bindSwitch (pitchDetectButton, P::pitchDetectorIndex);
    bindPopup (waveformPopup, P::waveformIndex);

    // The MIDI button shows the binding panel, learning, at a press.
    midiButtonLearns = true;

    setSliderDefaults();
    // Comes last so that the controls take the effect's values over the defaults and initial texts
    // set above.
    refreshControls();
}

PelmoraComponent::~PelmoraComponent() = default;

// The subtraction makes one test cover both ends: 2 gives -1 and 20 gives 17, and both return
// null. A valid row also returns null until its slider has been made.
MyJuceSlider* PelmoraComponent::sliderOf (int parameter) const
{
    return juce::isPositiveAndBelow (parameter - firstRow, numRows) ? rowSliders[(size_t) (parameter - firstRow)] : nullptr;
}

MyJuceLabel* PelmoraComponent::valueLabelOf (int parameter) const
{
    return juce::isPositiveAndBelow (parameter - firstRow, numRows) ? rowValues[(size_t) (parameter - firstRow)] : nullptr;
}

juce::Label* PelmoraComponent::captionOf (int parameter) const
{
    return juce::isPositiveAndBelow (parameter - firstRow, numRows) ? rowCaptions[(size_t) (parameter - firstRow)] : nullptr;
}

//==============================================================================
void PelmoraComponent::layOutRow (int parameter, int x, int y, int captionWidth, int sliderX, int sliderWidth, int valueX, int valueWidth, int selectorX)
{
    // The four widgets of a row share y and the height of 14. The lookups are used unchecked, so
    // the parameter must be a row from 3 to 19 whose widgets exist.
    captionOf (parameter)->setBounds (x, y, captionWidth, 14);
    sliderOf (parameter)->setBounds (sliderX, y, sliderWidth, 14);
    valueLabelOf (parameter)->setBounds (valueX, y, valueWidth, 14);
    getSelector (parameter + (P::transpose1AgitIndex - firstRow))->setBounds (selectorX, y, 8, 14);
}

// Places everything from the current width and height alone, so it can run at any time after
// construction. Extra width goes to the left-hand sliders, the pad and the super-preset bar, while
// the right-hand columns keep their widths and follow the right edge. Extra height goes to the pad
// and the bands.
void PelmoraComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto bands = bandsFor (h);
    const auto b1 = bands.b1, b2 = bands.b2, b3 = bands.b3;

    // The voices' rows, anchored to the bottom; their sliders stretch.
    const std::tuple<int, int, int> leftRows[] = {
        { P::transpose1Index, h - 212, 49 },
        { P::delay1Index, h - 195, 40 },
        { P::gain1Index, h - 178, 42 },
        { P::transpose2Index, h - 152, 49 },
        { P::delay2Index, h - 135, 40 },
        { P::gain2Index, h - 118, 37 },
    };

    // At the natural width of 580 the slider spans 60 to 205, the value 209 to 259 and the
    // selector 259 to 267, which is also the pad's right edge.
    for (const auto& [row, y, captionWidth] : leftRows)
        layOutRow (row, 9, y, captionWidth, 60, w - 435, w - 371, 50, w - 321);

    // The right-hand rows, spread over four bands of the panel's height.
    const std::tuple<int, int, int> rightRows[] = {
        { P::periodicFrequencyIndex, 22, 59 },
        { P::periodicAmplitudeIndex, 38, 59 },
        { P::periodicPhaseIndex, 54, 59 },
        { P::randomFrequencyIndex, b1 + 14, 59 },
        { P::randomAmplitudeIndex, b1 + 31, 59 },
        { P::randomSmoothIndex, b1 + 49, 59 },
        { P::feedbackIndex, b2 + 8, 59 },
        { P::stereoIndex, b2 + 25, 60 },
        { P::directIndex, b2 + 42, 51 },
        { P::xfadeIndex, b3 + 8, 59 },
        { P::windowIndex, b3 + 25, 59 },
    };

    // These columns have fixed widths. At 580 the slider spans 343 to 430, the value 433 to 482
    // and the selector 482 to 490.
    for (const auto& [row, y, captionWidth] : rightRows)
        layOutRow (row, w - 298, y, captionWidth, w - 237, 87, w - 147, 49, w - 98);

    // The detector takes the third line of the last band. It is a switch, so it has no slider,
    // value or selector and cannot go through layOutRow.
    pitchDetectCaption->setBounds (w - 298, b3 + 41, 74, 14);
    pitchDetectButton->setBounds (w - 223, b3 + 41, 59, 14);

    pad->setBoundsAndLayout (6, 6, w - 319, h - 226);
    periodicModulationCaption->setBounds (w - 260, 7, 136, 14);
    randomModulationCaption->setBounds (w - 256, b1 + 2, 108, 14);
    waveformPopup->setBounds (w - 147, 6, 56, 14);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    generatorSelector->setBounds (w - 81, 181, 75, 14);
    depthKnob->setBounds (w - 82, 198, 32, 32);
    speedKnob->setBounds (w - 38, 198, 32, 32);
    depthLabel->setBounds (w - 83, 230, 37, 14);
    speedLabel->setBounds (w - 42, 230, 38, 14);
    agitationButton->setBounds (w - 81, 248, 75, 14);
    undoButton->setBounds (w - 81, h - 114, 36, 14);
    redoButton->setBounds (w - 43, h - 114, 36, 14);
    superPreset->setBoundsAndLayout (7, h - 88, w - 15, 13);
    superSlider->setBounds (9, h - 73, w - 19, 16);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    midiButton->setBounds (w - 120, h - 16, 31, 14); // beside the OSC button
    oscButton->setBounds (w - 87, h - 16, 31, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    documentationButton->setBounds (0, h - 46, 158, 46);
    // Both panels get the same rectangle, so where both are visible one hides the other. At 580
    // they span 165 to 439 and end before the save button at 460.
    midiPanel->setBounds (w / 2 - 125, h - 52, 274, 52);
    oscPanel->setBounds (w / 2 - 125, h - 52, 274, 52);

    // cadreDisplay ends at w - 309, exactly where cadreValeurs begins, so the two panels touch
    // without overlapping.
    cadreDisplay->setBounds (1, 1, w - 310, h - 96);
    cadreDisplay1->setBounds (7, h - 217, w - 317, 60);
    cadreDisplay2->setBounds (7, h - 157, w - 317, 60);
    // Spans the value and selector columns of the left-hand rows, 209 to 267 at the natural width.
    // cadreLabel1 does the same for the right-hand rows, so moving a column means moving its
    // frame.
    cadreLabel2->setBounds (w - 371, h - 216, 58, 117);
    cadreValeurs->setBounds (w - 309, 1, 223, h - 96);
    cadreValeur1->setBounds (w - 309, 1, 223, b1);
    // The factors give each band its height: at a panel of 284 they come to 73, 67 and 63.
    cadreValeur2->setBounds (w - 309, b1 + 1, 223, nearest (0.257f, bands.panel));
    cadreValeur3->setBounds (w - 309, b2 + 1, 223, nearest (0.2359f, bands.panel));
    cadreValeur4->setBounds (w - 309, b3 + 1, 223, nearest (0.2218f, bands.panel));
    cadreLabel1->setBounds (w - 148, 5, 58, h - 104);
}

void PelmoraComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Comes first, because the fills below cover parts of the shared panel. Child widgets are
    // drawn after this method, so they appear on top of the fills.
    paintSharedPanel (g, logoImage, titleImage, { w / 2 - 82, h - 36, 165, 23 }, aboutImage, badgeImage);

    g.setColour (juce::Colour (valuesColour));
    // Shrinking both rectangles by a pixel leaves a two-pixel strip of the shared panel between
    // them.
    g.fillRect (cadreValeurs->getBounds().reduced (1));
    g.fillRect (cadreDisplay->getBounds().reduced (1));
    g.setColour (juce::Colours::black);
    // The black columns lie inside the light panels, so they must be filled after them.
    g.fillRect (cadreLabel1->getBounds());
    g.fillRect (cadreLabel2->getBounds());
    g.setColour (juce::Colour (padColour));
    // Lies under the pad and shows wherever the pad leaves its area unpainted.
    g.fillRect (pad->getBounds());
}
