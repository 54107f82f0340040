/*
 * Checks the distance-based panner against a second, plain version of its formulas in double
 * precision. lawGains() is the bare law, modelGains() derives its exponent and offset and adds the
 * blend, and Panner runs the code under test on the same layout and source. Most tests compare the
 * two within 2.0e-5, the gap left for the panner's float results; where the outcome must be exact,
 * the tolerance is 0. Later tests cover extreme input, the batch call that handles several
 * sources, and the power kernels on their own. Buffers are filled with values that no valid result
 * has, so unwritten or overrun cells show up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "SpatialTestSupport.h"
#include "panning/AlgoDBAP.h"
#include "panning/PowerKernels.h"
#include "sources/SourcePoint.h"

namespace
{
using Gains = std::vector<double>;

SourcePoint at (float x, float y, float z, float off = 0.0f)
{
    SourcePoint p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.off = off;
    return p;
}

double distance (const Speaker& s, const SourcePoint& p, bool threeD, double zw)
{
    // The cast makes the subtraction run in double, so coordinates near the float limit do not
    // overflow here. In 2-D the height plays no part; in 3-D zw scales its square.
    const auto dx = (double) s.x - p.x, dy = (double) s.y - p.y, dz = (double) s.z - p.z;
    return std::sqrt (dx * dx + dy * dy + (threeD ? zw * dz * dz : 0.0));
}

/** The distance law in double precision, for an exponent a and offset b:
    (d_i + b)^(−a·w_i) ÷ sqrt (Σ_j (d_j + b)^(−2·a·w_j)), muted ones 0. */
Gains lawGains (const SpeakerLayout& layout, const SourcePoint& p, double a, double b, double zw, bool threeD, bool useOffFlags)
{
    Gains g;
    double sum = 0.0;

    // Muted speakers are summed too, which keeps the others' gains unchanged when one is switched
    // off.
    for (int j = 0; j < layout.count; ++j)
        sum += std::pow (distance (layout.speakers[j], p, threeD, zw) + b, -2.0 * a * layout.speakers[j].weight);

    for (int i = 0; i < layout.count; ++i)
    {
        const auto& s = layout.speakers[i];
        // A flag on the source mutes every speaker, a flag on a speaker only that one. Comparing
        // with 0 also counts NaN as muted.
        const auto muted = useOffFlags && (s.off != 0.0f || p.off != 0.0f);
        g.push_back (muted ? 0.0 : std::pow (distance (s, p, threeD, zw) + b, -a * s.weight) / std::sqrt (sum));
    }

    return g;
}

/** computeGains restated: the exponent and offset from spread and priority,
    then the law, then the nearest-speaker blend. */
Gains modelGains (const SpeakerLayout& layout, const SourcePoint& p, double spread, double h, bool threeD, bool blend)
{
    // The fourth root makes small 2-D spreads act much larger: 0.01 becomes about 0.316, whereas
    // 3-D uses the spread as it is.
    const auto s = std::pow (spread, threeD ? 1.0 : 0.25);
    // Spread 0.7 with priority 0.5 in 3-D gives 15 · 0.3 · 3 + 0.1 = 13.6. The final 0.1 keeps the
    // exponent above 0 at spread 1, so distance still counts a little.
    const auto a = (threeD ? 15.0 : 8.0) * (1.0 - s) * (4.0 * h + 1.0) + 0.1;
    // The eighth power leaves height nearly unweighted until priority gets close to 1: 0.5 gives
    // about 1.2, while 1 gives 51.
    const auto zw = 1.0 + 50.0 * std::pow (h, 8.0);

    // The strict comparison keeps the lower index on a tie. Off flags and weights are not looked
    // at, so a muted speaker can be the nearest. At least one speaker is required, as index 0 is
    // the fallback.
    auto nearest = [&]
    {
        int k = 0;
        for (int j = 1; j < layout.count; ++j)
            if (distance (layout.speakers[j], p, threeD, zw) < distance (layout.speakers[k], p, threeD, zw))
                k = j;
        return k;
    };

    // In 2-D the blend is a switch that acts at spread 0 alone. At 0.01 the plain law already
    // applies, which one of the cases below checks.
    if (! threeD && blend && s == 0.0)
    {
        Gains g ((size_t) layout.count, 0.0);
        g[(size_t) nearest()] = 1.0;
        return g;
    }

    auto g = lawGains (layout, p, a, 0.02 * s, zw, threeD, true);

    // In 3-D the blend fades in below spread 0.2: at 0.1 the law's gains are halved and the
    // nearest speaker gets 0.5 on top. At 0.2 the factors reach 1 and 0, so the change has no
    // jump.
    if (threeD && blend && s < 0.2)
    {
        for (auto& v : g)
            v *= 5.0 * s;

        g[(size_t) nearest()] += 1.0 - 5.0 * s;
    }

    return g;
}

