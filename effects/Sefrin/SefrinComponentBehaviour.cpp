// How the two-channel equaliser's main component follows the effect and
// turns the curve editors' codes into band writes, and the keys of the
// standalone program.

#include "SefrinComponent.h"

#include "Sefrin.h"
#include "SefrinCurves.h"

namespace
{
using S = Sefrin;

constexpr int firstBandOf (int side) { return side == 0 ? S::firstLeftBandIndex : S::firstRightBandIndex; }
} // namespace

//==============================================================================
bool SefrinComponent::keyPressed (const juce::KeyPress& key)
{
    // In a plug-in every key goes on to the host.
    return effect.wrapperType == juce::AudioProcessor::wrapperType_Standalone && handleSharedKeys (key);
}

void SefrinComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int s = 0; s < 2; ++s)
    {
        if (source == controls[(size_t) s])
        {
            // The selected band is read from the effect at the time of the message, not from a
            // copy held by the component.
            SefrinCurves::writeChange (effect, *controls[(size_t) s], firstBandOf (s), sefrin.getSelectedBand (s), SefrinCurves::Writes::aroundSelectedInGestures);
            return;
        }
    }

    // Only sources other than the two curve editors get here; their messages end with the return
    // above.
    MyMainComponent::changeListenerCallback (source);
}

void SefrinComponent::refreshOwnControls()
{
    for (int s = 0; s < 2; ++s)
        SefrinCurves::refreshGains (effect, *controls[(size_t) s], firstBandOf (s));
}

void SefrinComponent::updateBandLevels()
{
    // One read fills both channels, left bands first, so the right editor's levels start numBands
    // further on. The array holds exactly two such runs.
    sefrin.getEngine().readBandLevels (levels.data(), 2);
    controls[0]->setLevels (levels.data());
    controls[1]->setLevels (levels.data() + SefrinControl::numBands);
}

//==============================================================================
int SefrinComponent::getControlParameterIndex (const juce::Component& widget) const
{
    // Widgets are recognised by address. For a curve editor the answer depends on where the
    // pointer is, so it can change between calls for the same widget.
    for (int s = 0; s < 2; ++s)
        if (&widget == controls[(size_t) s])
            return SefrinCurves::parameterUnderPointer (*controls[(size_t) s], firstBandOf (s));

    return MyMainComponent::getControlParameterIndex (widget);
}

void SefrinComponent::highlightParameter (int index, bool on, int colourIndex)
{
    for (int s = 0; s < 2; ++s)
    {
        // Each side is offered the row in turn, and a side that does not own it answers false. Row
        // 50 passes the left editor and is band 50 - 46 = 4 of the right one; rows that neither
        // takes go to the base class.
        if (SefrinCurves::highlightBand (*controls[(size_t) s], firstBandOf (s), index, on, colourIndex))
        {
            controls[(size_t) s]->repaint();
            return;
        }
    }

    MyMainComponent::highlightParameter (index, on, colourIndex);
}
