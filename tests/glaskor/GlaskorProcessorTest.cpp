#include <gtest/gtest.h>

#include <cmath>

#include "GlaskorTestSupport.h"

namespace
{
using G = Glaskor;
using Set = juce::AudioChannelSet;
} // namespace

TEST (GlaskorProcessor, TakesOneOrTwoInputsAndOneToEightOutputs)
{
    QuietGlaskor effect;

    for (int inputs = 0; inputs <= 3; ++inputs)
    {
        for (int outputs = 0; outputs <= 9; ++outputs)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (Set::canonicalChannelSet (inputs));
            layout.outputBuses.add (Set::canonicalChannelSet (outputs));
            const auto expected = inputs >= 1 && inputs <= 2 && outputs >= 1 && outputs <= 8;
            EXPECT_EQ (effect.checkBusesLayoutSupported (layout), expected) << inputs << " in, " << outputs << " out";
        }
    }

    EXPECT_EQ (effect.getName(), "Trevant Glaskor");
}

// Every rate, input count and output count holds a sound: finite, heard on
// the slots the layout writes, the other channels silent.
TEST (GlaskorProcessor, HoldsASoundAtEveryRateAndLayout)
{
    for (const auto rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        for (const auto inputs : { 1, 2 })
        {
            for (int outputs = 1; outputs <= 8; ++outputs)
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, " << inputs << " in, " << outputs << " out");

                QuietGlaskor effect;
                effect.setPlayConfigDetails (inputs, outputs, rate, 1024);
                effect.prepareToPlay (rate, 1024);
                ASSERT_EQ (effect.numInputs, inputs);
                ASSERT_EQ (effect.numOutputs, outputs);

                // A short loop over the newest samples (the end of the
                // time-ordered capture), recorded for a second.
                effect.setParameterValue (G::endIndex, 0.99f);
                effect.setParameterValue (G::beginIndex, 0.96f);
                effect.setParameterValue (G::loopsIndex, 0.5f);
                SignalFeed feed (std::max (inputs, outputs), 1024);
                feed.run (effect, (int) rate / 1024, inputs);

                effect.setParameterValue (G::freezeIndex, 1.0f);
                feed.run (effect, 8, inputs);

                std::vector<float> levels ((size_t) feed.channels, 0.0f);

                for (int b = 0; b < 4; ++b)
                {
                    auto& buffer = feed.next (effect, 0); // silence in: only the held sound

                    for (int c = 0; c < buffer.getNumChannels(); ++c)
                    {
                        for (int i = 0; i < buffer.getNumSamples(); ++i)
                            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "channel " << c;

                        levels[(size_t) c] = std::max (levels[(size_t) c], peakOf (buffer, c));
                    }
                }

                // With eight outputs and more than one, the voices reach
                // every channel the layout writes; a layout of one slot
                // (1, 3 or 7 outputs) writes channel 0 only.
                const auto oneSlot = outputs == 1 || outputs == 3 || outputs == 7;

                for (int c = 0; c < feed.channels; ++c)
                {
                    const auto written = c < outputs && (c == 0 || ! oneSlot);
                    const auto lfe = outputs == 6 && c == 3; // slot 7 of six outputs stays silent
                    EXPECT_EQ (levels[(size_t) c] > 1.0e-3f, written && ! lfe) << "channel " << c;
                }
            }
        }
    }
}

TEST (GlaskorProcessor, AnyBlockSizeRecordsAndHoldsTheSameSound)
{
    std::vector<float> reference;

    for (const auto blockSize : { 512, 1, 37, 2048, 5000 })
    {
        SCOPED_TRACE (blockSize);
        QuietGlaskor effect;
        effect.setPlayConfigDetails (2, 2, 44100.0, blockSize);
        effect.prepareToPlay (44100.0, blockSize);
        effect.getRandom().setSeed (4);
        effect.setParameterValue (G::stereoIndex, 0.0f);
        effect.setParameterValue (G::randomDurIndex, 0.0f);
        effect.setParameterValue (G::beginIndex, 0.0f);
        effect.setParameterValue (G::endIndex, 0.2f);

        // The same signal in every block size, the hold requested at the same sample.
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        std::vector<float> out;
        const int total = 40000;

        for (int start = 0; start < total; start += blockSize)
        {
            const auto n = std::min (blockSize, total - start);
            juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), 2, 0, n);

            for (int i = 0; i < n; ++i)
            {
                piece.setSample (0, i, (float) std::sin (0.01 * (start + i)));
                piece.setSample (1, i, (float) std::cos (0.013 * (start + i)));
            }

            if (start == 20480)
                effect.setParameterValue (G::freezeIndex, 1.0f);

            effect.processBlock (piece, midi);

            for (int i = 0; i < n; ++i)
                out.push_back (piece.getSample (0, i));
        }

        if (reference.empty())
        {
            reference = out;
            continue;
        }

        // Fades follow the samples; the voices' pans glide per block, so
        // only the recorded part is the same sample for sample.
        for (int i = 0; i < 20480; ++i)
            ASSERT_NEAR (out[(size_t) i], reference[(size_t) i], 1.0e-5f) << i;
    }
}

TEST (GlaskorProcessor, BypassAndMixZeroGiveTheDrySignal)
{
    QuietGlaskor effect;
    SignalFeed feed;
    holdAWholeCapture (effect, feed, 2, 10);

    juce::AudioBuffer<float> buffer (2, 512), input (2, 512);
    juce::MidiBuffer midi;
    Random15 random (3);

    for (int b = 0; b < 100; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, randomCentred (random));

        input.makeCopyOf (buffer);
        effect.processBlockBypassed (buffer, midi);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (buffer.getSample (c, i), input.getSample (c, i), 1.0e-4f);
}
