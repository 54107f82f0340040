// The 2-D spatialiser's main component: its widgets, their layout and the
// painted panel.

#include "HalvorComponent.h"

#include <cmath>

#include "Halvor.h"
#include "HalvorEditor.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "editors/EasingComponent.h"
#include "editors/EditLayoutComponent.h"
#include "editors/EditTrajectory3DComponent.h"
#include "editors/IOConfigComponent.h"
#include "gui/MyElasticOverlay.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MyJuceTabbedComponent.h"
#include "gui/MySelectAgitButton.h"
#include "gui/SharedFont.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using H = Halvor;

// Opaque ARGB colours of the painted panel, turned into juce::Colour where they are used.
constexpr juce::uint32 panelColour = 0xff4e4e56, lightPanel = 0xffbcc0bc, smallTab = 0xffbcbcc2, frameInside = 0xffededed;

juce::Image makeAboutPicture()
{
    // Speakers on a circle about a source: the effect's own picture.
    juce::Image image (juce::Image::RGB, 80, 80, true);
    // Draws into the image in memory, so the picture is made once in the constructor and only
    // copied to the screen when painting.
    juce::Graphics g (image);
    SuitePictures::fillVertical (g, image.getBounds().toFloat(), juce::Colour (0xff30343c), juce::Colour (0xff0c0e12));

    for (int k = 0; k < 6; ++k)
    {
        // Six dots at steps of 60 degrees on a radius of 28 about the centre (40, 40). The first
        // is centred at (68, 40); taking off 4, half its width, puts its box at (64, 36).
        const auto a = (float) k * juce::MathConstants<float>::twoPi / 6.0f;
        g.setColour (SuitePictures::amber);
        g.fillEllipse (40.0f + 28.0f * std::cos (a) - 4.0f, 40.0f + 28.0f * std::sin (a) - 4.0f, 8.0f, 8.0f);
    }

    g.setColour (SuitePictures::teal);
    // A box of 12 from 34 has its middle at 40, the centre of the circle of dots.
    g.drawEllipse (34.0f, 34.0f, 12.0f, 12.0f, 2.0f);
    return image;
}
} // namespace

// The order of this table is the key to the panel: captions, tooltips, row fractions and the
// agitation selectors in resized() are parallel lists read with the same index. Moving a row here
// means moving it in all of them, and index 2, the Doppler row, is also tested by number.
const std::array<int, HalvorComponent::numSourceRows> HalvorComponent::sourceParameters {
    H::spreadIndex,
    H::distanceIndex,
    H::dravikVariationIndex,
    H::sourceOrientationIndex,
    H::sourceSizeIndex,
    H::sourceRotationIndex,
    H::sourceApertureIndex
};

// Height of each row as a fraction of the source panel, from top to bottom; rowPosition turns it
// into pixels, so the rows spread as the window grows.
const std::array<float, HalvorComponent::numSourceRows> HalvorComponent::sourceRowFractions { 0.0537f, 0.1942f, 0.3471f, 0.4793f, 0.6198f, 0.7603f, 0.8967f };

