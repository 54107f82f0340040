/*
 * Turns a position into slot gains by finding the segment it lies in and crossfading linearly
 * between the two slots at its ends, whose gains add up to 1. Each circular law scales the
 * position so that neighbouring slots are 2 apart on q (1 apart around the five-output centre),
 * fills its slots with silentGain and then overwrites the chosen pair. randomPan draws the
 * position and picks the law by the output count.
 */
#include "PanLaws.h"

#include "SignalHelpers.h"

namespace
{
constexpr float silentGain = 1.0e-13f;

/** Gives ahead the share rising from 0 to 1 and behind the rest. */
void crossfade (float aheadShare, float* behind, float* ahead) noexcept
{
    *ahead = aheadShare;
    *behind = 1.0f - aheadShare;
}

/** The segments that the four- and five-output laws share, on q = 4p:
    everything but the front pair's segment −1 ≤ q < 1. False when q lies in
    that segment.
*/
bool panOutsideFront (float q, float* g0, float* g2, float* g3, float* g4) noexcept
{
    // The seam of the circle lies between g4 and g3 and is reached from both ends: q = -4 gives
    // (-4 + 5) / 2 = 0.5 and q = 4 gives (4 - 3) / 2 = 0.5. The test for 3 must come before the
    // test for 1, which would also accept those values.
    if (q < -3.0f)
        crossfade ((q + 5.0f) * 0.5f, g4, g3);
    else if (q < -1.0f)
        crossfade ((q + 3.0f) * 0.5f, g3, g0);
    else if (q >= 3.0f)
        crossfade ((q - 3.0f) * 0.5f, g4, g3);
    else if (q >= 1.0f)
        crossfade ((q - 1.0f) * 0.5f, g2, g4);
    else
        return false;

    return true;
}

void silence (float* const* slots, int numSlots) noexcept
{
    for (int i = 0; i < numSlots; ++i)
        *slots[i] = silentGain;
}
} // namespace

void panTwoChannels (float p, float& left, float& right) noexcept
{
    // No silentGain here: at p = -1 the right gain is exactly 0.
    const auto r = (p + 1.0f) * 0.5f;
    right = r;
    left = 1.0f - r;
}

void panFourChannels (float p, float* g0, float* g2, float* g3, float* g4) noexcept
{
    const auto q = 4.0f * p;

    if (q > 4.0f)
        return;

    float* const slots[] = { g0, g2, g3, g4 };
    // This must come before the crossfade, which writes only two of the slots.
    silence (slots, 4);

    if (! panOutsideFront (q, g0, g2, g3, g4))
        crossfade ((q + 1.0f) * 0.5f, g0, g2);
}

void panFiveChannels (float p, float* g0, float* g1, float* g2, float* g3, float* g4) noexcept
{
    const auto q = 4.0f * p;

    if (q > 4.0f)
        return;

    float* const slots[] = { g0, g1, g2, g3, g4 };
    silence (slots, 5);

    // g1 is not passed on, so it stays at silentGain outside the front segment.
    if (panOutsideFront (q, g0, g2, g3, g4))
        return;

    // The centre slot splits the front pair's segment into two halves.
    if (q < 0.0f)
        crossfade (q + 1.0f, g0, g1);
    else
        crossfade (q, g1, g2);
}

void panEightChannels (float p, float* g0, float* g1, float* g2, float* g3, float* g4, float* g5, float* g6, float* g7) noexcept
{
    float* const slots[] = { g0, g1, g2, g3, g4, g5, g6, g7 };
    silence (slots, 8);

    // Slots in the order of their full positions −7, −5, … 7 on q = 8p.
    float* const row[] = { g3, g1, g6, g0, g2, g7, g5, g4 };
    const auto q = 8.0f * p;

    if (q < -7.0f)
    {
        crossfade ((q + 9.0f) * 0.5f, g4, g3);
        return;
    }

    // Finds the first segment whose upper end lies above q. For p = 0, q = 0 stops at i = 3, from
    // -1 to 1, and g0 and g2 get 0.5 each.
    for (int i = 0; i < 7; ++i)
    {
        const auto behindPosition = (float) (2 * i - 7);

        if (q < behindPosition + 2.0f)
        {
            crossfade ((q - behindPosition) * 0.5f, row[i], row[i + 1]);
            return;
        }
    }

    // From q = 7 on, the row closes back to its first slot: p = 1 gives q = 8 and a half share
    // each, as p = -1 does above.
    crossfade ((q - 7.0f) * 0.5f, g4, g3);
}

void randomPan (Random15& random, float spread, int numOutputs, float gains[8]) noexcept
{
    const auto p = (1.0f - 2.0f * randomUnit (random)) * spread;

    // Gains keep their slot numbers in the smaller laws: four outputs pass over gains[1], and
    // stereo puts right in gains[2], not gains[1].
    if (numOutputs >= 8)
        panEightChannels (p, gains, gains + 1, gains + 2, gains + 3, gains + 4, gains + 5, gains + 6, gains + 7);
    else if (numOutputs >= 5)
        panFiveChannels (p, gains, gains + 1, gains + 2, gains + 3, gains + 4);
    else if (numOutputs == 4)
        panFourChannels (p, gains, gains + 2, gains + 3, gains + 4);
    else
        panTwoChannels (p, gains[0], gains[2]);
}

void randomPanPair (Random15& random, float spread, int numOutputs, float gainsA[8], float gainsB[8]) noexcept
{
    randomPan (random, spread, numOutputs, gainsA);
    randomPan (random, spread, numOutputs, gainsB);
}

void scaleByInverseSqrt2 (float a[8], float b[8]) noexcept
{
    // Slots that the pan did not cover are divided too, so they shrink further on each call unless
    // they are set again.
    for (int i = 0; i < 8; ++i)
    {
        a[i] /= 1.414f;
        b[i] /= 1.414f;
    }
}
