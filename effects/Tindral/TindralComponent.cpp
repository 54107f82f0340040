// The frequency remapper's main component: its widgets, their layout and
// the painted panel.

#include "TindralComponent.h"

#include <cmath>

#include "Tindral.h"
#include "TindralEditor.h"
#include "TindralPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceSuperPreset.h"
#include "gui/MySelectAgitButton.h"
#include "gui/SuitePictures.h"
#include "gui/WidgetStyles.h"

namespace
{
using T = Tindral;

constexpr juce::uint32 frameLine = 0xffededed;

// The rows of the value column, as shares of the panel's height.
constexpr float gainRow = 0.0563f, mixRow = 0.1796f, smoothRow = 0.2993f, bandsRow = 0.4049f, scaleRow = 0.5035f;
constexpr float interpolationRow = 0.5986f, qualityRow = 0.7007f, inputRow = 0.7922f, outputRow = 0.8909f;

// Styles the popup, appends the items in the order given and returns the same pointer, so that a
// popup can be created, dressed and stored in one expression. Ownership does not change hands
// here.
MyJucePopup* dress (MyJucePopup* popup, const juce::String& tooltip, std::initializer_list<const char*> items)
{
    WidgetStyles::valuePopup (*popup, tooltip);

    for (const auto* item : items)
        popup->addItem (item);

    return popup;
}
} // namespace

//==============================================================================
TindralComponent::TindralComponent (TindralEditor* ownerEditor)
    : MyMainComponent (*ownerEditor, ownerEditor->getTindral(), ".tindral", EffectDocuments::vessnaManuals()),
      tindral (ownerEditor->getTindral()),
      inputPower ((size_t) TindralEngine::maxBins, 0.0f),
      outputPower ((size_t) TindralEngine::maxBins, 0.0f),
      inputSpectrum ((size_t) TindralEngine::maxBins, 0.0f),
      outputSpectrum ((size_t) TindralEngine::maxBins, 0.0f)
{
    setName ("TindralComponent");
    midiButtonLearns = true;

    // These three plain components mark out areas: resized() places them and paint() draws the
    // panel's frames from their bounds.
    cadreValeurs = add (std::make_unique<juce::Component> ("cadreValeurs"));
    cadreLabels = add (std::make_unique<juce::Component> ("cadreLabels"));
    cadreDisplay = add (std::make_unique<juce::Component> ("cadreDisplay"));

    makePresetControls();
    makeSuperSlider();

    gainSlider = addSlider ("output gain", false);
    mixSlider = addSlider ("dry/wet", false);
    smoothSlider = addSlider ("sound variation smoothness ", false);

    // Each popup starts with placeholder texts; dress() then gives it its style, tooltip and
    // items.
    const auto popup = [this]
    { return add (std::make_unique<MyJucePopup> ("new label", "123")); };

    bandsPopup = dress (popup(), "frequency resolution", { "128", "256", "512", "1024", "2048", "4096" });
    scalePopup = dress (popup(), "display scale (linear or log)", { "linear", "log A", "log B" });
    interpolationPopup = dress (popup(), "type of interpolation curve", { "linear", "curve" });
    qualityPopup = dress (popup(), "quality of processing", { "low res", "hi res" });

    const auto valueLabel = [this] (const char* tooltip)
    { return addValueLabel (tooltip, juce::Justification::centredBottom, WidgetStyles::clearEditorBackground, false); };

    inputFrequencyLabel = valueLabel ("input frequency of selected point");
    outputFrequencyLabel = valueLabel ("output frequency of selected point");
    gainLabel = valueLabel ("output gain");
    mixLabel = valueLabel ("dry/wet");
    smoothLabel = valueLabel ("sound variation smoothness ");

    makeSaveButton();
    makeLoadButton();

    outputStrip = add (std::make_unique<TindralView>());
    outputStrip->setName ("tindralViewV");
    curveEditor = add (std::make_unique<TindralControl>());
    curveEditor->setName ("tindralControl");
    // The curve editor is not bound to a parameter like the sliders and popups below. Its edits
    // arrive as change messages in changeListenerCallback(), which passes the points to the
    // effect.
    curveEditor->addChangeListener (this);

    gainCaption = addCaption ("gain");
    mixCaption = addCaption ("mix");
    smoothCaption = addCaption ("smooth");
    bandsCaption = addCaption ("bands");
    scaleCaption = addCaption ("scale");
    interpolationCaption = addCaption ("interpolation");
    qualityCaption = addCaption ("quality");
    inputFrequencyCaption = addCaption ("freq in");
    outputFrequencyCaption = addCaption ("freq out");

    for (auto* caption : { gainCaption, mixCaption, smoothCaption })
        caption->setJustificationType (juce::Justification::centredLeft);

    for (auto* caption : { bandsCaption, scaleCaption, interpolationCaption, qualityCaption, inputFrequencyCaption, outputFrequencyCaption })
        caption->setJustificationType (juce::Justification::centredRight);

    makeAgitationControls();

    // The loop runs over a span of indices, and resized() asks for the gain, mix, smooth and curve
    // selectors by name, so the span from gainAgitIndex to curveAgitIndex must include all four.
    for (int p = T::gainAgitIndex; p <= T::curveAgitIndex; ++p)
        makeSelector (p);

    inputStrip = add (std::make_unique<TindralView>());
    inputStrip->setName ("tindralViewH");

    // The bottom row has to be made before the next line, which uses its OSC button. The button is
    // hidden here but still gets its bounds in resized().
    makeBottomRow (true, OscPanelPlace::beforeUndo);
    oscButton->setVisible (false);

    // Gain, mix and smooth each have a slider here and a value label below, bound to the same
    // parameter index, so both widgets of a pair stand for one value.
    bindSlider (gainSlider, T::gainIndex);
    bindSlider (mixSlider, T::mixIndex);
    bindSlider (smoothSlider, T::smoothIndex);
    bindPopup (bandsPopup, T::bandsIndex);
    bindPopup (scalePopup, T::scaleIndex);
    bindPopup (interpolationPopup, T::interpolationIndex);
    bindPopup (qualityPopup, T::qualityIndex);
    bindLabel (inputFrequencyLabel, T::inputFrequencyIndex);
    bindLabel (outputFrequencyLabel, T::outputFrequencyIndex);
    bindLabel (gainLabel, T::gainIndex);
    bindLabel (mixLabel, T::mixIndex);
    bindLabel (smoothLabel, T::smoothIndex);

    logoImage = SuitePictures::makerLogo();
    titleImage = SuitePictures::title ("Tindral", 91, 24);
    aboutImage = TindralPictures::aboutArt();
    badgeImage = SuitePictures::badge ("2|2");
    backgroundImage = TindralPictures::curveBackground();

    // The first size makes JUCE call resized(), which uses the widgets without null checks and
    // rescales backgroundImage. So this must stay below the creation of the widgets and the
    // loading of the images.
    setSize (naturalWidth, naturalHeight);
    setAboutImage (aboutImage);

    setSliderDefaults();
    // Comes last, when the widgets exist, are bound and have their bounds. The refresh also puts
    // the effect's own curve in place of the two starting points that resized() gave the editor.
    refreshControls();
}

