// The signal path of the moving-source effect: tables, delay and gain of a
// source by its position, the dry/wet mix, the circle and the delay lines
// across a change of rate.

#include <cmath>
#include <gtest/gtest.h>

#include "DravikTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"
#include "values/ValueHelpers.h"

namespace
{
using D = Dravik;

std::vector<float> silence (int n) { return std::vector<float> ((size_t) n, 0.0f); }

std::vector<float> noise (int n, int seed)
{
    Random15 random (seed);
    std::vector<float> v ((size_t) n);

    for (auto& x : v)
        x = randomCentred (random);

    return v;
}

class DravikSignalPathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        effect = std::make_unique<QuietDravik>();
        effect->prepareToPlay (44100.0, 512);
    }

    void set (std::initializer_list<std::pair<int, float>> values)
    {
        for (const auto& [index, value] : values)
            effect->setParameterValue (index, value);
    }

    // Both sources at the listener, no circle, no pitch change, 0 dB.
    void centreBothSources()
    {
        set ({ { D::xPosIndex, 0.5f }, { D::yPosIndex, 0.5f }, { D::separationIndex, 0.0f }, { D::circleAmplitudeIndex, 0.0f }, { D::dravikVariationIndex, 0.0f }, { D::mixIndex, 1.0f }, { D::gainIndex, 96.0f / 108.0f } });
    }

    void settle (int samples) { render (*effect, silence (samples), silence (samples), 2048); }

    std::unique_ptr<QuietDravik> effect;
};
} // namespace

TEST_F (DravikSignalPathTest, LookupTables)
{
    const auto& e = effect->getEngine();
    EXPECT_FLOAT_EQ (e.sineTable[1024], 1.0f);
    EXPECT_FLOAT_EQ (e.cosineTable[0], 1.0f);
    EXPECT_NEAR (e.distanceTable[4095], 0.9998779f, 1.0e-7f);
    EXPECT_FLOAT_EQ (e.attenuationTable[200], 0.25f);
    EXPECT_NEAR (e.attenuationTable[4095], 0.0021684f, 1.0e-7f);
}

TEST_F (DravikSignalPathTest, ASourceAtTheCentreReachesBothOutputsFourSamplesLate)
{
    centreBothSources();
    settle (4 * 44100);

    auto left = silence (64);
    left[10] = 1.0f;
    const auto out = render (*effect, left, silence (64));

    // Distance 0: the minimum delay, no attenuation, and each loudspeaker
    // at 0.707 gives 1 - 0.707; twice that at 0 dB.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            EXPECT_NEAR (out[(size_t) c][(size_t) i], i == 14 ? 2.0f * 0.293f : 0.0f, 1.0e-4f) << "output " << c << " at " << i;

    EXPECT_EQ (effect->getEngine().getDelay (0), 4.0f);
    EXPECT_NEAR (effect->getEngine().getAttenuation (0), 1.0f, 1.0e-6f);
}

TEST_F (DravikSignalPathTest, DistanceSetsDelayAndAttenuation)
{
    struct Case
    {
        const char* what;
        float x, y, dravikVariation, amplitudeVariation;
        float delay, attenuation;
    };

    // At (0.6, 0): the distance index int (0.36 x 2048) = 737, the
    // attenuation index int (sqrt (737 / 4096) x 0.5 x 4096) = 868.
    const Case cases[] = {
        { "a corner with Variation 1 settles at L - 1", 1.0f, 1.0f, 1.0f, 1.0f, 16383.0f, 0.0021684f },
        { "Dravik Variation 0 keeps the minimum delay", 1.0f, 1.0f, 0.0f, 0.0f, 4.0f, 1.0f },
        { "to the right", 0.8f, 0.5f, 1.0f, 0.5f, 16384.0f * std::sqrt (737.0f / 4096.0f) + 1.0f, std::pow (1.0f + 868.0f / 200.0f, -2.0f) },
    };

    for (const auto& c : cases)
    {
        SetUp();
        centreBothSources();
        set ({ { D::xPosIndex, c.x }, { D::yPosIndex, c.y }, { D::dravikVariationIndex, c.dravikVariation }, { D::amplitudeVariationIndex, c.amplitudeVariation } });
        settle (10 * 44100);

        EXPECT_NEAR (effect->getEngine().getDelay (0), c.delay, 0.02f) << c.what;
        EXPECT_NEAR (effect->getEngine().getAttenuation (0), c.attenuation, 1.0e-5f) << c.what;
    }
}

TEST_F (DravikSignalPathTest, MixBlendsDryAndWet)
{
    const auto left = noise (4096, 1), right = noise (4096, 2);

    // Mix 0 from the start: the dry input, sample for sample.
    set ({ { D::mixIndex, 0.0f } });
    auto out = render (*effect, left, right);
    EXPECT_EQ (out[0], left);
    EXPECT_EQ (out[1], right);

    // Mix 1, settled, with the sources beyond every loudspeaker: nothing of the dry input.
    set ({ { D::mixIndex, 1.0f }, { D::xPosIndex, 1.0f }, { D::yPosIndex, 1.0f }, { D::separationIndex, 0.0f } });
    settle (10 * 44100);
    out = render (*effect, left, right);

    for (int c = 0; c < 2; ++c)
        for (auto v : out[(size_t) c])
            ASSERT_NEAR (v, 0.0f, 1.0e-6f);

    // Bypass fades the mix to 0: the dry input returns.
    juce::AudioBuffer<float> buffer (2, 2048);
    juce::MidiBuffer midi;

    for (int b = 0; b < 20; ++b)
    {
        for (int i = 0; i < 2048; ++i)
        {
            buffer.setSample (0, i, left[(size_t) i]);
            buffer.setSample (1, i, right[(size_t) i]);
        }

        effect->processBlockBypassed (buffer, midi);
    }

    for (int i = 0; i < 2048; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), left[(size_t) i], 1.0e-6f);
}

