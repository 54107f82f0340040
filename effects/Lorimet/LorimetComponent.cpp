/*
 * Builds, lays out and paints the two-channel main component. The constructor creates the widgets,
 * keeps non-owning pointers to them in channels and the other members, binds the controls to the
 * effect's parameters and only then sets the size, which runs the first layout. resized() derives
 * the children's places from the current width and height, and paint() reads back the bounds of
 * the panels, frames and pads to fill the areas behind the widgets. A new control therefore has to
 * exist before setSize, and needs its binding here and its place in resized().
 */
#include "LorimetComponent.h"

#include "Lorimet.h"
#include "LorimetEditor.h"
#include "LorimetPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using L = Lorimet;
constexpr auto clear = WidgetStyles::clearEditorBackground;
constexpr auto bottom = juce::Justification::centredBottom;
constexpr auto centred = juce::Justification::centred;

// Read as alpha, red, green, blue: alpha ff makes the light grey fully opaque, so it hides the
// shared panel drawn beneath it.
constexpr juce::uint32 panelColour = 0xffededed;
} // namespace

// The editor passes itself in while it is still being constructed. getLorimet() already works then
// because LorimetEditor declares its lorimet reference ahead of mainComponent, and members are
// initialised in order of declaration; swapping the two would read the reference before it is set.
LorimetComponent::LorimetComponent (LorimetEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getLorimet(), ".lorimet"),
      lorimet (ownerEditor->getLorimet())
{
    setName ("LorimetComponent");
    auto& l = channels[0];
    auto& r = channels[1];

    auto caption = [this] (const juce::String& text, juce::Justification justification)
    {
        auto* label = addCaption (text);
        label->setJustificationType (justification);
        return label;
    };

    auto pad = [this]
    {
        auto* p = add (std::make_unique<MyJuceSlider2D> ("new component"));
        p->addListener (this);
        return p;
    };

    // The children in the order of the control table: later ones lie above.
    makeDocumentationButton();
    makeDepthKnob();
    // Frames and panels are plain components that draw nothing themselves. They serve as
    // rectangles: resized() places them and paint() fills their bounds.
    r.frame = add (std::make_unique<juce::Component> ("cadreLabelRight"));
    l.panel = add (std::make_unique<juce::Component> ("new component"));
    l.frame = add (std::make_unique<juce::Component> ("cadreLabelLeft"));
    r.panel = add (std::make_unique<juce::Component> ("new component"));
    r.lowLabel = addValueLabel ("low cutoff frequency", bottom, clear, false);
    l.lowLabel = addValueLabel ("low cutoff frequency", bottom, clear, false);
    l.highLabel = addValueLabel ("high cutoff frequency", bottom, clear, false);
    // This selector is made apart from the other six, which the loop further down creates, because
    // its place in the stacking order is here, below the gain labels and sliders.
    makeSelector (L::leftGainAgitIndex);
    l.gainLabel = addValueLabel ("left output gain", bottom, clear, false);
    r.gainLabel = addValueLabel ("right output gain", bottom, clear, false);
    r.highLabel = addValueLabel ("high cutoff frequency", bottom, clear, false);
    mixLabel = addValueLabel ("dry/wet", bottom, clear, false);
    makeInterSpeedLabel();
    l.highSlider = addSlider ("high cutoff frequency", false);
    r.highSlider = addSlider ("high cutoff frequency", false);
    r.lowSlider = addSlider ("low cutoff frequency", false);
    makeSuperSlider();
    makeInterSpeedSlider();
    mixSlider = addSlider ("dry/wet", false);
    l.gainSlider = addSlider ("left output gain", true);
    r.gainSlider = addSlider ("right output gain", true);
    makePresetGrid();
    makeSuperPreset();
    l.pad = pad();
    r.pad = pad();
    // The last argument goes with the kind of binding made below: false for the copy and flip
    // buttons, which are bound as momentary switches, true for link and pass/reject, which are
    // bound as switches that keep their state.
    copyLRButton = addTextButton ("L->R", "L->R", "copy left channel configuration to right channel", false);
    copyRLButton = addTextButton ("R->L", "R->L", "copy right channel configuration to left channel", false);
    linkButton = addTextButton ("Link", "Link", "link left and right channels", true);
    flipButton = addTextButton ("Flip", "Flip", "exchange left and right channel configuration", false);
    r.passRejectButton = addTextButton ("pass", "reject", "right pass/reject switch", true);
    l.bandView = add (std::make_unique<MyLorimetView> ("new component"));
    r.bandView = add (std::make_unique<MyLorimetView> ("new component"));
    makeLoadSpeedButton();
    makeSaveButton();
    makeLoadButton();
    l.centerCaption = caption ("center freq", juce::Justification::centredLeft);
    r.centerCaption = caption ("center freq", juce::Justification::centredLeft);
    l.bandwidthCaption = caption ("bandwidth", juce::Justification::centredLeft);
    r.bandwidthCaption = caption ("bandwidth", juce::Justification::centredLeft);
    l.nameCaption = caption ("L\nE\nF\nT\n", centred);
    r.nameCaption = caption ("R\nI\nG\nH\nT", centred);
    l.hpCaption = caption ("HP", centred);
    l.lpCaption = caption ("LP", centred);
    r.hpCaption = caption ("HP", centred);
    r.lpCaption = caption ("LP", centred);
    l.gainCaption = caption ("gain", juce::Justification::centredLeft);
    r.gainCaption = caption ("gain", juce::Justification::centredLeft);
    makeAgitationButton();
    makeDepthLabel();
    makeSpeedKnob();
    makeSpeedLabel();
    mixCaption = caption ("mix", juce::Justification::centredLeft);

    for (auto index : { L::leftCenterAgitIndex, L::leftBandAgitIndex, L::rightCenterAgitIndex, L::rightBandAgitIndex, L::mixAgitIndex, L::rightGainAgitIndex })
        makeSelector (index);

    makeMidiButton();
    l.bandwidthLabel = addValueLabel ("left bandwidth", centred, clear, false);
    l.centerLabel = addValueLabel ("left center frequency", centred, clear, false);
    l.passRejectButton = addTextButton ("pass", "reject", "left  pass/reject switch", true);
    makeAboutButton();
    makeMidiPanel();
    makeGeneratorSelector();
    makeOscButton();
    oscButton->setTooltip ("midi configuration");
    r.centerLabel = addValueLabel ("right center frequency", centred, clear, false);
    r.bandwidthLabel = addValueLabel ("right bandwidth", centred, clear, false);
    l.lowSlider = addSlider ("low cutoff frequency", false);
    makeUndoButton();
    makeRedoButton();
    makeOscPanel();

    for (int c = 0; c < 2; ++c)
    {
        // The centre and band selectors of the two channels lie two indices apart, so c = 1 adds 2
        // to the left index and reaches the right one. The gain selectors are named one by one
        // instead of relying on that step. The lookup comes after the last makeSelector call, so
        // all seven selectors exist.
        channels[(size_t) c].centerAgitButton = getSelector (L::leftCenterAgitIndex + 2 * c);
        channels[(size_t) c].bandAgitButton = getSelector (L::leftBandAgitIndex + 2 * c);
        channels[(size_t) c].gainAgitButton = getSelector (c == 0 ? L::leftGainAgitIndex : L::rightGainAgitIndex);
    }

    mixAgitButton = getSelector (L::mixAgitIndex);

    for (int c = 0; c < 2; ++c)
    {
        auto& ch = channels[(size_t) c];
        // The right channel's parameters repeat the left's one stride later. With p = 0 the left
        // indices are used as they are, with p = channelStride the same names address the right
        // channel, so a parameter added to one channel must keep this spacing in the other.
        const auto p = c * L::channelStride;
        bindLabel (ch.lowLabel, L::lLowIndex + p);
        bindSlider (ch.lowSlider, L::lLowIndex + p);
        bindLabel (ch.highLabel, L::lHighIndex + p);
        bindSlider (ch.highSlider, L::lHighIndex + p);
        bindLabel (ch.gainLabel, L::lGainIndex + p);
        bindSlider (ch.gainSlider, L::lGainIndex + p);
        // Centre and bandwidth have value labels but no sliders; the pad bound below moves both at
        // once, centre along x and bandwidth along y, as refreshChannel() sets them.
        bindLabel (ch.centerLabel, L::lCenterIndex + p);
        bindLabel (ch.bandwidthLabel, L::lBandWidthIndex + p);
        bindSwitch (ch.passRejectButton, L::lPassRejectIndex + p);
        bindPad (ch.pad, L::lCenterIndex + p, L::lBandWidthIndex + p, PadOrder::yFirst);
    }

    bindSlider (mixSlider, L::mixIndex);
    bindLabel (mixLabel, L::mixIndex);
    bindSwitch (linkButton, L::linkIndex);

    // Pressed, the switch goes on, released, off again.
    bindMomentarySwitch (copyLRButton, L::copyLToRIndex);
    bindMomentarySwitch (copyRLButton, L::copyRToLIndex);
    bindMomentarySwitch (flipButton, L::flipIndex);

    // The glide time's label stands for it, takes its sync and only steps;
    // the MIDI button opens the binding panel learning.
    interSpeedLabelStandsForItsRow = true;
    interSpeedLabelStepsWithoutGestures = true;
    midiButtonLearns = true;

    // The pictures come before the first layout, which rescales them.
    titleImage = LorimetPictures::title();
    logoImage = SuitePictures::makerLogo();
    aboutImage = LorimetPictures::logo();
    badgeImage = SuitePictures::badge ("2 x 2");
    padBackground = LorimetPictures::padBackground();
    bandImage = LorimetPictures::bandImage();
    setAboutImage (aboutImage);

    for (auto& c : channels)
    {
        c.bandView->setImage (bandImage);
        c.pad->setBackgroundImage (padBackground);
    }

    // The left centre label is placed once, here, and not in resized(): it hangs on the top left
    // corner, so its place depends on neither width nor height. A change to the top row's layout
    // has to include this line.
    l.centerLabel->setBounds (88, 6, 51, 14);
    // Setting the size calls resized() at once, and that uses the child pointers without checking
    // them for null. Every child must therefore have been created and stored by now.
    setSize (naturalWidth, naturalHeight);

    setSliderDefaults();
    refreshControls();

    // Whatever the effect could undo, a new editor starts with both disabled.
    undoButton->setEnabled (false);
    redoButton->setEnabled (false);
}