// Sets the panner up once and turns its float output into a list of doubles that can be compared
// with the model.
struct Panner
{
    AlgoDBAP dbap;

    Panner (bool threeD, bool blend, int count)
    {
        dbap.set3D (threeD);
        dbap.nearestSpeakerBlend = blend;
        dbap.setNumSpeakers (count);
    }

    Gains gains (const SpeakerLayout& layout, const SourcePoint& p, float spread, float h = 0.0f) const
    {
        std::array<float, 64> g;
        // No gain is negative, so a speaker the panner skips keeps -1 and fails the comparison.
        // The 64 places match the highest count that setNumSpeakers() accepts.
        g.fill (-1.0f);
        dbap.computeGains (g.data(), layout.speakers, p, spread, h);
        return Gains (g.begin(), g.begin() + dbap.getNumSpeakers());
    }
};

void expectNear (const Gains& actual, const Gains& expected, double tolerance, const char* what)
{
    // The lists must be equally long before they are indexed together. A failure here leaves this
    // helper only, not the test that called it.
    ASSERT_EQ (actual.size(), expected.size()) << what;

    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], tolerance) << what << ", speaker " << i;
}

// The law's divisor makes this 1 as long as nothing is muted or blended.
double sumOfSquares (const Gains& g)
{
    double sum = 0.0;
    for (auto v : g)
        sum += v * v;
    return sum;
}
} // namespace

TEST (DBAP, GainsFollowTheDistanceLawInBothModes)
{
    struct Case
    {
        const char* name;
        bool threeD, blend;
        float spread, priority;
        SourcePoint source;
    };

    const Case cases[] = {
        { "3-D, spread 0.25", true, false, 0.25f, 0.0f, at (0.4f, 0.6f, 0.5f) },
        { "3-D, spread 0.7, priority 0.5", true, false, 0.7f, 0.5f, at (0.3f, 0.3f, 0.7f) },
        { "3-D, priority 1", true, false, 0.5f, 1.0f, at (0.5f, 0.5f, 0.9f) },
        { "3-D, blend at spread 0.1", true, true, 0.1f, 0.0f, at (0.6f, 0.3f, 0.4f) },
        { "3-D, blend off at spread 0.1", true, false, 0.1f, 0.0f, at (0.6f, 0.3f, 0.4f) },
        { "2-D, spread 0.3", false, false, 0.3f, 0.0f, at (0.7f, 0.6f, 0.1f) },
        { "2-D, spread 0.01, blend on", false, true, 0.01f, 0.0f, at (0.1f, 0.9f, 0.9f) },
        { "2-D, outside the room", false, false, 0.5f, 0.0f, at (-0.4f, 1.3f, 0.5f) },
    };

    auto layout = fourSpeakers();
    // Unequal weights give each of these speakers its own exponent, so a weight applied in the
    // wrong place would show.
    layout.speakers[2].weight = 0.5f;
    layout.speakers[3].weight = 2.0f;

    for (const auto& c : cases)
    {
        const Panner panner (c.threeD, c.blend, layout.count);
        const auto gains = panner.gains (layout, c.source, c.spread, c.priority);
        expectNear (gains, modelGains (layout, c.source, c.spread, c.priority, c.threeD, c.blend), 2.0e-5, c.name);

        // The blend adds amplitudes, not powers, so its gains need not have squares that sum to 1.
        if (! c.blend)
        {
            EXPECT_NEAR (sumOfSquares (gains), 1.0, 1.0e-4) << c.name;
        }
    }
}

