/*
 * Checks the equaliser engine against a reference model and against signals whose result is known
 * in advance. The helpers build inputs and band values, feed them through the engine block by
 * block and hand the same settings to the model, which processes the whole signal with the
 * engine's latency. Band settings lie in one flat array, the left side first and the right side
 * after it. Each test prepares its engine before it sets gains or renders, since band edges and
 * latency follow from the sample rate and the block size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../framework/AllocationCounter.h"
#include "ReferenceSefrin.h"
#include "SefrinEngine.h"

namespace
{
using Signal = std::vector<float>;
using Signals = std::vector<Signal>;
constexpr int bands = SefrinParams::numBands;

/** Runs the channels given through the engine in blocks of the given
    size; returns one output per channel. */
Signals render (SefrinEngine& engine, const Signals& input, int block, bool bypassed = false)
{
    // Sized from channel 0, so the input needs at least one channel and the others must not be
    // shorter.
    Signals out (input.size(), Signal (input[0].size()));

    for (size_t at = 0; at < input[0].size(); at += (size_t) block)
    {
        // The last block takes what is left: 30000 samples in blocks of 256 end with 48, because
        // 117 blocks make 29952.
        const auto n = (int) std::min ((size_t) block, input[0].size() - at);
        std::vector<const float*> in;
        std::vector<float*> o;

        for (size_t c = 0; c < input.size(); ++c)
        {
            in.push_back (input[c].data() + at);
            o.push_back (out[c].data() + at);
        }

        engine.process (in.data(), o.data(), (int) input.size(), n, bypassed);
    }

    return out;
}

// The phase is computed from the index in double precision, so no rounding error builds up. At k /
// 4096 cycles per sample a 4096-sample frame holds exactly k cycles and the tone sits on bin k.
Signal sine (size_t length, double cyclesPerSample, float amplitude)
{
    Signal s (length);

    for (size_t i = 0; i < length; ++i)
        s[i] = amplitude * (float) std::sin (2.0 * M_PI * cyclesPerSample * (double) i);

    return s;
}

// Leaves out the first samples, so that latency and start-up do not count. The start must lie
// below the length, or the division becomes 0 by 0.
double rms (const Signal& s, size_t from)
{
    double sum = 0.0;

    for (size_t i = from; i < s.size(); ++i)
        sum += (double) s[i] * s[i];

    return std::sqrt (sum / (double) (s.size() - from));
}

/** The band values of a factory-like curve in dB, for both sides. */
std::vector<float> curveOf (std::initializer_list<float> decibels)
{
    std::vector<float> values;

    for (auto d : decibels)
    {
        char text[16];
        // Six significant digits hide the float's rounding: 7.7f is 7.69999981 as a double but
        // prints as 7.7. The longest form, such as -1.23457e-05, fits in 16 characters.
        std::snprintf (text, sizeof (text), "%g", (double) d);
        values.push_back (SefrinParams::textToBandGain (text));
    }

    return values;
}

// Shifts noise into the parameter range: -1 becomes 0, 0 becomes 0.5 and 1 becomes 1.
std::vector<float> randomValues (uint32_t seed)
{
    const auto n = FFTReference::noise (bands, seed);
    std::vector<float> values;

    for (auto v : n)
        values.push_back (0.5f + 0.5f * v);

    return values;
}

// The edges are copied from the engine, so it must be prepared first, and a match with this model
// does not prove the edges themselves. The gains go through the reference's own conversions, so a
// wrong conversion in the engine shows as a difference.
ReferenceSefrin modelOf (const SefrinEngine& engine, const std::vector<float>& values, float level, bool bypassed)
{
    ReferenceSefrin model;
    model.edges = engine.getBandEdges();
    model.level = ReferenceSefrin::levelGainOf (level);
    model.bypassed = bypassed;

    for (int j = 0; j < bands; ++j)
        model.bandGains[(size_t) j] = ReferenceSefrin::bandGainOf (values[(size_t) j]);

    return model;
}

// Channel 1 starts at index 31, so its band j is written to 31 + j; the values need one entry per
// band.
void setBands (SefrinEngine& engine, int channel, const std::vector<float>& values)
{
    for (int j = 0; j < bands; ++j)
        engine.setBandGain (channel * bands + j, values[(size_t) j]);
}
} // namespace

