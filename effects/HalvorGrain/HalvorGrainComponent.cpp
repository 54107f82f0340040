/*
 * Builds, lays out and paints the main panel of the effect's editor around one table, `rows`, in
 * which an entry describes the slider, value label, caption and selector of one parameter. The
 * constructor walks the table to make and bind these controls, resized() uses the same indices to
 * place them, and sliderOf() and labelOf() lead from a parameter back to its row. A row's position
 * in the table therefore decides its place on screen. The constructor sets the size only once the
 * controls exist, because that call runs resized(). paint() draws the fixed background and takes
 * the display's area from bounds that resized() has set.
 */
#include "HalvorGrainComponent.h"

#include "HalvorGrain.h"
#include "HalvorGrainEditor.h"
#include "HalvorGrainPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "editors/EditLayoutComponent.h"
#include "editors/IOConfigComponent.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MySelectAgitButton.h"
#include "gui/SharedFont.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using H = HalvorGrain;

// One line of controls. The index of a Row in `rows` is also its index in rowSliders, rowLabels
// and rowCaptions, so the four must stay in step.
struct Row
{
    // The effect's parameter index, which is not the row's index: the duration is parameter 13 but
    // stands in row 11.
    int parameter;
    const char* caption; // null: the row has none of its own
    // The texts are UTF-8 literals. A \x escape takes in the hex digits that follow it, which is
    // why the gain row splits its string between the dash and "96".
    const char* sliderTooltip;
    const char* labelTooltip; // null: the slider's
    // The key under which the constructor makes the row's selector and resized() finds it again;
    // it differs for each row and is independent of the parameter index.
    int selector;
};

// The top strip, then the bottom panel's left and right columns, each from the top.
const std::array<Row, HalvorGrainComponent::numRows> rows { {
    { H::mixIndex, "mix", "mix between the original sound and the processed sound", nullptr, 34 },
    { H::spreadIndex, "spread", "area of influence of each speaker", "controls the spread of the influence of the output channels", 37 },
    { H::gainIndex, "gain", "output level from \xe2\x80\x93"
                            "96 to +24 dB",
      nullptr,
      35 },
    { H::randomGainIndex, "random gain", "random variation on the amplitude of each grain", nullptr, 36 },
    { H::numberOfGrainsIndex, "number of grains", "number of grains  from 1 to 50", nullptr, 38 },
    { H::grainEnvelopeIndex, "envelope", "amplitude envelope of each grain. \n0% rectangular envelope, 100% triangular envelope", nullptr, 39 },
    { H::leftRightIndex, "left / right", "left/right coordinate of the position of the centre of the source.\nfrom -1 (left) to 1 (right)", "left/right coordinate of the position of the centre of the source. \nfrom -1 (left) to 1 (right)", 40 },
    { H::backFrontIndex, "back / front", "back/front coordinate of the position of the centre of the source. \nfrom -1 (back) to 1 (front)", nullptr, 41 },
    { H::randomPositionIndex, "random position", "random intitial position of the grains", nullptr, 42 },
    { H::densityIndex, "density", "density of active grains. \nat 0% no grain is active, and 100% all grains are active", nullptr, 47 },
    { H::motionIndex, "dispersion", "random move of grains", nullptr, 52 },
    { H::durationIndex, "duration", "duration of grains from 1 ms to 10 s", nullptr, 43 },
    { H::randomDurationIndex, "random duration", "random variation of duration of grains", nullptr, 44 },
    { H::delayIndex, "delay", "delay of each grain relative to direct sound", nullptr, 45 },
    { H::randomDelayIndex, "random delay", "random variation of delay", nullptr, 46 },
    { H::pitchIndex, nullptr, "transposition of + or \xe2\x80\x93 one octave", nullptr, 48 },
    { H::randomPitchIndex, nullptr, "random transposition of + or \xe2\x80\x93 one octave", nullptr, 49 },
    { H::forwardBackwardIndex, "forward", "playback direction (forward/backward)", nullptr, 53 },
} };

// Rows 0 to 3 belong to the top strip. With seven rows to a column, the left column takes rows 4
// to 10 and the right one rows 11 to 17, so a row inserted in the table moves those after it,
// across the columns too.
constexpr int firstLeftRow = 4, firstRightRow = 4 + HalvorGrainComponent::rowsPerColumn;

