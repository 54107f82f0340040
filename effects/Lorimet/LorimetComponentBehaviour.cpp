// What the two-channel main component does of its own when a widget moves,
// and how it follows the effect.

#include "LorimetComponent.h"

#include "Lorimet.h"
#include "LorimetEditor.h"

namespace
{
using L = Lorimet;
} // namespace

//==============================================================================
void LorimetComponent::sliderValueChanged (juce::Slider* slider)
{
    // Only the cutoff sliders are handled in this loop; the others fall through to the base class
    // at the end.
    for (auto& ch : channels)
    {
        if (slider != ch.highSlider && slider != ch.lowSlider)
            continue;

        auto v = (float) slider->getValue();

        // The moved slider stops at its partner instead of pushing it along. With low at 0.5,
        // dragging high to 0.3 gives v = 0.5: the slider is set back to 0.5 and the effect
        // receives 0.5 as well. Equal edges are allowed, since both comparisons are strict.
        if (slider == ch.highSlider && v < (float) ch.lowSlider->getValue())
        {
            v = (float) ch.lowSlider->getValue();
            ch.highSlider->setSliderValue (v, false, true);
        }
        else if (slider == ch.lowSlider && (float) ch.highSlider->getValue() < v)
        {
            v = (float) ch.highSlider->getValue();
            ch.lowSlider->setSliderValue (v, false, true);
        }

        lorimet.setParameterFromEditor (getWidgetParameter (slider), v);
        // Returning here keeps the base class from handling the same movement a second time with
        // the unlimited value.
        return;
    }

    MyMainComponent::sliderValueChanged (slider);
}

//==============================================================================
void LorimetComponent::refreshChannel (int c)
{
    const auto p = c * L::channelStride;
    const auto value = [this] (int i)
    { return lorimet.getParameterValue (i); };
    const auto text = [this] (int i)
    { return lorimet.getParameterValueText (i); };

    // Every flag is taken, whatever the first ones say.
    auto changed = false;

    // The call stands to the left of ||, so short-circuiting can't skip it once changed is true. A
    // flag left behind would cause another refresh later.
    for (auto row : { L::lPassRejectIndex, L::lBandWidthIndex, L::lCenterIndex, L::lLowIndex, L::lHighIndex })
        changed = lorimet.takeParameterChanged (row + p) || changed;

    if (! changed)
        return;

    auto& ch = channels[(size_t) c];
    // All controls of the channel are set together because they show the same band: a new centre,
    // for instance, may come with new edges. The labels and the button are updated without
    // notification, so showing a value doesn't send it back as an edit.
    ch.highSlider->setSliderValue (value (L::lHighIndex + p), false, true);
    ch.highLabel->setTextIfChanged (text (L::lHighIndex + p), juce::dontSendNotification);
    ch.lowSlider->setSliderValue (value (L::lLowIndex + p), false, true);
    ch.lowLabel->setTextIfChanged (text (L::lLowIndex + p), juce::dontSendNotification);
    ch.bandView->setBand (value (L::lLowIndex + p), value (L::lHighIndex + p), value (L::lPassRejectIndex + p) != 0.0f);
    ch.pad->setXValue (value (L::lCenterIndex + p));
    ch.pad->setYValue (value (L::lBandWidthIndex + p));
    ch.centerLabel->setTextIfChanged (text (L::lCenterIndex + p), juce::dontSendNotification);
    ch.bandwidthLabel->setTextIfChanged (text (L::lBandWidthIndex + p), juce::dontSendNotification);
    ch.passRejectButton->setToggleState (value (L::lPassRejectIndex + p) != 0.0f, juce::dontSendNotification);
}

void LorimetComponent::refreshOwnControls()
{
    refreshChannel (0);
    refreshChannel (1);
}