TindralComponent::~TindralComponent() = default;

int TindralComponent::rowPosition (float fraction) const
{
    // The 96 pixels taken off are the strip below the value column. At the natural height of 380
    // the scale row lies at 0.5035 × 284 = 142.99, so at 143.
    return (int) std::nearbyint (fraction * (float) (getHeight() - 96));
}

//==============================================================================
void TindralComponent::resized()
{
    // Columns are measured from the right edge and the bottom rows from the lower one, so extra
    // room goes to the curve display. At width 540 the display frame covers x 1 to 274, where the
    // value column begins and runs on for 180 pixels.
    const auto w = getWidth();
    const auto h = getHeight();
    const auto r = [this] (float f)
    { return rowPosition (f); };

    cadreValeurs->setBounds (w - 266, 1, 180, h - 96);
    cadreLabels->setBounds (w - 148, 8, 58, h - 110);
    cadreDisplay->setBounds (1, 1, w - 267, h - 96);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    superPreset->setBoundsAndLayout (8, h - 88, w - 15, 13);
    superSlider->setBounds (10, h - 73, w - 19, 16);
    // Each slider begins one pixel further left than the one above it: 282, 281 and 280 at width
    // 540.
    gainSlider->setBounds (w - 258, r (gainRow) + 1, 104, 14);
    mixSlider->setBounds (w - 259, r (mixRow) + 1, 104, 14);
    smoothSlider->setBounds (w - 260, r (smoothRow) + 1, 104, 14);

    // These six differ only in their row; left edge, width and height are shared, so one loop can
    // place them.
    const std::pair<juce::Component*, float> column[] = {
        { bandsPopup, bandsRow },
        { scalePopup, scaleRow },
        { interpolationPopup, interpolationRow },
        { qualityPopup, qualityRow },
        { inputFrequencyLabel, inputRow },
        { outputFrequencyLabel, outputRow },
    };

    for (const auto& [widget, row] : column)
        widget->setBounds (w - 147, r (row) + 1, 56, 14);

    // Narrower than the 56 pixels of the popups: w - 147 + 48 = w - 99 is exactly where the
    // agitation selectors of these three rows begin.
    gainLabel->setBounds (w - 147, r (gainRow) + 1, 48, 14);
    mixLabel->setBounds (w - 147, r (mixRow) + 1, 48, 14);
    smoothLabel->setBounds (w - 147, r (smoothRow) + 1, 48, 14);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    // The strip has the top and height of the curve editor, so that its cells line up with the
    // editor's output axis. The input strip below likewise shares the editor's left edge and
    // width.
    outputStrip->setBoundsAndAllocate (6, 5, 12, h - 119);

    // The editor draws and finds points with curveWidth and curveHeight, while addPoint() divides
    // by the component's own size. Both must be set before the starting points are added.
    curveEditor->curveHeight = h - 119;
    curveEditor->curveWidth = w - 292;
    curveEditor->setBounds (20, 5, w - 292, h - 119);

    if (! curveEditor->initialised)
    {
        // The two corners in pixels become the points (0, 0) and (1, 1), a straight diagonal. This
        // happens once only: points are stored as shares of the size, so a later resize needs no
        // new ones.
        curveEditor->addPoint ({ 0.0f, (float) curveEditor->curveHeight }, false);
        curveEditor->addPoint ({ (float) curveEditor->curveWidth, 0.0f }, false);
        curveEditor->initialised = true;
    }

    // The spline samples are held in pixels, so a new size makes the old ones useless.
    curveEditor->rebuildSpline();
    // Scaling starts from the full image each time, so repeated resizing does not blur it further.
    curveEditor->setBackgroundImage (backgroundImage.rescaled (w - 292 + 1, h - 119 + 1, juce::Graphics::mediumResamplingQuality));

    gainCaption->setBounds (w - 251, r (gainRow) - 10, 47, 14);
    mixCaption->setBounds (w - 251, r (mixRow) - 10, 47, 14);
    smoothCaption->setBounds (w - 251, r (smoothRow) - 10, 47, 14);
    bandsCaption->setBounds (w - 215, r (bandsRow) + 1, 59, 14);
    scaleCaption->setBounds (w - 215, r (scaleRow) + 1, 59, 14);
    interpolationCaption->setBounds (w - 226, r (interpolationRow) + 1, 70, 14);
    qualityCaption->setBounds (w - 215, r (qualityRow) + 1, 59, 14);
    inputFrequencyCaption->setBounds (w - 215, r (inputRow) + 1, 59, 14);
    outputFrequencyCaption->setBounds (w - 215, r (outputRow) + 1, 59, 14);

    depthKnob->setBounds (w - 82, 198, 32, 32);
    agitationButton->setBounds (w - 81, 248, 75, 14);
    depthLabel->setBounds (w - 83, 230, 37, 14);
    speedKnob->setBounds (w - 38, 198, 32, 32);
    speedLabel->setBounds (w - 42, 230, 38, 14);
    getSelector (T::gainAgitIndex)->setBounds (w - 99, r (gainRow) + 1, 8, 14);
    getSelector (T::mixAgitIndex)->setBounds (w - 99, r (mixRow) + 1, 8, 14);
    getSelector (T::smoothAgitIndex)->setBounds (w - 99, r (smoothRow) + 1, 8, 14);
    // Fills the corner below the output strip and left of the input strip: at height 380 the
    // output strip ends at 266 and this begins at 268.
    getSelector (T::curveAgitIndex)->setBounds (6, h - 112, 12, 12);
    inputStrip->setBoundsAndAllocate (20, h - 112, w - 292, 12);

    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    newVersionLink->setBounds (w / 2 - 100, h - 14, 200, 17);
    midiPanel->setBounds (w / 2 - 127, h - 52, 274, 52);
    generatorSelector->setBounds (w - 81, 181, 75, 14);
    midiButton->setBounds (w - 120, h - 16, 64, 14);
    oscButton->setBounds (w - 87, h - 16, 31, 14);
    // The same rectangle as the MIDI panel's, so if both are visible one covers the other.
    oscPanel->setBounds (w / 2 - 127, h - 52, 274, 52);
    undoButton->setBounds (w - 80, h - 115, 36, 14);
    redoButton->setBounds (w - 42, h - 115, 36, 14);
    documentationButton->setBounds (0, h - 46, 158, 46);
}

void TindralComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    paintSharedPanel (g, logoImage, titleImage, { w / 2 - 46, h - 38, 92, 25 }, aboutImage, badgeImage, PanelFrames::outlined);

    // Moves a frame one pixel in on every side, 180 × 284 becoming 178 × 282. The lower limit of 0
    // keeps an area narrower than two pixels from getting a negative size.
    const auto inside = [] (juce::Rectangle<int> r)
    { return juce::Rectangle<int> (r.getX() + 1, r.getY() + 1, juce::jmax (0, r.getWidth() - 2), juce::jmax (0, r.getHeight() - 2)); };

    g.setColour (juce::Colour (frameLine));
    g.drawRect (inside (cadreValeurs->getBounds()));
    g.drawRect (inside (cadreDisplay->getBounds()));

    g.setColour (juce::Colours::black);

    // The casts give the braced list a single element type; a list mixing juce::Component* and
    // TindralView* would not compile.
    for (const auto* frame : { cadreLabels, static_cast<juce::Component*> (outputStrip), static_cast<juce::Component*> (inputStrip) })
        g.drawRect (frame->getBounds());
}
