/*
 * Builds the Halvors3D effect's main panel, lays it out and paints its background. The constructor
 * makes the controls, moves some of them onto the two tab pages, then ties sliders, value labels
 * and menus to parameters by index, so a row works through its shared index rather than through
 * code of its own. Sizing the panel comes after that, because the layout code reaches straight
 * through the widget pointers. Layout is worked out from the current width and height, and
 * painting takes its rectangles from the frames that layout has placed, so moving a frame moves
 * its background too.
 */
#include "Halvor3DComponent.h"

#include "Halvor3D.h"
#include "Halvor3DEditor.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "editors/EasingComponent.h"
#include "editors/EditLayout3DComponent.h"
#include "editors/EditTrajectory3DComponent.h"
#include "editors/IOConfigComponent.h"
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
using H = Halvor3D;

// The first agitation selector; the others follow in the order of the rows.
constexpr int agit = H::gainAgitIndex;

constexpr juce::uint32 clearEditor = WidgetStyles::clearEditorBackground;
// Opaque light grey shared by the painted frames, both tab pages and the Doppler menu, so that
// they look like one surface. Change it here and they stay matched.
constexpr juce::uint32 lightPanel = 0xffededed;

// The maker's picture on the About button, 80 × 80: the room seen in
// perspective with a source in it.
juce::Image drawMakerLogo()
{
    // The last argument clears the image to transparent before drawing. The coordinates below are
    // pixels of this fixed 80 × 80 canvas and do not scale.
    juce::Image image (juce::Image::ARGB, 80, 80, true);
    juce::Graphics g (image);
    SuitePictures::fillVertical (g, { 0.0f, 0.0f, 80.0f, 80.0f }, SuitePictures::night, SuitePictures::ink);
    g.setColour (SuitePictures::teal.withAlpha (0.8f));

    // Both squares are centred at x = 40, but the back one has its middle at y = 34 (18 + 16) and
    // the front one at y = 40 (8 + 32). Those 6 pixels make the room look as if seen from slightly
    // above.
    const juce::Rectangle<float> back (24.0f, 18.0f, 32.0f, 32.0f), front (8.0f, 8.0f, 64.0f, 64.0f);
    g.drawRect (back, 1.0f);
    g.drawRect (front, 1.5f);

    // Joins each corner of the back square to the same corner of the front one, which gives the
    // four receding edges of the room.
    for (auto corner : { 0, 1, 2, 3 })
    {
        // The corner number is read as two bits: bit 0 picks right over left, bit 1 picks bottom
        // over top. Corner 2, for example, is bottom left, so its edge runs from (24, 50) on the
        // back square to (8, 72) on the front one.
        const auto pick = [corner] (juce::Rectangle<float> r)
        { return juce::Point<float> ((corner & 1) != 0 ? r.getRight() : r.getX(), (corner & 2) != 0 ? r.getBottom() : r.getY()); };
        g.drawLine ({ pick (back), pick (front) }, 1.0f);
    }

    // Drawn last so that the source covers any line behind it. Its centre is (41, 36), inside the
    // back square.
    g.setColour (SuitePictures::amber);
    g.fillEllipse (35.0f, 30.0f, 12.0f, 12.0f);
    return image;
}

juce::Label* axisLabel (juce::Label* label)
{
    // Smaller type than a caption needs, because these labels get only 22 × 9 pixels in resized().
    // The same pointer is handed back so that the call can wrap addCaption() in a single
    // assignment.
    label->setFont (SharedFont::makeFont (11.0f, false));
    return label;
}
} // namespace

