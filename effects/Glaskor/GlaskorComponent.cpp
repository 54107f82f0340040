/*
 * Builds the effect's panel, lays it out and paints its frames. The constructor creates the
 * widgets, loads the images, sizes the panel, binds the widgets to their parameters, colours them
 * and finally refreshes them from the effect. One index runs through everything: entry k of rows
 * matches entry k of rowParameters and of the label, slider and caption arrays, and regionRows
 * pairs with regionParameters in the same way. Reordering one table alone would put a caption on
 * another parameter's slider. resized works through the raw pointers that the constructor fills,
 * so the widgets must exist before the first setSize.
 */
#include "GlaskorComponent.h"

#include "Glaskor.h"
#include "GlaskorEditor.h"
#include "GlaskorPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/SharedFont.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetColours.h"
#include "gui/WidgetStyles.h"

namespace
{
using G = Glaskor;

// The fixed text and selector of one row. The tooltip goes to the value label and, in the eight
// slider rows, to the slider as well. The selector is the index given to makeSelector and
// getSelector; the parameter that a row is bound to comes from rowParameters or regionParameters
// instead.
struct Row
{
    const char* caption;
    const char* tooltip;
    int selector;
};

// As rowParameters: the left block, then the right block, from the top.
const std::array<Row, GlaskorComponent::numSliderRows> rows { {
    { "pitch", "first loop transposition", G::pitchAgitIndex },
    { "pitch offset", "pitch offset between loops", G::offsetAgitIndex },
    { "random pitch", "random pitch amount for each loop", G::randomPitchAgitIndex },
    { "gain", "output gain", G::gainAgitIndex },
    { "nr of loops", "number of loops", G::loopsAgitIndex },
    { "random dur", "random duration variation for each loop", G::randomDurAgitIndex },
    { "mono/stereo", "stereo width", G::stereoAgitIndex },
    { "mix", "dry/wet", G::mixAgitIndex },
} };

// As regionParameters.
const std::array<Row, 4> regionRows { {
    { "begin", "start loop time", G::beginAgitIndex },
    { "end", "end loop time", G::endAgitIndex },
    { "center", "start loop time", G::centerAgitIndex },
    { "width", "end loop time", G::widthAgitIndex },
} };

constexpr juce::uint32 innerFrameColour = 0xffededed;
constexpr juce::uint32 panelColour = 0xff4e4e56;

// The panel is dark, where the other effects' are light: a slider's value
// side is light (the sliders' own colour) and the rest darker than the
// panel, and a switch that is on is darker than one that is off, as there,
// but far enough from the panel to be seen. Disabled, both come nearer the panel.
constexpr juce::uint32 sliderValueColour = 0xffdcfdfd;
constexpr juce::uint32 sliderTrackColour = 0xff2c2c32;
constexpr juce::uint32 switchOnColour = 0xff1e1e22;

// Sets the four colours of one slider. Each disabled colour lies 60 % of the way from the enabled
// one to the panel: the track's red 0x2c (44) against the panel's 0x4e (78) gives 44 + 0.6 * 34,
// about 64. A change of panelColour therefore moves the disabled look along with it.
void styleForTheDarkPanel (MyJuceSlider& slider)
{
    auto& look = slider.getSliderLookAndFeel();
    look.valueColour = juce::Colour (sliderValueColour);
    look.trackColour = juce::Colour (sliderTrackColour);
    look.valueColourDisabled = look.valueColour.interpolatedWith (juce::Colour (panelColour), 0.6f);
    look.trackColourDisabled = look.trackColour.interpolatedWith (juce::Colour (panelColour), 0.6f);
}

} // namespace

