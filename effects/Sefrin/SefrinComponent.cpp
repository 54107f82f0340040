// The two-channel equaliser's main component: its widgets, their layout and
// the painted panel.

#include "SefrinComponent.h"

#include <cmath>

#include "Sefrin.h"
#include "SefrinCurves.h"
#include "SefrinEditor.h"
#include "SefrinPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using S = Sefrin;
} // namespace

//==============================================================================
SefrinComponent::SefrinComponent (SefrinEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getSefrin(), ".sefrin", EffectDocuments::vessnaManuals()),
      sefrin (ownerEditor->getSefrin())
{
    setName ("SefrinComponent");
    // The host sees the glide time on its label alone, and marks neither.
    midiButtonLearns = true;
    interSpeedLabelStandsForItsRow = true;
    interSpeedSliderStandsForItsRow = false;
    interSpeedMarked = false;

    cadreRight = add (std::make_unique<juce::Component> ("cadreRight"));
    cadre = add (std::make_unique<juce::Component> ("cadre"));
    cadreLeft = add (std::make_unique<juce::Component> ("cadreLeft"));

    makePresetControls();
    makeSuperSlider();
    makeSaveButton();
    makeLoadButton();

    // The selected band, its gain and the levels share one label style, so it is set in one place
    // here and only the tooltip varies.
    const auto valueLabel = [this] (const char* tooltip)
    { return addValueLabel (tooltip, juce::Justification::centredBottom, WidgetStyles::clearEditorBackground, false); };

    for (size_t s = 0; s < 2; ++s)
    {
        bandLabels[s] = valueLabel ("selected band (number:frequency)");
        gainLabels[s] = valueLabel ("gain of selected band");
    }

    for (auto& label : levelLabels)
        label = valueLabel ("output gain");

    for (auto& slider : levelSliders)
        slider = addSlider ("output gain", true);

    leftToRightButton = addTextButton ("L->R", "L->R", "copy left channel configuration to right channel", false);
    rightToLeftButton = addTextButton ("R->L", "R->L", "copy right channel configuration to left channel", false);
    flipButton = addTextButton ("Flip", "Flip", "exchange left and right channel configuration", false);
    linkButton = addTextButton ("Link", "Link", "link left and right channels", true);

    for (size_t s = 0; s < 2; ++s)
    {
        controls[s] = add (std::make_unique<SefrinControl>());
        // The curve editor is tied to the first band row of its side; later calls for the same
        // control have to name the same row, which firstBandOf supplies in the behaviour code.
        SefrinCurves::prepare (*controls[s], effect, s == 0 ? S::firstLeftBandIndex : S::firstRightBandIndex);
        // Changes the user makes on a curve come back through changeListenerCallback, which tells
        // the sides apart by the control's address.
        controls[s]->addChangeListener (this);
    }

    makeAgitationControls();

    for (size_t s = 0; s < 2; ++s)
    {
        bandCaptions[s] = addCaption ("band");
        gainCaptions[s] = addCaption ("gain");
    }

    // One letter a line makes the words read downwards, to fit the narrow column that resized
    // gives them.
    sideCaptions[0] = addCaption ("L\nE\nF\nT\n");
    sideCaptions[1] = addCaption ("R\nI\nG\nH\nT");

    for (auto* caption : sideCaptions)
        caption->setJustificationType (juce::Justification::centred);

    for (auto& caption : levelCaptions)
        caption = addCaption ("level");

    // Relies on the four agitation rows being consecutive: left gains, right gains, left level,
    // right level. resized fetches the selectors by the same row numbers, so a row moved out of
    // this range would leave it without its selector.
    for (int p = S::leftGainsAgitIndex; p <= S::rightLevelAgitIndex; ++p)
        makeSelector (p);

    makeBottomRow (true, OscPanelPlace::last);

    for (int s = 0; s < 2; ++s)
    {
        // In each of these pairs the right row directly follows the left one, so adding the side
        // number picks the row. Inserting a row between them would bind the right panel to the
        // wrong parameter.
        const auto i = (size_t) s;
        bindLabel (bandLabels[i], S::leftBandIndex + s);
        bindLabel (gainLabels[i], S::leftGainIndex + s);
        bindLabel (levelLabels[i], S::leftLevelIndex + s);
        bindSlider (levelSliders[i], S::leftLevelIndex + s);
    }

    // Copying and flipping are single actions, so their buttons are momentary, while the link is a
    // state that stays on or off.
    bindMomentarySwitch (leftToRightButton, S::copyLToRIndex);
    bindMomentarySwitch (rightToLeftButton, S::copyRToLIndex);
    bindMomentarySwitch (flipButton, S::flipIndex);
    bindSwitch (linkButton, S::linkIndex);

    logoImage = SuitePictures::makerLogo();
    titleImage = SefrinPictures::title();
    aboutImage = SefrinPictures::aboutArt();
    badgeImage = SuitePictures::badge ("2|2");

    // Setting the size calls resized at once, and that uses the widget pointers without null
    // checks. Widgets placed there must therefore be created above this line.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (aboutImage);

    // Defaults and displayed values come last, when the widgets are bound to their parameters and
    // have their places.
    setSliderDefaults();
    refreshControls();
}

