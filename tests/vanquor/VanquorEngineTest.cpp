#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "../framework/AllocationCounter.h"
#include "AutomationAllocations.h"
#include "DelayedSignal.h"
#include "VanquorParams.h"
#include "VanquorTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"
#include "values/SpectralValues.h"

namespace
{
using V = Vanquor;
using Signal = std::vector<float>;

Signal noise (size_t length, uint32_t seed)
{
    Random15 random (seed);
    Signal s (length);

    for (auto& v : s)
        v = randomCentred (random);

    return s;
}

Signal sine (size_t length, double hertz, double rate, float amplitude = 0.5f)
{
    Signal s (length);

    for (size_t i = 0; i < length; ++i)
        s[i] = amplitude * (float) std::sin (2.0 * M_PI * hertz * (double) i / rate);

    return s;
}

/** An effect prepared for stereo (or mono) at a rate and block size. */
struct Prepared
{
    Prepared (double rate, int block, int channels = 2)
        : blockSize (block)
    {
        effect.setPlayConfigDetails (channels, channels, rate, block);
        effect.prepareToPlay (rate, block);
    }

    /** The signal on every channel, in blocks of the given sizes in turn;
        the output of channel 0 (and 1, when asked). */
    Signal render (const Signal& input, std::vector<int> blocks = {}, Signal* second = nullptr, bool bypassed = false)
    {
        if (blocks.empty())
            blocks = { blockSize };

        const auto channels = effect.getTotalNumInputChannels();
        Signal out (input.size());
        juce::MidiBuffer midi;

        for (size_t at = 0, b = 0; at < input.size(); ++b)
        {
            const auto n = (size_t) juce::jmin ((size_t) blocks[b % blocks.size()], input.size() - at);
            juce::AudioBuffer<float> buffer (channels, (int) n);

            for (int c = 0; c < channels; ++c)
                for (size_t i = 0; i < n; ++i)
                    buffer.setSample (c, (int) i, input[at + i] * (c == 1 ? -0.5f : 1.0f));

            if (bypassed)
                effect.processBlockBypassed (buffer, midi);
            else
                effect.processBlock (buffer, midi);

            for (size_t i = 0; i < n; ++i)
            {
                out[at + i] = buffer.getSample (0, (int) i);

                if (second != nullptr)
                    (*second)[at + i] = buffer.getSample (channels - 1, (int) i);
            }

            at += n;
        }

        return out;
    }

    QuietVanquor effect;
    int blockSize;
};

/** The power of one frequency over the last samples of a signal, through a
    Hann window: a sine of amplitude a gives a²/4 wherever its cycles end. */
double powerAt (const Signal& s, double hertz, double rate, size_t last)
{
    std::complex<double> sum;

    for (size_t i = s.size() - last, n = 0; i < s.size(); ++i, ++n)
    {
        const auto w = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) n / (double) last);
        sum += w * (double) s[i] * std::polar (1.0, -2.0 * M_PI * hertz * (double) i / rate);
    }

    return std::norm (sum) / ((double) last * last / 4.0);
}
} // namespace

//==============================================================================
TEST (VanquorEngine, TheLatencyFollowsTheFrameAndTheBlockSize)
{
    struct Case
    {
        int frame, block, latency;
    };

    const Case cases[] = {
        { 2048, 512, 1536 }, // a quarter frame holds a block: N − B
        { 2048, 1024, 2048 }, // it does not: N
        { 2048, 4096, 2048 }, // blocks are processed 2048 frames at a time
        { 256, 512, 512 }, // a block longer than the frame: the block
        { 8192, 2048, 6144 },
        { 2048, 480, 2016 }, // odd blocks end between hops: N − 32
        { 8192, 20000, 8160 },
        { 2048, 0, 2048 }, // no block size known
    };

    for (const auto& c : cases)
        EXPECT_EQ (VanquorEngine::latencyFor (c.frame, c.block), c.latency) << c.frame << " with blocks of " << c.block;

    // The effect reports it at once when prepared, N = 2048 as it starts.
    for (auto [block, latency] : { std::pair { 512, 1536 }, { 1024, 2048 }, { 4096, 2048 } })
    {
        Prepared p (44100.0, block);
        EXPECT_EQ (p.effect.getEngine().getFrameSize(), 2048);
        EXPECT_EQ (p.effect.getLatencySamples(), latency) << block;
    }
}