TEST (DBAP, SpreadSetsTheExponentAndTheOffset)
{
    const auto layout = fourSpeakers();
    const auto source = at (0.3f, 0.7f, 0.4f);
    const Panner panner (true, false, layout.count);

    // Exponent 15·0.75 + 0.1 = 11.35 and offset 0.02·0.25 = 0.005.
    expectNear (panner.gains (layout, source, 0.25f), lawGains (layout, source, 11.35, 0.005, 1.0, true, true), 2.0e-5, "spread 0.25");

    // Exponent 0.1 and offset 0.02: all speakers nearly alike.
    const auto flat = panner.gains (layout, source, 1.0f);
    expectNear (flat, lawGains (layout, source, 0.1, 0.02, 1.0, true, true), 2.0e-5, "spread 1");
    // For equal weights, an exponent of 0.1 keeps the ratio under 1.25 as long as the distances,
    // offset included, differ by less than 1.25 to the tenth, about 9.3 times.
    EXPECT_LT (*std::max_element (flat.begin(), flat.end()) / *std::min_element (flat.begin(), flat.end()), 1.25);
}

TEST (DBAP, ASourceOnASpeakerWithoutOffsetSoundsThatSpeakerAlone)
{
    const auto layout = fourSpeakers();
    const auto& s1 = layout.speakers[1];

    for (const bool threeD : { false, true })
    {
        const Panner panner (threeD, false, layout.count);
        // At spread 0 the offset is 0 too, so the speaker's distance of 0 gives an infinite power.
        // With the blend off, the law itself has to settle on exactly 1 and 0, hence the tolerance
        // of 0.
        expectNear (panner.gains (layout, at (s1.x, s1.y, s1.z), 0.0f), { 0.0, 1.0, 0.0, 0.0 }, 0.0, threeD ? "3-D" : "2-D");
    }
}

TEST (DBAP, AMutedSpeakerIsSilentButCountsAndCanBeTheNearest)
{
    auto layout = fourSpeakers();
    const auto source = at (0.3f, 0.7f, 0.5f);
    const Panner panner (true, true, layout.count);
    // Taken at spread 0.5, above the blend's limit of 0.2, so the comparison below sees the law
    // alone.
    const auto sounding = panner.gains (layout, source, 0.5f);

    layout.speakers[0].off = 1.0f;
    const auto muted = panner.gains (layout, source, 0.5f);
    EXPECT_EQ (muted[0], 0.0);

    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ (muted[i], sounding[i]) << "speaker " << i << " keeps its share of the normalisation";

    // Below spread 0.2 the blend gives the muted nearest speaker 1 − 5s.
    const auto blended = panner.gains (layout, source, 0.1f);
    // The muted speaker's share of the law is 0, which leaves the bonus 1 - 5 · 0.1 = 0.5.
    EXPECT_NEAR (blended[0], 0.5, 1.0e-6);

    // NaN mutes as any non-zero flag does.
    layout.speakers[0].off = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (panner.gains (layout, source, 0.5f)[0], 0.0);
}

