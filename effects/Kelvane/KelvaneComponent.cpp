#include "KelvaneComponent.h"

#include <cmath>

#include "Kelvane.h"
#include "KelvaneEditor.h"
#include "KelvanePictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/WidgetStyles.h"

namespace
{
using K = Kelvane;

struct Row
{
    const char* name;
    int nameWidth;
    const char* tooltip;
};

// Top to bottom, as rowParameters.
const std::array<Row, KelvaneComponent::numRows> rows { {
    { "gain", 32, "output gain" },
    { "mix", 32, "dry/wet" },
    { "nr of filters", 62, "number of resonant filters" },
    { "distrib curve", 73, "frequency distribution of resonant filters" },
    { "random factor", 73, "random variation of filters frequencies" },
    { "S&H rate", 63, "speed of random variation" },
    { "resonance", 60, "filter resonance" },
    { "mono/stereo", 66, "stereo width" },
} };

// The rows spread over the height: the fraction of (h − 96) above each.
constexpr std::array<float, KelvaneComponent::numRows> rowFractions { 0.0422f, 0.1655f, 0.2923f, 0.419f, 0.5423f, 0.6655f, 0.7887f, 0.9155f };

constexpr juce::uint32 panelColour = 0xff4e4e56;
constexpr juce::uint32 frameColour = 0xffbcbcc2;
constexpr juce::uint32 stripeColour = 0xff8996a0;
constexpr juce::uint32 fieldColour = 0xffededed;
} // namespace

template <typename Widget>
Widget* KelvaneComponent::add (std::unique_ptr<Widget> widget, bool visible)
{
    auto* raw = widget.get();

    if (visible)
        addAndMakeVisible (raw);
    else
        addChildComponent (raw);

    widgets.push_back (std::move (widget));
    return raw;
}

MyJuceLabel* KelvaneComponent::addValueLabel (const juce::String& tooltip, juce::Justification justification, juce::uint32 editorBackground, bool toggleable)
{
    auto* label = add (std::make_unique<MyJuceLabel> ("new label", "123"));
    WidgetStyles::valueLabel (*label, tooltip, justification, editorBackground, toggleable);
    label->addListener (this);
    label->addChangeListener (this);
    return label;
}

MyJuceSlider* KelvaneComponent::addSlider (const juce::String& tooltip, bool vertical)
{
    auto* slider = add (std::make_unique<MyJuceSlider> ("new slider"));
    WidgetStyles::linearSlider (*slider, tooltip, vertical);
    slider->addListener (this);
    return slider;
}

juce::Label* KelvaneComponent::addName (const juce::String& text)
{
    auto* name = add (std::make_unique<juce::Label> ("new label", text));
    WidgetStyles::caption (*name, text, juce::Justification::centredLeft);
    return name;
}

MyJuceSimpleTextButton* KelvaneComponent::addTextButton (const juce::String& text, const juce::String& textWhenOn, const juce::String& tooltip, bool toggle)
{
    auto* button = add (std::make_unique<MyJuceSimpleTextButton> ("new button"));
    WidgetStyles::textButton (*button, text, textWhenOn, tooltip, toggle);
    button->addListener (this);
    return button;
}

juce::Slider* KelvaneComponent::addKnob (const juce::String& tooltip)
{
    auto* knob = add (std::make_unique<juce::Slider> ("new slider"));
    WidgetStyles::knob (*knob, tooltip);
    knob->addListener (this);
    return knob;
}