TEST (VanquorEngine, MixZeroAndBypassGiveTheInputExactlyDelayed)
{
    // Every frame size, blocks the host's size or odd ones, and one block
    // longer than the framework's sub-blocks, which comes out whole.
    struct Case
    {
        float bands;
        int block;
        std::vector<int> blocks;
    };

    const Case cases[] = {
        { 0.0f, 512, {} },
        { 0.2f, 512, {} },
        { 0.5f, 512, {} },
        { 0.6f, 1024, {} },
        { 0.8f, 441, {} },
        { 1.0f, 2048, {} },
        { 0.6f, 20000, {} },
        { 1.0f, 20000, {} },
    };

    const auto input = noise (3 * 20000, 5);

    for (const auto& c : cases)
    {
        for (const auto bypass : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "Bands " << c.bands << ", blocks of " << c.block << (bypass ? ", bypassed" : ", Mix 0"));
            Prepared p (48000.0, c.block);
            p.effect.setParameterValue (V::bandsIndex, c.bands);
            p.effect.setParameterValue (V::mixIndex, bypass ? 1.0f : 0.0f);
            p.effect.setParameterValue (V::freqScaleIndex, 0.8f);
            p.effect.prepareToPlay (48000.0, c.block); // the streams start again at the new size

            const auto latency = p.effect.getLatencySamples();
            EXPECT_EQ (latency, VanquorEngine::latencyFor (p.effect.getEngine().getFrameSize(), c.block));

            // Whole blocks only: a shorter last one would be another host.
            const Signal whole (input.begin(), input.begin() + (std::ptrdiff_t) (input.size() / (size_t) c.block * (size_t) c.block));
            Signal second (whole.size());
            const auto out = p.render (whole, c.blocks, &second, bypass);
            EXPECT_LT (delayedDifference (whole, out, latency), 2.0e-5f);
            EXPECT_LT (delayedDifference (whole, second, latency, -0.5f), 2.0e-5f);
        }
    }
}

TEST (VanquorEngine, BlocksShorterThanPreparedCostOneGapAndThenAWholeFrameOfLatency)
{
    Prepared p (48000.0, 512);
    p.effect.setParameterValue (V::mixIndex, 0.0f);
    EXPECT_EQ (p.effect.getLatencySamples(), 1536);

    // 7 frames end between hops: those samples go missing once, and from
    // then on the output is the input a whole frame later.
    const auto input = noise (24 * 512, 17);
    const auto out = p.render (input, { 512, 512, 512, 512, 7, 505, 512, 100, 412, 300, 212 });
    p.effect.reportPendingLatency();
    EXPECT_EQ (p.effect.getLatencySamples(), 2048);

    const Signal before (out.begin(), out.begin() + 2048), after (out.begin() + 2560, out.end());
    EXPECT_LT (delayedDifference (input, before, 1536), 2.0e-5f);
    EXPECT_EQ (*std::max_element (out.begin() + 2048, out.begin() + 2055), 0.0f) << "the gap";

    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_NEAR (after[i], input[i + 2560 - 2048], 2.0e-5f) << i;
}

TEST (VanquorEngine, TheFirstFrameIsHeardAfterTheLatency)
{
    // N 2048 and blocks of 512: the fourth block is the first one heard.
    Prepared p (44100.0, 512);
    const auto out = p.render (noise (8 * 512, 9));

    for (int block = 0; block < 8; ++block)
    {
        float peak = 0.0f;

        for (int i = 0; i < 512; ++i)
            peak = std::max (peak, std::abs (out[(size_t) (block * 512 + i)]));

        if (block < 3)
            EXPECT_EQ (peak, 0.0f) << block;
        else
            EXPECT_GT (peak, 0.05f) << block;
    }
}

TEST (VanquorEngine, ASineComesOutMovedByTheRatioAndTheOffset)
{
    struct Case
    {
        double rate, in;
        const char* ratio;
        float shiftValue;
        double out;
    };

    // Freq Shift values of +1000 Hz and 0; ratios 1 and 1.5.
    const auto plus1000 = offsetHzToValue (1000.0);
    const Case cases[] = {
        { 48000.0, 1500.0, "1", plus1000, 2500.0 },
        { 44100.0, 1000.0, "1.5", 0.5f, 1500.0 },
        { 44100.0, 1000.0, "1", 0.5f, 1000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.in << " Hz at " << c.rate << " to " << c.out << " Hz");
        Prepared p (c.rate, 512);
        p.effect.setParameterValue (V::freqScaleIndex, VanquorParams::ratioTextToScale (c.ratio));
        p.effect.setParameterValue (V::freqShiftIndex, c.shiftValue);

        const auto input = sine (90 * 512, c.in, c.rate);
        const auto out = p.render (input);

        // Over the last third of a second: a sine at the moved frequency,
        // whose power is twice that of the frequency's component.
        const size_t window = 16384;
        double meanSquare = 0.0;

        for (size_t i = out.size() - window; i < out.size(); ++i)
            meanSquare += (double) out[i] * out[i] / (double) window;

        EXPECT_GT (2.0 * powerAt (out, c.out, c.rate, window) / meanSquare, 0.98);

        // A partial that stays where it is comes out with the wet gain
        // 1.44/√2, in phase (less what the frames had at DC and Nyquist,
        // which the wet path leaves out).
        if (c.in == c.out)
        {
            EXPECT_LT (delayedDifference (input, out, 1536, 1.44f * 0.70710677f), 5.0e-3f);
        }
    }
}

