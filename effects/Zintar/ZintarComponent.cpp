/*
 * Builds the panel of the comb bank: creates the widgets, ties them to parameter numbers, places
 * them for the current size and paints the grounds behind them. The constructor makes the widgets
 * back to front, binds sliders and labels, fetches the pictures, sets the size, which runs
 * resized, and then takes over the effect's values. Rows are addressed by a group and a row
 * number, and the same pair yields the widget, its parameter and its selector. The cadre frames
 * carry rectangles from resized to paint, so a change to the layout moves the painted grounds too.
 */
#include "ZintarComponent.h"

#include <cmath>

#include "Zintar.h"
#include "ZintarEditor.h"
#include "ZintarPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/WidgetStyles.h"

namespace
{
using Z = Zintar;

// The three columns: the captions, the slider and label tooltips of the
// master row, and the words that name the combs' rows.
struct Group
{
    const char* caption; // "FREQ", then "freq1" … in lower case
    const char* rowCaption;
    const char* masterSliderTip;
    const char* masterLabelTip;
    const char* combTip; // "first comb frequency", …
};

// The order is the group number used throughout: 0 frequency, 1 resonance, 2 low-pass.
// rowParameter and rowSelector compute their indices from the same number, so swapping entries
// here would put the wrong captions on the parameters.
constexpr std::array<Group, ZintarComponent::numGroups> groups { {
    { "FREQ", "freq", "main frequency control ", "global frequency", "frequency" },
    { "RES", "res", "main resonance control", "global resonance", "resonance" },
    { "LP", "lp", "main low pass filter control", "global low pass filter", "low pass filter" },
} };

// Indexed with the row minus 1, since row 0 is the master.
constexpr const char* ordinals[] = { "first", "second", "third", "fourth", "fifth" };

// The rows of every column, counted up from the bottom edge: the labels,
// captions and selectors; the sliders lie one pixel lower.
constexpr std::array<int, ZintarComponent::rowsPerGroup> rowDistances { 220, 193, 174, 155, 136, 117 };

// The resonance captions' widths.
constexpr std::array<int, ZintarComponent::rowsPerGroup> resonanceCaptionWidths { 24, 30, 30, 30, 31, 32 };

constexpr juce::uint32 clearEditorBackground = WidgetStyles::clearEditorBackground;
// JUCE colours are ARGB, so the leading 00 makes this white fully transparent.
constexpr juce::uint32 gainEditorBackground = 0x00ffffff;

// A product rounded to the nearest integer, halves to even, as the layout's
// thirds are.
int roundedProduct (int value, float factor)
{
    // With the default rounding mode 492 * 0.3333 = 163.98 gives 164, where a plain cast would
    // give 163.
    return (int) std::nearbyint ((float) value * factor);
}

} // namespace