TEST (DBAP, TheBlendFavoursTheNearestSpeakerAndTheLowerIndexOnATie)
{
    // Coordinates exact in binary, so that the source lies exactly as near to
    // speaker 0 as to speaker 1.
    const auto layout = makeLayout ({ { 0.25f, 0.75f, 0.5f }, { 0.75f, 0.75f, 0.5f }, { 0.25f, 0.25f, 0.5f }, { 0.75f, 0.25f, 0.5f } });
    // The source is 0.25 away from both speaker 0 and speaker 1, so the lower index has to win.
    const auto between = at (0.5f, 0.75f, 0.5f);

    struct Case
    {
        const char* name;
        bool threeD;
        float spread;
        SourcePoint source;
        int loud; // the speaker given the bonus
        double bonus;
    };

    const Case cases[] = {
        { "3-D spread 0: one speaker", true, 0.0f, between, 0, 1.0 },
        { "3-D spread 0.1", true, 0.1f, between, 0, 0.5 },
        { "3-D muted source keeps its bonus", true, 0.1f, at (0.75f, 0.25f, 0.75f, 1.0f), 3, 0.5 },
        { "2-D spread 0: one speaker", false, 0.0f, at (0.75f, 0.3f, 0.5f), 3, 1.0 },
    };

    for (const auto& c : cases)
    {
        const Panner panner (c.threeD, true, layout.count);
        const auto gains = panner.gains (layout, c.source, c.spread);
        const auto muted = c.source.off != 0.0f;

        for (int i = 0; i < 4; ++i)
        {
            // What remains for the law once the bonus is given. Spread 0.1 gives half of the law
            // at exponent 13.6 and offset 0.002. The spread enters unrooted, which holds in 3-D
            // only; the 2-D case has a bonus of 1 and never gets that far.
            const auto dbapShare = muted || c.bonus == 1.0 ? 0.0 : (1.0 - c.bonus) * lawGains (layout, c.source, 15.0 * (1.0 - c.spread) + 0.1, 0.02 * c.spread, 1.0, true, true)[(size_t) i];
            EXPECT_NEAR (gains[(size_t) i], dbapShare + (i == c.loud ? c.bonus : 0.0), 2.0e-5) << c.name << ", speaker " << i;
        }
    }
}

TEST (DBAP, AWeightOfZeroTakesAShareWhateverItsDistance)
{
    auto layout = fourSpeakers();
    // With weight 0 the power is 1 at any distance, both in the speaker's own gain and in the sum,
    // so moving the speaker changes nothing.
    layout.speakers[2].weight = 0.0f;
    const Panner panner (false, false, layout.count);
    const auto source = at (0.7f, 0.7f, 0.5f);

    const auto before = panner.gains (layout, source, 0.5f)[2];
    layout.speakers[2].x = 0.9f;
    layout.speakers[2].y = 0.6f;
    const auto nearer = panner.gains (layout, source, 0.5f);

    EXPECT_GT (before, 0.0);
    EXPECT_FLOAT_EQ ((float) nearer[2], (float) before);
}

TEST (DBAP, NoSpeakersWritesNothing)
{
    const auto layout = fourSpeakers();
    // The count is left as constructed, which means no speakers, and 7 is a value that no gain can
    // have.
    AlgoDBAP dbap;
    std::array<float, 4> gains { 7.0f, 7.0f, 7.0f, 7.0f };
    dbap.computeGains (gains.data(), layout.speakers, at (0.5f, 0.5f, 0.5f), 0.5f, 0.0f);

    for (auto g : gains)
        EXPECT_EQ (g, 7.0f);
}

TEST (DBAP, TheSingleSpeakerGainUsesThePlaneExponentAndIgnoresOffFlags)
{
    auto layout = fourSpeakers();
    // The flag is set to show that it has no effect here: the expected gains are computed with the
    // flags ignored.
    layout.speakers[1].off = 1.0f;
    const auto point = at (0.4f, 0.6f, 0.3f);

    for (const bool threeD : { false, true })
    {
        Panner panner (threeD, true, layout.count);
        // The fourth root is used in 3-D as well. Spread 0.3 becomes about 0.74, so the 3-D
        // exponent is about 4.0, where computeGains() would use 15 · 0.7 + 0.1 = 10.6. The two
        // calls therefore differ in 3-D.
        const auto t = std::pow (0.3, 0.25);
        const auto expected = lawGains (layout, point, (threeD ? 15.0 : 8.0) * (1.0 - t) + 0.1, 0.02 * t, 1.0, threeD, false);

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (panner.dbap.computeGain (i, layout.speakers, point, 0.3f), expected[(size_t) i], 2.0e-5) << (threeD ? "3-D" : "2-D") << ", speaker " << i;

        // An index outside the speaker count gives 0 instead of reading the array.
        EXPECT_EQ (panner.dbap.computeGain (4, layout.speakers, point, 0.3f), 0.0f);
        EXPECT_EQ (panner.dbap.computeGain (-1, layout.speakers, point, 0.3f), 0.0f);
    }
}

