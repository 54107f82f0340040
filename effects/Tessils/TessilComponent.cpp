#include "TessilComponent.h"

#include "Tessils.h"
#include "TessilsEditor.h"
#include "TessilsPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/SharedFont.h"
#include "gui/WidgetColours.h"
#include "gui/WidgetStyles.h"

namespace
{
struct Row
{
    const char* caption;
    int captionWidth;
    const char* sliderTooltip;
    const char* labelTooltip;
};

// Top to bottom, as rowParameters.
const std::array<Row, TessilComponent::numRows> rows { {
    { "gain", 32, "output gain", "output gain" },
    { "mix", 32, "dry/wet", "dry/wet" },
    { "nr of delays", 65, "number of tap delays", "number of tap delays" },
    { "amp distrib", 65, "distribution of amplitudes", "distribution of amplitudes" },
    { "del distrib", 65, "distribution of delays", "distribution of delays" },
    { "random del", 65, "depth of random variation", "depth of random variation" },
    { "var rate", 65, "speed of random variation", "speed of random variation" },
    { "feedback", 65, "feedback", "feedback" },
    { "mono/stereo", 65, "stereo width", "stereo spread" },
} };

// The rows spread over the height: the fraction of (h − 96) above each.
constexpr std::array<float, TessilComponent::numRows> rowFractions { 0.0493f, 0.1549f, 0.2711f, 0.3697f, 0.4824f, 0.5880f, 0.6972f, 0.8028f, 0.9085f };

constexpr juce::uint32 panelColour = 0xff4e4e56;
constexpr juce::uint32 frameColour = 0xffbcbcc2;
constexpr juce::uint32 stripeColour = 0xff8996a0;
constexpr juce::uint32 openEditorBackground = WidgetStyles::greyEditorBackground;
constexpr juce::uint32 transparentEditorBackground = WidgetStyles::clearEditorBackground;

const char* const newVersionAddress = "https://shop.trevant.example";
} // namespace

template <typename Widget>
Widget* TessilComponent::add (std::unique_ptr<Widget> widget, bool visible)
{
    auto* raw = widget.get();

    if (visible)
        addAndMakeVisible (raw);
    else
        addChildComponent (raw);

    widgets.push_back (std::move (widget));
    return raw;
}

MyJuceLabel* TessilComponent::addValueLabel (const juce::String& tooltip, juce::Justification justification, juce::uint32 editorBackground, bool toggleable)
{
    auto* label = add (std::make_unique<MyJuceLabel> ("new label", "123"));
    WidgetStyles::valueLabel (*label, tooltip, justification, editorBackground, toggleable);
    label->addListener (this);
    label->addChangeListener (this);
    return label;
}

MyJuceSlider* TessilComponent::addSlider (const juce::String& tooltip, bool vertical)
{
    auto* slider = add (std::make_unique<MyJuceSlider> ("new slider"));
    WidgetStyles::linearSlider (*slider, tooltip, vertical);
    slider->addListener (this);
    return slider;
}

juce::Label* TessilComponent::addCaption (const juce::String& text)
{
    auto* caption = add (std::make_unique<juce::Label> ("new label", text));
    WidgetStyles::caption (*caption, text, juce::Justification::centredLeft);
    return caption;
}

MyJuceSimpleTextButton* TessilComponent::addTextButton (const juce::String& text, const juce::String& textWhenOn, const juce::String& tooltip, bool toggle)
{
    auto* button = add (std::make_unique<MyJuceSimpleTextButton> ("new button"));
    WidgetStyles::textButton (*button, text, textWhenOn, tooltip, toggle);
    button->addListener (this);
    return button;
}

juce::Slider* TessilComponent::addKnob (const juce::String& tooltip)
{
    auto* knob = add (std::make_unique<juce::Slider> ("new slider"));
    WidgetStyles::knob (*knob, tooltip);
    knob->addListener (this);
    return knob;
}

