/*
 * Tests the effect as a host sees it: its fixed identity and sizes, the bus layouts it accepts,
 * the rate it takes on and the audio it returns. The audio tests set parameters, prepare the
 * effect, run silence until smoothed values have settled, and then compare the output with a level
 * worked out by hand. Processing is in place, so a copy of the input is kept where it is needed
 * afterwards. Host type and sample rate are global, which makes the order of override,
 * construction and preparation matter.
 */
#include <gtest/gtest.h>

#include <set>

#include "Tessils.h"
#include "TessilsEditor.h"
#include "dsp/SignalHelpers.h"
#include "platform/HostType.h"
#include "platform/Random15.h"
#include "values/ValueHelpers.h"

namespace
{
using Set = juce::AudioChannelSet;

// Sends one block through the normal or the bypassed path with an empty MIDI buffer; the result
// replaces the contents of the buffer.
void process (MyEffect& effect, juce::AudioBuffer<float>& buffer, bool bypassed = false)
{
    juce::MidiBuffer midi;

    if (bypassed)
        effect.processBlockBypassed (buffer, midi);
    else
        effect.processBlock (buffer, midi);
}

// Runs whole blocks until at least numSamples have passed, so the total is rounded up. The buffer
// is cleared before each block because the previous output is still in it.
void processSilence (MyEffect& effect, int numChannels, int numSamples, int blockSize)
{
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    for (int done = 0; done < numSamples; done += blockSize)
    {
        buffer.clear();
        process (effect, buffer);
    }
}

/** Two taps at delay 0, both in the middle, 0 dB, all wet, no feedback. */
void useTwoTapsAtDelayZero (Tessils& effect, float stereo = 0.0f)
{
    // A value of 0 means the minimum of 2 taps, and 0.5 for the amplitude distribution means a
    // ratio of 1, so both taps have equal height.
    effect.setParameterValue (Tessils::tapCountIndex, 0.0f);
    effect.setParameterValue (Tessils::firstIndex, 0.0f);
    effect.setParameterValue (Tessils::rangeIndex, 0.0f);
    effect.setParameterValue (Tessils::ampDistributionIndex, 0.5f);
    effect.setParameterValue (Tessils::feedbackIndex, 0.0f);
    effect.setParameterValue (Tessils::mixIndex, 1.0f);
    effect.setParameterValue (Tessils::gainIndex, 0.8f);
    effect.setParameterValue (Tessils::stereoIndex, stereo);
}

// Maps random units from 0..1 to -1..1, so 0.25 becomes -0.5. The generator is passed by reference
// and runs on, giving new noise with each call but the same sequence for the same seed.
void fillNoise (juce::AudioBuffer<float>& buffer, Random15& random)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, 2.0f * randomUnit (random) - 1.0f);
}

class TessilsProcessorTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
    void TearDown() override { setGlobalSampleRate (44100); }
};
} // namespace

