/*
 * Checks the easing curves against a table of known values, then their end points and range, and
 * last what the holder does with numbers it does not know. The table and range tests go through
 * eased(), which builds a fresh curve for one evaluation, so no choice leaks from one case to the
 * next. The holder test keeps a single curve instead, because there the earlier choice is what
 * matters.
 */
#include <gtest/gtest.h>

#include "trajectories/EasingCurve.h"
#include "trajectories/TrajectoryStore.h"

namespace
{
// The values are passed to setType() as plain numbers, so their order must match the curve's own
// numbering: quad is 1, elastic 8 and bounce 9.
enum Type
{
    linear,
    quad,
    cubic,
    quart,
    quint,
    expo,
    circ,
    sine,
    elastic,
    bounce
};

enum Mode
{
    in,
    out,
    inOut,
    outIn
};

float eased (int type, int mode, float t)
{
    EasingCurve curve;
    curve.setType (type);
    curve.setMode (mode);
    return curve.evaluate (t);
}
} // namespace

TEST (Easing, CurvesTakeTheirValues)
{
    struct Case
    {
        int type, mode;
        float t, value;
    };

    // The composed modes follow from the plain ones. Quad out-in at 0.25 runs the out curve at 0.5
    // and halves it, 0.75 / 2 = 0.375; bounce in at 0.5 mirrors bounce out, 1 - 0.765625 =
    // 0.234375.
    const Case cases[] = {
        { linear, in, 0.3f, 0.3f },
        { linear, out, 0.7f, 0.7f },
        { linear, inOut, 0.2f, 0.2f },
        { linear, outIn, 0.9f, 0.9f },
        { quad, in, 0.5f, 0.25f },
        { quad, out, 0.5f, 0.75f },
        { quad, inOut, 0.25f, 0.125f },
        { quad, outIn, 0.25f, 0.375f },
        { cubic, in, 0.5f, 0.125f },
        { cubic, out, 0.5f, 0.875f },
        { quart, inOut, 0.75f, 0.96875f },
        { quint, in, 0.5f, 0.03125f },
        { expo, in, 0.5f, 0.03125f },
        { expo, out, 0.1f, 0.5f },
        { circ, out, 0.5f, 0.8660254f },
        { sine, in, 1.0f / 3.0f, 0.1339746f },
        { sine, inOut, 0.5f, 0.5f },
        { bounce, out, 0.5f, 0.765625f },
        { bounce, in, 0.5f, 0.234375f },
        { bounce, inOut, 0.25f, 0.1171875f },
        { elastic, in, 0.0f, 0.2717f },
        { elastic, in, 1.0f, 1.0f },
        { elastic, out, 0.0f, 0.0f },
        { elastic, out, 1.0f, 0.7283f },
        { elastic, inOut, 0.0f, 0.0958f },
        { elastic, inOut, 1.0f, 0.9048f },
        { elastic, outIn, 0.0f, 0.5f },
        { elastic, outIn, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (eased (c.type, c.mode, c.t), c.value, 1.0e-4) << "type " << c.type << " mode " << c.mode << " at " << c.t;

    EXPECT_LT (eased (elastic, outIn, 0.001f), 0.01f) << "out-in starts at 0.5, then near 0";
}

TEST (Easing, EveryCurveButElasticRunsFromZeroToOneInEveryMode)
{
    for (int type = 0; type < EasingCurve::numTypes; ++type)
    {
        for (int mode = 0; mode < EasingCurve::numModes; ++mode)
        {
            if (type != elastic)
            {
                EXPECT_NEAR (eased (type, mode, 0.0f), 0.0f, 1.0e-6) << "type " << type << " mode " << mode;
                EXPECT_NEAR (eased (type, mode, 1.0f), 1.0f, 1.0e-6) << "type " << type << " mode " << mode;
            }

            // The player's lookup keeps an eased position inside the curve:
            // no curve strays more than slightly beyond 0..1.
            for (int i = 0; i <= 1024; ++i)
            {
                // Steps of 1/1024 are exact in a float, so the last sample is exactly 1.
                const auto v = eased (type, mode, (float) i / 1024.0f);
                EXPECT_TRUE (v >= -0.001f && v <= 1.001f) << "type " << type << " mode " << mode << " at " << i << ": " << v;
            }
        }
    }
}

TEST (Easing, TheHolderKeepsItsChoiceAgainstBadNumbers)
{
    EasingCurve curve;
    EXPECT_EQ (curve.getType(), linear);
    EXPECT_EQ (curve.getMode(), in);

    curve.setType (quad);
    curve.setType (12);
    curve.setType (-1);
    EXPECT_EQ (curve.getType(), quad);
    EXPECT_FLOAT_EQ (curve.evaluate (0.5f), 0.25f);

    // Quad in would give 0.09 at 0.3, so getting 0.3 back shows that the mode no longer shapes the
    // curve.
    curve.setMode (7);
    EXPECT_EQ (curve.evaluate (0.3f), 0.3f) << "another mode returns t";

    auto store = std::make_unique<TrajectoryStore>();
    // Start at numbers that no type or mode has, so the values below must come from the store.
    int type = -1, mode = -1;
    store->getEasing (type, mode);
    EXPECT_EQ (type, elastic);
    EXPECT_EQ (mode, outIn);

    // Each type is one object for the whole program.
    EXPECT_EQ (&EasingCurve::curveOf (bounce), &EasingCurve::curveOf (bounce));
    EXPECT_NE (&EasingCurve::curveOf (bounce), &EasingCurve::curveOf (sine));
}
