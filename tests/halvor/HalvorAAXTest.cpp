#include <gtest/gtest.h>

#include "SpatialAAXStems.h"
#include "AAXWrapperProcessor.h"
#include "FakeAAXController.h"
#include "Halvor.h"
#include "routing/RoutingMatrix.h"

// The layer makes a Halvor for every stem pair and sets its buses from the
// stems; its bus check refuses what it cannot play.
TEST (HalvorAAX, TheLayerMakesAHalvorAndItsBusCheckAnswers)
{
    expectSpatialStems<Halvor> (fourCharCode ("TrHs"));
}