//==============================================================================
TEST (SefrinEngine, AtZeroDecibelsTheInputReturnsNMinusBLater)
{
    struct Case
    {
        int block, latency;
    };

    // The latency is 4096 minus the block size: 4096 - 256 = 3840, 4096 - 64 = 4032.
    const Case cases[] = { { 256, 3840 }, { 64, 4032 }, { 512, 3584 }, { 2048, 2048 } };
    const auto noise = FFTReference::noise (20 * 2048, 7); // whole blocks only
    Signal right (noise.size());

    // Sign and size differ from the left side, so swapped or mixed channels fail the comparison.
    for (size_t i = 0; i < noise.size(); ++i)
        right[i] = -0.5f * noise[i];

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "blocks of " << c.block);
        SefrinEngine engine;
        engine.prepare (44100.0, 2, c.block);
        EXPECT_EQ (engine.getLatency(), c.latency);
        EXPECT_EQ (SefrinEngine::latencyFor (c.block), c.latency);

        const auto out = render (engine, { noise, right }, c.block);

        for (size_t i = 0; i < noise.size(); ++i)
        {
            // Until the latency has passed the output must be exactly zero; from then on sample i
            // is input sample i - latency.
            if ((int) i < c.latency)
            {
                ASSERT_EQ (out[0][i], 0.0f) << i;
                ASSERT_EQ (out[1][i], 0.0f) << i;
            }
            else
            {
                ASSERT_NEAR (out[0][i], noise[i - (size_t) c.latency], 2.0e-5f) << i;
                ASSERT_NEAR (out[1][i], right[i - (size_t) c.latency], 2.0e-5f) << i;
            }
        }
    }

    // An impulse comes out once, 3840 samples after it went in.
    SefrinEngine engine;
    engine.prepare (48000.0, 2, 256);
    Signal impulse (12000);
    impulse[1000] = 1.0f;
    const auto out = render (engine, { impulse, impulse }, 256);
    // Searching by magnitude finds an inverted peak too, which then fails the check of its signed
    // value.
    const auto peak = std::max_element (out[0].begin(), out[0].end(), [] (float a, float b)
                                        { return std::abs (a) < std::abs (b); });
    EXPECT_EQ (peak - out[0].begin(), 1000 + 3840);
    EXPECT_NEAR (*peak, 1.0f, 1.0e-5f);
}

TEST (SefrinEngine, MatchesTheModelAtEveryRateWithGainsLevelsAndBypass)
{
    struct Case
    {
        const char* what;
        double rate;
        int block;
        std::vector<float> left, right;
        float leftLevel, rightLevel;
        bool bypassed;
    };

    const auto curve2 = curveOf ({ 8, 7.7f, 6.4f, 5, 3.1f, 1.2f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.2f, 3.1f, 5.3f, 6.4f, 8, 10 });
    const auto curve1 = curveOf ({ -96, -96, -96, -96, -96, -96, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -96, -96, -96, -96, -96, -96, -96, -96, -96, -96, -96, -96, -96, -96 });
    const auto unity = SefrinParams::unityLevelValue;

    // The bypassed case has band values far from unity, so a bypass that still applied them would
    // miss the model.
    const Case cases[] = {
        { "44.1 kHz, random bands", 44100.0, 256, randomValues (1), randomValues (2), unity, 0.75f, false },
        { "48 kHz, two factory curves", 48000.0, 512, curve2, curve1, 1.0f, unity, false },
        { "96 kHz, random bands", 96000.0, 256, randomValues (3), randomValues (4), 0.8f, unity, false },
        { "22.05 kHz, random bands", 22050.0, 256, randomValues (5), randomValues (6), unity, unity, false },
        { "bypassed: the levels alone", 48000.0, 256, randomValues (7), curve1, 0.5f, 1.0f, true },
    };

    const auto left = FFTReference::noise (30000, 11), right = FFTReference::noise (30000, 12);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SefrinEngine engine;
        engine.prepare (c.rate, 2, c.block);
        setBands (engine, 0, c.left);
        setBands (engine, 1, c.right);
        engine.setLevel (0, c.leftLevel);
        engine.setLevel (1, c.rightLevel);

        const auto out = render (engine, { left, right }, c.block, c.bypassed);
        // Given the engine's latency, the model's output lines up with the engine's sample by
        // sample. The permitted error of 2e-6 is about -114 dB.
        const auto expectedLeft = modelOf (engine, c.left, c.leftLevel, c.bypassed).process (left, engine.getLatency());
        const auto expectedRight = modelOf (engine, c.right, c.rightLevel, c.bypassed).process (right, engine.getLatency());
        EXPECT_LT (FFTReference::relativeRmsError (out[0], expectedLeft), 2.0e-6);
        EXPECT_LT (FFTReference::relativeRmsError (out[1], expectedRight), 2.0e-6);
    }
}

