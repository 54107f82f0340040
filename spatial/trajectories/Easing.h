#pragma once

/*  The easing curves that the trajectory player passes its position
    through: ten families, each with the variants ease-in, ease-out,
    ease-in-out and ease-out-in. Each operation takes a time t, a start
    value b, a change c and a duration d; the player calls them with b = 0,
    c = 1, d = 1, so each is a function of t in [0, 1].

    The curves hold no data: one object of each serves every caller, on
    every thread at once, and is never deleted while the program runs.
*/
namespace easingSpace
{
class Easing
{
public:
    virtual ~Easing() = default;

    virtual float easeIn (float t, float b, float c, float d) const noexcept = 0;
    virtual float easeOut (float t, float b, float c, float d) const noexcept = 0;
    virtual float easeInOut (float t, float b, float c, float d) const noexcept = 0;

    /** The second half of in-out first, then its first half. */
    virtual float easeOutIn (float t, float b, float c, float d) const noexcept;
};

/** A curve given as functions of x = t / d, scaled to b + c·f(x). */
template <class Curve>
class CurveEasing : public Easing
{
public:
    float easeIn (float t, float b, float c, float d) const noexcept override { return b + c * Curve::in (t / d); }
    float easeOut (float t, float b, float c, float d) const noexcept override { return b + c * Curve::out (t / d); }
    float easeInOut (float t, float b, float c, float d) const noexcept override { return b + c * Curve::inOut (t / d); }
};

#define TREVANT_EASING_CURVE(Name)             \
    class Name : public CurveEasing<Name>      \
    {                                          \
    public:                                    \
        static float in (float x) noexcept;    \
        static float out (float x) noexcept;   \
        static float inOut (float x) noexcept; \
    };

TREVANT_EASING_CURVE (Linear)
TREVANT_EASING_CURVE (Quad)
TREVANT_EASING_CURVE (Cubic)
TREVANT_EASING_CURVE (Quart)
TREVANT_EASING_CURVE (Quint)
TREVANT_EASING_CURVE (Expo)
TREVANT_EASING_CURVE (Circ)
TREVANT_EASING_CURVE (Sine)
TREVANT_EASING_CURVE (Bounce)

#undef TREVANT_EASING_CURVE

/** Rescaled so that each variant's lowest and highest values lie near 0 and
    1, which moves its end points; out-in is a construction of its own. */
class Elastic : public CurveEasing<Elastic>
{
public:
    static float in (float x) noexcept;
    static float out (float x) noexcept;
    static float inOut (float x) noexcept;
    static float outIn (float x) noexcept;

    float easeOutIn (float t, float b, float c, float d) const noexcept override { return b + c * outIn (t / d); }
};
} // namespace easingSpace