TEST_F (TessilsProcessorTest, IdentityOfTheProduct)
{
    Tessils effect;

    EXPECT_EQ (effect.getName(), "Trevant Tessils Stereo");
    EXPECT_EQ (effect.getProductWord(), "Tessils");
    EXPECT_EQ (effect.getProgramFileTag(), 0x54725473); // "TrTs"
    // The program chunk is 12 larger than the bank it carries. A change to the stored records
    // shows up here first.
    EXPECT_EQ (effect.getProgramChunkSize(), 17160);
    EXPECT_EQ (effect.getPresetBankSize(), 17148);
    EXPECT_EQ (effect.getPresetDataSize(), 1004);
    EXPECT_EQ (effect.getMaxInputChannels(), 2);
    EXPECT_EQ (effect.getTailLengthSeconds(), 100000.0);
    EXPECT_TRUE (effect.acceptsMidi());
    EXPECT_FALSE (effect.producesMidi());
    EXPECT_EQ (effect.getParameters().size(), 37);

    EXPECT_EQ (effect.getTotalNumInputChannels(), 2);
    EXPECT_EQ (effect.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (effect.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (effect.getBus (false, 0)->getName(), "Output");

    ASSERT_EQ (effect.getNumPrograms(), 5);

    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (effect.getProgramName (b), "Init Tessil");

    // The caller owns the new editor. The temporary pointer keeps it alive during the cast and
    // deletes it at the end of the statement, before the effect itself goes away.
    EXPECT_NE (dynamic_cast<TessilsEditor*> (std::unique_ptr<juce::AudioProcessorEditor> (effect.createEditor()).get()), nullptr);
}

TEST_F (TessilsProcessorTest, BusCheckAdmitsEightOutputsOnlyWhereTheyAreAskedFor)
{
    struct Case
    {
        HostType::Host host;
        Set input, output;
        bool admitted;
    };

    // Only stereo input is admitted. Stereo output is accepted by an unknown host, while eight
    // channels, as 7.1 or as discrete channels, need Reaper or Max; Ableton Live stands for a
    // known host without that permission.
    const Case cases[] = {
        { HostType::Host::unknown, Set::stereo(), Set::stereo(), true },
        { HostType::Host::unknown, Set::mono(), Set::stereo(), false },
        { HostType::Host::unknown, Set::stereo(), Set::mono(), false },
        { HostType::Host::unknown, Set::stereo(), Set::create7point1(), false },
        { HostType::Host::unknown, Set::disabled(), Set::stereo(), false },
        { HostType::Host::reaper, Set::stereo(), Set::create7point1(), true },
        { HostType::Host::reaper, Set::stereo(), Set::discreteChannels (8), true },
        { HostType::Host::reaper, Set::stereo(), Set::quadraphonic(), false },
        { HostType::Host::reaper, Set::stereo(), Set::disabled(), false },
        { HostType::Host::reaper, Set::mono(), Set::create7point1(), false },
        { HostType::Host::max, Set::stereo(), Set::create7point1(), true },
        { HostType::Host::abletonLive, Set::stereo(), Set::create7point1(), false },
    };

    for (const auto& c : cases)
    {
        // The override has to be in place before the effect is constructed, since the constructor
        // already chooses its number of outputs by host. Being declared first, it is also removed
        // last.
        HostType::ScopedOverride host (HostType (c.host, "host"));
        Tessils effect;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);

        EXPECT_EQ (effect.checkBusesLayoutSupported (layout), c.admitted)
            << (int) c.host << ": " << c.input.getDescription() << " into " << c.output.getDescription();

        // The constructor's request agrees with the check.
        const auto eight = c.host == HostType::Host::reaper || c.host == HostType::Host::max;
        EXPECT_EQ (effect.getTotalNumOutputChannels(), eight ? 8 : 2);
    }
}

TEST_F (TessilsProcessorTest, EightOutputsReachEveryChannelUnderReaperAndMax)
{
    for (const auto host : { HostType::Host::reaper, HostType::Host::max })
    {
        HostType::ScopedOverride scoped (HostType (host, "host"));
        Tessils effect;
        // Seeded before the preparation, which makes the pans drawn for eight outputs repeatable.
        effect.getRandom().setSeed (77);

        // Eight taps at delay 0; the pans of the new instance are drawn for
        // two outputs until the host's layout is known.
        effect.setParameterValue (Tessils::tapCountIndex, 6.0f / 126.0f);
        effect.setParameterValue (Tessils::firstIndex, 0.0f);
        effect.setParameterValue (Tessils::rangeIndex, 0.0f);
        effect.prepareToPlay (48000.0, 512);
        // The expectations below index eight channels and weights, so the test stops here if the
        // layout was not taken over.
        ASSERT_EQ (effect.numOutputs, 8);

        processSilence (effect, 8, 512 * 300, 512);

        juce::AudioBuffer<float> buffer (8, 64);
        buffer.clear();
        // The impulse sits on the last sample of the block. With the taps at delay 0 the response
        // must appear on that same sample, in the same block.
        buffer.getWritePointer (0)[63] = 0.5f;
        process (effect, buffer);

        // Pan weight k reaches channel channelOf[k].
        const int channelOf[] = { 0, 4, 1, 6, 7, 5, 2, 3 };
        // For eight taps the level is (2 / 8) ^ 0.3, about 0.66. The taps coincide, so an output
        // carries the sum of their weights times this level and the input of 0.5.
        const auto tapNorm = (float) std::pow (2.0 / 8.0, 0.3);
        int carrying = 0;

        for (int k = 0; k < 8; ++k)
        {
            float weight = 0.0f;

            for (int t = 0; t < 8; ++t)
                weight += effect.getEngine().getPanTarget (0, t, k);

            const auto out = buffer.getSample (channelOf[k], 63);
            EXPECT_NEAR (out, 0.5f * tapNorm * weight, 1.0e-5f) << "weight " << k;
            carrying += std::abs (out) > 0.01f ? 1 : 0;
        }

        // Near-zero weights would match a silent output, so at least four channels must carry a
        // clear signal.
        EXPECT_GE (carrying, 4);
    }
}

TEST_F (TessilsProcessorTest, AaxIdentifiersAreDistinctPerMainBusLayout)
{
    Tessils effect;
    const Set outputs[] = { Set::mono(), Set::stereo(), Set::quadraphonic(), Set::create5point0(), Set::create5point1(), Set::create7point1(), Set::create7point1SDDS() };
    std::set<juce::int32> codes;
    int known = 0;

    for (const auto audioSuite : { false, true })
    {
        for (const auto& input : { Set::mono(), Set::stereo() })
        {
            for (const auto& output : outputs)
            {
                // Stereo into mono has no identifier of its own; it is used below as the sample of
                // an unlisted layout.
                if (input == Set::stereo() && output == Set::mono())
                    continue;

                codes.insert (effect.getAAXPluginIDForMainBusConfig (input, output, audioSuite));
                ++known;
            }
        }
    }

    // The set drops duplicates, so equal counts mean distinct identifiers: 7 mono and 6 stereo
    // input layouts, for real-time and AudioSuite use, make 26.
    EXPECT_EQ ((int) codes.size(), known);

    // Unlisted layouts share one common identifier, whatever the reason they are not listed, and
    // it must not clash with a listed one.
    const auto other = effect.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::mono(), false);
    EXPECT_EQ (codes.count (other), 0u);
    EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (Set::quadraphonic(), Set::stereo(), true), other);
    EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::create6point1(), false), other);
}