//==============================================================================
TessilComponent::TessilComponent (TessilsEditor* ownerEditor)
    : documents (ownerEditor->getTessils(), ".tessils"),
      editor (ownerEditor),
      effect (ownerEditor->getTessils())
{
    setName ("TessilComponent");

    valuesFrame = add (std::make_unique<juce::Component> ("cadreValeurs"));
    labelFrame = add (std::make_unique<juce::Component> ("cadreLabel"));
    displayFrame = add (std::make_unique<juce::Component> ("cadreDisplay"));

    presetGrid = add (std::make_unique<MyJucePresets> ("preset"));
    presetGrid->setName ("new preset");
    presetGrid->addChangeListener (this);
    presetGrid->setEffect (&effect);

    interSpeedSlider = addSlider ("interpolation time", true);
    interSpeedLabel = addValueLabel ("interpolation time", juce::Justification::centredBottom, transparentEditorBackground, true);
    loadSpeedButton = addTextButton ("M", "M", "interpolation time memory recall", true);

    superPreset = add (std::make_unique<MyJuceSuperPreset> ("superpreset"));
    superPreset->setName ("new superpreset");
    superPreset->addChangeListener (this);

    superSlider = addSlider ("interpolation between presets", false);
    firstLabel = addValueLabel ("value of first delay", juce::Justification::centredBottom, transparentEditorBackground, true);
    rangeLabel = addValueLabel ("delay range", juce::Justification::centredBottom, transparentEditorBackground, true);

    for (int k = 0; k < numRows; ++k)
        rowLabels[(size_t) k] = addValueLabel (rows[(size_t) k].labelTooltip, juce::Justification::centredBottom, k == 0 ? openEditorBackground : transparentEditorBackground, false);

    for (int k = 0; k < numRows; ++k)
        rowSliders[(size_t) k] = addSlider (rows[(size_t) k].sliderTooltip, false);

    pad = add (std::make_unique<MyJuceSlider2D> ("Slider2DLeft"));
    pad->setName ("new component");
    pad->addListener (this);

    tapView = add (std::make_unique<MyTessilView> ("vumeter"));
    tapView->setName ("tessilView");

    saveButton = addTextButton ("Save", "Save", "save configuration", false);
    loadButton = addTextButton ("Load", "Load", "load configuration", false);

    firstCaption = addCaption ("first");
    rangeCaption = addCaption ("range");

    for (int k = 0; k < numRows; ++k)
        rowCaptions[(size_t) k] = addCaption (rows[(size_t) k].caption);

    depthKnob = addKnob ("agitation depth");
    agitationButton = addTextButton ("Off", "On", "agitation on/off", true);
    depthLabel = addValueLabel ("agitation depth", juce::Justification::centred, openEditorBackground, false);
    speedKnob = addKnob ("agitation speed");
    speedKnob->setColour (juce::Slider::thumbColourId, juce::Colour (0xfff2f2f2));
    speedLabel = addValueLabel ("agitation speed", juce::Justification::centred, openEditorBackground, true);

    for (int i = 0; i < numSelectors; ++i)
    {
        auto* selector = add (std::make_unique<MySelectAgitButton> ("new button"));
        WidgetStyles::selectorButton (*selector, Tessils::firstAgitIndex + i);
        selector->addListener (this);
        selector->addActionListener (this);
        selectors[(size_t) i] = selector;
    }

    aboutButton = add (std::make_unique<juce::ImageButton> ("new button"));
    aboutButton->addListener (this);

    newVersionLink = add (std::make_unique<juce::HyperlinkButton> ("new version", juce::URL (newVersionAddress)));

    midiPanel = add (std::make_unique<MidiBindComponent> (editor), false);
    midiPanel->setName ("new component");

    generatorSelector = add (std::make_unique<MyJucePopup> ("new label", "123"));
    WidgetStyles::agitationSelector (*generatorSelector);
    generatorSelector->addListener (this);
    generatorSelector->addChangeListener (this);

    midiButton = addTextButton ("Midi", "Midi", "midi configuration", false);
    oscButton = addTextButton ("OSC", "OSC", {}, false);
    oscButton->setVisible (false);

    undoButton = add (std::make_unique<MyJuceSimpleTextButton> ("new button"));
    undoButton->setButtonText ("undo");
    undoButton->addListener (this);
    redoButton = add (std::make_unique<MyJuceSimpleTextButton> ("new button"));
    redoButton->setButtonText ("redo");
    redoButton->addListener (this);

    // No images: an invisible clickable area over the painted logo.
    documentationButton = add (std::make_unique<juce::ImageButton> ("new button"));
    documentationButton->setTooltip ("open documentation");
    documentationButton->addListener (this);

    oscPanel = add (std::make_unique<OSCConfigComponent> (editor), false);
    oscPanel->setName ("new component");

    logoImage = TessilsPictures::logo();
    titleImage = TessilsPictures::title();
    aboutImage = TessilsPictures::aboutArt();
    badgeImage = TessilsPictures::badge();

    // The grounds come before the first layout, which rescales them: the
    // editor's first size is this one, and would not lay out again.
    pad->setBackgroundImage (TessilsPictures::padBackground());
    tapView->setBackgroundImage (TessilsPictures::displayBackground());
    setSize (naturalWidth, naturalHeight);
    aboutButton->setImages (false, true, true, aboutImage, 1.0f, juce::Colours::transparentBlack, {}, 1.0f, juce::Colours::transparentBlack, {}, 1.0f, juce::Colours::transparentBlack);

    interSpeedSlider->defaultValue = effect.getParameterDefault (Tessils::interSpeedIndex);
    superSlider->defaultValue = effect.getParameterDefault (Tessils::superSliderIndex);

    for (int k = 0; k < numRows; ++k)
        rowSliders[(size_t) k]->defaultValue = effect.getParameterDefault (rowParameters[(size_t) k]);

    pad->defaultX = effect.getParameterDefault (Tessils::centerIndex);
    pad->defaultY = effect.getParameterDefault (Tessils::widthIndex);

    generatorSelector->setValue ((float) juce::jlimit (0, 3, effect.selectedAgitation.load()), true);
    refreshControls();

    // The version check does no work, so there is never a newer version to show.
    newVersionLink->setFont (SharedFont::makeFont (11.0f, false), false, juce::Justification::horizontallyCentred);
    newVersionLink->setColour (juce::HyperlinkButton::textColourId, juce::Colour (WidgetColours::lightGrey));
    newVersionLink->setVisible (false);
}

