#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FFTProcessor.h"
#include "FilterSources.h"
#include "HalvorFilter.h"
#include "HalvorFilterValues.h"
#include "SpatialiserBlocks.h"
#include "SpatialiserLayouts.h"
#include "SpatialiserRouting.h"
#include "layouts/LayoutStore.h"

namespace
{
using H = HalvorFilter;
constexpr double pi = 3.141592653589793;

/** Stereo (or mono) in, 6 out ("5 Channels"), band 1 the full band at
    0 dB, every other band muted, nothing turning. */
std::unique_ptr<H> makeFullBand (int blockSize, double rate = 44100.0, int inputs = 2)
{
    auto effect = std::make_unique<H> (inputs, 6);
    prepareWithBuses (*effect, inputs, 6, rate);
    effect->setParameterValue (H::centreIndex, 0.5f);
    effect->setParameterValue (H::widthIndex, 1.0f);
    effect->setParameterValue (H::stereoRotationIndex, 0.5f);

    for (int b = 1; b < 4; ++b)
        effect->setParameterValue (H::muteIndex + b, 0.0f);

    effect->setRateAndBufferSizeDetails (rate, blockSize); // the host's block size, as hosts give it
    effect->prepareToPlay (rate, blockSize);
    return effect;
}

/** Plays the left (and right) input through in blocks; the outputs, one vector per channel. */
std::vector<std::vector<float>> play (H& effect, const std::vector<float>& left, const std::vector<float>& right, int blockSize)
{
    const auto total = (int) left.size();
    std::vector<std::vector<float>> out (6, std::vector<float> ((size_t) total, 0.0f));
    juce::AudioBuffer<float> buffer (6, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start + blockSize <= total; start += blockSize)
    {
        buffer.clear();

        for (int t = 0; t < blockSize; ++t)
        {
            buffer.setSample (0, t, left[(size_t) (start + t)]);
            buffer.setSample (1, t, right.empty() ? 0.0f : right[(size_t) (start + t)]);
        }

        effect.processBlock (buffer, midi);

        for (int c = 0; c < 6; ++c)
            for (int t = 0; t < blockSize; ++t)
                out[(size_t) c][(size_t) (start + t)] = buffer.getSample (c, t);
    }

    return out;
}

float energyAt (const std::vector<std::vector<float>>& out, int t)
{
    double sum = 0.0;

    for (const auto& channel : out)
        sum += (double) channel[(size_t) t] * channel[(size_t) t];

    return (float) std::sqrt (sum);
}

int firstSound (const std::vector<std::vector<float>>& out, float threshold = 1e-4f)
{
    for (size_t t = 0; t < out[0].size(); ++t)
        if (energyAt (out, (int) t) > threshold)
            return (int) t;

    return -1;
}

std::vector<float> impulseAt (int at, int total)
{
    std::vector<float> x ((size_t) total, 0.0f);
    x[(size_t) at] = 1.0f;
    return x;
}
} // namespace

//==============================================================================
TEST (HalvorFilterEngine, FFTProcessorWindowImpulseAndOverlap)
{
    FFTProcessor fft (32768);
    ASSERT_TRUE (fft.setSize (12));
    const auto n = fft.getSize();
    EXPECT_EQ (fft.getWindow()[0], 0.0f);
    EXPECT_EQ (fft.getWindow()[n - 1], 0.0f);

    std::vector<float> frame ((size_t) n, 0.0f), out ((size_t) n);
    frame[(size_t) n / 2] = 1.0f;
    fft.analyse (frame.data());
    fft.resynthesise (out.data());

    for (int i = 0; i < n; ++i)
        EXPECT_NEAR (out[(size_t) i], i == n / 2 ? 0.5f : 0.0f, 1e-5f) << i;

    // Unedited frames every N/4 overlap-add to about 0.75 of a steady input.
    std::vector<double> sum ((size_t) (3 * n), 0.0);

    for (int start = 0; start + n <= 3 * n; start += n / 4)
    {
        std::fill (frame.begin(), frame.end(), 1.0f);
        fft.analyse (frame.data());
        EXPECT_NEAR (fft.getReal (nullptr)[0], n / 2.0f, 1.0f);
        fft.resynthesise (out.data());

        for (int i = 0; i < n; ++i)
            sum[(size_t) (start + i)] += out[(size_t) i];
    }

    for (int i = n; i < 2 * n; i += 97)
        EXPECT_NEAR (sum[(size_t) i], 0.75, 0.01) << i;
}