SefrinComponent::~SefrinComponent() = default;

//==============================================================================
void SefrinComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The two panels share what is left above the 96 pixels at the bottom: at the natural height
    // of 458 each gets (458 - 96) / 2 = 181. In the default rounding mode a half goes to the even
    // number, so 181.5 becomes 182 and 180.5 becomes 180.
    const auto half = (int) std::nearbyint ((float) (h - 96) * 0.5f);

    // At the natural size the left frame covers y 1 to 182 and the right one 182 to 363, so they
    // meet without a gap, and cadre encloses both.
    cadreRight->setBounds (2, half + 1, w - 88, half);
    cadre->setBounds (2, 1, w - 88, h - 96);
    cadreLeft->setBounds (2, 1, w - 88, half);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    superSlider->setBounds (10, h - 73, w - 19, 16);
    superPreset->setBoundsAndLayout (8, h - 88, w - 15, 13);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);

    for (int s = 0; s < 2; ++s)
    {
        const auto i = (size_t) s;
        const auto top = s * half; // the panel's offset from the top
        bandLabels[i]->setBounds (129, top + 7, 42, 14);
        gainLabels[i]->setBounds (w - 255, top + 7, 40, 14);
        levelLabels[i]->setBounds (w - 127, top + half - 18, 31, 14);
        // The height leaves room for the level label below: in the top panel the slider runs from
        // 26 to 158 and the label starts at 181 - 18 = 163.
        levelSliders[i]->setBounds (w - 116, top + 26, 12, half - 49);
        controls[i]->setBoundsAndLayout (23, top + 26, w - 155, half - 30);
        bandCaptions[i]->setBounds (88, top + 7, 33, 14);
        gainCaptions[i]->setBounds (w - 294, top + 7, 33, 14);
        sideCaptions[i]->setBounds (7, top + 70 + 3 * s, 13, half - 116);
        levelCaptions[i]->setBounds (w - 122, top + 7, 30, 14);
        // The selectors touch the right edges of their labels: the gain label ends at w - 255 + 40
        // = w - 215 and the level label at w - 127 + 31 = w - 96. Moving or widening a label means
        // moving its selector too.
        getSelector (S::leftGainsAgitIndex + s)->setBounds (w - 215, top + 7, 8, 14);
        getSelector (S::leftLevelAgitIndex + s)->setBounds (w - 96, top + half - 18, 8, 14);
    }

    // This group is placed from the top, but undo and redo from the bottom. At the natural height
    // the link button ends at 339 and undo starts at 458 - 113 = 345, so a lower window would soon
    // bring them together.
    leftToRightButton->setBounds (w - 70, 272, 52, 14);
    rightToLeftButton->setBounds (w - 70, 290, 52, 14);
    flipButton->setBounds (w - 70, 307, 52, 14);
    linkButton->setBounds (w - 70, 325, 52, 14);
    depthKnob->setBounds (w - 82, 198, 32, 32);
    agitationButton->setBounds (w - 81, 248, 75, 14);
    depthLabel->setBounds (w - 83, 230, 37, 14);
    speedKnob->setBounds (w - 38, 198, 32, 32);
    speedLabel->setBounds (w - 42, 230, 38, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    newVersionLink->setBounds (roundedHalf (w) - 100, h - 14, 200, 17);
    // The MIDI and OSC panels have the same rectangle, so a change to one belongs in the other as
    // well. At the natural width it ends at 153 + 274 = 427, short of the save and load buttons at
    // 440.
    midiPanel->setBounds (w / 2 - 127, h - 52, 274, 52);
    generatorSelector->setBounds (w - 81, 181, 75, 14);
    midiButton->setBounds (w - 120, h - 16, 31, 14); // beside the OSC button
    oscButton->setBounds (w - 86, h - 16, 31, 14);
    undoButton->setBounds (w - 80, h - 113, 36, 14);
    redoButton->setBounds (w - 42, h - 113, 36, 14);
    documentationButton->setBounds (0, h - 46, 158, 46);
    oscPanel->setBounds (w / 2 - 127, h - 52, 274, 52);
}

void SefrinComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    paintSharedPanel (g, logoImage, titleImage, { w / 2 - 65, h - 38, 130, 25 }, aboutImage, badgeImage, PanelFrames::outlined);

    // Frames and curve editors are passed as matching pairs, left side first.
    SefrinCurves::paintGrounds (g, { cadreLeft, cadreRight }, { controls[0], controls[1] });
}

void SefrinComponent::paintOverChildren (juce::Graphics& g)
{
    // The shared painting goes first, so that the drag lines end up on top of it and of the child
    // widgets. The graphics context here has this component's origin, not that of the curve
    // editor.
    MyMainComponent::paintOverChildren (g);

    for (auto* control : controls)
        control->paintDragLine (g);
}