//==============================================================================
Halvor3DComponent::Halvor3DComponent (Halvor3DEditor& ownerEditor)
    : MyMainComponent (ownerEditor, ownerEditor.getHalvor3D(), ".halvor3d", EffectDocuments::halvorManuals()),
      halvor (ownerEditor.getHalvor3D())
{
    setName ("Halvor3DComponent");

    makeNewVersionLink();
    // The frames are plain components that draw nothing themselves. They hold rectangles set in
    // resized(), and paint() reads some of them to know where to fill.
    valuesFrame = add (std::make_unique<juce::Component> ("cadreValeurs"));
    lowerValuesFrame = add (std::make_unique<juce::Component> ("cadreValeurs"));

    dopplerModePopup = add (std::make_unique<MyJucePopup> ("new label", "123"));
    WidgetStyles::valuePopup (*dopplerModePopup, "Doppler effect : global or independant per channels");
    dopplerModePopup->addItem ("global doppler");
    dopplerModePopup->addItem ("independant doppler");
    // These settings follow valuePopup() so that they have the last word over whatever look it
    // gave the menu.
    dopplerModePopup->setBackgroundColour (juce::Colour (lightPanel));
    dopplerModePopup->setTextColour (juce::Colours::black);
    dopplerModePopup->setFont (SharedFont::makeFont (11.0f, false));
    dopplerModePopup->setJustificationType (juce::Justification::centredLeft);

    rotationCaption = addCaption ("source rotation");
    sizeCaption = addCaption ("source size");
    orientationCaption = addCaption ("source angle");
    distanceCaption = addCaption ("distance");
    spreadCaption = addCaption ("spread");
    makeMidiPanel();
    labelFrame = add (std::make_unique<juce::Component> ("cadreLabel"));
    displayFrame = add (std::make_unique<juce::Component> ("cadreDisplay"));
    makePresetGrid();
    makeInterSpeedSlider();
    makeInterSpeedLabel();
    makeLoadSpeedButton();
    makeSuperSlider();
    makeSuperPreset();

    view3D = add (std::make_unique<Halvor3DControl>());
    view3D->setEffect (&halvor);
    view3D->addActionListener (this);

    // The scene's "Open ... Editor" clicks the edit button, as a press.
    view3D->onOpenEditor = [safe = juce::Component::SafePointer<Halvor3DComponent> (this)]
    {
        // The safe pointer turns null once the panel is deleted, so a late call from the scene
        // does nothing. The edit button is made further down in the constructor, so this callback
        // must not run before construction is over. triggerClick() posts the click as a message,
        // so the button reacts after the callback has returned.
        if (safe != nullptr)
            safe->editButton->triggerClick();
    };

    makeSaveButton();
    makeLoadButton();
    // A slider and its value label are made as a pair with the same tooltip, and are later bound
    // to the same parameter index. A new row needs both widgets, both bindings and a place in
    // resized().
    gainSlider = addSlider ("output gain", false);
    gainValue = addValueLabel ("output gain", juce::Justification::centredBottom, clearEditor, false);
    mixSlider = addSlider ("dry/wet", false);
    mixValue = addValueLabel ("dry/wet", juce::Justification::centredBottom, clearEditor, false);
    spreadSlider = addSlider ("area of influence of each speaker", false);
    spreadValue = addValueLabel ("area of influence of each speaker", juce::Justification::centredBottom, clearEditor, false);
    distanceSlider = addSlider ("amplitude variation with distance", false);
    distanceValue = addValueLabel ("amplitude variation with distance", juce::Justification::centredBottom, clearEditor, false);
    orientationZSlider = addSlider ({}, false);
    orientationZValue = addValueLabel ({}, juce::Justification::centredBottom, clearEditor, false);
    sizeSlider = addSlider ({}, false);
    sizeValue = addValueLabel ({}, juce::Justification::centredBottom, clearEditor, false);
    rotationZSlider = addSlider ("frequency of rotation", false);
    rotationZValue = addValueLabel ("frequency of rotation", juce::Justification::centredBottom, clearEditor, true);
    gainCaption = addCaption ("gain");
    mixCaption = addCaption ("mix");
    makeDepthKnob();
    makeAgitationButton();
    makeDepthLabel();
    makeSpeedKnob();
    makeSpeedLabel();

    for (auto parameter : { agit, agit + 1, agit + 4, agit + 5, agit + 10, agit + 9, agit + 6 })
        makeSelector (parameter);

    // getSelector() is used on its result directly, so the makeSelector() calls above have to come
    // first.
    getSelector (agit)->setTooltip ("enable agitation on output gain");
    getSelector (agit + 1)->setTooltip ("enable agiation on dry/wet");

    tabs = add (std::make_unique<MyJuceTabbedComponent> (juce::TabbedButtonBar::TabsAtTop));
    tabs->setTabBarDepth (21);
    tabs->setOutline (0);
    tabs->setCurrentTab (-1, true);
    // Passing true as the last argument of addTab() makes the tabs delete the page. These two
    // members are therefore plain pointers that must not be deleted here or used once the tabs are
    // gone.
    trajectoriesTab = new Trajectories3DTabComponent();
    positionTab = new Source3DTabComponent();
    tabs->addTab ("Trajectories", juce::Colour (lightPanel), trajectoriesTab, true);
    tabs->addTab ("Position", juce::Colour (lightPanel), positionTab, true);
    tabs->setCurrentTab (0, false);
    tabs->addChangeListener (this);

    editButton = addTextButton ("Edit Trajectory", "Edit Trajectory", "edit speakers layouts /  trajectories", false);
    dopplerVariationSlider = addSlider ("amplitude of Doppler effect", false);
    dopplerVariationValue = addValueLabel ("amplitude of Doppler effect", juce::Justification::centredBottom, clearEditor, false);
    makeSelector (agit + 16);
    makeAboutButton();
    apertureCaption = addCaption ("source aperture");
    apertureSlider = addSlider ("distribution of source channels", false);
    apertureValue = addValueLabel ("distribution of source channels", juce::Justification::centredBottom, clearEditor, false);
    makeSelector (agit + 19);
    ioConfigButton = addTextButton ("I/O Configuration", "I/O Configuration", "I/O channels configuration", false);
    // Hidden from the start, yet resized() still gives it a place, so making it visible needs no
    // change to the layout.
    leapButton = addTextButton ("Leap", "Leap", "Leap Motion", true);
    leapButton->setVisible (false);
    makeGeneratorSelector();
    orientationXSlider = addSlider ({}, false);
    orientationYSlider = addSlider ({}, false);
    rotationXSlider = addSlider ("frequency of rotation", false);
    rotationYSlider = addSlider ("frequency of rotation", false);
    // The short texts name the two ends of an axis: b/t is bottom to top (Z), l/r is left to right
    // (X) and b/f is back to front (Y). The rows are stacked in the order Z, X, Y, so a label has
    // to be matched to its slider by letter, not by alphabetical order.
    orientationZAxisLabel = axisLabel (addCaption ("b/t"));
    orientationXAxisLabel = axisLabel (addCaption ("l/r"));
    orientationYAxisLabel = axisLabel (addCaption ("b/f"));
    orientationXValue = addValueLabel ({}, juce::Justification::centredBottom, clearEditor, false);
    orientationYValue = addValueLabel ({}, juce::Justification::centredBottom, clearEditor, false);
    rotationZAxisLabel = axisLabel (addCaption ("b/t"));
    rotationXAxisLabel = axisLabel (addCaption ("l/r"));
    rotationYAxisLabel = axisLabel (addCaption ("b/f"));
    rotationXValue = addValueLabel ("frequency of rotation", juce::Justification::centredBottom, clearEditor, true);
    rotationYValue = addValueLabel ("frequency of rotation", juce::Justification::centredBottom, clearEditor, true);

    // The X and Y selectors of the two three-axis rows: offsets 11 and 12 belong to orientation, 7
    // and 8 to rotation. Their Z selectors, offsets 10 and 6, were made with the first group.
    for (auto parameter : { agit + 11, agit + 12, agit + 7, agit + 8 })
        makeSelector (parameter);

    binauralToggle = add (std::make_unique<juce::ToggleButton> ("new toggle button"), false);
    binauralToggle->setButtonText ("binaural");
    makeMidiButton();
    makeOscButton();
    makeOscPanel();
    priorityCaption = addCaption ("horizontal priority");
    prioritySlider = addSlider ("amplitude variation with distance", false);
    priorityValue = addValueLabel ("amplitude variation with distance", juce::Justification::centredBottom, clearEditor, false);
    makeSelector (H::horizontalPriorityAgitIndex);

    // Following Time has no control on the panel: its selector is never shown.
    makeSelector (agit + 18);
    getSelector (agit + 18)->setVisible (false);
    makeUndoButton();
    makeRedoButton();
    makeDocumentationButton();

    // Both methods dereference the tab pages, so they can only run after the pages have been
    // created. They also bind their own widgets, which is why no page control appears in the
    // bindings below.
    makeTrajectoriesPage();
    makePositionPage();

    // Slider and label of a row must get the same index. With two different ones, the number shown
    // would belong to another parameter than the one the slider moves.
    bindSlider (gainSlider, H::gainIndex);
    bindLabel (gainValue, H::gainIndex);
    bindSlider (mixSlider, H::mixIndex);
    bindLabel (mixValue, H::mixIndex);
    bindSlider (spreadSlider, H::spreadIndex);
    bindLabel (spreadValue, H::spreadIndex);
    bindSlider (distanceSlider, H::distanceIndex);
    bindLabel (distanceValue, H::distanceIndex);
    bindSlider (prioritySlider, H::horizontalPriorityIndex);
    bindLabel (priorityValue, H::horizontalPriorityIndex);
    bindPopup (dopplerModePopup, H::dopplerModeIndex);
    // The Doppler amplitude row is tied to the parameter called dravikVariationIndex, while the
    // mode menu above it has an index of its own.
    bindSlider (dopplerVariationSlider, H::dravikVariationIndex);
    bindLabel (dopplerVariationValue, H::dravikVariationIndex);
    bindSlider (orientationZSlider, H::orientationZIndex);
    bindLabel (orientationZValue, H::orientationZIndex);
    bindSlider (orientationXSlider, H::orientationXIndex);
    bindLabel (orientationXValue, H::orientationXIndex);
    bindSlider (orientationYSlider, H::orientationYIndex);
    bindLabel (orientationYValue, H::orientationYIndex);
    bindSlider (sizeSlider, H::sourceSizeIndex);
    bindLabel (sizeValue, H::sourceSizeIndex);
    bindSlider (rotationZSlider, H::rotationZIndex);
    bindLabel (rotationZValue, H::rotationZIndex);
    bindSlider (rotationXSlider, H::rotationXIndex);
    bindLabel (rotationXValue, H::rotationXIndex);
    bindSlider (rotationYSlider, H::rotationYIndex);
    bindLabel (rotationYValue, H::rotationYIndex);
    bindSlider (apertureSlider, H::sourceApertureIndex);
    bindLabel (apertureValue, H::sourceApertureIndex);

    // The glide time's label stands for InterSpeed and switches its tempo sync.
    interSpeedLabelStandsForItsRow = true;

    familyLogo = SuitePictures::makerLogo();
    productLogo = SuitePictures::title ("Halvors3D", 147, 23);
    // Kept as a member because it is used twice: as the picture of the About button just below,
    // and by paint() on each repaint.
    makerLogo = drawMakerLogo();
    makerBadge = SuitePictures::badge ("3D");

    // Changing the size calls resized() at once, and that method dereferences the controls without
    // null checks. Any widget it places must therefore exist before this line.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (makerLogo);

    setSliderDefaults();
    refreshControls();
    setWantsKeyboardFocus (true);
}

