// The filter bank's main component: its widgets, their layout and the
// painted panel.

#include "HalvorFilterComponent.h"

#include <cmath>

#include "HalvorFilter.h"
#include "HalvorFilterEditor.h"
#include "dialogs/AboutPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "editors/EditLayoutComponent.h"
#include "editors/IOConfigComponent.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MySelectAgitButton.h"
#include "gui/SharedFont.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using H = HalvorFilter;

// The fixed texts of one band row. The constructor takes the caption and tooltips from here, and
// resized() takes the caption's width.
struct RowText
{
    const char* caption;
    int captionWidth;
    // Shown on the slider, and on the value label too where valueTooltip is null.
    const char* tooltip;
    const char* valueTooltip; // null: the slider's
};

// Indexed by row number, so the order must match the table in rowParameter and the row constants
// such as angleRow. The degree sign is written as two UTF-8 bytes in hex escapes: a digit or a
// letter from a to f straight after \xb0 would be read as part of the escape.
const RowText rowTexts[HalvorFilterComponent::numRows] = {
    { "center", 36, "central frequency in Hz", nullptr },
    { "width", 61, "band width as %. \nAt 100% the band covers the whole spectrum, if center is at the centre.", nullptr },
    { "ampl", 36, "amplitude of the filtered signal. \nFrom -96 to +24 dB", nullptr },
    { "delay", 36, "delay applied at the output of the filter. \nFrom 0 to 10 seconds.", nullptr },
    { "feedback", 47, "percentage of feedback of the delay output towards its input.", nullptr },
    { "angle", 61, "angle in degrees of the source in relation to the centre of the spatial window. \n0\xc2\xb0 is at the top of the window, and 90\xc2\xb0to the right.", "relation to the centre of the spatial window. \n0\xc2\xb0 is at the top of the window, and 90\xc2\xb0to the right." },
    { "radius", 51, "distance of the source in relation to the centre of the spatial window. \nAt 100% the source is on a circle tangent to the four sides of the window", nullptr },
    { "rotation", 44, "rotation time of the source in relation to the centre of the spatial window. \nFrom 0 to 10 seconds.", nullptr },
    { "st size", 51, "distance of the satellites in relation to the source disc.\nOnly for stereo input", nullptr },
    { "st rot", 36, "rotation time of satellites in relation to centre of spatial window. \nFrom 0 to 10 seconds. Only for stereo input", nullptr },
};

// A row that acts on the whole effect. Unlike a band row it names its parameter outright, and one
// tooltip serves both the slider and the value label.
struct GlobalRow
{
    const char* caption;
    int captionWidth;
    int parameter;
    const char* tooltip;
};

// The order is tied to the selectors: row g is paired with mixAgitIndex + g, so mix, gain and
// spread must stay in the order of their selector parameters.
const GlobalRow globalRows[3] = {
    { "mix", 36, H::mixIndex, "mix between the original sound and the processed sound" },
    { "gain", 61, H::gainIndex, "output level from -96 to +24 dB" },
    { "spread", 51, H::spreadIndex, "area of influence of each speaker" },
};

constexpr juce::uint32 frameInside = 0xffededed;
} // namespace

//==============================================================================
int HalvorFilterComponent::rowParameter (int row)
{
    // Entries are band 1's parameters, the first of each group of four. The screen order is not
    // the parameter order: stereo rotation is the third band group of the enum but the last row
    // here.
    static constexpr int parameters[numRows] = { H::centreIndex, H::widthIndex, H::bandGainIndex, H::delayIndex, H::feedbackIndex, H::angleIndex, H::radiusIndex, H::rotationIndex, H::stereoSizeIndex, H::stereoRotationIndex };
    // A row out of range gives -1, which rowSelector passes on instead of turning it into a wrong
    // index.
    return juce::isPositiveAndBelow (row, numRows) ? parameters[row] : -1;
}

int HalvorFilterComponent::rowSelector (int row)
{
    // The selector groups follow the band groups, four rows apart.
    const auto p = rowParameter (row);
    // For "ampl", bandGainIndex is centreIndex + 16, so its selector is centreAgitIndex + 16. This
    // holds only while both enums list the groups in the same order.
    return p < 0 ? -1 : H::centreAgitIndex + (p - H::centreIndex);
}

