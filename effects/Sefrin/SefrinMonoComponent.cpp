// The one-channel equaliser's main component: its widgets, their layout,
// the painted panel, and how the curve editor's codes become band writes.

#include "SefrinMonoComponent.h"

#include "SefrinCurves.h"
#include "SefrinMono.h"
#include "SefrinMonoEditor.h"
#include "SefrinPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using M = SefrinMono;
} // namespace

//==============================================================================
SefrinMonoComponent::SefrinMonoComponent (SefrinMonoEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getSefrinMono(), ".sefrin", EffectDocuments::vessnaManuals()),
      sefrinMono (ownerEditor->getSefrinMono())
{
    setName ("SefrinMonoComponent");
    // The host sees the glide time on its label alone, and marks neither.
    midiButtonLearns = true;
    interSpeedLabelStandsForItsRow = true;
    interSpeedSliderStandsForItsRow = false;
    interSpeedMarked = false;

    // A plain component that draws nothing itself: its bounds tell paint() where the ground goes.
    cadreLeft = add (std::make_unique<juce::Component> ("cadreLeft"));

    makePresetGrid();
    makeInterSpeedSlider();
    makeInterSpeedLabel();
    makeLoadSpeedButton();
    loadSpeedButton->setup ({}, {}, true, true); // no text in either state
    makeSuperSlider();
    makeSuperPreset();

    const auto valueLabel = [this] (const char* tooltip)
    { return addValueLabel (tooltip, juce::Justification::centredBottom, WidgetStyles::clearEditorBackground, false); };

    bandLabel = valueLabel ("selected band (number:frequency)");
    gainLabel = valueLabel ("gain of selected band");
    levelLabel = valueLabel ("");
    levelSlider = addSlider ("output gain", true);

    control = add (std::make_unique<SefrinControl>());
    SefrinCurves::prepare (*control, effect, M::firstBandIndex);
    // Edits in the curve arrive in changeListenerCallback(), which turns them into band writes.
    control->addChangeListener (this);

    makeSaveButton();
    makeLoadButton();
    makeAgitationControls();

    bandCaption = addCaption ("band");
    gainCaption = addCaption ("gain");
    levelCaption = addCaption ("level");

    makeSelector (M::gainsAgitIndex);
    makeSelector (M::levelAgitIndex);
    // Fetched after makeSelector() has made them; resized() places them through these pointers.
    gainsAgitButton = getSelector (M::gainsAgitIndex);
    levelAgitButton = getSelector (M::levelAgitIndex);

    makeBottomRow (true, OscPanelPlace::last);

    bindLabel (bandLabel, M::bandIndex);
    bindLabel (gainLabel, M::gainIndex);
    // Label and slider are bound to the same row, so they are two views of one level.
    bindLabel (levelLabel, M::levelIndex);
    bindSlider (levelSlider, M::levelIndex);

    logoImage = SuitePictures::makerLogo();
    titleImage = SefrinPictures::title();
    aboutImage = SefrinPictures::aboutArt();
    badgeImage = SuitePictures::badge ("1|1");

    // Calls resized() at once, which goes through the widget pointers, so the widgets must exist
    // by here. Anything new that resized() places has to be created above.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (aboutImage);

    setSliderDefaults();
    // Comes at the end, once the widgets are bound to their rows.
    refreshControls();
}

SefrinMonoComponent::~SefrinMonoComponent() = default;