Halvor3DComponent::~Halvor3DComponent()
{
    // The dialogs close with their panels.
    easingChooser.reset();
    // The body of a destructor runs before any member is destroyed, so releasing these objects
    // here guarantees that the panel's widgets and its base class are still there while they
    // close. Left to the implicit destruction, the order would depend on how the members are
    // declared.
    ioConfig.reset();
    editedRouting.reset();
    trajectoryEditor.reset();
    layoutEditor.reset();
}

void Halvor3DComponent::makeTrajectoriesPage()
{
    // Widgets are first made by this panel's own helpers and then moved onto the page, so they
    // share the look and the binding code of the main panel. The page keeps pointers to them in
    // its fields for its own layout.
    auto& t = *trajectoriesTab;
    // Gives the widget a new parent and makes it visible. A juce::Component does not own its
    // children, so this changes where the widget is shown, not who deletes it. The typed pointer
    // comes back so that the result can go straight into a field of the page.
    const auto adopt = [&t] (auto* widget)
    {
        t.addAndMakeVisible (widget);
        return widget;
    };

    const auto menu = [this] (const juce::String& text, const juce::String& tooltip)
    {
        auto* popup = add (std::make_unique<MyJucePopup> ("new label", text));
        WidgetStyles::valuePopup (*popup, tooltip);
        return popup;
    };

    t.positionCaption = adopt (addCaption ("position"));
    t.speedCaption = adopt (addCaption ("speed"));
    t.interpolationCaption = adopt (addCaption ("interpolation"));
    t.interpolationSlider = adopt (addSlider ("interpolation between trajectories", false));
    t.interpolationValue = adopt (addValueLabel ("interpolation between trajectories", juce::Justification::centredBottom, clearEditor, false));
    t.interpolationValue->setColour (juce::Label::textColourId, juce::Colour (0xffffd69c));
    t.speedSlider = adopt (addSlider ("time to go through the trajectory", false));
    t.speedSlider->setName ("sliderSpeed");
    t.speedValue = adopt (addValueLabel ("time to go through the trajectory", juce::Justification::centredBottom, clearEditor, true));
    // A selector has to be made before getSelector() can fetch it for adoption. Once it is on the
    // page, its coordinates are relative to the page, which is why resized() below does not place
    // the selectors of offsets 2 and 3.
    makeSelector (agit + 2);
    makeSelector (agit + 3);
    t.interpolationAgitButton = adopt (getSelector (agit + 2));
    t.speedAgitButton = adopt (getSelector (agit + 3));
    t.trajectoryAMenu = adopt (menu ("123", "first trajectory"));
    t.trajectoryBMenu = adopt (menu ("123", "second trajectory"));
    t.followTangentButton = adopt (addTextButton ("absolute", "relative", "the source maintains the same orientation relative to the trajectory", true));
    t.playModeMenu = adopt (menu ("loop", "defines the trajectory  modes\nloop, bounce, trajectory and segment"));

    // The tooltip just above lists the same modes in the same order, so a change here needs one
    // there too.
    for (auto* mode : { "loop", "bounce", "trajectory", "segment" })
        t.playModeMenu->addItem (mode);

    t.startButton = adopt (addTextButton ("start", "start", "restarts the trajectory iin the trajectory and segments mode", false));
    t.positionSlider = adopt (addSlider ("position along the trajectory", false));
    t.positionSlider->setName ("sliderPosition");
    t.positionValue = adopt (addValueLabel ("position along the trajectory", juce::Justification::centredBottom, clearEditor, false));
    makeSelector (H::positionAgitIndex);
    t.positionAgitButton = adopt (getSelector (H::positionAgitIndex));
    t.easingButton = adopt (addTextButton ("dyn", "dyn", "opens the dynamics window", false));
    // The trajectory list is reached through the store's read callback rather than directly. This
    // comes before the two trajectory menus are bound to their parameters.
    halvor.getStoreWork().read ([&]
                                { t.rebuildTrajectoryMenus (halvor.getTrajectories()); });

    bindSlider (t.interpolationSlider, H::interpolationIndex);
    bindLabel (t.interpolationValue, H::interpolationIndex);
    bindSlider (t.speedSlider, H::speedIndex);
    bindLabel (t.speedValue, H::speedIndex);
    bindSlider (t.positionSlider, H::positionIndex);
    bindLabel (t.positionValue, H::positionIndex);
    bindSwitch (t.followTangentButton, H::followTangentIndex);
    bindMomentarySwitch (t.startButton, H::startIndex);
    bindPopup (t.trajectoryAMenu, H::trajAIndex);
    bindPopup (t.trajectoryBMenu, H::trajBIndex);
    bindPopup (t.playModeMenu, H::trajectoriesModeIndex);
    // JUCE calls resized() only when a size changes, so the page is laid out by hand now that it
    // has its widgets. It has to be the last step, once the page's fields are filled in.
    t.resized();
}