// Needs a non-null editor, which is dereferenced before the body runs. The body makes the widgets
// and binds them to parameters, then sets the size, then fills in what they show.
HalvorFilterComponent::HalvorFilterComponent (HalvorFilterEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getHalvorFilter(), ".halvorfilter", EffectDocuments::halvorManuals()),
      filterEditor (*ownerEditor),
      filter (ownerEditor->getHalvorFilter())
{
    setName ("HalvorFilterComponent");
    midiButtonLearns = true;

    // Panels first, so that they lie below the controls on them.
    for (auto& panel : bandPanels)
        panel = add (std::make_unique<juce::Component> ("new component"));

    // Its bounds matter beyond layout: paint() draws the light frame from them.
    cadreDisplay = add (std::make_unique<juce::Component> ("cadreDisplay"));
    placementView = add (std::make_unique<HalvorFilterHalvorControl>());

    for (auto& panel : globalPanels)
        panel = add (std::make_unique<juce::Component> ("new component"));

    makePresetControls();
    makeSuperSlider();

    bandSelector = add (std::make_unique<MyJucePopup> ("new label", "123"));
    WidgetStyles::valuePopup (*bandSelector, "band selection");
    bandSelector->setFont (SharedFont::makeFont (30.0f, false));

    for (int b = 0; b < 4; ++b)
        bandSelector->addItem (juce::String (b + 1));

    // The band choice is not a parameter, so this list is not bound like the others; the component
    // listens to it itself.
    bandSelector->addChangeListener (this);

    for (int b = 0; b < 4; ++b)
    {
        const auto n = juce::String (b + 1);
        auto* button = addTextButton (n + " : Off", n + " : On", "band " + n + " on/off", true);
        button->textInset = 0;
        bandSwitches[(size_t) b] = button;
        // Bound to its own band's mute, whichever band is selected: the button "3" goes with
        // muteIndex + 2.
        bindSwitch (button, H::muteIndex + b);
    }

    makeAgitationControls();

    spectrumView = add (std::make_unique<HalvorFilterView>());
    spectrumView->addActionListener (this);
    placementView->addActionListener (this);

    const auto valueLabel = [this] (const char* tooltip, bool synchronisable)
    { return addValueLabel (tooltip, juce::Justification::centredBottom, WidgetStyles::greyEditorBackground, synchronisable); };

    for (int r = 0; r < numRows; ++r)
    {
        const auto i = (size_t) r;
        const auto& text = rowTexts[i];
        const auto parameter = rowParameter (r);
        // These are the rows whose values the filter's setter quantises to sync: band groups 8, 7
        // and 2 in setOwnParameterValue. The two lists must agree.
        const auto synchronisable = r == delayRow || r == rotationRow || r == stereoRotationRow;

        rowCaptions[i] = addCaption (text.caption);
        rowSliders[i] = addSlider (text.tooltip, false);
        rowValues[i] = valueLabel (text.valueTooltip != nullptr ? text.valueTooltip : text.tooltip, synchronisable);
        rowSelectors[i] = addSelector (rowSelector (r));

        // The index given is band 1's; Follows::selection makes the three bindings of the row
        // address the selected band instead.
        bindSlider (rowSliders[i], parameter, Follows::selection);
        bindLabel (rowValues[i], parameter, Follows::selection);
        bindSelector (rowSelectors[i], rowSelector (r), Follows::selection);
    }

    // globalRows has three entries and resized() also counts to three, so the caption array must
    // keep that size.
    for (size_t g = 0; g < globalCaptions.size(); ++g)
    {
        const auto& row = globalRows[g];
        globalCaptions[g] = addCaption (row.caption);
        globalSliders[g] = addSlider (row.tooltip, false);
        globalValues[g] = valueLabel (row.tooltip, false);
        // Not kept in a member: resized() finds it again by its parameter through getSelector.
        makeSelector (H::mixAgitIndex + (int) g);
        bindSlider (globalSliders[g], row.parameter);
        bindLabel (globalValues[g], row.parameter);
    }

    outputCaption = addCaption ("output");
    outputList = add (std::make_unique<MyJucePopup> ("new label", "123"));
    WidgetStyles::valuePopup (*outputList, "output layout selection");
    bindPopup (outputList, H::speakersLayoutIndex);

    layoutButton = addTextButton ("Edit Layout", "Edit Layout", "open layout editor", false);
    ioButton = addTextButton ("I/O Configuration", "I/O Configuration", "I/O channels configuration", false);

    makeSaveButton();
    makeLoadButton();
    makeBottomRow (true, OscPanelPlace::last);

    logoImage = SuitePictures::makerLogo();
    // The same 169 by 23 as the title's rectangle in paint(); change both together.
    titleImage = SuitePictures::title ("HalvorFilter", 169, 23);
    aboutImage = AboutPictures::logo();
    badgeImage = SuitePictures::badge ("2|6");

    placementView->setEffect (&filter);
    placementView->setLayoutStore (&filter.getLayouts());
    // The filter outlives its editors and holds the band choice, so a reopened editor starts with
    // the band selected last.
    placementView->selectBand (filter.getSelectedBand());

    // Setting the size calls resized() at once, and that dereferences the widgets without checks,
    // so they must all exist by now.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (aboutImage);

    setSliderDefaults();
    refreshLayoutList();
    refreshControls();
    // No real output count is negative, so this cannot pass for one already seen.
    lastOutputCount = -1;
}

HalvorFilterComponent::~HalvorFilterComponent()
{
    // The dialogs' windows go before the widgets they were opened from.
    layoutEditor.reset();
    ioPanel.reset();
}

