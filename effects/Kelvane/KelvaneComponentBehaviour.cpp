// What the main component does when a widget moves, and how it follows the effect.

#include "KelvaneComponent.h"

#include "Kelvane.h"
#include "KelvaneEditor.h"
#include "dialogs/DialogStyle.h"
#include "dialogs/MidiBindComponent.h"

namespace
{
using K = Kelvane;
} // namespace

//==============================================================================
template <typename Function>
void KelvaneComponent::forEachParameterOf (juce::Slider* slider, Function&& function, bool widthFirst)
{
    // The pad stands for Center (x) and Width (y): its moves set Width first,
    // its gestures begin and end with Center.
    if (slider == pad)
    {
        function (widthFirst ? K::widthIndex : K::centerIndex);
        function (widthFirst ? K::centerIndex : K::widthIndex);
        return;
    }

    const auto index = getWidgetParameter (slider);

    if (index >= 0)
        function (index);
}

void KelvaneComponent::sliderValueChanged (juce::Slider* slider)
{
    if (handleSharedSlider (slider, SliderEvent::valueChanged))
        return;

    forEachParameterOf (
        slider, [this, slider] (int index)
        {
            const auto value = slider != pad ? slider->getValue() : (index == K::centerIndex ? pad->xValue : pad->yValue);
            effect.setParameterFromEditor (index, (float) value); },
        true);
}

void KelvaneComponent::sliderDragStarted (juce::Slider* slider)
{
    if (! handleSharedSlider (slider, SliderEvent::dragStarted))
        forEachParameterOf (
            slider, [this] (int index)
            { effect.beginParameterGesture (index); },
            false);
}

void KelvaneComponent::sliderDragEnded (juce::Slider* slider)
{
    if (! handleSharedSlider (slider, SliderEvent::dragEnded))
        forEachParameterOf (
            slider, [this] (int index)
            { effect.endParameterGesture (index); },
            false);
}

void KelvaneComponent::labelTextChanged (juce::Label* label)
{
    const auto index = getWidgetParameter (label);

    if (index >= 0)
        editor.setParameterFromText (index, label->getText());
}

void KelvaneComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (handleSharedChange (source))
        return;

    if (auto* label = dynamic_cast<MyJuceLabel*> (source))
        handleLabelGesture (*label, getWidgetParameter (label), label == interSpeedLabel || label == speedLabel);
}

void KelvaneComponent::buttonClicked (juce::Button* button)
{
    if (handleSharedButton (button))
        return;

    // The button fires at the press and at the release; the press acts.
    // The panel learns while it is shown.
    if (button == midiButton && DialogStyle::isPress (*button))
        midiPanel->setVisible (! midiPanel->isVisible());
}

bool KelvaneComponent::keyPressed (const juce::KeyPress& key)
{
    // In a plug-in every key goes on to the host.
    return effect.wrapperType == juce::AudioProcessor::wrapperType_Standalone && handleSharedKeys (key);
}

//==============================================================================
void KelvaneComponent::refreshControls()
{
    const auto value = [this] (int i)
    { return effect.getParameterValue (i); };
    const auto text = [this] (int i)
    { return effect.getParameterValueText (i); };
    const auto taken = [this] (int i)
    { return effect.takeParameterChanged (i); };

    for (size_t k = 0; k < (size_t) numRows; ++k)
    {
        const auto i = rowParameters[k];

        if (! taken (i))
            continue;

        rowSliders[k]->setSliderValue (value (i), false, true);
        rowLabels[k]->setTextIfChanged (text (i), juce::dontSendNotification);
    }

    // Low, High, Center and Width move together: every flag is taken.
    auto spanChanged = taken (K::widthIndex);
    spanChanged = taken (K::centerIndex) || spanChanged;
    spanChanged = taken (K::highIndex) || spanChanged;
    spanChanged = taken (K::lowIndex) || spanChanged;

    if (spanChanged)
    {
        pad->setXValue (value (K::centerIndex));
        pad->setYValue (value (K::widthIndex));
        lowLabel->setTextIfChanged (text (K::lowIndex), juce::dontSendNotification);
        highLabel->setTextIfChanged (text (K::highIndex), juce::dontSendNotification);
    }

    refreshSharedControls();
}

void KelvaneComponent::updateFilterView()
{
    float positions[KelvaneView::maxFilters];
    float levels[KelvaneView::maxFilters];
    const auto count = kelvane.getFilterDisplayData (positions, levels);

    if (count > 0)
        filterView->setFilters (positions, levels, juce::jmin (count, (int) KelvaneView::maxFilters));
}
