#pragma once

#include "rendering/SpatialRenderer.h"

// The 3-D spatialiser plays its sources through the spatial framework's
// renderer, which the 2-D spatialiser shares.
using Halvor3DEngine = SpatialRenderer;