//==============================================================================
TEST (HalvorFilterSources, TurningWrappingAndRadius)
{
    FilterSources still (4);

    for (int i = 0; i < 4; ++i)
    {
        still.setAngle (i, 0.2f * (float) i);
        still.setRadius (i, 1.0f);
    }

    still.setOffset (0.5f, 0.5f, 0.0f);
    still.update (1000.0);
    still.update (90000.0);

    for (int i = 0; i < 4; ++i)
    {
        const auto a = FilterSources::angleFromValue (0.2f * (float) i);
        EXPECT_NEAR (still.points[(size_t) i].x, 0.5f + 0.5f * std::cos (a), 1e-5f);
        EXPECT_NEAR (still.points[(size_t) i].y, 0.5f + 0.5f * std::sin (a), 1e-5f);
        EXPECT_NEAR (std::hypot (still.points[(size_t) i].x - 0.5f, still.points[(size_t) i].y - 0.5f), 0.5f, 1e-5f);
    }

    // 0.5 up, 0.75 right, 0.25 left.
    EXPECT_NEAR (FilterSources::angleFromValue (0.5f), pi / 2.0, 1e-4);
    EXPECT_NEAR (std::cos (FilterSources::angleFromValue (0.75f)), 1.0, 1e-4);
    EXPECT_NEAR (FilterSources::valueFromAngle (FilterSources::angleFromValue (0.3f)), 0.3f, 1e-5f);

    // Ten turns a second at the extremes, none at the middle.
    EXPECT_NEAR (FilterSources::rotationRate (1.0f), 0.02 * pi, 1e-6);
    EXPECT_NEAR (FilterSources::rotationRate (0.0f), -0.02 * pi, 1e-6);
    EXPECT_EQ (FilterSources::rotationRate (0.5f), 0.0f);

    // However long the step, the angle stays within a half turn each way
    // and lands where the turning puts it.
    FilterSources turning (1);
    turning.setRotationSpeed (0, 1.0f);
    turning.setAngle (0, 0.5f);
    turning.update (0.0);
    const auto start = (double) turning.angle[0];
    turning.update (12345.6);
    const auto expected = start - 0.02 * pi * 12345.6;
    const auto wrapped = std::remainder (expected, 2.0 * pi);
    EXPECT_LE (std::abs (turning.angle[0]), (float) pi);
    EXPECT_NEAR (std::remainder ((double) turning.angle[0] - wrapped, 2.0 * pi), 0.0, 1e-3);

    // Index 8 and beyond changes nothing.
    const auto before = turning.basePoints;
    turning.setPoint (8, 1.0f, 1.0f, 1.0f);
    turning.setAngle (9, 0.1f);
    EXPECT_EQ (std::memcmp (before.data(), turning.basePoints.data(), sizeof (before)), 0);
}

TEST (HalvorFilterSources, LayoutsGiveAtMostEightPoints)
{
    LayoutStore store;
    store.makeDefaultLayout (3, 40);
    store.makeDefaultLayout (4, 0);
    ASSERT_EQ (store.getSpeakerCount (3), 40);

    FilterSources sources (8);
    sources.layoutStore = &store;
    sources.loadLayout (3);
    EXPECT_EQ (sources.layoutPointCount, 8);
    EXPECT_EQ (sources.layoutIndex, 3);

    sources.setNumSources (20);
    EXPECT_EQ (sources.count, 8);
    EXPECT_GE (sources.layoutIndex, 0);
    EXPECT_LT (sources.layoutIndex, 32);

    const auto usable = sources.getUsableLayouts();
    EXPECT_FALSE (usable[3]);
    EXPECT_EQ (usable[4], store.getSpeakerCount (4) > 0 && store.getSpeakerCount (4) <= 8);
}