const juce::StringArray agitationNames { "Agitation 1", "Agitation 2", "Agitation 3", "Agitation 4" };
// Opaque ARGB values, matched by index with agitationNames; the constructor reads entries 0 to 3
// of both.
const juce::uint32 agitationColours[] { 0xffff0000, 0xffffff00, 0xff008000, 0xff6495ed };

// A linear search that gives the first match, or -1 for a parameter outside the table. Test the
// result before using it as an index, because -1 cast to size_t becomes a huge one.
int rowOf (int parameter)
{
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k].parameter == parameter)
            return (int) k;

    return -1;
}

// Returns a bare pointer that the caller must own; the constructor wraps it in a unique_ptr at
// once and hands that to add().
MyJucePopup* makeModeList (const juce::String& tooltip, const juce::StringArray& items)
{
    auto* list = new MyJucePopup ("new label", "123");
    list->setFont (SharedFont::makeFont (11.0f, false));
    list->setJustificationType (juce::Justification::centredLeft);
    list->setEditable (false, false, false);
    list->setBackgroundColour (juce::Colour (0xffededed));
    list->setTextColour (juce::Colours::black);
    list->setTooltip (tooltip);
    list->setItems (items);
    return list;
}

// Like makeModeList(), leaves ownership to the caller, but sets no items.
MyJucePopup* makeLayoutList (const juce::String& tooltip)
{
    auto* list = new MyJucePopup ("new label", "123");
    list->setFont (SharedFont::makeFont (11.0f, true));
    list->setJustificationType (juce::Justification::centredBottom);
    list->setEditable (false, false, false);
    list->setBackgroundColour (juce::Colours::black);
    list->setTextColour (juce::Colour (0xffffd79d));
    list->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    // The alpha byte is 0, so this background is fully transparent.
    list->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00999999));
    list->setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff00ffff));
    list->setTooltip (tooltip);
    return list;
}
} // namespace