TEST_F (DravikSignalPathTest, TheCircleTurnsClockwiseOnceASecondAt1Hz)
{
    set ({ { D::xPosIndex, 0.5f }, { D::yPosIndex, 0.5f }, { D::separationIndex, 0.0f }, { D::followingTimeIndex, 0.0f }, { D::circleAmplitudeIndex, 0.5f }, { D::circleFrequencyIndex, effect->getParameterValueFromText (D::circleFrequencyIndex, "1") } });

    struct Point
    {
        int samples; // since the start
        float x, y; // on the pad
    };

    // Phase 0 is straight ahead (the top of the pad), then right, back, left.
    const Point points[] = {
        { 11025, 0.75f, 0.5f },
        { 22050, 0.5f, 0.75f },
        { 33075, 0.25f, 0.5f },
        { 44100, 0.5f, 0.25f },
    };

    int done = 0;

    for (const auto& p : points)
    {
        const auto n = p.samples - done;
        render (*effect, silence (n), silence (n), 441);
        done = p.samples;

        float x1, y1, x2, y2;
        effect->getSourcePositions (x1, y1, x2, y2);
        EXPECT_NEAR (x1, p.x, 2.0e-3f) << p.samples;
        EXPECT_NEAR (y1, p.y, 2.0e-3f) << p.samples;
        EXPECT_NEAR (x2, x1, 1.0e-6f) << "Phase 0 keeps both sources together";
        EXPECT_NEAR (y2, y1, 1.0e-6f);
    }
}

TEST_F (DravikSignalPathTest, BlockSizesDoNotChangeTheOutput)
{
    QuietDravik other;
    other.prepareToPlay (44100.0, 8192);

    for (auto* e : { static_cast<Dravik*> (effect.get()), static_cast<Dravik*> (&other) })
        for (const auto& [index, value] : { std::pair { D::circleAmplitudeIndex, 0.6f }, { D::circleFrequencyIndex, 0.8f }, { D::dravikVariationIndex, 0.9f }, { D::phaseIndex, 0.2f } })
            e->setParameterValue (index, value);

    // Blocks beyond the framework's 2048 frames arrive in pieces.
    const auto left = noise (20000, 3), right = noise (20000, 4);
    EXPECT_EQ (render (*effect, left, right, 64), render (other, left, right, 8192));
}

TEST_F (DravikSignalPathTest, ANewRateReplacesAndClearsTheLinesTheSameRateKeepsThem)
{
    struct Case
    {
        double rate;
        int lineLength;
        bool echoKept;
    };

    const Case cases[] = {
        { 44100.0, 16384, true },
        { 96000.0, 32768, false },
        { 192000.0, 65536, false },
        { 22000.0, 16384, true }, // too low a rate keeps the lines
    };

    for (const auto& c : cases)
    {
        SetUp();
        centreBothSources();
        settle (4 * 44100);

        // An impulse in the last frame: its echo is due 4 frames into the next block.
        auto left = silence (512);
        left[511] = 1.0f;
        render (*effect, left, silence (512));

        effect->prepareToPlay (c.rate, 512);
        EXPECT_EQ (effect->getEngine().getLineLength(), c.lineLength) << c.rate;

        const auto out = render (*effect, silence (16), silence (16));
        EXPECT_EQ (out[0][3] != 0.0f, c.echoKept) << c.rate;
    }
}

TEST (DravikEngine, EachLoudspeakerHearsOnlySourcesWithinOneOfIt)
{
    struct Case
    {
        int outputs;
        float x, y; // both sources
        std::vector<int> wetChannels;
    };

    const Case cases[] = {
        { 4, -0.5f, 0.5f, { 0 } }, // on loudspeaker 0, exactly 1 from its neighbours
        { 4, 0.0f, 0.5f, { 0, 1 } },
        { 5, 0.0f, 0.707f, { 0, 1, 2 } },
        { 6, 0.35f, 0.9f, { 0, 1, 2 } }, // channel 3 carries nothing
        { 8, 1.5f, 0.0f, { 3, 5 } },
    };

    for (const auto& c : cases)
    {
        DravikEngine engine;
        engine.chooseSpeakers (c.outputs);
        engine.setFollowingCoefficient (1.0f);
        engine.setCentresX (c.x, c.x);
        engine.setCentreY (c.y);
        engine.setOutputGain (1.0f);
        engine.setMix (1.0f);

        constexpr int blockSize = 4096;
        std::vector<std::vector<float>> channels ((size_t) c.outputs, std::vector<float> (blockSize, 0.0f));
        std::vector<float*> outputs;

        for (auto& ch : channels)
            outputs.push_back (ch.data());

        // Ten blocks: the mix and the attenuation settle, the dry part fades out.
        const auto in = noise (blockSize, 5);

        for (int b = 0; b < 10; ++b)
            engine.process (in.data(), in.data(), outputs.data(), c.outputs, blockSize, false);

        for (int k = 0; k < c.outputs; ++k)
        {
            const auto wet = std::find (c.wetChannels.begin(), c.wetChannels.end(), k) != c.wetChannels.end();
            float level = 0.0f;

            for (auto v : channels[(size_t) k])
                level += std::abs (v);

            EXPECT_EQ (level > 1.0f, wet) << c.outputs << " outputs, channel " << k << ": " << level;
        }
    }
}
