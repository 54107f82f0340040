// The 2-D spatialiser's part of the state chunk, whose blocks after the
// framework's banks and MIDI bindings are the spatialisers' stores (32
// trajectories, the state's name block, 32 layouts, the routing's maps):
// the rows a state selects again and those a program chunk is compared by.

#include "Halvor.h"

void Halvor::describeState (Shape& shape)
{
    // The selections, and the sources where they were saved, wherever
    // Edit Mode put them.
    shape.restoredRows = { trajAIndex, trajBIndex, speakersLayoutIndex, sourcesLayoutIndex, dynamicsIndex, leftRightIndex, backFrontIndex, bottomTopIndex };

    shape.comparedRows = { gainIndex, mixIndex, interpolationIndex, speedIndex, spreadIndex, distanceIndex, sourceRotationIndex, sourceOrientationIndex, absRelPositionIndex, sourceSizeIndex, leftRightIndex, backFrontIndex, bottomTopIndex, positionIndex, followingTimeIndex, sourceApertureIndex, dravikVariationIndex, trajAIndex, trajBIndex, speakersLayoutIndex, sourcesLayoutIndex, dynamicsIndex, agitation1AmplIndex, agitation1AmplIndex + 1, agitation1AmplIndex + 2, agitation1AmplIndex + 3, agitation1SpeedIndex, agitation1SpeedIndex + 1, agitation1SpeedIndex + 2, agitation1SpeedIndex + 3, agitationIndex };
}