//==============================================================================
HalvorComponent::HalvorComponent (HalvorEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getHalvor(), ".halvor", EffectDocuments::halvorManuals()),
      halvor (ownerEditor->getHalvor())
{
    setName ("HalvorComponent");
    midiButtonLearns = true;

    cadreLabel = add (std::make_unique<juce::Component> ("cadreLabel"));
    cadreValeurs = add (std::make_unique<juce::Component> ("cadreValeurs"));
    tabs = add (std::make_unique<MyJuceTabbedComponent> (juce::TabbedButtonBar::TabsAtTop));
    sourcePanel = add (std::make_unique<juce::Component> ("cadreValeurs"));

    dopplerModePopup = add (std::make_unique<MyJucePopup> ("new label", "123"));
    WidgetStyles::valuePopup (*dopplerModePopup, "Doppler effect  \nglobal or independant per channels");
    // The items stand in the parameter's order: processEffectBlock takes Doppler Mode below 0.5 as
    // global and from 0.5 up as independent.
    dopplerModePopup->addItem ("global doppler");
    dopplerModePopup->addItem ("independant doppler");
    dopplerModePopup->setBackgroundColour (juce::Colour (0xffededed));
    dopplerModePopup->setTextColour (juce::Colours::black);
    dopplerModePopup->setFont (SharedFont::makeFont (11.0f, false));

    // The null entry is the Doppler row, whose caption is the popup made above, so that the mode
    // is chosen where the other rows have plain text.
    const char* captions[] = { "spread", "distance", nullptr, "source orientation", "source size", "source rotation", "source aperture" };

    // The cast gives both branches of the condition one common type, as a caption and a popup are
    // different classes.
    for (int i = 0; i < numSourceRows; ++i)
        sourceCaptions[(size_t) i] = captions[i] != nullptr ? static_cast<juce::Component*> (addCaption (captions[i])) : dopplerModePopup;

    cadreDisplay = add (std::make_unique<juce::Component> ("cadreDisplay"));
    makePresetControls();
    makeSuperSlider();

    view = add (std::make_unique<HalvorControl>());
    view->setName ("halvorControl");
    // Opaque tells JUCE not to paint what lies behind the view, so the view has to fill its whole
    // area itself.
    view->setOpaque (true);

    makeSaveButton();
    makeLoadButton();

    // All value labels share this style; the last argument is true only for those that can also be
    // toggled.
    const auto valueLabel = [this] (const char* tooltip, bool toggleable)
    { return addValueLabel (tooltip, juce::Justification::centredBottom, WidgetStyles::clearEditorBackground, toggleable); };

    // The text is split after the dash on purpose: a hexadecimal escape takes every hex digit that
    // follows, so in one literal the 96 would become part of the last byte.
    gainSlider = addSlider ("output level from \xe2\x80\x93"
                            "96 to +12 dB",
                            false);
    gainLabel = valueLabel ("output level from \xe2\x80\x93"
                            "96 to +12 dB",
                            false);
    mixSlider = addSlider ("mix between the original sound and the processed sound", false);
    mixLabel = valueLabel ("mix between the original sound and the processed sound", false);

    const char* tips[] = { "area of influence of each speaker", "amplitude variation with distance", "amplitude of Doppler effect", "orientation in degrees of the channels of the source", "size of the input configuration", "frequency of rotation", "distribution of source channels" };

    for (int i = 0; i < numSourceRows; ++i)
    {
        sourceSliders[(size_t) i] = addSlider (tips[i], false);
        // Of these seven rows only the rotation is a rate that the effect quantises to sync, so
        // only its label can be toggled. Speed and following time get the same treatment on their
        // tabs.
        sourceLabels[(size_t) i] = valueLabel (tips[i], sourceParameters[(size_t) i] == H::sourceRotationIndex);
    }

    gainCaption = addCaption ("gain");
    mixCaption = addCaption ("mix");

    makeAgitationControls();

    // Makes one selector for each of the sixteen agitated rows. This must come before the tabs are
    // filled below and before the first resized(), as both fetch selectors by parameter number.
    for (int p = H::gainAgitIndex; p <= H::apertureAgitIndex; ++p)
        makeSelector (p);

    // Bottom/Top moves nothing in the plane: its selector is never shown.
    getSelector (H::gainAgitIndex + 11)->setVisible (false);

    editorButton = addTextButton ("Edit Trajectory", "Edit Trajectory", "open layouts/trajectories editor", false);
    editorButton->setTextHeight (14);

    makeBottomRow (true, OscPanelPlace::last);

    ioButton = addTextButton ("I/O Configuration", "I/O Configuration", "I/O channels configuration", false);
    auxiliaryButton = addTextButton ("Aux", "Aux", "auxiliary controller", true);
    // Made but hidden; resized() still gives it a place, so it has to exist.
    auxiliaryButton->setVisible (false);
    binauralSwitch = add (std::make_unique<juce::ToggleButton> ("binaural"), false);

    // The tabs' widgets, made and bound here, placed by their pages.
    auto* trajectories = new TrajectoriesTabComponent (halvor);
    // Both pages are handed to the tab component further down; the members set here only point at
    // them.
    auto* position = new SourceTabComponent (halvor);
    trajectoriesTab = trajectories;
    sourceTab = position;

    {
        auto& t = *trajectories;
        t.positionCaption = addCaption ("position");
        t.speedCaption = addCaption ("speed");
        t.interpolationCaption = addCaption ("interpolation");
        t.interpolationSlider = addSlider ("interpolation between trajectories", false);
        t.interpolationValue = valueLabel ("interpolation between trajectories", false);
        t.speedSlider = addSlider ("time to go through the trajectory", false);
        t.speedValue = valueLabel ("time to go through the trajectory", true);
        // Selectors follow their own order, counted from gainAgitIndex: gain 0, mix 1,
        // interpolation 2, speed 3, and so on up to aperture 15. That order is not the order of
        // the parameters they act on.
        t.interpolationAgit = getSelector (H::gainAgitIndex + 2);
        t.speedAgit = getSelector (H::gainAgitIndex + 3);

        // The popups made with this have no items yet; only the mode popup gets a fixed list here.
        const auto popup = [this] (const char* tooltip)
        {
            auto* p = add (std::make_unique<MyJucePopup> ("new label", "123"));
            WidgetStyles::valuePopup (*p, tooltip);
            return p;
        };

        t.trajectoryAPopup = popup ("first trajectory");
        t.trajectoryBPopup = popup ("second trajectory");
        t.absRelButton = addTextButton ("absolute", "relative", "the source maintains the same orientation relative to the trajectory", true);
        t.modePopup = popup ("defines the trajectory  modes\nloop, bounce, trajectory and segment");

        for (const auto* item : { "loop", "bounce", "trajectory", "segment" })
            t.modePopup->addItem (item);

        t.startButton = addTextButton ("start", "start", "restarts the trajectory iin the trajectory and segments mode", false);
        t.positionSlider = addSlider ("position along the trajectory", false);
        t.positionValue = valueLabel ("position along the trajectory", false);
        t.positionAgit = getSelector (H::positionAgitIndex);
        t.dynamicsButton = addTextButton ("dyn", "dyn", "opens the dynamics window", false);

        auto& s = *position;
        s.followingCaption = addCaption ("following time");
        s.backFrontCaption = addCaption ("back / front");
        s.leftRightCaption = addCaption ("left / right");
        s.leftRightSlider = addSlider ("left/right coordinate of the position of the centre of the source. \nfrom -1 (left) to 1 (right)", false);
        s.leftRightValue = valueLabel ("left/right coordinate of the position of the centre of the source. \nfrom -1 (left) to 1 (right)", false);
        s.backFrontSlider = addSlider ("back/front coordinate of the position of the centre of the source. \nfrom -1 (back) to 1 (front)", false);
        s.backFrontValue = valueLabel ("back/front coordinate of the position of the centre of the source. \nfrom -1 (back) to 1 (front)", false);
        s.leftRightAgit = getSelector (H::gainAgitIndex + 9);
        s.backFrontAgit = getSelector (H::gainAgitIndex + 10);
        s.speakersPopup = popup ("speakers position");
        s.speakersCaption = addCaption ("speakers layout");
        s.sourcesPopup = popup ("source channels position");
        s.sourcesCaption = addCaption ("sources layout");
        s.followingSlider = addSlider ("time to reach the mouse position", false);
        s.followingValue = valueLabel ("time to reach the mouse position", true);
        s.followingAgit = getSelector (H::gainAgitIndex + 14);

        for (auto* c : { s.speakersCaption, s.sourcesCaption })
            c->setJustificationType (juce::Justification::centredRight);

        // A slider and its value label are bound to the same parameter, so moving one is seen in
        // the other. Each widget has to be made before its line here.
        bindSlider (t.interpolationSlider, H::interpolationIndex);
        bindLabel (t.interpolationValue, H::interpolationIndex);
        bindSlider (t.speedSlider, H::speedIndex);
        bindLabel (t.speedValue, H::speedIndex);
        bindPopup (t.trajectoryAPopup, H::trajAIndex);
        bindPopup (t.trajectoryBPopup, H::trajBIndex);
        bindSwitch (t.absRelButton, H::absRelPositionIndex);
        bindPopup (t.modePopup, H::trajectoriesModeIndex);
        // Bound as a momentary switch because Start is a request to the player and has no state to
        // show afterwards.
        bindMomentarySwitch (t.startButton, H::startIndex);
        bindSlider (t.positionSlider, H::positionIndex);
        bindLabel (t.positionValue, H::positionIndex);
        bindSlider (s.leftRightSlider, H::leftRightIndex);
        bindLabel (s.leftRightValue, H::leftRightIndex);
        bindSlider (s.backFrontSlider, H::backFrontIndex);
        bindLabel (s.backFrontValue, H::backFrontIndex);
        bindPopup (s.speakersPopup, H::speakersLayoutIndex);
        bindPopup (s.sourcesPopup, H::sourcesLayoutIndex);
        bindSlider (s.followingSlider, H::followingTimeIndex);
        bindLabel (s.followingValue, H::followingTimeIndex);
    }

    tabs->setTabBarDepth (21);
    tabs->setOutline (0);
    // The last argument makes the tab component the owner of the page, which it deletes with
    // itself; nothing else may delete it.
    tabs->addTab ("Trajectories", juce::Colour (0xffededed), trajectories, true);
    tabs->addTab ("Position", juce::Colour (0xffededed), position, true);
    // The pages take over their widgets only now, when every one of them has been made and bound
    // and the page is in its tab.
    trajectories->adopt();
    position->adopt();
    tabs->setCurrentTab (0, false);
    // Listening begins after the tabs are filled and the first one is chosen.
    tabs->addChangeListener (this);

    view->addActionListener (this);
    view->setEffect (&halvor);
    // The view gets the addresses of the effect's own stores, not copies. They are plain members
    // of the effect, so the pointers stay good for its whole life, and an editor's hand-over shows
    // up in the view without setting them again.
    view->setTrajectoryStore (&halvor.getTrajectories());
    view->setLayoutStore (&halvor.getLayouts());
    view->setSourceSet (&halvor.getSources());
    view->onOpenEditor = [this]
    { openStoreEditor(); };

    bindSlider (gainSlider, H::gainIndex);
    bindLabel (gainLabel, H::gainIndex);
    bindSlider (mixSlider, H::mixIndex);
    bindLabel (mixLabel, H::mixIndex);

    // Slider and label of a row take their parameter from the same table entry, so a row cannot
    // show one value and change another.
    for (int i = 0; i < numSourceRows; ++i)
    {
        bindSlider (sourceSliders[(size_t) i], sourceParameters[(size_t) i]);
        bindLabel (sourceLabels[(size_t) i], sourceParameters[(size_t) i]);
    }

    bindPopup (dopplerModePopup, H::dopplerModeIndex);

    // Lies over the whole window, see resized(); it must let clicks through, or no control beneath
    // it could be reached.
    fineDragOverlay = add (std::make_unique<MyElasticOverlay>());
    fineDragOverlay->setName ("Overlay");
    fineDragOverlay->setInterceptsMouseClicks (false, false);

    logoImage = SuitePictures::makerLogo();
    titleImage = SuitePictures::title ("Halvor", 117, 23);
    aboutImage = makeAboutPicture();
    badgeImage = SuitePictures::badge ("2|2");

    // Setting the size calls resized(), which touches every widget without a null check: all of
    // them have to be made before this point.
    setSize (600, 400);
    setSize (naturalWidth, naturalHeight);
    setAboutImage (aboutImage);

    setSliderDefaults();
    // Comes last, when all bindings exist and the widgets can take the effect's present values.
    refreshControls();
}