void Halvor3DComponent::makePositionPage()
{
    // Works like the trajectories page: make with the panel's helpers, adopt, bind, then lay out.
    // The fields are grouped by axis, with X, Y and Z tied to the matching source coordinate.
    auto& p = *positionTab;
    const auto adopt = [&p] (auto* widget)
    {
        p.addAndMakeVisible (widget);
        return widget;
    };

    const auto menu = [this] (const juce::String& tooltip)
    {
        auto* popup = add (std::make_unique<MyJucePopup> ("new label", "123"));
        WidgetStyles::valuePopup (*popup, tooltip);
        return popup;
    };

    p.zCaption = adopt (addCaption ("bottom / top"));
    p.yCaption = adopt (addCaption ("back / front"));
    p.xCaption = adopt (addCaption ("left / right"));
    p.xSlider = adopt (addSlider ("left/right coordinate of the position of the centre of the source. \nfrom -1 (left) to 1 (right)", false));
    // The label reads its tooltip back from the slider, so the slider has to be made first and the
    // text is written only once. The Y and Z pairs do the same.
    p.xValue = adopt (addValueLabel (p.xSlider->getTooltip(), juce::Justification::centredBottom, clearEditor, false));
    p.xValue->setColour (juce::Label::textColourId, juce::Colour (0xffffd69c));
    p.ySlider = adopt (addSlider ("back/front coordinate of the position of the centre of the source. \nfrom -1 (back) to 1 (front)", false));
    p.ySlider->setName ("sliderSpeed");
    p.yValue = adopt (addValueLabel (p.ySlider->getTooltip(), juce::Justification::centredBottom, clearEditor, false));
    makeSelector (agit + 13);
    makeSelector (agit + 14);
    p.xAgitButton = adopt (getSelector (agit + 13));
    p.yAgitButton = adopt (getSelector (agit + 14));
    p.speakersMenu = adopt (menu ("speakers position"));
    p.speakersCaption = adopt (addCaption ("speakers layout"));
    p.sourcesMenu = adopt (menu ("source channels position"));
    p.sourcesCaption = adopt (addCaption ("sources layout"));
    p.speakersCaption->setJustificationType (juce::Justification::centredRight);
    p.sourcesCaption->setJustificationType (juce::Justification::centredRight);
    p.zSlider = adopt (addSlider ("bottom/top coordinate of the position of the centre of the source. \nfrom -1 (bottom) to 1 (top)", false));
    p.zValue = adopt (addValueLabel (p.zSlider->getTooltip(), juce::Justification::centredBottom, clearEditor, false));
    makeSelector (agit + 15);
    p.zAgitButton = adopt (getSelector (agit + 15));

    bindSlider (p.xSlider, H::sourceXIndex);
    bindLabel (p.xValue, H::sourceXIndex);
    bindSlider (p.ySlider, H::sourceYIndex);
    bindLabel (p.yValue, H::sourceYIndex);
    bindSlider (p.zSlider, H::sourceZIndex);
    bindLabel (p.zValue, H::sourceZIndex);
    bindPopup (p.speakersMenu, H::speakersSetIndex);
    bindPopup (p.sourcesMenu, H::sourcesSetIndex);
    // As on the other page, an explicit layout, because adding children does not trigger one.
    p.resized();
}