TEST (VanquorEngine, AFrameSizeChangeRestartsTheStreamsSilentAndAllocatesNothing)
{
    Prepared p (44100.0, 512);
    p.effect.setParameterValue (V::mixIndex, 0.0f);
    const auto input = noise (40 * 512, 11);
    p.render (Signal (input.begin(), input.begin() + 20 * 512));

    // The host automates "Bands" from its audio thread: the next block takes
    // the new size from what the constructor prepared.
    const Signal after (input.begin() + 20 * 512, input.end());
    Signal out (after.size());
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    ScopedAllocationCounter allocations;
    p.effect.getParameters()[V::bandsIndex]->setValue (1.0f);
    EXPECT_EQ (p.effect.getEngine().getFrameSize(), 2048) << "until a block starts";

    for (size_t at = 0; at < after.size(); at += 512)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, after.data() + at, 512);

        p.effect.processBlock (buffer, midi);
        std::copy_n (buffer.getReadPointer (0), 512, out.begin() + (std::ptrdiff_t) at);
    }

    if (ScopedAllocationCounter::isCounting)
    {
        EXPECT_EQ (allocations.getCount(), 0);
    }

    EXPECT_EQ (p.effect.getEngine().getFrameSize(), 8192);
    EXPECT_EQ (p.effect.getLatencySamples(), 1536) << "reported from the message thread";
    p.effect.reportPendingLatency();
    EXPECT_EQ (p.effect.getLatencySamples(), 8192 - 512);
    EXPECT_LT (delayedDifference (after, out, 8192 - 512), 2.0e-5f);
}

TEST (VanquorEngine, HostAutomationAndOfflineBlocksAllocateNothing)
{
    if (! ScopedAllocationCounter::isCounting)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    ClockedVanquor effect;
    effect.setNonRealtime (true);
    effect.setPlayConfigDetails (2, 2, 48000.0, 512);
    effect.prepareToPlay (48000.0, 512);

    for (auto g : { V::agitation1AmplIndex, V::agitation2AmplIndex, V::agitation3AmplIndex, V::agitation4AmplIndex })
        effect.setParameterValue (g, 0.7f);

    effect.setParameterSyncOn (V::interSpeedIndex, true);
    expectAutomationAllocatesNothing (effect, V::agitationIndex, 512);
}

TEST (VanquorEngine, MonoProcessesItsOneChannelAndBadInputIsSilence)
{
    Prepared p (44100.0, 512, 1);
    p.effect.setParameterValue (V::mixIndex, 0.0f);
    auto input = noise (20 * 512, 13);
    const auto out = p.render (input);
    EXPECT_LT (delayedDifference (input, out, 1536), 2.0e-5f);

    // Non-finite and absurd samples are taken as silence: the phases stay
    // finite and the output with them.
    p.effect.setParameterValue (V::mixIndex, 1.0f);
    p.effect.setParameterValue (V::freqScaleIndex, 0.7f);

    for (size_t i = 0; i < input.size(); i += 97)
        input[i] = i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : (i % 3 == 1 ? std::numeric_limits<float>::infinity() : 1.0e30f);

    for (auto v : p.render (input))
        ASSERT_TRUE (std::isfinite (v));

    for (auto v : p.render (noise (8 * 512, 3)))
        ASSERT_TRUE (std::isfinite (v) && std::abs (v) < 10.0f);
}

TEST (VanquorEngine, TheDisplayGetsThePowerSpectrumOfTheNewestFrame)
{
    Prepared p (44100.0, 512);
    float spectrum[VanquorEngine::maxBins];
    EXPECT_EQ (p.effect.getEngine().readSpectrum (spectrum, VanquorEngine::maxBins), 0) << "before the first frame";

    // A sine centred on bin 100 of 2048-sample frames.
    p.render (sine (8192, 100.0 * 44100.0 / 2048.0, 44100.0));
    ASSERT_EQ (p.effect.getEngine().readSpectrum (spectrum, VanquorEngine::maxBins), 1024);
    EXPECT_EQ (std::max_element (spectrum, spectrum + 1024) - spectrum, 100);

    // Read again with nothing new: the same frame.
    float again[VanquorEngine::maxBins];
    ASSERT_EQ (p.effect.getEngine().readSpectrum (again, VanquorEngine::maxBins), 1024);
    EXPECT_TRUE (std::equal (spectrum, spectrum + 1024, again));
}