//==============================================================================
void SefrinMonoComponent::resized()
{
    // The right-hand strip and the bottom rows are placed from w and h; extra height goes to the
    // curve, its frame and the level slider.
    const auto w = getWidth();
    const auto h = getHeight();

    cadreLeft->setBounds (0, 0, w - 86, h - 95);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    superSlider->setBounds (0, h - 68, w - 4, 12);
    superPreset->setBoundsAndLayout (4, h - 86, w - 8, 13);
    bandLabel->setBounds (96, 6, 42, 14);
    gainLabel->setBounds (w - 208, 6, 40, 14);
    levelLabel->setBounds (w - 127, h - 114, 31, 14);
    // Runs from 25 down to h - 119, which leaves 5 pixels above the level label at h - 114.
    levelSlider->setBounds (w - 116, 25, 16, h - 144);
    // Its right edge is w - 136, 20 pixels short of the level slider, and its bottom, h - 100,
    // lies 5 pixels inside cadreLeft.
    control->setBoundsAndLayout (8, 25, w - 144, h - 125);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    // The knobs end at 198 + 32 = 230, where their labels begin, so knob and label have to move
    // together.
    depthKnob->setBounds (w - 82, 198, 32, 32);
    agitationButton->setBounds (w - 81, 248, 75, 14);
    depthLabel->setBounds (w - 83, 230, 33, 14);
    speedKnob->setBounds (w - 38, 198, 32, 32);
    speedLabel->setBounds (w - 42, 230, 38, 14);
    bandCaption->setBounds (50, 6, 33, 14);
    gainCaption->setBounds (w - 249, 6, 33, 14);
    levelCaption->setBounds (w - 122, 6, 30, 14);
    gainsAgitButton->setBounds (w - 168, 6, 8, 14);
    levelAgitButton->setBounds (w - 96, h - 114, 8, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    newVersionLink->setBounds (roundedHalf (w) - 100, h - 14, 200, 17);
    // The same rectangle as oscPanel below; the two have to be changed together to stay in one
    // place.
    midiPanel->setBounds (w / 2 - 126, h - 52, 274, 52);
    generatorSelector->setBounds (w - 81, 181, 75, 14);
    midiButton->setBounds (w - 120, h - 16, 31, 14); // beside the OSC button
    oscButton->setBounds (w - 87, h - 16, 31, 14);
    undoButton->setBounds (w - 80, h - 114, 36, 14);
    redoButton->setBounds (w - 42, h - 114, 36, 14);
    documentationButton->setBounds (0, h - 42, 158, 46);
    oscPanel->setBounds (w / 2 - 126, h - 52, 274, 52);
}

void SefrinMonoComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The title is 130 wide and starts 65 left of the middle, which centres it.
    paintSharedPanel (g, logoImage, titleImage, { w / 2 - 65, h - 38, 130, 25 }, aboutImage, badgeImage, PanelFrames::outlined);
    // Painted here, before the children, so that the grounds lie under the curve.
    SefrinCurves::paintGrounds (g, { cadreLeft }, { control });
}

void SefrinMonoComponent::paintOverChildren (juce::Graphics& g)
{
    // The base class paints first, so the drag line lies on top. It is drawn in this component's
    // graphics and not the curve's, so the curve's bounds do not clip it.
    MyMainComponent::paintOverChildren (g);
    control->paintDragLine (g);
}

//==============================================================================
void SefrinMonoComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The curve is the one source handled here; others must reach the base class, or their changes
    // would be lost.
    if (source == control)
        SefrinCurves::writeChange (effect, *control, M::firstBandIndex, sefrinMono.getSelectedBand(), SefrinCurves::Writes::inBandOrder);
    else
        MyMainComponent::changeListenerCallback (source);
}

void SefrinMonoComponent::refreshOwnControls()
{
    // The way back from changeListenerCallback(): here the effect's band gains go to the curve.
    SefrinCurves::refreshGains (effect, *control, M::firstBandIndex);
}

void SefrinMonoComponent::updateBandLevels()
{
    // One channel fills 31 floats in band order. The engine keeps one scratch array for its
    // reader, so no second thread may read levels from it.
    sefrinMono.getEngine().readBandLevels (levels.data(), 1);
    control->setLevels (levels.data());
}

int SefrinMonoComponent::getControlParameterIndex (const juce::Component& widget) const
{
    // The curve stands for 31 rows at once, so the row comes from the pointer's place and not from
    // the widget alone.
    if (&widget == control)
        return SefrinCurves::parameterUnderPointer (*control, M::firstBandIndex);

    return MyMainComponent::getControlParameterIndex (widget);
}

void SefrinMonoComponent::highlightParameter (int index, bool on, int colourIndex)
{
    // A true answer means the row was taken as a band, and the curve has to be redrawn; other rows
    // are for the base class.
    if (SefrinCurves::highlightBand (*control, M::firstBandIndex, index, on, colourIndex))
        control->repaint();
    else
        MyMainComponent::highlightParameter (index, on, colourIndex);
}