//==============================================================================
GlaskorComponent::GlaskorComponent (GlaskorEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getGlaskor(), ".glaskor"),
      glaskor (ownerEditor->getGlaskor())
{
    setName ("GlaskorComponent");

    // The glide time's label stands for InterSpeed, as its slider does.
    interSpeedLabelStandsForItsRow = true;

    // Creation order is stacking order.
    displayFrame = add (std::make_unique<juce::Component> ("cadreDisplay"));
    valuesFrame = add (std::make_unique<juce::Component> ("cadreValeurs"));
    rightBlockFrame = add (std::make_unique<juce::Component> ("new component"));
    rightLabelFrame = add (std::make_unique<juce::Component> ("cadreLabel"));

    const auto clear = WidgetStyles::clearEditorBackground;
    // Fills rowLabels[k]. The order of the calls, not k, decides the stacking, which is why the
    // eight labels are made in three separate places.
    const auto label = [&] (int k)
    { rowLabels[(size_t) k] = addValueLabel (rows[(size_t) k].tooltip, juce::Justification::centredBottom, clear, false); };

    label (7); // Mix
    leftBlockFrame = add (std::make_unique<juce::Component> ("new component"));
    leftLabelFrame = add (std::make_unique<juce::Component> ("cadreLabel"));
    label (3); // Gain

    makePresetGrid();
    makeInterSpeedSlider();
    makeLoadSpeedButton();
    makeInterSpeedLabel();
    makeSuperPreset();
    makeSuperSlider();

    // Begin and End only. Entries 2 and 3 are filled after the capture view is added, so the
    // labels of Center and Duration stack above the view.
    for (int r = 0; r < 2; ++r)
        regionLabels[(size_t) r] = addValueLabel (regionRows[(size_t) r].tooltip, juce::Justification::centredBottom, clear, false);

    // With 7 and 3 made above, these six complete rowLabels. An index left out would stay null and
    // be dereferenced in resized.
    for (auto k : { 0, 1, 2, 5, 4, 6 })
        label (k);

    // All eight indices, Gain and Mix first. The captions below use the same order.
    for (auto k : { 3, 7, 0, 1, 2, 5, 4, 6 })
        rowSliders[(size_t) k] = addSlider (rows[(size_t) k].tooltip, false);

    freezeButton = addTextButton ("Freeze", "Freeze", "start/stop freezing", true);
    resetPhasesButton = addTextButton ("Reset Phases", "Reset Phases", "resync all the loops", false);
    randomPhasesButton = addTextButton ("Random Phases", "Random Phases", "randomize all the loops", false);
    makeSaveButton();
    makeLoadButton();
    makeDepthKnob();
    makeAgitationButton();
    makeDepthLabel();
    makeSpeedKnob();
    makeSpeedLabel();

    for (int r = 0; r < 2; ++r)
        regionCaptions[(size_t) r] = addCaption (regionRows[(size_t) r].caption);

    for (auto k : { 3, 7, 0, 1, 2, 5, 4, 6 })
        rowCaptions[(size_t) k] = addCaption (rows[(size_t) k].caption);

    // Runs over every selector index from begin to stereo inclusive, so it depends on how Glaskor
    // numbers them. Center and width get theirs by name further down.
    for (int p = G::beginAgitIndex; p <= G::stereoAgitIndex; ++p)
        makeSelector (p);

    captureView = add (std::make_unique<GlaskorView> ("vumeter"));
    captureView->setName ("glaskorView");
    // The view's change messages arrive in changeListenerCallback, which recognises them by
    // comparing the source with captureView.
    captureView->addChangeListener (this);

    makeAboutButton();
    makeNewVersionLink();
    makeMidiPanel();
    makeGeneratorSelector();

    // Duration's label switches its tempo sync with a shift-click.
    regionLabels[2] = addValueLabel (regionRows[2].tooltip, juce::Justification::centredBottom, clear, false);
    regionLabels[3] = addValueLabel (regionRows[3].tooltip, juce::Justification::centredBottom, clear, true);

    // The shared typeface like every caption: the system has no Arial.
    regionCaptions[2] = addCaption (regionRows[2].caption);
    regionCaptions[3] = addCaption (regionRows[3].caption);
    makeSelector (G::centerAgitIndex);
    makeSelector (G::widthAgitIndex);

    makeMidiButton();
    makeOscButton();
    makeOscPanel();
    makeUndoButton();
    makeRedoButton();
    makeDocumentationButton();

    familyImage = SuitePictures::makerLogo();
    wordmarkImage = GlaskorPictures::wordmark();
    logoImage = GlaskorPictures::logo();
    signatureImage = SuitePictures::badge ("2 x 8");
    textureImage = GlaskorPictures::selectionTexture();
    // setSize calls resized at once, and that dereferences the widgets, so this has to stay below
    // the last creation.
    setSize (naturalWidth, naturalHeight);
    captureView->setSelectionImage (textureImage);
    setAboutImage (logoImage);

    for (size_t k = 0; k < (size_t) numSliderRows; ++k)
    {
        // Slider and label take the same parameter, so either one can edit the value and both
        // follow it.
        bindSlider (rowSliders[k], rowParameters[k]);
        bindLabel (rowLabels[k], rowParameters[k]);
    }

    for (size_t r = 0; r < regionLabels.size(); ++r)
        bindLabel (regionLabels[r], regionParameters[r]);

    // The phase buttons send 1 at the press and 0 at the release, in one gesture.
    bindSwitch (freezeButton, G::freezeIndex);
    bindMomentarySwitch (resetPhasesButton, G::resetPhasesIndex, PressGesture::pressToRelease);
    bindMomentarySwitch (randomPhasesButton, G::randomPhasesIndex, PressGesture::pressToRelease);

    for (auto* slider : rowSliders)
        styleForTheDarkPanel (*slider);

    // These two are not in rowSliders, so the loop above misses them.
    styleForTheDarkPanel (*superSlider);
    styleForTheDarkPanel (*interSpeedSlider);

    for (auto* button : { freezeButton, resetPhasesButton, randomPhasesButton, loadSpeedButton, agitationButton, saveButton, loadButton, midiButton, oscButton })
        button->onColour = juce::Colour (switchOnColour);

    setSliderDefaults();
    // Comes last because it brings the bound widgets to the effect's current values; the bindings
    // must be in place for the panel to open with the right state.
    refreshControls();
}