TessilComponent::~TessilComponent()
{
    for (auto& widget : widgets)
        widget.reset();
}

MySelectAgitButton* TessilComponent::getSelector (int parameter) const
{
    const auto i = parameter - Tessils::firstAgitIndex;
    return juce::isPositiveAndBelow (i, numSelectors) ? selectors[(size_t) i] : nullptr;
}

//==============================================================================
void TessilComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    valuesFrame->setBounds (w - 301, 1, 215, h - 96);
    labelFrame->setBounds (w - 146, 7, 53, h - 106);
    displayFrame->setBounds (1, 1, w - 302, h - 96);
    presetGrid->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 23, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    superPreset->setBoundsAndLayout (7, h - 88, w - 15, 13);
    superSlider->setBounds (9, h - 73, w - 19, 16);
    firstCaption->setBounds (16, h - 113, 32, 14);
    firstLabel->setBounds (47, h - 113, 49, 14);
    getSelector (Tessils::firstAgitIndex)->setBounds (96, h - 113, 8, 14);
    rangeCaption->setBounds (w - 399, h - 113, 32, 14);
    rangeLabel->setBounds (w - 364, h - 113, 51, 14);
    getSelector (Tessils::rangeAgitIndex)->setBounds (w - 313, h - 113, 8, 14);

    for (size_t k = 0; k < (size_t) numRows; ++k)
    {
        const auto y = juce::roundToInt ((float) (h - 96) * rowFractions[k]) + 1;
        rowCaptions[k]->setBounds (w - 296, y, rows[k].captionWidth, 14);
        rowSliders[k]->setBounds (w - 233, y, 82, 14);
        rowLabels[k]->setBounds (w - 144, y, 43, 14);
        getSelector (rowSelectorParameters[k])->setBounds (w - 101, y, 8, 14);
    }

    pad->setBoundsAndLayout (5, 4, w - 310, h - 161);
    tapView->setBoundsAndRescale (5, h - 156, w - 310, 35);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    generatorSelector->setBounds (w - 81, 181, 75, 14);
    depthKnob->setBounds (w - 82, 198, 32, 32);
    speedKnob->setBounds (w - 38, 198, 32, 32);
    depthLabel->setBounds (w - 83, 230, 37, 14);
    speedLabel->setBounds (w - 42, 230, 38, 14);
    agitationButton->setBounds (w - 81, 248, 75, 14);
    undoButton->setBounds (w - 81, h - 113, 36, 14);
    redoButton->setBounds (w - 43, h - 113, 36, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    newVersionLink->setBounds (proportionOfWidth (0.5109f) - 100, h - 14, 200, 17);
    midiPanel->setBounds (w / 2 - 127, h - 52, 274, 52);
    oscPanel->setBounds (w / 2 - 127, h - 52, 274, 52);
    midiButton->setBounds (w - 120, h - 16, 64, 14);
    oscButton->setBounds (w - 86, h - 16, 31, 14);
    documentationButton->setBounds (0, h - 46, 158, 46);
}

void TessilComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto fitInside = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;

    g.fillAll (juce::Colour (panelColour));

    g.drawImageWithin (logoImage, 13, h - 40, 128, 27, fitInside);
    g.drawImageWithin (titleImage, w / 2 - 54, h - 37, 108, 24, fitInside);
    g.drawImageWithin (aboutImage, w - 49, h - 48, 47, 46, juce::RectanglePlacement::centred);

    g.setColour (juce::Colour (frameColour));
    g.fillRoundedRectangle ((float) (w - 85), 2.0f, 83.0f, 173.0f, 1.0f);
    g.fillRoundedRectangle (2.0f, (float) (h - 94), (float) (w - 4), 40.0f, 1.0f);
    g.fillRoundedRectangle ((float) (w - 85), 177.0f, 83.0f, (float) (h - 273), 1.0f);
    g.fillRect (w - 62, 172, 35, 18);
    g.fillRect (w - 62, h - 110, 35, 18);

    g.setColour (juce::Colour (stripeColour));
    g.fillRect (0, h - 52, w, 2);
    g.setColour (juce::Colour (panelColour));
    g.fillRect (w / 2 - 17, h - 54, 35, 9);

    g.drawImage (badgeImage, 130, h - 18, 31, 14, 0, 0, badgeImage.getWidth(), badgeImage.getHeight());

    g.setColour (juce::Colour (0xffededed));
    g.fillRect (valuesFrame->getBounds());
    g.fillRect (displayFrame->getBounds());
    g.setColour (juce::Colours::black);
    g.fillRect (labelFrame->getBounds());
    g.fillRect (pad->getBounds());
}

void TessilComponent::paintOverChildren (juce::Graphics& g)
{
    superSlider->paintFineDragLine (g);
    interSpeedSlider->paintFineDragLine (g);

    // Mix, Gain, then the rest of the rows from the top.
    rowSliders[1]->paintFineDragLine (g);
    rowSliders[0]->paintFineDragLine (g);

    for (size_t k = 2; k < (size_t) numRows; ++k)
        rowSliders[k]->paintFineDragLine (g);

    pad->paintFineDragLine (g, 0.0f, 0.0f);
}

//==============================================================================
int TessilComponent::getDepthParameter() const
{
    const auto g = juce::jlimit (0, 3, effect.selectedAgitation.load());
    return g == 0 ? Tessils::agitation1AmplIndex : Tessils::agitation4AmplIndex - 3 + g;
}