//==============================================================================
TEST (HalvorFilterPath, ImpulseAfterTheReportedLatency)
{
    for (const auto blockSize : { 64, 512, 1000, 4096 })
    {
        SCOPED_TRACE (blockSize);
        auto effect = makeFullBand (blockSize);
        const auto latency = effect->getEngine().getLatency();
        EXPECT_EQ (effect->getLatencySamples(), latency);

        if (blockSize <= 512)
            EXPECT_EQ (latency, 4096 - blockSize);

        const auto total = blockSize * (12288 / blockSize + 2);
        const auto out = play (*effect, impulseAt (0, total), {}, blockSize);

        // Nothing before the frames come; the band's shortest delay is one sample.
        EXPECT_EQ (firstSound (out), latency + 1);
        EXPECT_NEAR (energyAt (out, latency + 1), 0.75f, 0.02f);
    }
}

TEST (HalvorFilterPath, BandMasksAndMute)
{
    const int block = 512, total = 16384;
    std::vector<float> dc ((size_t) total, 1.0f), nyquist ((size_t) total);

    for (int t = 0; t < total; ++t)
        nyquist[(size_t) t] = (t & 1) ? -1.0f : 1.0f;

    const auto tail = [] (const std::vector<std::vector<float>>& out)
    {
        auto largest = 0.0f;

        for (int t = 12000; t < 16384; ++t)
            largest = std::max (largest, energyAt (out, t));

        return largest;
    };

    const struct
    {
        float centre, width, mute;
        const std::vector<float>* input;
        bool sounds;
    } cases[] = {
        { 0.05f, 0.1f, 1.0f, &dc, true }, // low edge 0: from bin 0
        { 0.0505f, 0.097f, 1.0f, &dc, false }, // low edge 0.002: bin 4 on, DC gone
        { 0.5f, 0.0f, 1.0f, &dc, false }, // equal edges: silent
        { 0.025f, 0.05f, 1.0f, &nyquist, true }, // bins 0 and 1 carry the Nyquist value
        { 0.5f, 1.0f, 0.0f, &dc, false }, // muted
        { 0.5f, 1.0f, 0.3f, &dc, true }, // 0.3 still sounds
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.centre << " " << c.width << " " << c.mute);
        auto effect = makeFullBand (block);
        effect->setParameterValue (H::centreIndex, c.centre);
        effect->setParameterValue (H::widthIndex, c.width);
        effect->setParameterValue (H::muteIndex, c.mute);
        const auto level = tail (play (*effect, *c.input, {}, block));

        if (c.sounds)
            EXPECT_GT (level, 0.1f);
        else
            EXPECT_LT (level, 1e-3f);
    }
}

TEST (HalvorFilterPath, DelaysWithFeedbackAgainstTheModel)
{
    const int block = 256, total = 20480, at = 6144;
    auto effect = makeFullBand (block);
    const auto latency = effect->getEngine().getLatency();

    // 100.5 samples: the tap reads int (d + 1) = 101 back.
    const auto seconds = 100.5 / 44100.0;
    const auto value = HalvorFilterValues::textToDelayTime (juce::String (seconds, 9).toRawUTF8());
    ASSERT_NEAR (HalvorFilterValues::delayValueToSeconds (value) * 44100.0, 100.5, 0.3);
    effect->setParameterValue (H::delayIndex, value);
    effect->setParameterValue (H::feedbackIndex, 0.5f);

    // The crossfade from 1 sample to the new delay ends before the impulse.
    const auto out = play (*effect, impulseAt (at, total), {}, block);
    const auto d = (int) (HalvorFilterValues::delayValueToSeconds (value) * 44100.0 + 1.0);
    const auto first = at + latency + d;
    EXPECT_EQ (firstSound (out), first);

    const auto a = energyAt (out, first);
    EXPECT_NEAR (a, 0.75f, 0.02f);
    EXPECT_NEAR (energyAt (out, first + d), 0.5f * a, 0.01f);
    EXPECT_NEAR (energyAt (out, first + 2 * d), 0.25f * a, 0.01f);
    EXPECT_LT (energyAt (out, first + d / 2), 1e-4f);
}