TEST (DBAP, EveryGainIsFiniteAndWithinOneForExtremeInput)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* name;
        SpeakerLayout layout;
        SourcePoint source;
        float spread, priority;
    };

    // The fifth number of a speaker is its weight. The values are picked to push intermediate
    // results out of range: 3.0e38 fits in a float but its square does not, and a weight of 1.0e30
    // drives powers to 0 or infinity.
    const Case cases[] = {
        { "two speakers at the source", makeLayout ({ { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }, { 0.1f, 0.1f, 0.5f } }), at (0.5f, 0.5f, 0.5f), 0.0f, 0.0f },
        { "huge weights", makeLayout ({ { 0.2f, 0.2f, 0.5f, 0.0f, 1.0e30f }, { 0.9f, 0.9f, 0.5f, 0.0f, 1.0e30f }, { 0.5f, 0.9f, 0.5f, 0.0f, 3.0e38f } }), at (0.5f, 0.5f, 0.5f), 0.5f, 0.5f },
        { "negative weights", makeLayout ({ { 0.2f, 0.2f, 0.5f, 0.0f, -40.0f }, { 0.5f, 0.5f, 0.5f, 0.0f, -1.0f } }), at (0.5f, 0.5f, 0.5f), 0.0f, 0.0f },
        { "huge coordinates", makeLayout ({ { 1.0e30f, -1.0e30f, 3.0e38f }, { 0.5f, 0.5f, 0.5f } }), at (-3.0e38f, 0.5f, 1.0e20f), 0.2f, 1.0f },
        { "spread and priority beyond the range", fourSpeakers(), at (0.3f, 0.3f, 0.3f), -3.0f, 7.0f },
        { "spread above one", fourSpeakers(), at (0.3f, 0.3f, 0.3f), 5.0f, -2.0f },
        { "spread and priority not numbers", fourSpeakers(), at (0.3f, 0.3f, 0.3f), nan, nan },
    };

    for (const auto& c : cases)
    {
        for (const bool threeD : { false, true })
        {
            for (const bool blend : { false, true })
            {
                const Panner panner (threeD, blend, c.layout.count);

                for (auto g : panner.gains (c.layout, c.source, c.spread, c.priority))
                {
                    EXPECT_TRUE (std::isfinite (g)) << c.name;
                    EXPECT_GE (g, 0.0) << c.name;
                    EXPECT_LE (g, 1.0) << c.name;
                }

                // The single-speaker call has a calculation of its own, so it must keep the same
                // bounds separately.
                for (int i = 0; i < c.layout.count; ++i)
                {
                    const auto g = panner.dbap.computeGain (i, c.layout.speakers, c.source, c.spread);
                    EXPECT_TRUE (std::isfinite (g) && g >= 0.0f && g <= 1.0f) << c.name;
                }
            }
        }
    }

    // The two speakers at the source have no defined share: both are silent.
    const Panner panner (false, false, 3);
    // The third speaker is silent too, as its finite power is divided by an infinite sum.
    expectNear (panner.gains (cases[0].layout, cases[0].source, 0.0f), { 0.0, 0.0, 0.0 }, 0.0, "0 ÷ 0");
}