//==============================================================================
KelvaneComponent::KelvaneComponent (KelvaneEditor* ownerEditor)
    : documents (ownerEditor->getKelvane(), ".kelvane"),
      editor (ownerEditor),
      effect (ownerEditor->getKelvane())
{
    using J = juce::Justification;
    constexpr auto clear = WidgetStyles::clearEditorBackground;
    constexpr auto grey = WidgetStyles::greyEditorBackground;

    setName ("KelvaneComponent");

    valuesFrame = add (std::make_unique<juce::Component> ("cadreValeurs"));
    labelsFrame = add (std::make_unique<juce::Component> ("cadreLabel"));
    displayFrame = add (std::make_unique<juce::Component> ("cadreDisplay"));

    presets = add (std::make_unique<MyJucePresets> ("preset"));
    presets->setName ("new preset");
    presets->addChangeListener (this);
    presets->setEffect (&effect);

    interSpeedSlider = addSlider ("interpolation time", true);
    interSpeedLabel = addValueLabel ("interpolation time", J::centred, clear, true);
    loadSpeedButton = addTextButton ("M", "M", "interpolation time memory recall", true);

    superPreset = add (std::make_unique<MyJuceSuperPreset> ("superpreset"));
    superPreset->setName ("new superpreset");
    superPreset->addChangeListener (this);

    superSlider = addSlider ("interpolation between presets", false);

    pad = add (std::make_unique<MyJuceSlider2D> ("Slider2DLeft"));
    pad->setName ("new component");
    pad->addListener (this);

    filterView = add (std::make_unique<KelvaneView> ("vumeter"));
    filterView->setName ("kelvaneView");

    lowLabel = addValueLabel ("lowest frequency", J::centredBottom, clear, false);
    highLabel = addValueLabel ("highest frequency", J::centredBottom, clear, false);

    for (size_t k = 0; k < (size_t) numRows; ++k)
        rowSliders[k] = addSlider (rows[k].tooltip, false);

    for (size_t k = 0; k < (size_t) numRows; ++k)
        rowLabels[k] = addValueLabel (rows[k].tooltip, J::centredBottom, clear, false);

    saveButton = addTextButton ("Save", "Save", "save configuration", false);
    loadButton = addTextButton ("Load", "Load", "load configuration", false);

    agitationDepthKnob = addKnob ("agitation depth");
    agitationButton = addTextButton ("Off", "On", "agitation on/off", true);
    agitationDepthLabel = addValueLabel ("agitation depth", J::centred, grey, false);
    agitationSpeedKnob = addKnob ("agitation speed");
    agitationSpeedKnob->setColour (juce::Slider::thumbColourId, juce::Colour (0xfff2f2f2));
    agitationSpeedLabel = addValueLabel ("agitation speed", J::centred, grey, true);

    lowName = addName ("low");
    highName = addName ("high");

    for (size_t k = 0; k < (size_t) numRows; ++k)
        rowNames[k] = addName (rows[k].name);

    for (int i = 0; i < numSelectors; ++i)
    {
        auto* selector = add (std::make_unique<MySelectAgitButton> ("new button"));
        WidgetStyles::selectorButton (*selector, K::lowAgitIndex + i);
        selector->addListener (this);
        selector->addActionListener (this);
        selectors[(size_t) i] = selector;
    }

    aboutButton = add (std::make_unique<juce::ImageButton> ("new button"));
    aboutButton->addListener (this);

    midiBindPanel = add (std::make_unique<MidiBindComponent> (editor), false);
    midiBindPanel->setName ("new component");

    agitationSelector = add (std::make_unique<MyJucePopup> ("new label", "123"));
    WidgetStyles::agitationSelector (*agitationSelector);
    agitationSelector->addListener (this);
    agitationSelector->addChangeListener (this);

    midiButton = addTextButton ("Midi", "Midi", "midi configuration", false);
    oscButton = addTextButton ("OSC", "OSC", "midi configuration", false);
    oscButton->setVisible (false);

    oscPanel = add (std::make_unique<OSCConfigComponent> (editor), false);
    oscPanel->setName ("new component");

    undoButton = add (std::make_unique<MyJuceSimpleTextButton> ("new button"));
    undoButton->setButtonText ("undo");
    undoButton->addListener (this);
    redoButton = add (std::make_unique<MyJuceSimpleTextButton> ("new button"));
    redoButton->setButtonText ("redo");
    redoButton->addListener (this);

    // No images: an invisible clickable area over the painted wordmark.
    docButton = add (std::make_unique<juce::ImageButton> ("new button"));
    docButton->setTooltip ("open documentation");
    docButton->addListener (this);

    familyWordmark = KelvanePictures::familyWordmark();
    productWordmark = KelvanePictures::productWordmark();
    makerLogo = KelvanePictures::makerLogo();
    makerMark = KelvanePictures::makerMark();
    aboutButton->setImages (false, true, true, makerLogo, 1.0f, juce::Colours::transparentBlack, {}, 1.0f, juce::Colours::transparentBlack, {}, 1.0f, juce::Colours::transparentBlack);

    // The grounds come before the first layout, which rescales them: the
    // editor's first size is this one, and would not lay out again.
    backgroundImage = KelvanePictures::background();
    pad->setBackgroundImage (backgroundImage);
    filterView->setImage (backgroundImage);
    setSize (naturalWidth, naturalHeight);

    superSlider->defaultValue = effect.getParameterDefault (K::superSliderIndex);
    interSpeedSlider->defaultValue = effect.getParameterDefault (K::interSpeedIndex);

    for (size_t k = 0; k < (size_t) numRows; ++k)
        rowSliders[k]->defaultValue = effect.getParameterDefault (rowParameters[k]);

    pad->defaultX = effect.getParameterDefault (K::centerIndex);
    pad->defaultY = effect.getParameterDefault (K::widthIndex);

    agitationSelector->setValue ((float) juce::jlimit (0, 3, effect.selectedAgitation.load()), true);
    refreshControls();
}