//==============================================================================
ZintarComponent::ZintarComponent (ZintarEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getZintar(), ".zintar"),
      zintar (ownerEditor->getZintar())
{
    setName ("ZintarComponent");

    // The glide time's label steps and switches tempo sync, but opens no
    // gesture: the host automates the glide time on its slider.
    interSpeedLabelStepsWithoutGestures = true;

    // Back to front, as the widgets are made.
    auto frame = [this] (const char* name)
    { return add (std::make_unique<juce::Component> (name)); };
    // paint reads the bounds of the cadre frames to fill the grounds, while the areas get bounds
    // but are not painted there.
    cadreHaut = frame ("cadreHaut");
    areas[0] = frame ("new component"); // the left third
    areas[1] = frame ("new component"); // both frames
    labelMix = addValueLabel ("dry/wet", juce::Justification::centredBottom, clearEditorBackground, false);
    cadreBas = frame ("cadreBas");
    areas[2] = frame ("new component"); // the low-pass column
    cadreLabelLP = frame ("cadreLabelLP");
    cadreLabelRes = frame ("cadreLabelRes");
    areas[3] = frame ("new component"); // the frequency column
    cadreLabelFreq = frame ("cadreLabelFreq");
    areas[4] = frame ("new component"); // the upper frame right of the left third
    areas[5] = frame ("new component"); // the resonance column

    makePresetControls();
    makeSuperSlider();

    labelGain = addValueLabel ("output gain", juce::Justification::centred, gainEditorBackground, false);

    for (int g = 0; g < numGroups; ++g)
        for (int r = 0; r < rowsPerGroup; ++r)
        {
            // Group 1, row 2 gives "second comb resonance"; the master row has its own text
            // instead.
            const auto tip = r == 0 ? juce::String (groups[(size_t) g].masterLabelTip)
                                    : juce::String (ordinals[r - 1]) + " comb " + groups[(size_t) g].combTip;
            rowLabels[(size_t) g][(size_t) r] = addValueLabel (tip, juce::Justification::centredBottom, clearEditorBackground, false);
        }

    sliderGain = addSlider ("output gain", true);

    for (int g = 0; g < numGroups; ++g)
    {
        // Mix's slider comes between the frequency and the resonance column.
        if (g == 1)
            sliderMix = addSlider ("dry/wet", true);

        for (int r = 0; r < rowsPerGroup; ++r)
        {
            const auto tip = r == 0 ? juce::String (groups[(size_t) g].masterSliderTip)
                                    : juce::String (ordinals[r - 1]) + " comb " + groups[(size_t) g].combTip;
            rowSliders[(size_t) g][(size_t) r] = addSlider (tip, false);
        }
    }

    bindSlider (sliderGain, Z::gainIndex);
    bindLabel (labelGain, Z::gainIndex);
    bindSlider (sliderMix, Z::mixIndex);
    bindLabel (labelMix, Z::mixIndex);

    for (int g = 0; g < numGroups; ++g)
        for (int r = 0; r < rowsPerGroup; ++r)
        {
            // The slider and the label of a row share one index, so both stand for the same
            // parameter: group 1, row 2 is 5 + 6 + 2 = 13.
            bindSlider (rowSliders[(size_t) g][(size_t) r], rowParameter (g, r));
            bindLabel (rowLabels[(size_t) g][(size_t) r], rowParameter (g, r));
        }

    vuMeter = add (std::make_unique<MyJuceVuMeter> ("vumeter"));
    makeSaveButton();
    makeLoadButton();

    captionGain = addCaption ("gain");

    for (int g = 0; g < numGroups; ++g)
    {
        if (g == 1)
            captionMix = addCaption ("mix");

        for (int r = 0; r < rowsPerGroup; ++r)
            rowCaptions[(size_t) g][(size_t) r] = addCaption (r == 0 ? juce::String (groups[(size_t) g].caption)
                                                                     : juce::String (groups[(size_t) g].rowCaption) + juce::String (r));
    }

    makeAgitationControls();

    fftDisplay = add (std::make_unique<FFTDisplay>());
    fftDisplay->setName ("fftDisplay");

    // resized fetches the column selectors through rowSelector, 27 to 44, and uses them unchecked,
    // so this run and the two selectors below must be made before setSize.
    for (int p = Z::masterFreqAgitIndex; p <= Z::lpAgit1Index + 4; ++p)
        makeSelector (p);

    makeSelector (Z::gainAgitIndex);
    makeSelector (Z::mixAgitIndex);

    makeBottomRow (true, OscPanelPlace::last);

    familyWordmark = ZintarPictures::familyWordmark();
    productWordmark = ZintarPictures::productWordmark();
    makerLogo = ZintarPictures::makerLogo();
    makerMark = ZintarPictures::makerMark();

    // The grounds come before the first layout, which rescales them: the
    // editor's first size is this one, and would not lay out again.
    vuMeter->setImage (ZintarPictures::meterGradient());
    fftDisplay->setBackgroundImage (ZintarPictures::spectrumBackground());
    // JUCE calls resized from within setSize when the size changes, and resized uses the widget
    // pointers without null checks, so a new widget has to be made above this line.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (makerLogo);

    setSliderDefaults();
    refreshControls();
}

ZintarComponent::~ZintarComponent() = default;