TEST (SefrinEngine, TwelveDecibelsTwiceGiveTwentyFourAndABypassedLevelStillScales)
{
    struct Case
    {
        float band, level;
        bool bypassed;
        double decibels;
    };

    const auto unityBand = SefrinParams::unityBandValue();
    // A value of 1 is +12 dB for band and level alike, and 0 is -96 dB. Decibels add up: 12 + 12 =
    // 24. If the third case kept its bands, it would give 12 - 96 = -84.
    const Case cases[] = {
        { 1.0f, 1.0f, false, 24.0 },
        { unityBand, 1.0f, false, 12.0 },
        { 1.0f, 0.0f, true, -96.0 }, // bypassed: the bands are left out, the level stays
        { 0.0f, SefrinParams::unityLevelValue, true, 0.0 },
        { 0.0f, SefrinParams::unityLevelValue, false, -96.0 },
    };

    // A sine on a bin of 44.1 kHz frames: every frame sees the same spectrum.
    const auto input = sine (40000, 93.0 / 4096.0, 0.01f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "band " << c.band << ", level " << c.level << (c.bypassed ? ", bypassed" : ""));
        SefrinEngine engine (1);
        engine.prepare (44100.0, 1, 256);

        for (int j = 0; j < bands; ++j)
            engine.setBandGain (j, c.band);

        engine.setLevel (0, c.level);
        const auto out = render (engine, { input }, 256, c.bypassed);
        // Sample 8192 lies two frames in, past the latency of 3840 and the start-up; the input is
        // steady from its first sample and is measured whole.
        EXPECT_NEAR (20.0 * std::log10 (rms (out[0], 8192) / rms (input, 0)), c.decibels, 0.01);
    }
}

TEST (SefrinEngine, BandsThatCoverNoBinChangeNothingAndMeterTheFloor)
{
    // 1-based: 3 to 5 at 96 kHz, 29 to 31 at 22.05 kHz; 3 to 8 at 192 kHz,
    // where bin 1 stays band 2's and band 6 has none.
    struct Case
    {
        double rate;
        std::vector<int> empty;
    };

    const Case cases[] = { { 96000.0, { 2, 3, 4 } }, { 22050.0, { 28, 29, 30 } }, { 192000.0, { 2, 3, 4, 5, 6, 7 } } };
    const auto noise = FFTReference::noise (20000, 3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz");
        SefrinEngine flat, cut;
        flat.prepare (c.rate, 2, 256);
        cut.prepare (c.rate, 2, 256);

        // Left goes to the bottom and right to the top, so a gain that wrongly reaches a bin shows
        // in either direction.
        for (auto j : c.empty)
        {
            cut.setBandGain (j, 0.0f);
            cut.setBandGain (bands + j, 1.0f);
        }

        const auto heardFlat = render (flat, { noise, noise }, 256);
        const auto heardCut = render (cut, { noise, noise }, 256);
        // Compares exact floats: a band without bins may not change even the last bit.
        EXPECT_EQ (heardCut, heardFlat);

        float levels[2 * bands];
        cut.readBandLevels (levels, 2);

        for (int j = 0; j < bands; ++j)
        {
            // Works both ways: an empty band reads exactly the floor, and a band with bins must
            // not.
            const auto isEmpty = std::find (c.empty.begin(), c.empty.end(), j) != c.empty.end();
            EXPECT_EQ (levels[j] == SefrinParams::meterFloor, isEmpty) << "band " << j + 1 << ": " << levels[j];
            EXPECT_EQ (levels[bands + j], levels[j]);
        }
    }

    // Each band that has bins takes its own gain: at 192 kHz bin 1 is band
    // 2's, whatever band 6 is set to.
    SefrinEngine engine (1);
    engine.prepare (192000.0, 1, 256);
    // Counted from 1, these are band 6 at +12 dB and band 2 at -96 dB. The tone lies on bin 1,
    // 192000 / 4096 = 46.875 Hz, so its level tells which of the two owns that bin.
    engine.setBandGain (5, 1.0f);
    engine.setBandGain (1, 0.0f);
    const auto low = sine (16384, 1.0 / 4096.0, 0.5f);
    const auto out = render (engine, { low }, 256);
    auto model = modelOf (engine, std::vector<float> (bands, SefrinParams::unityBandValue()), SefrinParams::unityLevelValue, false);
    model.bandGains[1] = ReferenceSefrin::bandGainOf (0.0f);
    EXPECT_LT (FFTReference::relativeRmsError (out[0], model.process (low, engine.getLatency())), 2.0e-6);
}