TEST (HalvorFilterPath, DelayChangesCrossfadeAndAChangeDuringOneWaitsForItsEnd)
{
    auto effect = makeFullBand (500);
    auto& engine = effect->getEngine();
    const std::vector<float> block (500, 0.1f);

    effect->setParameterValue (H::delayIndex + 1, 0.2f);
    play (*effect, block, {}, 500);
    const auto first = engine.getDelayTarget (1);
    EXPECT_TRUE (engine.isFading (1));
    EXPECT_TRUE (engine.isFading (5));

    for (int i = 0; i < 4; ++i)
        play (*effect, block, {}, 500);

    effect->setParameterValue (H::delayIndex + 1, 0.4f);

    // About 5000 samples after it began, the first fade ends on its delay
    // and the next one starts from there.
    for (int i = 0; i < 4; ++i)
        play (*effect, block, {}, 500);

    EXPECT_EQ (engine.getDelayInUse (1), 0.0f);
    play (*effect, block, {}, 500);
    play (*effect, block, {}, 500);
    EXPECT_EQ (engine.getDelayInUse (1), first);
    EXPECT_TRUE (engine.isFading (1));

    for (int i = 0; i < 8; ++i)
        play (*effect, block, {}, 500);

    EXPECT_TRUE (engine.isFading (1));

    for (int i = 0; i < 2; ++i)
        play (*effect, block, {}, 500);

    EXPECT_EQ (engine.getDelayInUse (1), engine.getDelayTarget (1));
    EXPECT_EQ (engine.getDelayInUse (5), engine.getDelayTarget (1));
    EXPECT_FALSE (engine.isFading (1));
    EXPECT_GT (engine.getDelayTarget (1), first);
}

TEST (HalvorFilterPath, LinesHoldTenSecondsAtThePreparedRate)
{
    auto effect = makeFullBand (512, 44100.0);
    effect->setParameterValue (H::delayIndex, 1.0f);
    play (*effect, std::vector<float> (1024, 0.5f), {}, 512);
    EXPECT_NEAR (effect->getEngine().getDelayTarget (0), 441000.0f, 1.0f);

    // A new rate: longer lines, and the target follows without Delay being set again.
    effect->prepareToPlay (96000.0, 512);
    EXPECT_GE (effect->getEngine().getLineLength(), 960002);
    play (*effect, std::vector<float> (1024, 0.5f), {}, 512);
    EXPECT_NEAR (effect->getEngine().getDelayTarget (0), 960000.0f, 1.0f);
    EXPECT_NEAR (effect->getEngine().getDelayTarget (4), 960000.0f, 1.0f);
}

TEST (HalvorFilterPath, MixZeroGivesTheDryInputOnTheFirstTwoSpeakers)
{
    const int block = 512, total = 8192;
    auto effect = makeFullBand (block);
    effect->setParameterValue (H::mixIndex, 0.0f);
    const auto latency = effect->getEngine().getLatency();
    const auto out = play (*effect, impulseAt (100, total), impulseAt (300, total), block);

    EXPECT_NEAR (out[0][(size_t) (100 + latency)], 1.0f, 1e-5f);
    EXPECT_NEAR (out[1][(size_t) (300 + latency)], 1.0f, 1e-5f);

    for (int c = 0; c < 6; ++c)
        for (int t = 0; t < total; ++t)
            if (! ((c == 0 && t == 100 + latency) || (c == 1 && t == 300 + latency)))
                ASSERT_LT (std::abs (out[(size_t) c][(size_t) t]), 1e-5f) << c << " " << t;
}

TEST (HalvorFilterPath, RoutingEntriesBeyondTheInputsAreIgnored)
{
    const int block = 512, total = 8192;
    auto effect = makeFullBand (block);
    effect->setParameterValue (H::mixIndex, 0.0f);
    effect->getRouting().inputMap[0] = 5; // a source the path does not have: dropped
    effect->getRouting().publish();
    const auto latency = effect->getEngine().getLatency();
    const auto out = play (*effect, impulseAt (100, total), {}, block);
    EXPECT_NEAR (out[0][(size_t) (100 + latency)], 1.0f, 1e-5f);
}