int TessilComponent::getSpeedParameter() const
{
    const auto g = juce::jlimit (0, 3, effect.selectedAgitation.load());
    return g == 0 ? Tessils::agitation1SpeedIndex : Tessils::agitation4SpeedIndex - 3 + g;
}

int TessilComponent::getWidgetParameter (const juce::Component* widget) const
{
    if (widget == nullptr)
        return -1;

    if (widget == superSlider)
        return Tessils::superSliderIndex;

    if (widget == interSpeedSlider || widget == interSpeedLabel)
        return Tessils::interSpeedIndex;

    if (widget == firstLabel)
        return Tessils::firstIndex;

    if (widget == rangeLabel)
        return Tessils::rangeIndex;

    if (widget == pad)
        return Tessils::centerIndex;

    for (size_t k = 0; k < (size_t) numRows; ++k)
        if (widget == rowSliders[k] || widget == rowLabels[k])
            return rowParameters[k];

    if (widget == depthKnob || widget == depthLabel)
        return getDepthParameter();

    if (widget == speedKnob || widget == speedLabel)
        return getSpeedParameter();

    return -1;
}

int TessilComponent::getControlParameterIndex (const juce::Component& widget) const
{
    // The InterSpeed label is left out: the host sees InterSpeed on its slider.
    if (&widget == interSpeedLabel)
        return -1;

    if (&widget == presetGrid)
        return Tessils::presetIndex;

    if (&widget == loadSpeedButton)
        return Tessils::loadSpeedIndex;

    if (&widget == agitationButton)
        return Tessils::agitationIndex;

    for (int i = 0; i < numSelectors; ++i)
        if (&widget == selectors[(size_t) i])
            return Tessils::firstAgitIndex + i;

    return getWidgetParameter (&widget);
}

void TessilComponent::highlightParameter (int index, bool on, int colourIndex)
{
    const auto isOneOf = [index] (std::initializer_list<int> indices)
    { return std::find (indices.begin(), indices.end(), index) != indices.end(); };

    if (index == Tessils::presetIndex)
    {
        presetGrid->setHighlight (on, colourIndex);
    }
    else if (index == Tessils::superSliderIndex)
    {
        superSlider->setHighlight (on, colourIndex);
    }
    else if (index == Tessils::interSpeedIndex)
    {
        interSpeedSlider->setHighlight (on, colourIndex);
        interSpeedLabel->setHighlight (on, colourIndex);
    }
    else if (index == Tessils::firstIndex || index == Tessils::rangeIndex)
    {
        (index == Tessils::firstIndex ? firstLabel : rangeLabel)->setHighlight (on, colourIndex);
    }
    else if (index == Tessils::loadSpeedIndex)
    {
        loadSpeedButton->setHighlight (on, colourIndex);
    }
    else if (isOneOf ({ Tessils::agitation1AmplIndex, Tessils::agitation2AmplIndex, Tessils::agitation3AmplIndex, Tessils::agitation4AmplIndex }))
    {
        depthLabel->setHighlight (on, colourIndex);
    }
    else if (isOneOf ({ Tessils::agitation1SpeedIndex, Tessils::agitation2SpeedIndex, Tessils::agitation3SpeedIndex, Tessils::agitation4SpeedIndex }))
    {
        speedLabel->setHighlight (on, colourIndex);
    }
    else if (index == Tessils::agitationIndex)
    {
        agitationButton->setHighlight (on, colourIndex);
    }
    else if (auto* selector = getSelector (index))
    {
        selector->setHighlight (on, colourIndex);
    }
    else
    {
        const auto row = std::find (rowParameters.begin(), rowParameters.end(), index);

        if (row == rowParameters.end())
            return; // Center, Width and indices outside the table mark nothing

        const auto k = (size_t) std::distance (rowParameters.begin(), row);
        rowSliders[k]->setHighlight (on, colourIndex);
        rowLabels[k]->setHighlight (on, colourIndex);
    }

    repaint();
}
