// The spatial granulator's part of the state chunk, whose blocks after the
// framework's banks and MIDI bindings are its 32 named layouts and the
// routing's maps: its codes, the rows a state selects again and those a
// program chunk is compared by.

#include "HalvorGrain.h"
#include "state/FourCharCode.h"

int HalvorGrain::getProgramFileTag()
{
    return fourCharCode ("TrVq");
}

int32_t HalvorGrain::getPluginCode()
{
    return fourCharCode ("TrHg");
}

//==============================================================================
void HalvorGrain::describeState (Shape& shape)
{
    // Its layouts, whose records may have changed under the same slots.
    shape.restoredRows = { speakersLayoutIndex, sourcesLayoutIndex };

    // Delay and Hold are not compared.
    shape.comparedRows = { gainIndex, mixIndex, randomGainIndex, leftRightIndex, backFrontIndex, speakersLayoutIndex, sourcesLayoutIndex, spreadIndex, numberOfGrainsIndex, grainEnvelopeIndex, randomPositionIndex, randomPitchIndex, durationIndex, randomDurationIndex, randomDelayIndex, densityIndex, pitchIndex, pitchModeIndex, randomPitchModeIndex, forwardBackwardIndex, motionIndex, agitation1AmplIndex, agitation1AmplIndex + 1, agitation1AmplIndex + 2, agitation1AmplIndex + 3, agitation1SpeedIndex, agitation1SpeedIndex + 1, agitation1SpeedIndex + 2, agitation1SpeedIndex + 3, agitationIndex };
}