KelvaneComponent::~KelvaneComponent()
{
    for (auto& widget : widgets)
        widget.reset();
}

MySelectAgitButton* KelvaneComponent::getSelector (int parameter) const
{
    const auto i = parameter - K::lowAgitIndex;
    return juce::isPositiveAndBelow (i, numSelectors) ? selectors[(size_t) i] : nullptr;
}

//==============================================================================
int KelvaneComponent::getRowY (int row) const
{
    // The product in single precision, rounded to nearest with ties to even.
    return (int) std::nearbyint ((float) (getHeight() - 96) * rowFractions[(size_t) juce::jlimit (0, numRows - 1, row)]) + 1;
}

void KelvaneComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    valuesFrame->setBounds (w - 294, 1, 208, h - 96);
    labelsFrame->setBounds (w - 144, 6, 54, h - 105);
    displayFrame->setBounds (1, 1, w - 295, h - 96);
    presets->setBoundsAndLayout (w - 81, 6, 50, 144);
    interSpeedSlider->setBounds (w - 19, 6, 16, 144);
    interSpeedLabel->setBounds (w - 81, 157, 50, 14);
    loadSpeedButton->setBounds (w - 26, 157, 20, 14);
    agitationSelector->setBounds (w - 81, 181, 75, 14);
    agitationDepthKnob->setBounds (w - 82, 198, 32, 32);
    agitationSpeedKnob->setBounds (w - 38, 198, 32, 32);
    agitationDepthLabel->setBounds (w - 83, 230, 37, 14);
    agitationSpeedLabel->setBounds (w - 42, 230, 38, 14);
    agitationButton->setBounds (w - 81, 248, 75, 14);
    pad->setBoundsAndLayout (6, 6, w - 305, h - 164);
    filterView->setBoundsAndLayout (6, h - 157, w - 305, 36);
    lowName->setBounds (15, h - 116, 32, 14);
    lowLabel->setBounds (41, h - 116, 48, 14);
    getSelector (K::lowAgitIndex)->setBounds (89, h - 116, 8, 14);
    highName->setBounds (w - 388, h - 116, 32, 14);
    highLabel->setBounds (w - 357, h - 116, 50, 14);
    getSelector (K::highAgitIndex)->setBounds (w - 307, h - 116, 8, 14);

    for (size_t k = 0; k < (size_t) numRows; ++k)
    {
        const auto y = getRowY ((int) k);
        rowNames[k]->setBounds (w - 294, y, rows[k].nameWidth, 14);
        rowSliders[k]->setBounds (w - 224, y, 76, 14);
        rowLabels[k]->setBounds (w - 143, y, 45, 14);
        getSelector (rowSelectorParameters[k])->setBounds (w - 98, y, 8, 14);
    }

    undoButton->setBounds (w - 80, h - 115, 36, 14);
    redoButton->setBounds (w - 42, h - 115, 36, 14);
    superPreset->setBoundsAndLayout (7, h - 88, w - 15, 13);
    superSlider->setBounds (9, h - 73, w - 19, 16);
    midiBindPanel->setBounds (w / 2 - 129, h - 52, 274, 52);
    oscPanel->setBounds (w / 2 - 129, h - 52, 274, 52);
    saveButton->setBounds (w - 120, h - 48, 64, 14);
    loadButton->setBounds (w - 120, h - 32, 64, 14);
    midiButton->setBounds (w - 120, h - 16, 64, 14);
    oscButton->setBounds (w - 87, h - 16, 31, 14);
    aboutButton->setBounds (w - 49, h - 48, 47, 46);
    docButton->setBounds (0, h - 46, 158, 46);
}

void KelvaneComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto fitInside = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;

    g.fillAll (juce::Colour (panelColour));

    g.setColour (juce::Colours::black);
    g.drawImageWithin (familyWordmark, 13, h - 40, 128, 27, fitInside);
    g.drawImageWithin (productWordmark, w / 2 - 51, h - 39, 102, 26, fitInside);
    g.drawImageWithin (makerLogo, w - 49, h - 48, 47, 46, juce::RectanglePlacement::centred);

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

    g.setColour (juce::Colours::black);
    g.drawImage (makerMark, 130, h - 18, 31, 14, 0, 0, makerMark.getWidth(), makerMark.getHeight());

    g.setColour (juce::Colour (fieldColour));
    g.fillRect (valuesFrame->getBounds().reduced (1));
    g.fillRect (displayFrame->getBounds().reduced (1));
    g.setColour (juce::Colours::black);
    g.fillRect (labelsFrame->getBounds());
    g.fillRect (pad->getBounds());
}

void KelvaneComponent::paintOverChildren (juce::Graphics& g)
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
int KelvaneComponent::getDepthParameter() const
{
    const auto g = juce::jlimit (0, 3, effect.selectedAgitation.load());
    return g == 0 ? K::agitation1AmplIndex : K::agitation2AmplIndex + g - 1;
}

int KelvaneComponent::getSpeedParameter() const
{
    const auto g = juce::jlimit (0, 3, effect.selectedAgitation.load());
    return g == 0 ? K::agitation1SpeedIndex : K::agitation2SpeedIndex + g - 1;
}

int KelvaneComponent::getWidgetParameter (const juce::Component* widget) const
{
    if (widget == nullptr)
        return -1;

    if (widget == superSlider)
        return K::superSliderIndex;

    if (widget == interSpeedSlider || widget == interSpeedLabel)
        return K::interSpeedIndex;

    if (widget == lowLabel)
        return K::lowIndex;

    if (widget == highLabel)
        return K::highIndex;

    if (widget == pad)
        return K::centerIndex;

    for (size_t k = 0; k < (size_t) numRows; ++k)
        if (widget == rowSliders[k] || widget == rowLabels[k])
            return rowParameters[k];

    if (widget == agitationDepthKnob || widget == agitationDepthLabel)
        return getDepthParameter();

    if (widget == agitationSpeedKnob || widget == agitationSpeedLabel)
        return getSpeedParameter();

    return -1;
}

int KelvaneComponent::getControlParameterIndex (const juce::Component& widget) const
{
    // The InterSpeed label is left out: the host sees InterSpeed on its slider.
    if (&widget == interSpeedLabel)
        return -1;

    if (&widget == presets)
        return K::presetIndex;

    if (&widget == loadSpeedButton)
        return K::loadSpeedIndex;

    if (&widget == agitationButton)
        return K::agitationIndex;

    for (int i = 0; i < numSelectors; ++i)
        if (&widget == selectors[(size_t) i])
            return K::lowAgitIndex + i;

    return getWidgetParameter (&widget);
}

void KelvaneComponent::highlightParameter (int index, bool on, int colourIndex)
{
    const auto isOneOf = [index] (std::initializer_list<int> indices)
    { return std::find (indices.begin(), indices.end(), index) != indices.end(); };

    if (index == K::presetIndex)
    {
        presets->setHighlight (on, colourIndex);
    }
    else if (index == K::superSliderIndex)
    {
        superSlider->setHighlight (on, colourIndex);
    }
    else if (index == K::interSpeedIndex)
    {
        interSpeedSlider->setHighlight (on, colourIndex);
        interSpeedLabel->setHighlight (on, colourIndex);
    }
    else if (index == K::lowIndex || index == K::highIndex)
    {
        (index == K::lowIndex ? lowLabel : highLabel)->setHighlight (on, colourIndex);
    }
    else if (index == K::loadSpeedIndex)
    {
        loadSpeedButton->setHighlight (on, colourIndex);
    }
    else if (isOneOf ({ K::agitation1AmplIndex, K::agitation2AmplIndex, K::agitation3AmplIndex, K::agitation4AmplIndex }))
    {
        agitationDepthLabel->setHighlight (on, colourIndex);
    }
    else if (isOneOf ({ K::agitation1SpeedIndex, K::agitation2SpeedIndex, K::agitation3SpeedIndex, K::agitation4SpeedIndex }))
    {
        agitationSpeedLabel->setHighlight (on, colourIndex);
    }
    else if (index == K::agitationIndex)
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
            return; // Center, Width, Type and indices outside the table mark nothing

        const auto k = (size_t) std::distance (rowParameters.begin(), row);
        rowSliders[k]->setHighlight (on, colourIndex);
        rowLabels[k]->setHighlight (on, colourIndex);
    }

    repaint();
}
