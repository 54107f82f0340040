// How the spectral transposer's main component handles the frame size's
// popup, which stands for "Bands".

#include "VanquorComponent.h"

#include "Vanquor.h"

void VanquorComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == bandsPopup)
        setSwitch (Vanquor::bandsIndex, bandsPopup->getValue (false));
    else
        MyMainComponent::changeListenerCallback (source);
}

void VanquorComponent::refreshOwnControls()
{
    if (effect.takeParameterChanged (Vanquor::bandsIndex))
        bandsPopup->setValue (effect.getParameterValue (Vanquor::bandsIndex), false);
}
