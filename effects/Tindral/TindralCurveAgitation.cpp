// Agitation of the frequency remapper's curve: the framework's generator
// that "Curve Agit" selects drives parameter 12, and these hooks turn its
// segments into moves of the whole curve.

#include "Tindral.h"
#include "dsp/SignalHelpers.h"

namespace
{
bool isFixedPoint (const CurvePoint& p) noexcept
{
    return (p.output == 1.0f && p.input == 1.0f) || (p.output == 0.0f && p.input == 0.0f);
}
} // namespace

void Tindral::agitationRestarted (int index)
{
    if (index != outputFrequencyIndex)
        return;

    const auto curve = getCurve();
    const AudioCallbackLock::ScopedTryLock lock (agitationCurveLock);

    if (lock.isLocked())
        agitationFrom = agitationTo = agitationCentre = curve;
}

bool Tindral::chooseAgitationTarget (int index, float amount)
{
    if (index != outputFrequencyIndex)
        return false;

    // The next segment starts where the curve is now and ends around the
    // centre: each output within half the amplitude of its centre's, the
    // ends of the diagonal and every input where they are.
    const auto curve = getCurve();
    auto& random = getRandom();
    const AudioCallbackLock::ScopedTryLock lock (agitationCurveLock);

    if (! lock.isLocked())
        return true;

    agitationFrom = agitationTo = curve;

    for (int i = 0; i < curve.count; ++i)
    {
        const auto& centre = agitationCentre.points[(size_t) i];

        if (! isFixedPoint (centre))
            agitationTo.points[(size_t) i].output = juce::jlimit (0.0f, 1.0f, centre.output + amount * randomCentred (random));
    }

    return true;
}

bool Tindral::moveAgitatedParameter (int index, float phase)
{
    if (index != outputFrequencyIndex)
        return false;

    TindralCurve from, to;

    {
        const AudioCallbackLock::ScopedTryLock lock (agitationCurveLock);

        if (! lock.isLocked())
            return true;

        from = agitationFrom;
        to = agitationTo;
    }

    std::array<CurvePoint, TindralPoints::slots> moved;
    const auto count = TindralPoints::blend (from.points.data(), from.count, to.points.data(), to.count, phase, moved.data());
    setLiveCurve (moved.data(), count);
    requestChangeNotification();
    return true;
}