//==============================================================================
void Halvor3DComponent::resized()
{
    // Positions written as w - n or h - n stay at a fixed distance from the right or bottom edge,
    // while widths such as w - 407 absorb any change in size. The display area therefore grows
    // with the window, and the columns on the right keep their width.
    const auto w = getWidth();
    const auto h = getHeight();
    // Turns a fraction of the lower values frame's height, h - 238, into a pixel offset, so the
    // parameter rows spread out as the panel gets taller. With h = 638 the frame is 400 high and
    // row (0.039f) gives 15.6, rounded to 16.
    const auto row = [h] (float k)
    { return juce::roundToInt ((float) (h - 238) * k); };

    // Each offset is the base of one row: captions sit about 133 below it and the first slider
    // about 144, since the frame starts at y = 143. With h = 638, the spread caption is at 149 and
    // its slider at 160.
    const auto spread = row (0.039f), distance = row (0.1277f), priority = row (0.2163f), doppler = row (0.3121f);
    // Orientation and rotation are followed by larger gaps because they hold three sliders. With h
    // = 638, rotation is 294 and its third slider ends at 294 + 172 + 12 = 478, while the aperture
    // caption starts at 365 + 133 = 498.
    const auto orientation = row (0.4326f), size = row (0.6348f), rotation = row (0.734f), aperture = row (0.9114f);

    newVersionLink->setBounds (proportionOfWidth (0.5143f) - 100, h - 15, 200, 17);
    // The values, lower values and display frames all end at h - 95: 1 + (h - 96) and 143 + (h -
    // 238) come to the same. The display frame's right edge, 1 + (w - 293), meets the left edge of
    // this one at w - 292. Change one of these numbers and the others must follow.
    valuesFrame->setBounds (w - 292, 1, 206, h - 96);
    lowerValuesFrame->setBounds (w - 292, 143, 206, h - 238);
    // The menu takes the place a caption has in the other rows, which is why the Doppler row has
    // none.
    dopplerModePopup->setBounds (w - 283, doppler + 133, 112, 10);
    rotationCaption->setBounds (w - 283, rotation + 132, 110, 14);
    sizeCaption->setBounds (w - 283, size + 133, 110, 14);
    orientationCaption->setBounds (w - 283, orientation + 132, 110, 14);
    distanceCaption->setBounds (w - 283, distance + 133, 110, 14);
    spreadCaption->setBounds (w - 283, spread + 133, 110, 14);
    midiPanel->setBounds (w / 2 - 126, h - 52, 274, 52);
    // This column lies behind the value labels and selectors of the rows. It ends at w - 91, the
    // right edge of the selectors placed at w - 99.
    labelFrame->setBounds (w - 151, 30, 60, h - 131);
    displayFrame->setBounds (1, 1, w - 293, h - 96);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    superSlider->setBounds (9, h - 73, w - 19, 16);
    superPreset->setBoundsAndLayout (7, h - 88, w - 15, 13);
    // Leaves 4 pixels of the display frame free on the left, right and bottom. The top starts at
    // 52, below the gain and mix rows, which end at 46.
    view3D->setBounds (5, 52, w - 301, h - 151);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    gainSlider->setBounds (45, 12, w - 407, 12);
    gainValue->setBounds (w - 351, 11, 47, 14);
    mixSlider->setBounds (45, 32, w - 407, 12);
    mixValue->setBounds (w - 351, 31, 47, 14);
    spreadSlider->setBounds (w - 281, spread + 144, 127, 12);
    spreadValue->setBounds (w - 147, spread + 143, 48, 14);
    distanceSlider->setBounds (w - 281, distance + 144, 127, 12);
    distanceValue->setBounds (w - 148, distance + 143, 48, 14);
    orientationZSlider->setBounds (w - 259, orientation + 144, 104, 12);
    orientationZValue->setBounds (w - 147, orientation + 143, 48, 14);
    sizeSlider->setBounds (w - 281, size + 144, 127, 12);
    sizeValue->setBounds (w - 148, size + 143, 48, 14);
    rotationZSlider->setBounds (w - 259, rotation + 144, 104, 12);
    rotationZValue->setBounds (w - 148, rotation + 143, 48, 14);
    gainCaption->setBounds (11, 11, 32, 14);
    mixCaption->setBounds (11, 31, 32, 14);
    depthKnob->setBounds (w - 82, 196, 32, 32);
    agitationButton->setBounds (w - 81, 246, 75, 14);
    depthLabel->setBounds (w - 83, 228, 37, 14);
    speedKnob->setBounds (w - 38, 196, 32, 32);
    speedLabel->setBounds (w - 42, 228, 38, 14);
    // Each selector of this group starts exactly where its value label ends: for gain, w - 351 +
    // 47 = w - 304. If a label is moved or widened, its selector has to move with it.
    getSelector (agit)->setBounds (w - 304, 11, 8, 14);
    getSelector (agit + 1)->setBounds (w - 304, 31, 8, 14);
    getSelector (agit + 4)->setBounds (w - 99, spread + 143, 8, 14);
    getSelector (agit + 5)->setBounds (w - 100, distance + 143, 8, 14);
    getSelector (agit + 10)->setBounds (w - 99, orientation + 143, 8, 14);
    getSelector (agit + 9)->setBounds (w - 100, size + 143, 8, 14);
    getSelector (agit + 6)->setBounds (w - 100, rotation + 143, 8, 14);
    tabs->setBounds (w - 291, 10, 200, 132);
    // Lies over the tab bar, which covers y = 10 to 31, and ends flush with the right edge of the
    // tabs at w - 91. It has to stay in front of the tabs to be seen and clicked.
    editButton->setBounds (w - 173, 15, 82, 14);
    dopplerVariationSlider->setBounds (w - 280, doppler + 143, 127, 12);
    dopplerVariationValue->setBounds (w - 147, doppler + 143, 48, 14);
    getSelector (agit + 16)->setBounds (w - 99, doppler + 142, 8, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    apertureCaption->setBounds (w - 283, aperture + 133, 110, 14);
    apertureSlider->setBounds (w - 281, aperture + 144, 127, 12);
    apertureValue->setBounds (w - 148, aperture + 143, 48, 14);
    getSelector (agit + 19)->setBounds (w - 100, aperture + 143, 8, 14);
    ioConfigButton->setBounds (w - 81, 262, 75, 14);
    leapButton->setBounds (w - 81, 283, 75, 14);
    generatorSelector->setBounds (w - 80, 183, 75, 14);

    // The three axes of the orientation and rotation rows, 14 pixels apart.
    orientationXSlider->setBounds (w - 259, orientation + 158, 104, 12);
    orientationYSlider->setBounds (w - 259, orientation + 172, 104, 12);
    rotationXSlider->setBounds (w - 259, rotation + 158, 104, 12);
    rotationYSlider->setBounds (w - 259, rotation + 172, 104, 12);
    orientationZAxisLabel->setBounds (w - 283, orientation + 145, 22, 9);
    orientationXAxisLabel->setBounds (w - 283, orientation + 159, 22, 9);
    orientationYAxisLabel->setBounds (w - 283, orientation + 172, 22, 9);
    orientationXValue->setBounds (w - 147, orientation + 157, 48, 14);
    orientationYValue->setBounds (w - 147, orientation + 171, 48, 14);
    rotationZAxisLabel->setBounds (w - 282, rotation + 144, 22, 9);
    rotationXAxisLabel->setBounds (w - 282, rotation + 158, 22, 9);
    rotationYAxisLabel->setBounds (w - 282, rotation + 171, 22, 9);
    rotationXValue->setBounds (w - 148, rotation + 157, 48, 14);
    rotationYValue->setBounds (w - 148, rotation + 171, 48, 14);
    getSelector (agit + 11)->setBounds (w - 99, orientation + 157, 8, 14);
    getSelector (agit + 12)->setBounds (w - 99, orientation + 171, 8, 14);
    getSelector (agit + 7)->setBounds (w - 100, rotation + 157, 8, 14);
    getSelector (agit + 8)->setBounds (w - 100, rotation + 171, 8, 14);
    binauralToggle->setBounds (w - 76, 318, 71, 16);
    // Exactly the rectangle of the MIDI panel, so the two cover each other when both are visible.
    // Move them together.
    oscPanel->setBounds (w / 2 - 126, h - 52, 274, 52);
    priorityCaption->setBounds (w - 283, priority + 133, 110, 14);
    prioritySlider->setBounds (w - 281, priority + 144, 127, 12);
    priorityValue->setBounds (w - 148, priority + 143, 48, 14);
    getSelector (H::horizontalPriorityAgitIndex)->setBounds (w - 100, priority + 143, 8, 14);
    undoButton->setBounds (w - 79, h - 114, 36, 14);
    redoButton->setBounds (w - 41, h - 114, 36, 14);
    documentationButton->setBounds (0, h - 46, 158, 46);

    // The MIDI button makes room for the OSC button beside it, as in every effect.
    midiButton->setBounds (w - 120, h - 16, 32, 14);
    oscButton->setBounds (w - 86, h - 16, 31, 14);
}

void Halvor3DComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Painted first, as everything below goes on top of it. The rectangle stays centred, since it
    // is 128 wide and starts 64 left of the middle.
    paintSharedPanel (g, familyLogo, productLogo, { w / 2 - 64, h - 37, 128, 24 }, makerLogo, makerBadge);

    g.setColour (juce::Colour (lightPanel));

    for (auto* frame : { valuesFrame, displayFrame })
        g.fillRect (frame->getBounds().reduced (1));

    g.setColour (juce::Colours::black);
    // Must follow the grey fill, because the label column lies inside the values frame and the 3D
    // view inside the display frame. In the other order the grey would wipe out the black.
    g.fillRect (labelFrame->getBounds());
    g.fillRect (view3D->getBounds());
}