TEST (DBAP, SettingsAreHeldToTheirRanges)
{
    AlgoDBAP dbap;
    EXPECT_FALSE (dbap.is3D());
    EXPECT_EQ (dbap.getRolloff(), 8.0f);

    // Changing the mode also resets the rolloff, the factor of 15 or 8 in the exponent.
    dbap.set3D (true);
    EXPECT_EQ (dbap.getRolloff(), 15.0f);
    dbap.set3D (false);
    EXPECT_EQ (dbap.getRolloff(), 8.0f);

    dbap.setNumSpeakers (100);
    EXPECT_EQ (dbap.getNumSpeakers(), 64);
    dbap.setNumSpeakers (-3);
    EXPECT_EQ (dbap.getNumSpeakers(), 0);
}

// Many sources at once, in passes that take several sources each (two at
// 64 speakers): every row the gains that one source alone is given, and
// nothing written past the speakers of a row.
TEST (DBAP, ManySourcesAtOnceGetEachSourcesOwnGains)
{
    SpeakerLayout ring;
    // Clears every field, so those not set below hold 0 and not leftover memory.
    std::memset (&ring, 0, sizeof (ring));
    ring.count = 64;

    for (int j = 0; j < 64; ++j)
    {
        // The step of 0.0982 is close to 2π / 64, so the speakers go round the circle once. The
        // mixed heights, weights and the muted speaker 9 give neighbouring entries different
        // results.
        ring.speakers[j].x = 0.5f + 0.45f * (float) std::cos (0.0982 * j);
        ring.speakers[j].y = 0.5f + 0.45f * (float) std::sin (0.0982 * j);
        ring.speakers[j].z = (float) (j % 5) * 0.2f;
        ring.speakers[j].weight = j % 7 == 0 ? 0.5f : 1.0f;
        ring.speakers[j].off = j == 9 ? 1.0f : 0.0f;
    }

    std::vector<SourcePoint> sources;

    // The fifth of these sources is muted, which must silence its own row without touching the
    // rows worked on beside it.
    for (int k = 0; k < 7; ++k)
        sources.push_back (at (0.1f + 0.12f * (float) k, 0.8f - 0.1f * (float) k, 0.3f, k == 4 ? 1.0f : 0.0f));

    // This source sits exactly on speaker 3, so at spread 0 in the batch one row meets a distance
    // of 0.
    sources.push_back (at (ring.speakers[3].x, ring.speakers[3].y, ring.speakers[3].z));

    for (const auto count : { 3, 64 })
    {
        for (const bool threeD : { false, true })
        {
            for (const auto spread : { 0.0f, 0.1f, 0.6f })
            {
                const Panner panner (threeD, true, count);
                // Rows are wider than the largest count, which leaves at least 6 cells per row
                // that must still hold -1.
                constexpr int stride = 70;
                std::vector<float> many (sources.size() * stride, -1.0f);
                panner.dbap.computeGainsOfSources (many.data(), stride, ring.speakers, count, sources.data(), (int) sources.size(), spread, 0.3f);

                for (size_t k = 0; k < sources.size(); ++k)
                {
                    const auto one = panner.gains (ring, sources[k], spread, 0.3f);

                    for (int i = 0; i < stride; ++i)
                    {
                        // The comparison is exact, so the batch and the single call must round
                        // alike. A change to the arithmetic of one has to be made in the other.
                        if (i < count)
                            EXPECT_EQ (many[k * stride + (size_t) i], (float) one[(size_t) i]) << count << " speakers, source " << k << ", speaker " << i;
                        else
                            EXPECT_EQ (many[k * stride + (size_t) i], -1.0f) << count << " speakers, source " << k << ", past the speakers";
                    }
                }
            }
        }
    }
}