//==============================================================================
HalvorGrainComponent::HalvorGrainComponent (HalvorGrainEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getHalvorGrain(), ".halvorgrain", EffectDocuments::halvorManuals()),
      halvorGrain (ownerEditor->getHalvorGrain())
{
    setName ("HalvorGrainComponent");

    // A plain Component paints nothing itself; this one serves as a rectangle whose bounds paint()
    // reads to fill the display's background.
    displayFrame = add (std::make_unique<juce::Component> ("cadreDisplay"));

    for (size_t k = 0; k < 4; ++k)
        frames[k] = add (std::make_unique<juce::Component> ("new component"));

    halvorControl = add (std::make_unique<HalvorGrainHalvorControl>());
    halvorControl->setName ("halvorGrainHalvorControl");
    halvorControl->setEffect (&halvorGrain);
    halvorControl->addActionListener (this);

    makePresetControls();
    interSpeedSlider->setTooltip ("interpolation time between presets");
    interSpeedLabel->setTooltip ("interpolation time between presets");
    makeSaveButton();
    makeLoadButton();
    makeAgitationControls();
    depthKnob->setTooltip ("agitation amplitude");
    depthLabel->setTooltip ("agitation amplitude");
    makeSuperSlider();
    // The frames behind the two bottom columns come before the rows. JUCE puts a later child in
    // front, so frames made after the sliders would cover them and take their mouse clicks.
    frames[4] = add (std::make_unique<juce::Component> ("new component"));
    frames[5] = add (std::make_unique<juce::Component> ("new component"));

    for (size_t k = 0; k < rows.size(); ++k)
    {
        const auto& row = rows[k];
        rowSliders[k] = addSlider (row.sliderTooltip, false);
        // Only the spread and left/right rows have a label tooltip of their own; the others fall
        // back on the slider's text.
        rowLabels[k] = addValueLabel (row.labelTooltip != nullptr ? row.labelTooltip : row.sliderTooltip, juce::Justification::centredBottom, WidgetStyles::greyEditorBackground, row.parameter == H::durationIndex || row.parameter == H::delayIndex);
        // A row without a caption keeps a null pointer here, which resized() checks. These are the
        // two pitch rows, where the continuous/chromatic lists stand instead.
        rowCaptions[k] = row.caption != nullptr ? addCaption (row.caption) : nullptr;
        makeSelector (row.selector);
        // Slider and label are bound to the same parameter, so both stand for one value of the
        // effect.
        bindSlider (rowSliders[k], row.parameter);
        bindLabel (rowLabels[k], row.parameter);
    }

    backwardCaption = addCaption ("backward");
    backwardCaption->setJustificationType (juce::Justification::centredRight);

    pitchModeList = add (std::unique_ptr<MyJucePopup> (makeModeList ("Continous or chromatic pitch", { "continuous pitch", "chromatic pitch" })));
    randomPitchModeList = add (std::unique_ptr<MyJucePopup> (makeModeList ("Continous or chromatic random pitch", { "random continuous pitch", "random chromatic pitch" })));
    inputCaption = addCaption ("input");
    inputLayoutList = add (std::unique_ptr<MyJucePopup> (makeLayoutList ("input layout selection")));
    outputCaption = addCaption ("output");
    outputLayoutList = add (std::unique_ptr<MyJucePopup> (makeLayoutList ("output layout selection")));

    // Outputs go with the speaker layout and inputs with the source layout; swapping the two
    // indices would make each list choose the other's layout.
    bindPopup (outputLayoutList, H::speakersLayoutIndex);
    bindPopup (inputLayoutList, H::sourcesLayoutIndex);
    bindPopup (pitchModeList, H::pitchModeIndex);
    bindPopup (randomPitchModeList, H::randomPitchModeIndex);

    editLayoutButton = addTextButton ("Edit Layout", "Edit Layout", "open layout editor", false);
    ioButton = addTextButton ("I/O Configuration", "I/O Configuration", "I/O channels configuration", false);
    holdButton = addTextButton ("Hold off", "Hold on", "sample last 40 seconds", true);
    bindSwitch (holdButton, H::holdIndex);

    makeBottomRow (true, OscPanelPlace::last);
    midiButtonLearns = true;

    // Drops whatever entries the selector holds, so that just the four agitations with their
    // colour swatches remain, in index order.
    generatorSelector->clearItems();

    for (int k = 0; k < 4; ++k)
    {
        // The last argument leaves the pixels uninitialised; the clear() that follows covers the
        // whole image with the colour.
        juce::Image swatch (juce::Image::RGB, 20, 20, false);
        swatch.clear (swatch.getBounds(), juce::Colour (agitationColours[k]));
        generatorSelector->addItemWithImage (agitationNames[k], swatch);
    }

    // Held to 0..3 so that the selection falls on one of the four entries just added, whatever
    // number the effect holds.
    generatorSelector->setValue ((float) juce::jlimit (0, 3, halvorGrain.selectedAgitation.load()), true);

    logoImage = SuitePictures::makerLogo();
    titleImage = SuitePictures::title ("HalvorGrain", 165, 23);
    aboutImage = HalvorGrainPictures::aboutArt();

    // Calls resized() at once, which uses the controls without null checks, captions apart. A new
    // control that resized() places must be made above this line.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (aboutImage);

    setSliderDefaults();
    refreshControls();
}

// The body runs before any member or the base class is destroyed, so the dialogs go while the rest
// of the component is still whole.
HalvorGrainComponent::~HalvorGrainComponent()
{
    // The dialogs hold the component's effect; they close with it.
    layoutEditor.reset();
    ioPanel.reset();
}

void HalvorGrainComponent::setHalvorControlLayoutStore (LayoutStore* store) { halvorControl->setLayoutStore (store); }

void HalvorGrainComponent::setHalvorControlGrainManager (GrainManager* manager) { halvorControl->setGrainManager (manager); }

// Null for a parameter without a row, even if it has a slider elsewhere: the interpolation time is
// one, as interSpeedSlider is not in the table. Callers must check.
MyJuceSlider* HalvorGrainComponent::sliderOf (int parameter) const
{
    const auto k = rowOf (parameter);
    return k >= 0 ? rowSliders[(size_t) k] : nullptr;
}

MyJuceLabel* HalvorGrainComponent::labelOf (int parameter) const
{
    const auto k = rowOf (parameter);
    return k >= 0 ? rowLabels[(size_t) k] : nullptr;
}