//==============================================================================
void ZintarComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // w - 88 is the width of the framed part; what remains on the right is fixed. At the natural
    // width of 580 that is 492, so a = 164 for one column, b = 328 for two, and p = 294, the
    // centre of the link at the bottom.
    const auto a = roundedProduct (w - 88, 0.3333f);
    const auto b = roundedProduct (w - 88, 0.6667f);
    const auto p = roundedProduct (w, 0.5069f);

    // The upper frame ends at 1 + h - 235 = h - 234, where the lower one begins, so extra height
    // goes to the upper frame and the lower one keeps its 139 pixels.
    cadreHaut->setBounds (2, 1, w - 88, h - 235);
    areas[0]->setBounds (0, 0, a, h - 96);
    areas[1]->setBounds (2, 1, w - 88, h - 96);
    cadreBas->setBounds (2, h - 234, w - 88, 139);
    // The low-pass column hangs on the right edge, not on 2 * a, so the rounding of a falls
    // between it and the resonance column: at a width of 581, a is still 164 and this column
    // starts at 331 instead of 330.
    areas[2]->setBounds (w - a - 86, h - 234, a, 139);
    cadreLabelLP->setBounds (w - 145, h - 229, 55, 130);
    cadreLabelRes->setBounds (2 * a - 52, h - 229, 50, 130);
    cadreLabelFreq->setBounds (a - 52, h - 229, 50, 130);
    areas[3]->setBounds (2, h - 234, a, 139);
    areas[4]->setBounds (a, 0, b, h - 235);
    areas[5]->setBounds (a + 2, h - 234, a, 139);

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
    superPreset->setBoundsAndLayout (8, h - 88, w - 15, 13);
    superSlider->setBounds (10, h - 73, w - 19, 16);

    // The slider ends at 19 + h - 275 = h - 256, four pixels above its label, whatever the height.
    sliderGain->setBounds (22, 19, 12, h - 275);
    labelGain->setBounds (7, h - 252, 41, 14);
    getSelector (Z::gainAgitIndex)->setBounds (48, h - 252, 8, 14);
    captionGain->setBounds (16, 4, 32, 14);
    sliderMix->setBounds (71, 19, 12, h - 275);
    labelMix->setBounds (56, h - 252, 41, 14);
    getSelector (Z::mixAgitIndex)->setBounds (97, h - 252, 8, 14);
    captionMix->setBounds (67, 4, 24, 14);

    for (int r = 0; r < rowsPerGroup; ++r)
    {
        // At the natural height of 377 the master row lies at 157 and the fifth comb at 260; the
        // rows move with the bottom edge and keep their spacing.
        const auto y = h - rowDistances[(size_t) r];
        const auto rs = (size_t) r;

        rowSliders[0][rs]->setBounds (40, y + 1, a - 96, 12);
        rowLabels[0][rs]->setBounds (a - 52, y, 41, 14);
        getSelector (rowSelector (0, r))->setBounds (a - 11, y, 8, 14);
        rowCaptions[0][rs]->setBounds (5, y, 32, 14);

        rowSliders[1][rs]->setBounds (a + 42, y + 1, a - 96, 12);
        rowLabels[1][rs]->setBounds (2 * a - 52, y, 42, 14);
        getSelector (rowSelector (1, r))->setBounds (2 * a - 10, y, 8, 14);
        rowCaptions[1][rs]->setBounds (a + 8, y, resonanceCaptionWidths[rs], 14);

        rowSliders[2][rs]->setBounds (w - a - 52, y + 1, a - 96, 12);
        rowLabels[2][rs]->setBounds (w - 143, y, 45, 14);
        getSelector (rowSelector (2, r))->setBounds (w - 98, y, 8, 14);
        rowCaptions[2][rs]->setBounds (w - a - (r == 5 ? 78 : 79), y, 24, 14);
    }

    vuMeter->setBoundsAndLayout (a + b - 14, 5, 10, h - 244);
    fftDisplay->setDisplayBounds (111, 5, w - 216, h - 244);
    undoButton->setBounds (w - 80, h - 113, 36, 14);
    redoButton->setBounds (w - 42, h - 113, 36, 14);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    midiButton->setBounds (w - 120, h - 16, 32, 14); // beside the OSC button
    oscButton->setBounds (w - 86, h - 16, 31, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    documentationButton->setBounds (0, h - 46, 158, 46);
    newVersionLink->setBounds (p - 100, h - 14, 200, 17);
    // Both panels take the same rectangle, over the wordmark and the link, so if both are visible
    // the one in front hides the other.
    midiPanel->setBounds (w / 2 - 125, h - 52, 274, 52);
    oscPanel->setBounds (w / 2 - 125, h - 52, 274, 52);
}

void ZintarComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    paintSharedPanel (g, familyWordmark, productWordmark, { w / 2 - 88, h - 40, 177, 27 }, makerLogo, makerMark);

    // Leaving out one pixel on each side lets the shared panel painted before show through as a
    // border around the grey.
    auto inside = [] (juce::Component* c)
    { return c->getBounds().reduced (1); };
    g.setColour (juce::Colour (0xffededed));
    g.fillRect (inside (cadreHaut));
    g.fillRect (inside (cadreBas));

    g.setColour (juce::Colours::black);

    // The strips lie inside cadreBas, so they are filled after it, or the grey would cover them.
    // The value labels and selectors of the rows sit on them.
    for (auto* strip : { cadreLabelFreq, cadreLabelRes, cadreLabelLP })
        g.fillRect (strip->getBounds());

    g.setColour (juce::Colour (17, 31, 66));
    g.fillRect (fftDisplay->getBounds());
}

//==============================================================================
int ZintarComponent::getControlParameterIndex (const juce::Component& widget) const
{
    // In JUCE -1 means no parameter. Widgets are told apart by address, so the sliders of the same
    // parameters still reach the base class, as do the row labels and the selectors of Gain and
    // Mix.
    if (&widget == labelGain || &widget == labelMix)
        return -1;

    for (int g = 0; g < numGroups; ++g)
        for (int r = 0; r < rowsPerGroup; ++r)
            if (&widget == getSelector (rowSelector (g, r)))
                return -1;

    return MyMainComponent::getControlParameterIndex (widget);
}