TEST_F (TessilsProcessorTest, PrepareTakesThePlausibleRate)
{
    // 11025 and 0 are replaced by 44100. They come after the 96000 case, which shows that the rate
    // of an earlier instance is not simply kept.
    const std::pair<double, float> cases[] = { { 48000.0, 48000.0f }, { 96000.0, 96000.0f }, { 11025.0, 44100.0f }, { 0.0, 44100.0f } };

    for (const auto& [rate, taken] : cases)
    {
        Tessils effect;
        effect.prepareToPlay (rate, 512);
        EXPECT_EQ (globalSampleRate(), taken) << rate;
        EXPECT_EQ (effect.numInputs, 2);
        EXPECT_EQ (effect.numOutputs, 2);
    }
}

TEST_F (TessilsProcessorTest, AnyBlockSizeGivesTheSameSettledOutput)
{
    for (const auto blockSize : { 1, 64, 2048, 5000 })
    {
        SCOPED_TRACE (blockSize);

        Tessils effect;
        useTwoTapsAtDelayZero (effect);
        effect.prepareToPlay (44100.0, blockSize);
        // Settling is given both a minimum time and a minimum number of blocks: 80000 samples for
        // blocks of 1 or 64, and 300 blocks for the larger sizes.
        processSilence (effect, 2, std::max (80000, 300 * blockSize), blockSize);

        Random15 random (3);
        juce::AudioBuffer<float> buffer (2, blockSize), input (2, blockSize);

        // Covers about 4096 samples at small block sizes. For 5000 the division gives 0, so the
        // maximum ensures one round.
        for (int round = 0; round < juce::jmax (1, 4096 / blockSize); ++round)
        {
            fillNoise (buffer, random);
            input.makeCopyOf (buffer);
            process (effect, buffer);

            for (int i = 0; i < blockSize; ++i)
            {
                // Each of the two taps adds half of the input sum divided by 1.414, about 0.354,
                // so together they give 0.707 times left plus right. Inputs of 0.5 and 0.1 yield
                // about 0.424 on both sides.
                const auto expected = 2.0f * 0.5f / 1.414f * (input.getSample (0, i) + input.getSample (1, i));
                ASSERT_NEAR (buffer.getSample (0, i), expected, 1.0e-4f) << i;
                ASSERT_NEAR (buffer.getSample (1, i), expected, 1.0e-4f) << i;
            }
        }
    }
}

TEST_F (TessilsProcessorTest, BypassRampsToTheDrySignal)
{
    Tessils effect;
    effect.setParameterValue (Tessils::feedbackIndex, 0.5f);
    effect.prepareToPlay (44100.0, 512);

    Random15 random (5);
    juce::AudioBuffer<float> buffer (2, 512), input (2, 512);

    // The first 120 blocks run normally and fill the lines with feedback; the other 120, about 1.4
    // s, run bypassed and give the ramp time to finish.
    for (int block = 0; block < 240; ++block)
    {
        fillNoise (buffer, random);
        input.makeCopyOf (buffer);
        process (effect, buffer, block >= 120);

        if (block == 119)
        {
            // Without an audible difference from the input before the switch, the match at the end
            // would say nothing about bypassing.
            ASSERT_GT (std::abs (buffer.getSample (0, 511) - input.getSample (0, 511)), 1.0e-3f) << "the wet part is there";
        }
    }

    // The mix target is 0 while bypassed; the delayed wet part has faded.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (buffer.getSample (c, i), input.getSample (c, i), 1.0e-3f);
}

TEST_F (TessilsProcessorTest, ChannelsThatNoRoleWritesAreSilenced)
{
    // Three or seven outputs get channel 0 from the role assignment; the
    // others must not keep what the host left in them.
    for (const auto outputs : { 3, 7 })
    {
        Tessils effect;
        effect.prepareToPlay (44100.0, 256);
        // Set after the preparation, which would otherwise put back the two outputs of the bus
        // layout. This reaches output counts that the bus check does not admit.
        effect.numOutputs = outputs;

        juce::AudioBuffer<float> buffer (outputs, 256);

        for (int c = 0; c < outputs; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, 256);

        // The buffer is full of ones, so a channel that is neither written nor cleared would show
        // a magnitude of 1. Channel 0 must still carry signal, which rules out that the whole
        // buffer was just cleared.
        process (effect, buffer);

        for (int c = 1; c < outputs; ++c)
            EXPECT_EQ (buffer.getMagnitude (c, 0, 256), 0.0f) << outputs << " outputs, channel " << c;

        EXPECT_GT (buffer.getMagnitude (0, 0, 256), 0.0f);
    }
}