//==============================================================================
void HalvorGrainComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Widths of a top half (T), the left column (L) and the right column (R), as shares of the
    // panel's width. For w = 892 the panel is 800 wide, giving T = 399, L = 394 and R = 401; the
    // left column then spans x 4 to 398 and the right one 399 to 800.
    const auto T = juce::roundToInt (0.4989f * (float) (w - 92));
    const auto L = juce::roundToInt (0.4925f * (float) (w - 92));
    const auto R = juce::roundToInt (0.5011f * (float) (w - 92));

    displayFrame->setBounds (1, 1, w - 87, h - 96);
    frames[0]->setBounds (4, 2, w - 92, 47);
    frames[1]->setBounds (4, 2, T, 47);
    frames[2]->setBounds (w - T - 88, 2, T, 47);
    frames[3]->setBounds (4, h - 230, w - 92, 133);
    frames[4]->setBounds (w - R - 92, h - 230, R, 133);
    frames[5]->setBounds (4, h - 230, L, 133);
    halvorControl->setBounds (4, 51, w - 92, h - 284);

    // Places the four parts of row k. Label and selector sit on `line`, the slider has its own y
    // so that it can be shifted, and the caption shares the slider's x and width but starts 9
    // pixels above the line. A window too narrow for the slider gives the caption width 0, not a
    // negative one.
    const auto placeRow = [this] (int k, int sliderX, int sliderY, int sliderWidth, int sliderHeight, int line, int labelX, int selectorX, int captionHeight)
    {
        rowSliders[(size_t) k]->setBounds (sliderX, sliderY, sliderWidth, sliderHeight);
        rowLabels[(size_t) k]->setBounds (labelX, line, 45, 14);
        getSelector (rows[(size_t) k].selector)->setBounds (selectorX, line, 8, 14);

        if (auto* caption = rowCaptions[(size_t) k])
            caption->setBounds (sliderX, line - 9, juce::jmax (0, sliderWidth), captionHeight);
    };

    // The top strip: mix and spread at the left, gain and random gain at the right.
    placeRow (0, 11, 11, T - 68, 14, 11, T - 53, T - 7, 14);
    placeRow (1, 11, 31, T - 68, 14, 31, T - 53, T - 7, 14);
    placeRow (2, w - T - 81, 11, T - 68, 14, 11, w - 145, w - 99, 14);
    placeRow (3, w - T - 80, 31, T - 68, 14, 31, w - 145, w - 99, 14);

    for (int r = 0; r < rowsPerColumn; ++r)
    {
        // Lines are 18 pixels apart, from h - 221 to h - 113 for the seventh, whose 14-pixel label
        // ends at h - 99, just inside the panel's lower edge at h - 97.
        const auto line = h - 221 + 18 * r;
        placeRow (firstLeftRow + r, 11, line, L - 68, 14, line, L - 53, L - 7, r == 0 ? 12 : 14);
    }

    // The right column: its three last sliders sit a little below their lines.
    const int sliderOffsets[] = { 0, 0, 0, 0, 1, 2, 2 };

    for (int r = 0; r < rowsPerColumn; ++r)
    {
        const auto line = h - 221 + 18 * r;
        // The offset moves the slider alone. In the last row the line is h - 113 and the slider
        // starts at h - 111; its height of 13 keeps it inside the panel. sliderOffsets needs an
        // entry for each row of the column.
        placeRow (firstRightRow + r, w - R - 83, line + sliderOffsets[r], R - 72, r >= 3 ? 13 : 14, line, w - 151, w - 105, r == 0 ? 12 : 14);
    }

    pitchModeList->setBounds (w - R - 83, h - 155, 112, 10);
    randomPitchModeList->setBounds (w - R - 82, h - 135, 112, 10);
    // Replaces the full-width bounds placeRow() gave this caption, so it must come after the loop.
    // "forward" now marks the slider's left end, and "backward", right-justified, ends at w - 155
    // with the slider. The index is used unchecked, so this row must stay in the table.
    rowCaptions[(size_t) rowOf (H::forwardBackwardIndex)]->setBounds (w - R - 84, h - 119, 49, 14);
    backwardCaption->setBounds (w - 215, h - 119, 60, 14);

    // The right-hand column.
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    generatorSelector->setBounds (w - 81, 181, 75, 14);
    depthKnob->setBounds (w - 82, 196, 32, 32);
    depthLabel->setBounds (w - 83, 228, 37, 14);
    speedKnob->setBounds (w - 38, 196, 32, 32);
    speedLabel->setBounds (w - 42, 228, 38, 14);
    agitationButton->setBounds (w - 81, 246, 75, 14);
    inputCaption->setBounds (w - 85, 289, 61, 11);
    inputLayoutList->setBounds (w - 80, 301, 75, 14);
    outputCaption->setBounds (w - 85, 327, 61, 11);
    outputLayoutList->setBounds (w - 80, 340, 75, 14);
    editLayoutButton->setBounds (w - 80, 371, 75, 14);
    ioButton->setBounds (w - 80, 394, 75, 14);
    holdButton->setBounds (w - 81, 417, 75, 14);
    // Undo and redo are measured from the bottom, the controls above them from the top. The Hold
    // button ends at y 431, so the column needs a height of at least 545 to keep them apart.
    undoButton->setBounds (w - 80, h - 114, 36, 14);
    redoButton->setBounds (w - 42, h - 114, 36, 14);

    // The bottom strip. The MIDI button makes room for the OSC button beside it.
    superPreset->setBoundsAndLayout (8, h - 88, w - 15, 13);
    superSlider->setBounds (10, h - 73, w - 19, 16);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    // MIDI (32), a gap of 1 and OSC (31) together fill the 64 pixels of the save and load buttons
    // above.
    midiButton->setBounds (w - 120, h - 16, 32, 14);
    oscButton->setBounds (w - 87, h - 16, 31, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    documentationButton->setBounds (0, h - 46, 158, 46);
    // Both panels take the same place, so a change to one's bounds belongs in the other's too.
    midiPanel->setBounds (w / 2 - 129, h - 52, 274, 52);
    oscPanel->setBounds (w / 2 - 129, h - 52, 274, 52);
    newVersionLink->setBounds (juce::roundToInt (0.5009f * (float) w) - 100, h - 14, 200, 17);
}

