#include <gtest/gtest.h>

#include "HalvorFilter.h"
#include "SpatialAAXStems.h"

// The layer makes a HalvorFilter of the stems' counts; its bus check
// refuses what it cannot play; the chunks keep the effect's own code.
TEST (HalvorFilterAAX, TheLayerMakesTheEffectOfTheStems)
{
    expectSpatialStems<HalvorFilter> (fourCharCode ("TrHf"));
}
