/*
 * Connects a curve editor to a run of 31 effect parameters, where band k is parameter firstBand +
 * k. Edits flow out through writeChange, which reads the control's last code and gains, and
 * parameter changes flow back through refreshGains. Nothing is stored here, so the caller must
 * pass the same firstBand each time for a given control.
 */
#include "SefrinCurves.h"

#include "SefrinPictures.h"
#include "effect/MyEffect.h"

namespace
{
constexpr int numBands = SefrinControl::numBands;
constexpr juce::uint32 frameFill = 0xffededed;
const juce::Colour curveGround (113, 113, 113);
} // namespace

void SefrinCurves::prepare (SefrinControl& control, MyEffect& effect, int firstBand)
{
    dress (control);
    control.setName ("sefrinControl");
    control.ignoresCtrlAltPress = effect.wrapperType == juce::AudioProcessor::wrapperType_AAX;
    // One value serves all 31 bands, so an Alt press gives each the first band's default.
    control.resetGain = effect.getParameterDefault (firstBand);
}

void SefrinCurves::dress (SefrinControl& control)
{
    using P = SefrinPictures;
    control.setBackgroundImage (P::controlBackground());
    control.setBandImage (P::bandThumb (P::thumbGrey));
    // The order fixes the colour indices 0 to 3, and the control uses the fourth thumb as its
    // blink mark.
    control.setHighlightImages (P::bandThumb (juce::Colour (0xffff0000)), P::bandThumb (juce::Colour (0xff0000ff)), P::bandThumb (juce::Colour (0xff008000)), P::bandThumb (juce::Colour (0xffffff00)));
}

// Call this from within the change message, since the next broadcast overwrites changedBand.
void SefrinCurves::writeChange (MyEffect& effect, const SefrinControl& control, int firstBand, int selectedBand, Writes writes)
{
    const auto code = control.changedBand;
    const auto set = [&] (int band)
    { effect.setParameterFromEditor (firstBand + band, control.gains[(size_t) band]); };

    if (code >= 0 && code < numBands)
    {
        set (code);
        return;
    }

    // The gesture codes match nothing here and write nothing.
    if (writes == Writes::inBandOrder)
    {
        if (code == SefrinControl::manyBands || code == SefrinControl::resetAll)
            for (int k = 0; k < numBands; ++k)
                set (k);

        return;
    }

    switch (code)
    {
        case SefrinControl::manyBands:
        {
            // A band write selects its band: the selected one goes last.
            const auto selected = juce::jlimit (0, numBands - 1, selectedBand);

            // With band 5 selected, the order is 6 to 30, then 0 to 5.
            for (int k = 1; k <= numBands; ++k)
                set ((selected + k) % numBands);

            break;
        }

        // An Alt reset comes without gestureBegins and gestureEnds, so its gestures are opened and
        // closed here around the writes.
        case SefrinControl::resetAll:
            for (int k = 0; k < numBands; ++k)
                effect.beginParameterGesture (firstBand + k);

            for (int k = 0; k < numBands; ++k)
                set (k);

            for (int k = 0; k < numBands; ++k)
                effect.endParameterGesture (firstBand + k);

            break;

        case SefrinControl::gestureBegins:
            // A drag may reach bands other than the one pressed, so every band's gesture is
            // opened; gestureEnds closes the same set.
            for (int k = 0; k < numBands; ++k)
                effect.beginParameterGesture (firstBand + k);

            break;

        case SefrinControl::gestureEnds:
            for (int k = 0; k < numBands; ++k)
                effect.endParameterGesture (firstBand + k);

            break;

        default:
            break;
    }
}

bool SefrinCurves::refreshGains (MyEffect& effect, SefrinControl& control, int firstBand)
{
    // Rotation turns the gains in place, so a value written in between would be carried along with
    // the curve.
    const auto busy = control.dragMode == SefrinControl::drawing || control.dragMode == SefrinControl::rotation;
    auto changed = false;

    for (int k = 0; k < numBands; ++k)
    {
        // The flag is taken before busy is looked at, so a change during a drawing still returns
        // true and repaints.
        if (! effect.takeParameterChanged (firstBand + k))
            continue;

        changed = true;

        if (! busy)
            control.gains[(size_t) k] = effect.getParameterValue (firstBand + k);
    }

    if (changed)
        control.repaint();

    return changed;
}

int SefrinCurves::parameterUnderPointer (const SefrinControl& control, int firstBand)
{
    return firstBand + control.bandUnderPointer();
}

bool SefrinCurves::highlightBand (SefrinControl& control, int firstBand, int index, bool on, int colourIndex)
{
    // With firstBand 31, indices 31 to 61 belong to this control and 40 is band 9. Others leave it
    // untouched.
    if (index < firstBand || index >= firstBand + numBands)
        return false;

    control.setBandHighlight (index - firstBand, on, colourIndex);
    return true;
}

// The bounds are relative to each component's parent, so g must use that parent's coordinates and
// the pointers must not be null. The curve grounds are filled last and cover the frames where they
// overlap.
void SefrinCurves::paintGrounds (juce::Graphics& g, std::initializer_list<const juce::Component*> frames, std::initializer_list<const SefrinControl*> controls)
{
    g.setColour (juce::Colour (frameFill));

    for (const auto* frame : frames)
        g.fillRect (frame->getBounds().reduced (1));

    g.setColour (curveGround);

    for (const auto* control : controls)
        g.fillRect (control->getBounds());
}