//==============================================================================
void HalvorFilterComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Width of one column of band rows. At w = 492 it is 200: the left panel spans 3 to 203 and
    // the right one starts at 492 - 200 - 89 = 203. An odd w is rounded to the even neighbour,
    // which leaves the two panels a pixel apart or overlapping.
    const auto half = (int) std::nearbyint ((float) (w - 92) * 0.5f);

    bandPanels[0]->setBounds (3, 123, half, 82);
    bandPanels[1]->setBounds (3, 122, w - 92, 82);
    bandPanels[2]->setBounds (w - half - 89, 123, half, 82);
    cadreDisplay->setBounds (1, 1, w - 87, h - 96);
    // Takes up the height left over: it ends at h - 155, two pixels above the global panels.
    placementView->setBounds (4, 207, w - 92, h - 362);

    for (auto* panel : globalPanels)
        panel->setBounds (4, h - 153, w - 92, 58);

    spectrumView->setDisplayBounds (4, 5, w - 155, 115);

    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    superPreset->setBoundsAndLayout (8, h - 88, w - 15, 13);
    superSlider->setBounds (10, h - 73, w - 19, 16);

    bandSelector->setBounds (w - 147, 8, 55, 32);

    // The tops are 45, 64, 83 and 102, so the last switch ends at 118, just above the row panels.
    for (int b = 0; b < 4; ++b)
        bandSwitches[(size_t) b]->setBounds (w - 145, 45 + 19 * b, 53, 16);

    for (int r = 0; r < numRows; ++r)
    {
        const auto i = (size_t) r;
        const auto left = r < angleRow;
        // The right column starts again at the top: feedback (row 4) and the fifth right-hand row
        // both lie at 127 + 60 = 187.
        const auto y = 127 + 15 * (left ? r : r - angleRow);
        const auto captionY = (r == angleRow || r == radiusRow) ? y + 1 : y;

        rowCaptions[i]->setBounds (left ? 0 : w - half - 89, captionY, rowTexts[i].captionWidth, 14);
        // The slider takes up the column's spare width. With half = 200 the left one runs from 48
        // to 141, before the value at 145 and the selector at 191.
        rowSliders[i]->setBounds (left ? 48 : w - half - 44, y, half - 107, 14);
        rowValues[i]->setBounds (left ? half - 55 : w - 145, y, 45, 14);
        rowSelectors[i]->setBounds (left ? half - 9 : w - 99, y, 8, 14);
    }

    for (int g = 0; g < 3; ++g)
    {
        const auto i = (size_t) g;
        const auto y = h - 148 + 16 * g;
        globalCaptions[i]->setBounds (4, y, globalRows[i].captionWidth, 14);
        globalSliders[i]->setBounds (44, y, w - 193, 14);
        globalValues[i]->setBounds (w - 145, y, 45, 14);
        getSelector (H::mixAgitIndex + g)->setBounds (w - 99, y, 8, 14);
    }

    generatorSelector->setBounds (w - 81, 181, 75, 14);
    depthKnob->setBounds (w - 82, 197, 32, 32);
    depthLabel->setBounds (w - 83, 229, 37, 14);
    speedKnob->setBounds (w - 38, 197, 32, 32);
    speedLabel->setBounds (w - 42, 229, 38, 14);
    agitationButton->setBounds (w - 81, 247, 75, 14);

    outputCaption->setBounds (w - 85, 270, 61, 11);
    outputList->setBounds (w - 80, 284, 75, 14);
    layoutButton->setBounds (w - 80, 306, 75, 14);
    ioButton->setBounds (w - 80, 329, 75, 14);
    undoButton->setBounds (w - 80, h - 115, 36, 14);
    redoButton->setBounds (w - 42, h - 115, 36, 14);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    midiButton->setBounds (w - 120, h - 16, 31, 14); // beside the OSC button
    oscButton->setBounds (w - 86, h - 16, 31, 14);
    // Both panels share one place, over the painted title.
    midiPanel->setBounds (w / 2 - 125, h - 52, 274, 52);
    oscPanel->setBounds (w / 2 - 125, h - 52, 274, 52);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    documentationButton->setBounds (0, h - 46, 158, 46);
    newVersionLink->setBounds (proportionOfWidth (0.5f) - 100, h - 14, 200, 17);
}

void HalvorFilterComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    paintSharedPanel (g, logoImage, titleImage, { w / 2 - 72, h - 38, 169, 23 }, aboutImage, badgeImage);

    // The light frame behind the spectrum view, the band rows and the
    // placement view, and the two views' black grounds.
    const auto frame = cadreDisplay->getBounds();
    g.setColour (juce::Colour (frameInside));
    // Inset by a pixel, so the shared panel shows as an edge around the frame. The jmax keeps a
    // very small component from giving a negative size.
    g.fillRect (frame.getX() + 1, frame.getY() + 1, juce::jmax (0, frame.getWidth() - 2), juce::jmax (0, frame.getHeight() - 2));

    g.setColour (juce::Colours::black);
    // Filled after the grey, which covers the same area and would hide the black otherwise.
    g.fillRect (placementView->getBounds());
    g.fillRect (spectrumView->getBounds());
}

bool HalvorFilterComponent::keyPressed (const juce::KeyPress&)
{
    // Keys are left to the editor and the host.
    return false;
}