GlaskorComponent::~GlaskorComponent() = default;

//==============================================================================
void GlaskorComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The value blocks share the width left of the right-hand column.
    const auto left = juce::roundToInt ((w - 87) * 0.499);
    // At width 570 there are 483 pixels to share: 241.017 rounds to 241 on the left and 241.983 to
    // 242 on the right, together 483 again.
    const auto right = juce::roundToInt ((w - 87) * 0.501);

    // The display takes all the extra height. It ends at 1 + h - 174 = h - 173, where the values
    // frame begins (210 at height 383), while the value blocks keep their height of 78.
    displayFrame->setBounds (1, 1, w - 87, h - 174);
    valuesFrame->setBounds (1, h - 173, w - 87, 78);
    // The right block begins where the left one ends: at width 570, 570 - 242 - 86 = 242, and the
    // left block covers 1 + 241.
    rightBlockFrame->setBounds (w - right - 86, h - 173, right, 78);
    rightLabelFrame->setBounds (w - 144, h - 170, 53, 71);
    leftBlockFrame->setBounds (1, h - 173, left, 78);
    leftLabelFrame->setBounds (left - 58, h - 170, 55, 71);

    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    superPreset->setBoundsAndLayout (7, h - 88, w - 15, 13);
    superSlider->setBounds (9, h - 73, w - 19, 16);

    // Begin and End on the left, Center and Duration on the right.
    regionCaptions[0]->setBounds (7, h - 204, 34, 14);
    regionCaptions[1]->setBounds (8, h - 190, 31, 14);
    regionCaptions[2]->setBounds (w - 179, h - 204, 38, 14);
    regionCaptions[3]->setBounds (w - 178, h - 190, 35, 14);
    regionLabels[0]->setBounds (39, h - 204, 49, 14);
    regionLabels[1]->setBounds (39, h - 190, 49, 14);
    regionLabels[2]->setBounds (w - 144, h - 204, 46, 14);
    regionLabels[3]->setBounds (w - 144, h - 190, 46, 14);
    // Each selector starts at the edge of its label: 39 + 49 = 88 on the left, w - 144 + 46 = w -
    // 98 on the right. Moving a label means moving its selector too.
    getSelector (G::beginAgitIndex)->setBounds (88, h - 204, 8, 14);
    getSelector (G::endAgitIndex)->setBounds (88, h - 190, 8, 14);
    getSelector (G::centerAgitIndex)->setBounds (w - 98, h - 204, 8, 14);
    getSelector (G::widthAgitIndex)->setBounds (w - 98, h - 190, 8, 14);

    layOutRows (w, h, left, right);

    // Freeze stretches with the window and keeps 7 pixels to both neighbours. Reset Phases ends at
    // 186 and Freeze starts at 193; Freeze ends at w - 266 and Random Phases starts at w - 259.
    freezeButton->setBounds (193, h - 198, w - 459, 14);
    resetPhasesButton->setBounds (106, h - 198, 80, 14);
    randomPhasesButton->setBounds (w - 259, h - 198, 80, 14);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    midiButton->setBounds (w - 120, h - 16, 31, 14); // beside the OSC button
    oscButton->setBounds (w - 87, h - 16, 31, 14);
    undoButton->setBounds (w - 80, h - 113, 36, 14);
    redoButton->setBounds (w - 42, h - 113, 36, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    documentationButton->setBounds (0, h - 46, 158, 46);
    newVersionLink->setBounds (juce::roundToInt (w * 0.5) - 100, h - 14, 200, 17);

    generatorSelector->setBounds (w - 81, 181, 75, 14);
    depthKnob->setBounds (w - 82, 198, 32, 32);
    depthLabel->setBounds (w - 83, 230, 37, 14);
    speedKnob->setBounds (w - 38, 198, 32, 32);
    speedLabel->setBounds (w - 42, 230, 38, 14);
    agitationButton->setBounds (w - 81, 248, 75, 14);

    captureView->setBoundsAndLayout (w - 96, h - 214);
    // The MIDI and OSC panels share one rectangle, so if both were visible one would cover the
    // other.
    midiPanel->setBounds (w / 2 - 125, h - 52, 274, 52);
    oscPanel->setBounds (w / 2 - 125, h - 52, 274, 52);
}