// The powers of the widest form the processor runs against the library's
// pow: close where the exponential form holds; pow's own results at zeros,
// infinities, NaNs, negative and subnormal bases and beyond the range, each
// among ordinary neighbours; nothing written past the count.
TEST (DBAP, ThePowersOfTheWidestFormFollowTheLibrarysPow)
{
    const auto& kernels = PowerKernels::get();
    const auto inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();

    const auto expectPowers = [&] (const std::vector<double>& bases, const std::vector<double>& exponents)
    {
        const auto n = bases.size();
        // Three spare cells at the end keep -7 unless a kernel writes past the count.
        std::vector<double> powers (n + 3, -7.0);
        kernels.raise (bases.data(), exponents.data(), powers.data(), (int) n);

        for (size_t j = 0; j < n; ++j)
        {
            const auto x = bases[j], y = exponents[j];
            const auto expected = std::pow (x, y), actual = powers[j];
            // The size of the exponent once the power is written as e^(y · log x). For 1.0e-6^30.2
            // it is about 417, which allows a relative error near 4.2e-13. Above 700 the result
            // nears the limits of a double, and pow's own value is required.
            const auto t = std::abs (y * std::log (x));

            // The exponential form's rounding grows with |y · log x|.
            if (x >= 2.2250738585072014e-308 && x < inf && t <= 700.0)
                EXPECT_NEAR (actual / expected, 1.0, 1.0e-15 * std::max (1.0, t)) << x << "^" << y << " (" << kernels.name << ")";
            else if (std::isnan (expected))
                EXPECT_TRUE (std::isnan (actual)) << x << "^" << y;
            else
                EXPECT_EQ (actual, expected) << x << "^" << y;
        }

        for (auto j = n; j < n + 3; ++j)
            EXPECT_EQ (powers[j], -7.0) << "written past " << n;
    };

    std::vector<double> bases, exponents;

    // These bases include pairs close together, such as 0.7071 and 0.7072 on either side of √½,
    // and 1.0 beside a value just above it, where the logarithm is tiny.
    for (const auto x : { 1.0e-6, 0.0049, 0.005, 0.02, 0.1, 0.37, 0.7071, 0.7072, 1.0, 1.0 + 1.0e-12, 1.41421, 1.5, 2.0, 3.9, 1.0e3, 1.0e150 })
    {
        // Several of these are twice the panner's exponent, as its sum uses: 30.2 for 3-D at
        // spread 0, 80.2 for 2-D at spread 0 and priority 1, and 0.2 at spread 1.
        for (const auto y : { 0.0, 0.1, 0.2, 1.0, 2.0, 16.7, 22.7, 30.2, 80.2, 161.0, -0.1, -1.0, -22.7, -80.2 })
        {
            bases.push_back (x);
            exponents.push_back (y);
        }
    }

    expectPowers (bases, exponents);

    const std::pair<double, double> special[] = {
        { 0.0, 22.7 }, { 0.0, 0.0 }, { 0.0, -3.0 }, { -0.0, 5.0 }, { inf, 2.0 }, { inf, 0.0 }, { nan, 1.0 }, { nan, 0.0 }, { 0.3, nan }, { 0.3, inf }, { -0.5, 2.0 }, { -0.5, 2.5 }, { 4.9e-320, 0.5 }, { 0.5, 3000.0 }, { 0.5, -3000.0 }, { 1.0e300, 30.0 }, { 2.0, 1.0e30 }, { 1.0, nan }
    };

    // Five entries with the special one second mean that a kernel taking two or four at a time
    // meets it next to ordinary bases, which must still come out right.
    for (const auto& [x, y] : special)
        expectPowers ({ 0.3, x, 0.5, 0.7, 0.9 }, { 2.0, y, 3.0, 4.0, 5.0 });

    // A power of 0 is exactly 1, as the weight of 0 relies on.
    expectPowers ({ 0.3, 1.7, 1.0e-5 }, { 0.0, 0.0, 0.0 });
    const double x[] = { 0.3, 1.7 }, zero[] = { 0.0, 0.0 };
    double ones[2] = {};
    // Checked again because expectPowers() accepts a small relative error for ordinary bases,
    // while here the result has to be 1 to the last bit.
    kernels.raise (x, zero, ones, 2);
    EXPECT_EQ (ones[0], 1.0);
    EXPECT_EQ (ones[1], 1.0);
}
