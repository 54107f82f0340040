/*
 * Eases a position by loading the stored type and mode once each, looking up the shared curve
 * object for the type and calling the operation for the mode on it.
 */
#include "EasingCurve.h"

namespace
{
// Constant-initialised: they exist before any caller and are never destroyed
// while an evaluation may run.
const easingSpace::Linear linear;
const easingSpace::Quad quad;
const easingSpace::Cubic cubic;
const easingSpace::Quart quart;
const easingSpace::Quint quint;
const easingSpace::Expo expo;
const easingSpace::Circ circ;
const easingSpace::Sine sine;
const easingSpace::Elastic elastic;
const easingSpace::Bounce bounce;

// The position in this table is the type number, so the order must match the numbering of the
// types, and entry 0 is what curveOf falls back to.
const easingSpace::Easing* const curves[EasingCurve::numTypes] = { &linear, &quad, &cubic, &quart, &quint, &expo, &circ, &sine, &elastic, &bounce };
} // namespace

const easingSpace::Easing& EasingCurve::curveOf (int t) noexcept
{
    return *curves[t >= 0 && t < numTypes ? t : 0];
}

void EasingCurve::setType (int newType) noexcept
{
    if (newType >= 0 && newType < numTypes)
        type.store (newType, std::memory_order_relaxed);
}

// Unlike setType, this stores whatever it gets, because evaluate has a default case for an unknown
// mode.
void EasingCurve::setMode (int newMode) noexcept
{
    mode.store (newMode, std::memory_order_relaxed);
}

float EasingCurve::evaluate (float t) const noexcept
{
    return evaluate (getType(), getMode(), t);
}

float EasingCurve::evaluate (int curveType, int curveMode, float t) noexcept
{
    const auto& curve = curveOf (curveType);

    switch (curveMode)
    {
        case 0:
            return curve.easeIn (t, 0.0f, 1.0f, 1.0f);
        case 1:
            return curve.easeOut (t, 0.0f, 1.0f, 1.0f);
        case 2:
            return curve.easeInOut (t, 0.0f, 1.0f, 1.0f);
        case 3:
            return curve.easeOutIn (t, 0.0f, 1.0f, 1.0f);
        default:
            return t;
    }
}