TEST (SefrinEngine, EachInstanceKeepsTheEdgesOfItsOwnRate)
{
    // The one prepared last takes nothing from the other.
    SefrinEngine first, second;
    first.prepare (44100.0, 2, 256);
    // Prepared before the first engine renders, so edges held in common would be overwritten by
    // then.
    second.prepare (96000.0, 2, 256);
    EXPECT_EQ (first.getBandEdges(), SefrinParams::bandEdgesFor (44100.0));
    EXPECT_EQ (second.getBandEdges(), SefrinParams::bandEdgesFor (96000.0));

    const auto values = randomValues (13);
    setBands (first, 0, values);
    const auto input = FFTReference::noise (16384, 14);
    const auto out = render (first, { input, input }, 256);
    auto model = modelOf (first, values, SefrinParams::unityLevelValue, false);
    // Replaces the edges copied from the engine, because a model with the same wrong edges would
    // agree with its output.
    model.edges = SefrinParams::bandEdgesFor (44100.0);
    EXPECT_LT (FFTReference::relativeRmsError (out[0], model.process (input, first.getLatency())), 2.0e-6);
}

TEST (SefrinEngine, MetersShowTheEqualisedBandsOfTheNewestFrame)
{
    SefrinEngine engine;
    engine.prepare (48000.0, 2, 256);

    float levels[2 * bands];
    engine.readBandLevels (levels, 2);
    EXPECT_TRUE (std::all_of (levels, levels + 2 * bands, [] (float v)
                              { return v == SefrinParams::meterFloor; }))
        << "before the first frame";

    // A sine on bin 100 (band 19 at 48 kHz) on both sides, 20 dB down on
    // the right; every frame has the same band maxima.
    const auto input = sine (20000, 100.0 / 4096.0, 0.01f);
    const auto cut = SefrinParams::textToBandGain ("-20");
    // Index 31 + 18 = 49 is band 19 of the right side; the left stays at unity.
    engine.setBandGain (bands + 18, cut);
    render (engine, { input, input }, 256);
    engine.readBandLevels (levels, 2);

    auto values = std::vector<float> (bands, SefrinParams::unityBandValue());
    const auto leftModel = modelOf (engine, values, SefrinParams::unityLevelValue, false);
    values[18] = cut;
    const auto rightModel = modelOf (engine, values, SefrinParams::unityLevelValue, false);
    // 2048 samples hold exactly 50 cycles, so a frame starting at 8192 sees the same phase as one
    // starting at 0.
    const auto leftMaxima = leftModel.bandMaxima (input, 2048 * 4), rightMaxima = rightModel.bandMaxima (input, 2048 * 4);

    for (int j = 0; j < bands; ++j)
    {
        EXPECT_NEAR (levels[j], SefrinParams::bandMaximumToMeterLevel ((float) leftMaxima[(size_t) j]), 1.0e-4f) << "left band " << j + 1;
        EXPECT_NEAR (levels[bands + j], SefrinParams::bandMaximumToMeterLevel ((float) rightMaxima[(size_t) j]), 1.0e-4f) << "right band " << j + 1;
    }

    // Lower readings are louder. Each decade of power takes 15 / 96 of the scale, so the right
    // side reads 30 / 96 = 0.3125 more than the left.
    EXPECT_LT (levels[18], 0.5f);
    EXPECT_NEAR (levels[bands + 18] - levels[18], 15.0f * 2.0f / 96.0f, 1.0e-3f) << "20 dB of power is 2 decades";
}