LorimetComponent::~LorimetComponent() = default;

//==============================================================================
void LorimetComponent::resized()
{
    const auto w = getWidth();
    const auto H = getHeight();
    // Each channel gets half of the height that remains above a 96 pixel strip for the shared
    // controls. At the natural height of 454 this is (454 - 96) / 2 = 179: the left panel covers y
    // 1 to 180, the right one 180 to 359, and the super preset follows at 366.
    const auto h = juce::roundToInt ((double) (H - 96) * 0.5);
    const auto& l = channels[0];
    const auto& r = channels[1];

    documentationButton->setBounds (0, H - 46, 158, 46);
    depthKnob->setBounds (w - 82, 196, 32, 32);
    // A frame encloses its channel's gain, high and low labels. At natural size the left one spans
    // x 351 to 403 and y 116 to 172, and its three labels lie between y 118 and 170. Move the
    // labels and the frame together.
    r.frame->setBounds (w - 146, 2 * h - 63, 52, 56);
    l.panel->setBounds (1, 1, w - 87, h);
    l.frame->setBounds (w - 146, h - 63, 52, 56);
    r.panel->setBounds (1, h + 1, w - 87, h);
    r.lowLabel->setBounds (w - 143, 2 * h - 26, 48, 17);
    l.lowLabel->setBounds (w - 143, h - 26, 48, 17);
    l.highLabel->setBounds (w - 143, h - 45, 48, 17);
    l.gainAgitButton->setBounds (w - 102, h - 61, 8, 14);
    l.gainLabel->setBounds (w - 143, h - 61, 40, 14);
    r.gainLabel->setBounds (w - 143, 2 * h - 62, 40, 14);
    r.highLabel->setBounds (w - 143, 2 * h - 45, 48, 17);
    mixLabel->setBounds (w - 55, 311, 41, 14);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    // Within a channel the pad, the band view and both cutoff sliders share the left edge 27 and
    // the width w - 178, 319 pixels at natural width. Change these numbers together, or the stack
    // no longer lines up.
    l.highSlider->setBounds (27, h - 44, w - 178, 16);
    r.highSlider->setBounds (27, 2 * h - 44, w - 178, 16);
    r.lowSlider->setBounds (27, 2 * h - 25, w - 178, 16);
    superSlider->setBounds (10, H - 73, w - 19, 16);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    // The upper controls of the right column have fixed heights from the top, while undo and redo
    // hang on the bottom edge. At the natural height they just meet: this slider ends at 326 + 16
    // = 342, and undo starts at 454 - 112 = 342. Another row in between needs a greater natural
    // height.
    mixSlider->setBounds (w - 81, 326, 75, 16);
    l.gainSlider->setBounds (w - 128, 22, 16, h - 92);
    r.gainSlider->setBounds (w - 128, h + 23, 16, h - 94);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    superPreset->setBoundsAndLayout (8, H - 88, w - 15, 13);
    l.pad->setBoundsAndLayout (27, 24, w - 178, h - 85);
    r.pad->setBoundsAndLayout (27, h + 25, w - 178, h - 88);
    copyLRButton->setBounds (w - 81, 266, 36, 14);
    copyRLButton->setBounds (w - 42, 266, 36, 14);
    linkButton->setBounds (w - 81, 286, 36, 14);
    flipButton->setBounds (w - 42, 286, 36, 14);
    r.passRejectButton->setBounds (w - 197, h + 7, 46, 14);
    l.bandView->setBoundsAndRescale (27, h - 60, w - 178, 12);
    r.bandView->setBoundsAndRescale (27, 2 * h - 62, w - 178, 12);
    loadSpeedButton->setBounds (w - 25, 157, 20, 14);
    saveButton->setBounds (w - 120, H - 48, 64, 14);
    loadButton->setBounds (w - 120, H - 32, 64, 14);
    l.centerCaption->setBounds (23, 6, 69, 15);
    r.centerCaption->setBounds (24, h + 7, 69, 15);
    l.bandwidthCaption->setBounds (w - 318, 6, 65, 14);
    r.bandwidthCaption->setBounds (w - 318, h + 7, 65, 14);
    l.nameCaption->setBounds (10, 35, 13, h - 93);
    r.nameCaption->setBounds (10, h + 35, 13, h - 93);
    l.hpCaption->setBounds (5, h - 43, 24, 15);
    l.lpCaption->setBounds (5, h - 24, 24, 15);
    r.hpCaption->setBounds (5, 2 * h - 43, 24, 15);
    r.lpCaption->setBounds (5, 2 * h - 24, 24, 15);
    l.gainCaption->setBounds (w - 133, 7, 34, 14);
    r.gainCaption->setBounds (w - 133, h + 7, 34, 14);
    agitationButton->setBounds (w - 81, 246, 75, 14);
    depthLabel->setBounds (w - 83, 228, 37, 14);
    speedKnob->setBounds (w - 38, 196, 32, 32);
    speedLabel->setBounds (w - 42, 228, 38, 14);
    mixCaption->setBounds (w - 81, 310, 24, 14);
    // The centre, band and mix selectors start exactly where their value labels end, here at 88 +
    // 51 = 139. Widening such a label means moving its selector too.
    l.centerAgitButton->setBounds (139, 6, 8, 14);
    l.bandAgitButton->setBounds (w - 209, 6, 8, 14);
    r.centerAgitButton->setBounds (140, h + 7, 8, 14);
    r.bandAgitButton->setBounds (w - 208, h + 7, 8, 14);
    mixAgitButton->setBounds (w - 14, 311, 8, 14);
    r.gainAgitButton->setBounds (w - 102, 2 * h - 62, 8, 14);
    midiButton->setBounds (w - 120, H - 16, 31, 14); // beside the OSC button
    l.bandwidthLabel->setBounds (w - 258, 6, 49, 14);
    l.passRejectButton->setBounds (w - 197, 6, 46, 14);
    aboutButton->setBounds (w - 49, H - 48, 47, 46);
    // The MIDI and OSC panels share one rectangle over the title. At natural width it runs from x
    // 101 to 375, just short of the save, load and MIDI buttons, which begin at 377. The OSC panel
    // is the last child made, so it covers the MIDI panel where both are visible.
    midiPanel->setBounds (w / 2 - 147, H - 52, 274, 52);
    generatorSelector->setBounds (w - 81, 180, 75, 14);
    oscButton->setBounds (w - 87, H - 16, 31, 14);
    r.centerLabel->setBounds (90, h + 7, 50, 14);
    r.bandwidthLabel->setBounds (w - 258, h + 7, 50, 14);
    l.lowSlider->setBounds (27, h - 24, w - 178, 16);
    undoButton->setBounds (w - 81, H - 112, 36, 14);
    redoButton->setBounds (w - 42, H - 112, 36, 14);
    oscPanel->setBounds (w / 2 - 147, H - 52, 274, 52);
}

void LorimetComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    // The shared background goes first because the fills below are opaque and lie on top of it.
    // The child widgets are painted after this method returns, so they appear above everything
    // drawn here.
    paintSharedPanel (g, logoImage, titleImage, { w / 2 - 58, h - 37, 142, 24 }, aboutImage, badgeImage, PanelFrames::outlined);

    g.setColour (juce::Colour (panelColour));

    // Shrinking by one pixel on each side leaves a thin border of the background around each
    // panel: the left one, 410 by 179 at natural size, is filled as 408 by 177.
    for (const auto& c : channels)
        g.fillRect (c.panel->getBounds().reduced (1));

    g.setColour (juce::Colours::black);

    for (const auto& c : channels)
    {
        // Frames and pads lie inside the panels, so their black has to come after the grey or it
        // would be painted over.
        g.fillRect (c.frame->getBounds());
        g.fillRect (c.pad->getBounds());
    }
}