HalvorComponent::~HalvorComponent()
{
    // The dialogs hold stores and windows of their own: they go first.
    dynamicsDialog.reset();
    ioDialog.reset();
    layoutDialog.reset();
    trajectoryDialog.reset();
}

int HalvorComponent::rowPosition (float fraction) const
{
    return (int) std::nearbyint (fraction * (float) (getHeight() - 238));
}

//==============================================================================
void HalvorComponent::resized()
{
    // The control columns keep their widths and hang on the right edge, while the display and the
    // view take up what is left. Extra height goes to the view and to the source rows.
    const auto w = getWidth();
    const auto h = getHeight();

    cadreLabel->setBounds (w - 151, 30, 60, h - 131);
    cadreValeurs->setBounds (w - 292, 1, 206, h - 96);
    tabs->setBounds (w - 291, 10, 200, 132);
    // Starts at 143 and ends at h - 95, the same bottom edge as cadreValeurs, which runs from 1
    // over h - 96. The 238 is therefore shared with rowPosition and has to change together with
    // it.
    sourcePanel->setBounds (w - 292, 143, 206, h - 238);
    // Ends at w - 292, exactly where cadreValeurs begins.
    cadreDisplay->setBounds (1, 1, w - 293, h - 96);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    superSlider->setBounds (9, h - 73, w - 19, 16);
    superPreset->setBoundsAndLayout (7, h - 88, w - 15, 13);
    // Leaves four pixels to the frame on the left, right and bottom; the 52 above make room for
    // the gain and mix rows.
    view->setBounds (5, 52, w - 301, h - 151);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    gainSlider->setBounds (45, 11, w - 407, 14);
    gainLabel->setBounds (w - 351, 11, 47, 14);
    mixSlider->setBounds (45, 31, w - 407, 14);
    mixLabel->setBounds (w - 351, 31, 47, 14);
    gainCaption->setBounds (11, 11, 32, 14);
    mixCaption->setBounds (11, 31, 32, 14);
    // Begins at w - 304, where the value label ends, and closes at w - 296, flush with the right
    // edge of the view.
    getSelector (H::gainAgitIndex)->setBounds (w - 304, 11, 8, 14);
    getSelector (H::gainAgitIndex + 1)->setBounds (w - 304, 31, 8, 14);

    // Selector of each source row, in the order of sourceParameters. The jumps are needed because
    // the selectors have another order: Doppler is 12, orientation 8, size 7 and rotation 6.
    const int agitationOf[] = { H::gainAgitIndex + 4, H::gainAgitIndex + 5, H::gainAgitIndex + 12, H::gainAgitIndex + 8, H::gainAgitIndex + 7, H::gainAgitIndex + 6, H::apertureAgitIndex };

    for (int i = 0; i < numSourceRows; ++i)
    {
        const auto r = rowPosition (sourceRowFractions[(size_t) i]);
        const auto wide = i == 0 || i == 2 || i == 3; // spread, Doppler, orientation sit one pixel further right

        // The Doppler popup is lower than a caption, 10 pixels against 14, and sits one pixel
        // further down.
        if (i == 2)
            dopplerModePopup->setBounds (w - 283, r + 133, 112, 10);
        else
            sourceCaptions[(size_t) i]->setBounds (w - 283, r + 132, 110, 14);

        sourceSliders[(size_t) i]->setBounds (i == 2 ? w - 280 : w - 281, r + 143, 127, 14);
        // Label and selector shift together, so they always touch: w - 147 plus 48 is w - 99, and
        // w - 148 plus 48 is w - 100.
        sourceLabels[(size_t) i]->setBounds (wide ? w - 147 : w - 148, r + 143, 48, 14);
        getSelector (agitationOf[i])->setBounds (wide ? w - 99 : w - 100, r + 143, 8, 14);
    }

    depthKnob->setBounds (w - 82, 196, 32, 32);
    depthLabel->setBounds (w - 83, 228, 37, 14);
    speedKnob->setBounds (w - 38, 196, 32, 32);
    speedLabel->setBounds (w - 42, 228, 38, 14);
    agitationButton->setBounds (w - 81, 246, 75, 14);
    generatorSelector->setBounds (w - 81, 180, 75, 14);
    editorButton->setBounds (w - 187, 11, 96, 18);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    ioButton->setBounds (w - 81, 272, 75, 14);
    auxiliaryButton->setBounds (w - 81, 293, 75, 14);
    binauralSwitch->setBounds (w - 82, 316, 71, 16);
    newVersionLink->setBounds (roundedHalf (w) - 100, h - 14, 200, 17);
    // The MIDI and OSC panels share one rectangle, so whichever is in front covers the other.
    midiPanel->setBounds (w / 2 - 126, h - 52, 274, 52);
    oscPanel->setBounds (w / 2 - 126, h - 52, 274, 52);
    midiButton->setBounds (w - 120, h - 16, 31, 14); // beside the OSC button
    oscButton->setBounds (w - 87, h - 16, 31, 14);
    undoButton->setBounds (w - 79, h - 115, 36, 14);
    redoButton->setBounds (w - 41, h - 115, 36, 14);
    documentationButton->setBounds (0, h - 46, 158, 46);
    // Follows the full size, so the overlay reaches every slider.
    fineDragOverlay->setBounds (0, 0, w, h);
}

void HalvorComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The shared panel is painted first; everything below lies over it, and the order of the fills
    // decides what stays visible.
    paintSharedPanel (g, logoImage, titleImage, { w / 2 - 64, h - 37, 117, 23 }, aboutImage, badgeImage);

    // The lower right frame holds the I/O button, undo and redo; the
    // agitation panel lies over the shared frame above it.
    g.setColour (juce::Colour (panelColour));
    // Covers the shared frame down to h - 96, the same bottom edge as the lighter frame drawn
    // next, which starts at 269 and is h - 365 high.
    g.fillRect (w - 85, 177, 83, h - 273);
    g.setColour (juce::Colour (lightPanel));
    g.fillRoundedRectangle (juce::Rectangle<int> (w - 85, 269, 83, h - 365).toFloat(), 1.0f);
    g.setColour (juce::Colour (smallTab));
    // Painted before the agitation panel, which starts at 177 and hides the rest of it: only the
    // five rows from 172 stay visible, as a tab on the panel's upper edge.
    g.fillRect (w - 62, 172, 35, 18);
    // Reaches four pixels below the frame's bottom edge at h - 96 and lies behind the undo and
    // redo buttons.
    g.fillRect (w - 62, h - 110, 35, 18);
    g.setColour (juce::Colour (lightPanel));
    g.fillRoundedRectangle (juce::Rectangle<int> (w - 86, 177, 83, 90).toFloat(), 1.0f);
    g.setColour (juce::Colour (smallTab));
    // Bridges the gap between the agitation panel, which ends at 267, and the lower frame from
    // 269; it has to be painted after both.
    g.fillRect (w - 61, 259, 35, 18);

    // Takes one pixel off each side, so a border of what was painted before stays visible: 206 by
    // 404 becomes 204 by 402. A frame smaller than two pixels gives an empty area instead of a
    // negative size.
    const auto inside = [] (juce::Rectangle<int> r)
    { return juce::Rectangle<int> (r.getX() + 1, r.getY() + 1, juce::jmax (0, r.getWidth() - 2), juce::jmax (0, r.getHeight() - 2)); };

    g.setColour (juce::Colour (frameInside));
    g.fillRect (inside (cadreValeurs->getBounds()));
    g.fillRect (inside (cadreDisplay->getBounds()));

    g.setColour (juce::Colours::black);
    // Lies inside cadreValeurs, so it must follow that fill or be painted over. It is the dark
    // strip behind the value labels of the source rows.
    g.fillRect (cadreLabel->getBounds());
    // The line runs one pixel outside the view. Children are painted over their parent, so a line
    // on the view's own edge would vanish under it.
    g.drawRect (view->getBounds().expanded (1));
}
