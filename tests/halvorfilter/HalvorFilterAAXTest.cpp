#include <gtest/gtest.h>

#include "SpatialAAXStems.h"
#include "HalvorFilter.h"

// The layer makes a HalvorFilter of the stems' counts; its bus check
// refuses what it cannot play; the chunks keep the effect's own code.
TEST (HalvorFilterAAX, TheLayerMakesTheEffectOfTheStems)
{
    expectSpatialStems<HalvorFilter> (fourCharCode ("TrHf"));
}
