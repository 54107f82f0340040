// The fragment scrambler's main component: its widgets, their layout and the painted panel.

#include "MarvoshComponent.h"

#include "Marvosh.h"
#include "MarvoshEditor.h"
#include "MarvoshPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using M = Marvosh;

// The caption goes to the row's label, the tooltip to both its slider and its value. Entries are
// found by position, so the table has to keep the order of the parameter indices.
struct Row
{
    const char* caption;
    const char* tooltip;
};

// Rows 3 to 13 in index order.
const std::array<Row, MarvoshComponent::numRows> rows { {
    { "mix", "dry/wet" },
    { "gain", "output gain" },
    { "fragment", "fragment duration" },
    { "envelope", "envelope shape" },
    { "delay", "maximum delay" },
    { "initial pitch", "pitch at fragment start" },
    { "final pitch", "pitch at fragment end" },
    { "random pitch", "random pitch variation " },
    { "feedback", "feedback" },
    { "density", "fragment density" },
    { "mono/stereo", "stereo width" },
} };

const Row& rowOf (int parameter)
{
    // Delay, parameter 7, gives entry 4. There is no range check, so only parameters from firstRow
    // to lastRow may be passed.
    return rows[(size_t) (parameter - MarvoshComponent::firstRow)];
}

// The rows below the strips, top to bottom: their share of the pad's
// height and their caption's width; the pause row last.
struct RowPlace
{
    int parameter; // -1: the pause row
    float share;
    int captionWidth;
};

// The position in this table is the row number that rowTop takes: 0 is Fragment, 9 the pause row.
// Gain and Mix are absent because resized() places them above the pad.
constexpr RowPlace rowPlaces[] = {
    { M::fragmentIndex, 0.0127f, 56 },
    { M::envelopeIndex, 0.1139f, 56 },
    { M::delayIndex, 0.211f, 56 },
    { M::initialPitchIndex, 0.308f, 62 },
    { M::finalPitchIndex, 0.4051f, 61 },
    { M::randomPitchIndex, 0.5063f, 69 },
    { M::feedbackIndex, 0.6034f, 56 },
    { M::densityIndex, 0.7046f, 56 },
    { M::stereoIndex, 0.8101f, 63 },
    { -1, 0.9072f, 63 },
};

constexpr juce::uint32 valuesColour = 0xffededed;

// The selector of a row's parameter: Gain's and Mix's come first.
int selectorOf (int parameter)
{
    // The selectors run Gain, Mix, Fragment and onwards, whereas the rows begin with Mix, then
    // Gain, so these two are picked by name. From Fragment on both lists have the same order and a
    // constant offset: Delay gives 7 - 5 + 20 = 22, which is delayAgitIndex. Reordering one list
    // without the other would pair rows with wrong selectors.
    return parameter == M::gainIndex ? M::gainAgitIndex : parameter == M::mixIndex ? M::mixAgitIndex
                                                                                   : parameter - M::fragmentIndex + M::fragmentAgitIndex;
}
} // namespace

//==============================================================================
int MarvoshComponent::rowTop (int row, int height)
{
    // A row out of range takes the place of the first or the last one.
    const auto& place = rowPlaces[(size_t) juce::jlimit (0, (int) std::size (rowPlaces) - 1, row)];
    // 44 and height - 143 are the pad's top and height in resized() and have to change together
    // with them. At the natural height of 380 the pad is 237 high, so Fragment lies at 44 + 3 = 47
    // and the pause row at 44 + 215 = 259.
    return 44 + juce::roundToInt ((float) (height - 143) * place.share);
}

void MarvoshComponent::makeRowSlider (int parameter)
{
    rowSliders[(size_t) (parameter - firstRow)] = addSlider (rowOf (parameter).tooltip, false);
}

void MarvoshComponent::makeRowValue (int parameter)
{
    rowValues[(size_t) (parameter - firstRow)] = addValueLabel (rowOf (parameter).tooltip, juce::Justification::centredBottom, WidgetStyles::clearEditorBackground, false);
}

void MarvoshComponent::makeRowCaption (int parameter)
{
    rowCaptions[(size_t) (parameter - firstRow)] = addCaption (rowOf (parameter).caption);
}