// The band sources take the off flags of the store's best layout for four
// points, the satellites those of its best layout for the inputs: speaker
// 1 of that layout switched off in the layout editor mutes band source 1
// (heard with a mono input), or the satellite of the first input.
TEST (HalvorFilterPath, SourcesTakeTheOffFlagsOfTheBestLayoutsForTheirPoints)
{
    const int block = 512, total = 16384;
    const std::vector<float> dc ((size_t) total, 1.0f), silence ((size_t) total, 0.0f);

    const auto tail = [] (const std::vector<std::vector<float>>& out)
    {
        auto largest = 0.0f;

        for (int t = 12000; t < 16384; ++t)
            largest = std::max (largest, energyAt (out, t));

        return largest;
    };

    for (const auto inputs : { 1, 2 })
    {
        for (const auto speakerOff : { false, true })
        {
            SCOPED_TRACE (testing::Message() << inputs << " inputs, speaker off " << speakerOff);
            auto effect = makeFullBand (block, 44100.0, inputs);

            if (speakerOff)
            {
                LayoutStore edited;
                edited.copyFrom (effect->getLayouts());
                const auto slot = edited.findBestLayout (inputs == 1 ? 4 : 2);
                edited.currentLayout = edited.getLayout (slot);
                edited.currentLayout.speakers[0].off = 1.0f;
                edited.storeCurrentAs (edited.getLayoutName (slot), slot);
                effect->takeEditedStores ({ nullptr, &edited, nullptr });
            }

            const auto first = tail (play (*effect, dc, silence, block));

            if (speakerOff)
                EXPECT_LT (first, 1e-3f);
            else
                EXPECT_GT (first, 0.1f);

            if (inputs == 2)
            {
                EXPECT_GT (tail (play (*effect, silence, dc, block)), 0.1f) << "the other satellite sounds";
            }
        }
    }
}

TEST (HalvorFilterPath, TurningReachesAngleAndRadius)
{
    auto effect = makeFullBand (512);
    effect->setParameterValue (H::rotationIndex + 2, 1.0f);
    effect->setParameterValue (H::radiusIndex + 2, 0.6f);
    const auto before = effect->getParameterValue (H::angleIndex + 2);
    play (*effect, std::vector<float> (4096, 0.0f), {}, 512);
    juce::Thread::sleep (30);
    play (*effect, std::vector<float> (512, 0.0f), {}, 512);

    EXPECT_NE (effect->getParameterValue (H::angleIndex + 2), before);
    EXPECT_EQ (effect->presetBanks[0].live.bands.angle[2], 0.5833333f) << "the blocks only publish the turned angle";

    // The bank takes the published angle when it is stored.
    juce::MemoryBlock state;
    effect->getStateInformation (state);
    EXPECT_FLOAT_EQ (effect->presetBanks[0].live.bands.angle[2], effect->getParameterValue (H::angleIndex + 2));
    EXPECT_NEAR (effect->getParameterValue (H::radiusIndex + 2), 0.6f, 1e-6f);
    EXPECT_NEAR (effect->getParameterValue (H::angleIndex + 1), 0.4166667f, 1e-6f); // still, up to the turn's rounding
}

TEST (HalvorFilterPath, ABandAtRestKeepsItsAngleThroughBlocksAndStateRoundTrips)
{
    auto effect = makeFullBand (512);
    effect->setParameterValue (H::angleIndex + 1, 0.3f);
    play (*effect, std::vector<float> (4096, 0.0f), {}, 512);
    EXPECT_EQ (effect->getParameterValue (H::angleIndex + 1), 0.3f);

    // Stored and restored twice, the angle is the same every time.
    for (int round = 0; round < 2; ++round)
    {
        juce::MemoryBlock state;
        effect->getStateInformation (state);
        auto other = makeFullBand (512);
        other->setStateInformation (state.getData(), (int) state.getSize());
        play (*other, std::vector<float> (1024, 0.0f), {}, 512);
        EXPECT_EQ (other->getParameterValue (H::angleIndex + 1), 0.3f) << "round " << round;
        effect = std::move (other);
    }
}

TEST (HalvorFilterPath, ARoutingOfOtherCountsFitsTheOutputs)
{
    SpatialiserRouting::expectRoutingsOfOtherCountsFit<H> ([] (int inputs, int outputs)
                                                           {
                                                               auto effect = std::make_unique<H> (inputs, outputs);
                                                               prepareWithBuses (*effect, inputs, outputs, 44100.0);
                                                               return effect; },
                                                           H::speakersLayoutIndex);
}

TEST (HalvorFilterPath, TheBestLayoutForTheOutputsPlaysAndIsNamed)
{
    SpatialiserLayouts::expectLayoutsFollowTheOutputs<H> ([]
                                                          { return std::make_unique<H> (2, 6); },
                                                          H::speakersLayoutIndex);
}