// Paints from back to front, and JUCE draws the child components over the result. Several fills
// rely on covering earlier ones, so their order matters.
void HalvorGrainComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto fitInside = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;

    g.fillAll (juce::Colour (0xff4e4e56));

    // JUCE draws images with the current colour's opacity; an opaque colour here keeps them solid.
    g.setColour (juce::Colours::black);
    g.drawImageWithin (logoImage, 13, h - 40, 128, 27, fitInside);
    g.drawImageWithin (titleImage, w / 2 - 72, h - 38, 165, 23, fitInside);
    // Without onlyReduceInSize, this picture may also be enlarged to fit its button's area, unlike
    // the logo and title.
    g.drawImageWithin (aboutImage, w - 49, h - 48, 47, 46, juce::RectanglePlacement::centred);

    g.setColour (juce::Colour (0xffbcc0bc));

    for (const auto& frame : { juce::Rectangle<int> (w - 85, 2, 83, 173), juce::Rectangle<int> (2, h - 94, w - 4, 40), juce::Rectangle<int> (w - 85, 268, 83, h - 364), juce::Rectangle<int> (w - 85, 177, 83, 89) })
        g.fillRoundedRectangle (frame.toFloat(), 1.0f);

    // These three patches bridge the 2-pixel gaps between the plates, in the same colour: 172 to
    // 190 spans the gap from 175 to 177, the next joins the column to the bottom strip, and the
    // last spans 266 to 268.
    g.fillRect (w - 62, 172, 35, 18);
    g.fillRect (w - 62, h - 110, 35, 18);
    g.fillRect (w - 62, 258, 35, 18);

    g.setColour (juce::Colour (0xff8996a0));
    g.fillRect (0, h - 52, w, 2);
    g.setColour (juce::Colour (0xff4e4e56));
    // Cuts a notch in the line just drawn by painting over it in the background colour, so it has
    // to follow the line.
    g.fillRect (w / 2 - 17, h - 54, 35, 9);

    const auto inner = displayFrame->getBounds().reduced (1);
    g.setColour (juce::Colour (0xffededed));
    g.fillRect (inner.withWidth (juce::jmax (0, inner.getWidth())).withHeight (juce::jmax (0, inner.getHeight())));

    g.setColour (juce::Colours::black);
    // Comes after the light fill, which covers this area as well and would otherwise hide the
    // black.
    g.fillRect (halvorControl->getBounds());
}