MarvoshComponent::MarvoshComponent (MarvoshEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getMarvosh(), ".marvosh"),
      marvosh (ownerEditor->getMarvosh())
{
    setName ("MarvoshComponent");

    // The frames come first because JUCE stacks later children above earlier ones, and these three
    // span areas where other widgets lie.
    cadreValeurs = add (std::make_unique<juce::Component> ("cadreValeurs"));
    cadreLabel = add (std::make_unique<juce::Component> ("cadreLabel"));
    cadreDisplay = add (std::make_unique<juce::Component> ("cadreDisplay"));

    makePresetGrid();
    makeInterSpeedSlider();
    makeLoadSpeedButton();
    makeSuperPreset();
    makeSuperSlider();

    // Random pitch and Stereo are left out here; their sliders are made after the captions.
    for (auto row : { M::gainIndex, M::mixIndex, M::fragmentIndex, M::envelopeIndex, M::delayIndex, M::initialPitchIndex, M::finalPitchIndex, M::feedbackIndex, M::densityIndex })
        makeRowSlider (row);

    for (auto row : { M::gainIndex, M::mixIndex, M::fragmentIndex, M::envelopeIndex, M::delayIndex, M::initialPitchIndex, M::finalPitchIndex, M::randomPitchIndex, M::feedbackIndex, M::densityIndex, M::stereoIndex })
        makeRowValue (row);

    pad = add (std::make_unique<MyJuceSlider2D> ("Slider2DLeft"));
    pad->setName ("new component");
    // Brings the pad's movements to this component's slider callbacks, where the drag handlers
    // single it out.
    pad->addListener (this);

    viewLeft = add (std::make_unique<MarvoshView>());
    viewLeft->setName ("marvoshViewLeft");
    viewRight = add (std::make_unique<MarvoshView>());
    viewRight->setName ("marvoshViewRight");

    makeSaveButton();
    makeLoadButton();
    makeDepthKnob();
    makeAgitationButton();
    makeDepthLabel();
    makeSpeedKnob();
    makeSpeedLabel();

    for (auto row : { M::gainIndex, M::mixIndex, M::fragmentIndex, M::envelopeIndex, M::delayIndex, M::initialPitchIndex, M::finalPitchIndex, M::randomPitchIndex, M::feedbackIndex, M::densityIndex, M::stereoIndex })
        makeRowCaption (row);

    makeRowSlider (M::randomPitchIndex);
    makeRowSlider (M::stereoIndex);

    // Runs over all eleven rows, so each slider and value label must have been made by now.
    for (int row = firstRow; row <= lastRow; ++row)
    {
        bindSlider (sliderOf (row), row);
        bindLabel (valueLabelOf (row), row);
    }

    // The pad sets Delay from x, then Fragment from y.
    bindPad (pad, M::delayIndex, M::fragmentIndex);

    // One selector for each row, parameters 18 (Gain) to 28 (Stereo).
    for (int i = 0; i < M::numSelectors; ++i)
        makeSelector (M::gainAgitIndex + i);

    makeInterSpeedLabel();
    // Not bound to its parameter as the rows are: buttonClicked() sends its state and
    // refreshOwnControls() brings it back.
    pauseButton = addTextButton ("Active", "Paused", {}, true);
    pauseCaption = addCaption ("marvosh");
    makeAboutButton();
    makeMidiPanel();
    makeGeneratorSelector();
    makeMidiButton();
    makeOscButton();
    makeUndoButton();
    makeRedoButton();
    makeDocumentationButton();
    makeOscPanel();

    logoImage = SuitePictures::makerLogo();
    titleImage = MarvoshPictures::title();
    aboutImage = MarvoshPictures::aboutArt();
    badgeImage = SuitePictures::badge ("2|2");

    // The grounds come before the first layout, which rescales them.
    pad->setBackgroundImage (MarvoshPictures::padBackground());
    const auto strip = MarvoshPictures::viewBackground();
    viewLeft->setImage (strip);
    viewRight->setImage (strip);
    // The change of size makes JUCE call resized(), which uses the widgets without null checks, so
    // all of them must exist before this line.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (aboutImage);

    midiButtonLearns = true;
    setSliderDefaults();
    // Comes last, when the widgets are bound and laid out, so that they can take up the effect's
    // values.
    refreshControls();
}

MarvoshComponent::~MarvoshComponent() = default;

MyJuceSlider* MarvoshComponent::sliderOf (int parameter) const
{
    // The subtraction may go negative, which the test refuses as well: parameter 1 gives -2 and so
    // a null pointer. Callers that pass other parameters than the rows' have to check for null.
    return juce::isPositiveAndBelow (parameter - firstRow, numRows) ? rowSliders[(size_t) (parameter - firstRow)] : nullptr;
}

MyJuceLabel* MarvoshComponent::valueLabelOf (int parameter) const
{
    return juce::isPositiveAndBelow (parameter - firstRow, numRows) ? rowValues[(size_t) (parameter - firstRow)] : nullptr;
}

