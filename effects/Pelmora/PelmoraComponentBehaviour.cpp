// How the pitch shifter's main component follows the effect: the two
// transpositions and the pad of their centre and spread.

#include "PelmoraComponent.h"

#include "Pelmora.h"

namespace
{
using P = Pelmora;
} // namespace

//==============================================================================
void PelmoraComponent::refreshOwnControls()
{
    const auto taken = [this] (int i)
    { return effect.takeParameterChanged (i); };

    // The pad and the two transpositions move together: every flag is taken.
    auto transpositionsChanged = taken (P::transposeDifferenceIndex);
    transpositionsChanged = taken (P::transposeIndex) || transpositionsChanged;
    transpositionsChanged = taken (P::transpose2Index) || transpositionsChanged;
    transpositionsChanged = taken (P::transpose1Index) || transpositionsChanged;

    if (! transpositionsChanged)
        return;

    for (const auto row : { P::transpose1Index, P::transpose2Index })
    {
        sliderOf (row)->setSliderValue (effect.getParameterValue (row), false, true);
        valueLabelOf (row)->setTextIfChanged (effect.getParameterValueText (row), juce::dontSendNotification);
    }

    pad->setXValue (effect.getParameterValue (P::transposeIndex));
    pad->setYValue (effect.getParameterValue (P::transposeDifferenceIndex));
}
