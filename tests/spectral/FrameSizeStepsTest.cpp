#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FrameSizeSteps.h"

// Runs a table of parameter values through FrameSizeSteps and checks the order and the text for
// each one. The text is half of two to the order, so order 8, a frame of 256, shows 128.
TEST (FrameSizeSteps, SixStepsPickTheFrameSizeAndShowHalfOfIt)
{
    struct Case
    {
        float v;
        int order;
        const char* text;
    };

    const Case cases[] = {
        { 0.0f, 8, "128" },
        { 0.09f, 8, "128" },
        { 0.1f, 9, "256" },
        { 0.5f, 11, "1024" },
        { 0.8f, 12, "2048" },
        { 1.0f, 13, "4096" },
        { 1.2f, -1, " " }, // outside the steps: the frame size stays
        { -0.3f, -1, " " },
        { 1.0e30f, -1, " " },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (FrameSizeSteps::order (c.v), c.order) << c.v;
        char text[8];
        FrameSizeSteps::toText (c.v, text, sizeof (text));
        EXPECT_STREQ (text, c.text) << c.v;

        if (c.order > 0)
        {
            // Steps count from smallestOrder, and the value of a step must lead back to its own
            // order; rows with −1 have no step.
            EXPECT_EQ (FrameSizeSteps::order (FrameSizeSteps::valueOfStep (c.order - FrameSizeSteps::smallestOrder)), c.order);
        }
    }
}