juce::Label* MarvoshComponent::captionOf (int parameter) const
{
    return juce::isPositiveAndBelow (parameter - firstRow, numRows) ? rowCaptions[(size_t) (parameter - firstRow)] : nullptr;
}

//==============================================================================
void MarvoshComponent::resized()
{
    // The right-hand column is measured from the right edge and the bottom bar from the lower one,
    // so extra space goes mainly to the pad. At the natural 560 by 380 the pad is a square of 237.
    const auto w = getWidth();
    const auto h = getHeight();

    cadreValeurs->setBounds (w - 312, 0, 226, h - 95);
    cadreLabel->setBounds (w - 152, 42, 60, h - 145);
    cadreDisplay->setBounds (1, 1, w - 313, h - 96);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    superPreset->setBoundsAndLayout (7, h - 88, w - 15, 13);
    superSlider->setBounds (9, h - 73, w - 19, 16);

    // Gain and Mix above the pad, their sliders stretching with the width.
    for (const auto& [row, y] : { std::pair { M::gainIndex, 8 }, std::pair { M::mixIndex, 24 } })
    {
        captionOf (row)->setBounds (5, y, 25, 14);
        // Only this width grows with the window. At 560 it is 147, so the slider ends at 180, just
        // before the value at 186; the value ends at 235, where the selector begins.
        sliderOf (row)->setBounds (33, y, w - 413, 12);
        valueLabelOf (row)->setBounds (w - 374, y - 1, 49, 14);
        getSelector (selectorOf (row))->setBounds (w - 325, y - 1, 8, 14);
    }

    pad->setBoundsAndLayout (6, 44, w - 323, h - 143);
    // Both strips are as wide as the rows below: they end at w - 93, the right edge of the rows'
    // selectors.
    viewLeft->setBoundsAndLayout (w - 302, 6, 209, 15);
    viewRight->setBoundsAndLayout (w - 302, 22, 209, 15);

    // The rows follow the pad's height.
    for (int k = 0; k < (int) std::size (rowPlaces); ++k)
    {
        const auto& place = rowPlaces[(size_t) k];
        const auto y = rowTop (k, h);

        // The pause row has to leave the loop early: the lookups below answer null for parameter
        // -1. Its button takes the rectangle that a slider has in the other rows.
        if (place.parameter < 0)
        {
            pauseCaption->setBounds (w - 302, y, place.captionWidth, 14);
            pauseButton->setBounds (w - 237, y, 81, 14);
            continue;
        }

        captionOf (place.parameter)->setBounds (w - 302, y, place.captionWidth, 14);
        sliderOf (place.parameter)->setBounds (w - 237, y, 81, 14);
        valueLabelOf (place.parameter)->setBounds (w - 151, y, 50, 14);
        getSelector (selectorOf (place.parameter))->setBounds (w - 101, y, 8, 14);
    }

    generatorSelector->setBounds (w - 81, 180, 75, 14);
    depthKnob->setBounds (w - 82, 198, 32, 32);
    speedKnob->setBounds (w - 38, 198, 32, 32);
    depthLabel->setBounds (w - 83, 230, 37, 14);
    speedLabel->setBounds (w - 42, 230, 38, 14);
    agitationButton->setBounds (w - 81, 248, 75, 14);
    undoButton->setBounds (w - 79, h - 114, 36, 14);
    redoButton->setBounds (w - 41, h - 114, 36, 14);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    midiButton->setBounds (w - 120, h - 16, 31, 14); // beside the OSC button
    oscButton->setBounds (w - 87, h - 16, 31, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    documentationButton->setBounds (0, h - 46, 158, 46);
    // Both panels share this rectangle in the bottom bar, so if both were visible one would cover
    // the other.
    midiPanel->setBounds (w / 2 - 127, h - 52, 274, 52);
    oscPanel->setBounds (w / 2 - 127, h - 52, 274, 52);
}

void MarvoshComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The shared panel is painted first, since the fills below go over parts of it. JUCE paints
    // the child widgets after this function, so they end up above all of it.
    paintSharedPanel (g, logoImage, titleImage, { w / 2 - 74, h - 37, 148, 24 }, aboutImage, badgeImage);

    g.setColour (juce::Colour (valuesColour));
    // One pixel less on each side leaves the panel visible as a thin border.
    g.fillRect (cadreValeurs->getBounds().reduced (1));
    g.fillRect (cadreDisplay->getBounds().reduced (1));
    g.setColour (juce::Colours::black);
    // After the light fills, because this column lies inside cadreValeurs and the pad inside
    // cadreDisplay: in the reverse order the black would be painted over.
    g.fillRect (cadreLabel->getBounds());
    g.fillRect (pad->getBounds());
}