TEST (SefrinEngine, OneChannelIsTheLeftChannelOfTwo)
{
    // The one-channel engine, the stereo engine on a mono bus and the stereo
    // engine given channel 0 alone all give the left channel of the stereo
    // engine; a channel 1 that is missing meters as silence.
    const auto left = FFTReference::noise (20000, 21), right = FFTReference::noise (20000, 22);
    const auto values = randomValues (9);

    // Only mono is built for one channel. The engine monoBus is prepared for one, while oneGiven
    // is prepared for two and receives one in process.
    SefrinEngine stereo, mono (1), monoBus, oneGiven;
    stereo.prepare (48000.0, 2, 512);
    mono.prepare (48000.0, 1, 512);
    monoBus.prepare (48000.0, 1, 512);
    oneGiven.prepare (48000.0, 2, 512);

    for (auto* engine : { &stereo, &mono, &monoBus, &oneGiven })
    {
        setBands (*engine, 0, values);
        engine->setLevel (0, 0.9f);
    }

    // Only the stereo engine gets other right-side bands, so a spill from right to left would
    // break the equalities below.
    setBands (stereo, 1, randomValues (10));
    EXPECT_EQ (mono.getBandGain (bands), 0.0f) << "one channel has no right bands";

    const auto both = render (stereo, { left, right }, 512);
    EXPECT_EQ (render (mono, { left }, 512)[0], both[0]);
    EXPECT_EQ (render (monoBus, { left }, 512)[0], both[0]);
    EXPECT_EQ (render (oneGiven, { left }, 512)[0], both[0]);

    for (auto* engine : { &monoBus, &oneGiven })
    {
        float levels[2 * bands];
        engine->readBandLevels (levels, 2);
        // The left side must meter sound, or the floor on the right would prove nothing.
        EXPECT_LT (*std::min_element (levels, levels + bands), 0.5f);
        EXPECT_TRUE (std::all_of (levels + bands, levels + 2 * bands, [] (float v)
                                  { return v == SefrinParams::meterFloor; }));
    }
}

TEST (SefrinEngine, AResetRestartsSilentAtTheNextBlockWithoutWaitingOrAllocating)
{
    SefrinEngine engine;
    engine.prepare (44100.0, 2, 256);
    const auto input = FFTReference::noise (40 * 256, 31);
    render (engine, { input, input }, 256);
    // Takes any change still pending, so the later check concerns the reset alone.
    engine.takeLatencyChange();

    // Allocated before the count starts, and render is not used inside it because it allocates.
    // Each block overwrites the right output, as only the left is compared.
    Signal out (input.size()), other (256);
    {
        ScopedAllocationCounter allocations;
        engine.requestReset();
        // Index 40 is band 10 of the right side, and the level is the right one too. The left
        // stays at unity and can be compared with the delayed input.
        engine.setBandGain (40, 0.3f);
        engine.setLevel (1, 0.2f);

        for (size_t at = 0; at < input.size(); at += 256)
        {
            const float* in[] = { input.data() + at, input.data() + at };
            float* o[] = { out.data() + at, other.data() };
            engine.process (in, o, 2, 256, false);
        }

        float levels[2 * bands];
        engine.readBandLevels (levels, 2);

        if (ScopedAllocationCounter::isCounting)
        {
            EXPECT_EQ (allocations.getCount(), 0);
        }
    }

    EXPECT_EQ (engine.getLatency(), 3840);
    EXPECT_FALSE (engine.takeLatencyChange());

    // Silence in the first 3840 samples shows that nothing from before the reset comes out. The
    // condition also keeps i - 3840 from wrapping below zero.
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (out[i], i < 3840 ? 0.0f : input[i - 3840], 2.0e-5f) << i;
}