// Places caption, slider, label and selector of the eight slider rows: rows 0 to 3 in the left
// block, 4 to 7 in the right. left and right are the block widths that resized has worked out, and
// the positions hold only if they match the frames set there.
void GlaskorComponent::layOutRows (int w, int h, int left, int right)
{
    // The left block's rows: Pitch, Pitch Offset, Random Pitch, then Gain
    // (whose slider takes the right block's width).
    const int leftTops[] = { h - 170, h - 152, h - 134, h - 113 };
    const int captionWidths[] = { 32, 55, 63, 32 };

    for (int k = 0; k < 4; ++k)
    {
        const auto y = leftTops[k];
        rowCaptions[(size_t) k]->setBounds (k == 3 ? 6 : 7, y, captionWidths[k], 14);
        // At width 570 the first three sliders are 241 - 134 = 107 wide and Gain's is 242 - 134 =
        // 108.
        rowSliders[(size_t) k]->setBounds (71, y + 1, (k == 3 ? right : left) - 134, 12);
        rowLabels[(size_t) k]->setBounds (left - 57, y, 45, 14);
        getSelector (rows[(size_t) k].selector)->setBounds (left - 12, y, 8, 14);
    }

    // The right block's rows: Nr of loops, Random Dur, Stereo, Mix.
    const int rightTops[] = { h - 170, h - 152, h - 134, h - 113 };
    // Sliders and captions are nudged by a pixel against the labels, hence a table for each: the
    // first and last sliders sit one lower than their label, the two middle captions one higher.
    const int sliderTops[] = { h - 169, h - 152, h - 134, h - 112 };
    const int captionTops[] = { h - 170, h - 153, h - 135, h - 113 };
    const int rightCaptionWidths[] = { 53, 57, 60, 32 };

    for (int k = 0; k < 4; ++k)
    {
        // The second half of the row tables: k = 0 is row 4 (Nr of loops) and k = 3 is row 7
        // (Mix).
        const auto row = (size_t) (k + 4);
        rowCaptions[row]->setBounds (w - right - 83, captionTops[k], rightCaptionWidths[k], 14);
        rowSliders[row]->setBounds (w - right - 23, sliderTops[k], right - 124, 12);
        rowLabels[row]->setBounds (w - 144, rightTops[k], 45, 14);
        getSelector (rows[row].selector)->setBounds (w - 99, rightTops[k], 8, 14);
    }
}

void GlaskorComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Painted first, so that the frames drawn below lie on top of the shared panel.
    paintSharedPanel (g, familyImage, wordmarkImage, { w / 2 - 52, h - 39, 105, 26 }, logoImage, signatureImage, PanelFrames::outlined);

    // Shrinks a rectangle by one pixel on each side, so the light line runs just inside the frame:
    // (1, 210, 241, 78) becomes (2, 211, 239, 76). The limits keep a frame under two pixels from
    // getting a negative size.
    const auto inset = [] (juce::Rectangle<int> r)
    { return juce::Rectangle<int> (r.getX() + 1, r.getY() + 1, juce::jmax (0, r.getWidth() - 2), juce::jmax (0, r.getHeight() - 2)); };

    // The frame components are plain juce::Component objects that draw nothing themselves; they
    // only carry the bounds that resized gave them, and the lines are drawn here.
    g.setColour (juce::Colour (innerFrameColour));
    g.drawRect (inset (rightBlockFrame->getBounds()));
    g.drawRect (inset (leftBlockFrame->getBounds()));
    g.drawRect (inset (displayFrame->getBounds()));

    g.setColour (juce::Colours::black);
    g.drawRect (rightLabelFrame->getBounds());
    g.drawRect (leftLabelFrame->getBounds());
    g.drawRect (captureView->getBounds());
}

// The graphics context here covers the whole panel, so the view's drag line can run beyond the
// view's own edges. It is drawn after the base class's overlay and so lies above it.
void GlaskorComponent::paintOverChildren (juce::Graphics& g)
{
    MyMainComponent::paintOverChildren (g);
    captureView->paintFineDragLine (g);
}
